/*
 * Draws the five scenes of the self-test and judges the pixels read back. RunScene clears the
 * off-screen surface, sets the blend factors, runs the scene's own drawing and has CopyPrimary
 * convert the surface into mTestImage. The blend scenes then compare a corner block with a colour
 * worked out in advance, and the clipping scene looks for its stripes. The device, surface and
 * first texture made by Test must exist beforehand. A failed call or a wrong colour ends the
 * series; uneven colour or bad clipping just leaves a warning.
 */
#include "framework/display/D3DTester.h"

#include "platform/d3d/Direct3DInterfaces.h"

namespace Vela
{

namespace
{

// Side of the top-left square compared after a blend scene.
constexpr int32_t kCheckedBlock = 10;
// A 64-pixel image drawn at -2 leaves 62 visible pixels per side.
constexpr int32_t kClipBlock = 62;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// For 0xF800 the answer is 15. Both a mask of 1 and an empty mask give 0.
int32_t HighestBitIndex(uint32_t mask)
{
    for (int32_t bit = 31; bit >= 1; --bit)
    {
        if (mask & (1u << bit))
            return bit;
    }
    return 0;
}

// The masked bits moved so that the mask's highest bit lands on bit top.
uint32_t Place(uint32_t pixel, uint32_t mask, int32_t top)
{
    // With the 5-6-5 red mask 0xF800 and top 23 the shift is 8, so the full red bits 0xF800 become
    // 0xF80000. The low bits stay zero, so full red reads as 0xF8 and not 0xFF. A mask above the
    // target gives a negative shift and moves the bits right.
    const uint32_t bits = pixel & mask;
    const int32_t shift = top - HighestBitIndex(mask);
    return shift >= 0 ? bits << shift : bits >> -shift;
}

// Word must be as wide as one surface pixel. The channel masks come from the surface, so one
// routine serves different channel layouts of the same width.
template <class Word> void ReadSurface(D3DTestImage& image, const DDSURFACEDESC2& desc)
{
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    const auto* bits = static_cast<const uint8_t*>(desc.lpSurface);
    // The smaller of both sizes is used, so neither the surface nor the image is overrun.
    const int32_t width = std::min<int32_t>(image.mWidth, static_cast<int32_t>(desc.dwWidth));
    const int32_t height = std::min<int32_t>(image.mHeight, static_cast<int32_t>(desc.dwHeight));
    for (int32_t row = 0; row < height; ++row)
    {
        // Surface rows lie lPitch bytes apart, which can be more than the pixels take up, while
        // image rows follow each other without gaps.
        const auto* from =
            reinterpret_cast<const Word*>(bits + static_cast<int64_t>(row) * desc.lPitch);
        uint32_t* to = image.mBits + int64_t{row} * image.mWidth;
        for (int32_t column = 0; column < width; ++column)
        {
            const uint32_t p = from[column];
            // Alpha is forced to opaque; the surface's own alpha bits play no part in the
            // comparison.
            to[column] = 0xFF000000u | (Place(p, format.dwRBitMask, 23) & 0xFF0000) |
                         (Place(p, format.dwGBitMask, 15) & 0xFF00) |
                         (Place(p, format.dwBBitMask, 7) & 0xFF);
        }
    }
}

} // namespace

void D3DTester::SetRenderState(DWORD state, DWORD value, const char* tag)
{
    CheckCall(mD3DDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value), tag);
}

// The draw callable may throw TestException through CheckCall. False means that the failure reason
// is set and mTestImage must not be judged.
template <class Draw> bool D3DTester::RunScene(DWORD sourceBlend, DWORD destBlend, Draw draw)
{
    try
    {
        CheckCall(mD3DDevice->BeginScene(), "");
        // The inner block makes sure a scene that was begun is also ended before the error goes
        // on. A failed BeginScene bypasses it, as there is nothing to end.
        try
        {
            CheckCall(mD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), "Clear");
            SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE,
                           "D3DRENDERSTATE_ALPHABLENDENABLE, TRUE");
            // The tags tell just two cases apart per factor, which fits the blend factors used by
            // the tests below; a further factor needs a tag of its own.
            SetRenderState(D3DRENDERSTATE_SRCBLEND, sourceBlend,
                           sourceBlend == D3DBLEND_ONE
                               ? "D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE"
                               : "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA");
            SetRenderState(D3DRENDERSTATE_DESTBLEND, destBlend,
                           destBlend == D3DBLEND_ONE
                               ? "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE"
                               : "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA");
            // Squares are drawn whichever way their vertices run.
            SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE,
                           "D3DRENDERSTATE_CULLMODE, D3DCULL_NONE");
            draw();
        }
        catch (const TestException&)
        {
            mD3DDevice->EndScene();
            throw;
        }
        mD3DDevice->EndScene();
        // Reads the surface after the scene has ended. Its errors reach the outer handler and fail
        // the test like any other.
        CopyPrimary();
        return true;
    }
    catch (const TestException& failure)
    {
        return Fail(failure.mMessage);
    }
}

// A single pixel beyond the tolerance fails the test. Pixels that are all close enough but not
// identical leave only a warning.
bool D3DTester::CheckBlendResult(uint32_t expected, const char* failure, const char* warning)
{
    bool uniform = true;
    if (mTestImage.CheckUniform(expected, kCheckedBlock, kCheckedBlock, &uniform) > 0)
        return Fail(failure);
    if (!uniform)
        Warn(warning);
    return true;
}

bool D3DTester::RunDrawTests()
{
    // Stops at the first failing scene, whose reason is therefore the one kept.
    return TestAlphaBlend() && TestAdditiveBlend() && TestAlphaAddBlend() &&
           TestAlphaModulatedBlend() && TestClipping();
}

bool D3DTester::TestAlphaBlend()
{
    D3DTestImage image;
    image.Resize(64, 64);
    const bool drawn = RunScene(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
                                [&]
                                {
                                    // Opaque blue goes down first, then red with alpha 0x80, about
                                    // 0.502. Red becomes 255 x 0.502 = 128 and blue 255 x 0.498 =
                                    // 127, within one step of the expected 0x7F007F.
                                    image.FillRect(0, 0, 64, 64, 0xFF0000FF);
                                    image.Draw(mD3DDevice, mTexture1, 0, 0, kWhite);
                                    image.FillRect(0, 0, 64, 64, 0x80FF0000);
                                    image.Draw(mD3DDevice, mTexture1, 0, 0, kWhite);
                                });
    // The check is skipped after a failed scene, since mTestImage could still hold the pixels of
    // an earlier one.
    return drawn &&
           CheckBlendResult(0x7F007F, "Alpha blend Not Supported", "Alpha blend test not uniform.");
}

bool D3DTester::TestAdditiveBlend()
{
    D3DTestImage image;
    image.Resize(64, 64);
    const bool drawn = RunScene(D3DBLEND_ONE, D3DBLEND_ONE,
                                [&]
                                {
                                    // Black plus 0x40 twice gives 0x80 in each channel; a device
                                    // that replaces instead of adding would leave 0x40.
                                    image.FillRect(0, 0, 64, 64, 0xFF404040);
                                    image.Draw(mD3DDevice, mTexture1, 0, 0, kWhite);
                                    image.Draw(mD3DDevice, mTexture1, 0, 0, kWhite);
                                });
    return drawn && CheckBlendResult(0x808080, "Additive blend not supported.",
                                     "Additive blend test not uniform.");
}

bool D3DTester::TestAlphaAddBlend()
{
    D3DTestImage image;
    image.Resize(64, 64);
    const bool drawn = RunScene(D3DBLEND_SRCALPHA, D3DBLEND_ONE,
                                [&]
                                {
                                    // The first layer adds 0x40 at full alpha. The second adds 128
                                    // x 128 / 255, about 64 or 0x40, which makes 0x80 in all.
                                    image.FillRect(0, 0, 64, 64, 0xFF404040);
                                    image.Draw(mD3DDevice, mTexture1, 0, 0, kWhite);
                                    image.FillRect(0, 0, 64, 64, 0x80808080);
                                    image.Draw(mD3DDevice, mTexture1, 0, 0, kWhite);
                                });
    return drawn && CheckBlendResult(0x808080, "AlphaAdd blend not supported.",
                                     "AlphaAdd blend test not uniform.");
}

bool D3DTester::TestAlphaModulatedBlend()
{
    D3DTestImage image;
    image.Resize(64, 64);
    const bool drawn =
        RunScene(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
                 [&]
                 {
                     // Texture alpha is multiplied by vertex alpha. The red image is opaque, so
                     // the half transparency comes solely from the 0x80 in the vertex colour, and
                     // the result should equal that of the plain alpha scene.
                     CheckCall(mD3DDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE),
                               "D3DTSS_ALPHAOP, D3DTOP_MODULATE");
                     image.FillRect(0, 0, 64, 64, 0xFF0000FF);
                     image.Draw(mD3DDevice, mTexture1, 0, 0, kWhite);
                     image.FillRect(0, 0, 64, 64, 0xFFFF0000);
                     image.Draw(mD3DDevice, mTexture1, 0, 0, 0x80FFFFFF);
                 });
    return drawn && CheckBlendResult(0x7F007F, "AlphaModulated blend not supported.",
                                     "AlphaModulated blend test not uniform.");
}

bool D3DTester::TestClipping()
{
    D3DTestImage image;
    image.Resize(64, 64);
    const bool drawn = RunScene(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
                                [&]
                                {
                                    image.FillStripes();
                                    // The image starts two pixels outside the surface on the left
                                    // and at the top. Two is even, so surface column 0 shows image
                                    // column 2 and even columns remain black.
                                    image.Draw(mD3DDevice, mTexture1, -2, -2, kWhite);
                                });
    if (!drawn)
        return false;
    // A mismatch is not a failure: the result stays true.
    if (mTestImage.CountStripeMismatches(kClipBlock, kClipBlock, 0, 0) > 0)
        Warn("Clip problem detected.");
    return true;
}

void D3DTester::CopyPrimary()
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    CheckCall(mPrimarySurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), "CopyPrimary Lock");
    // 15-bit layouts report 16 bits here as well; their masks make the difference in ReadSurface.
    switch (desc.ddpfPixelFormat.dwRGBBitCount)
    {
        case 32:
            ReadSurface<uint32_t>(mTestImage, desc);
            break;
        case 16:
            ReadSurface<uint16_t>(mTestImage, desc);
            break;
        case 24:
            // Each throwing branch unlocks first, since the exception skips the Unlock at the end.
            mPrimarySurface->Unlock(nullptr);
            throw TestException("Can't test 24-bit mode.");
        default:
            mPrimarySurface->Unlock(nullptr);
            throw TestException("Invalid Color Depth");
    }
    mPrimarySurface->Unlock(nullptr);
}

} // namespace Vela
