#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/ImageClipping.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/SourceRows.h"

#include <vector>

namespace Vela
{

namespace
{

// Finds the memory source and the destination pixels and clips the blit to
// both images; false when there is nothing to draw. A blit clipped away whole
// still counts as a change of the destination.
bool BeginBlit(MemoryImage& dest, Image* image, int32_t& x, int32_t& y, Rect& area,
               MemoryImage*& source, uint32_t*& bits)
{
    source = dynamic_cast<MemoryImage*>(image);
    if (!source)
        return false;
    bits = dest.GetBits();
    if (!bits)
        return false;
    if (!ImageClipping::ClipBlit(x, y, area, source->mWidth, source->mHeight, dest.mWidth,
                                 dest.mHeight))
    {
        dest.NoteAreaChanged(Rect());
        return false;
    }
    return true;
}

// Runs one row kernel over every row of a clipped blit.
void BlitRows(BlitRowFn kernel, uint32_t* bits, int32_t pitch, int32_t x, int32_t y,
              const Rect& area, SourceRows& rows, const KernelColor& color)
{
    for (int32_t j = 0; j < area.mHeight; ++j)
        kernel(bits + static_cast<int64_t>(y + j) * pitch + x,
               rows.Row(area.mX, area.mY + j, area.mWidth), area.mWidth, color);
}

} // namespace

void MemoryImage::Blt(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
                      int32_t drawMode)
{
    if (drawMode == DrawMode_Normal)
        BltNormal(image, x, y, srcRect, color);
    else if (drawMode == DrawMode_Additive)
        BltAdditive(image, x, y, srcRect, color);
}

void MemoryImage::BltNormal(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                            const Color& color)
{
    MemoryImage* source = nullptr;
    uint32_t* bits = nullptr;
    Rect area = srcRect;
    if (!BeginBlit(*this, image, x, y, area, source, bits))
        return;
    const PixelKernelTable& kernels = FastPixelKernels();
    const bool white = color == Color::White;
    if (mHasAlpha || mHasTrans || !white)
    {
        const KernelColor kernelColor =
            KernelColor::FromPacked(color.ToInt(), GetSaturationTable());
        const BlitRowFn blend =
            kernels.mBlit[white ? BlitKernel_BlendOver : BlitKernel_BlendOverColored];
        SourceRows rows(*source, area.mWidth);
        if (!rows.IsValid())
            return;
        BlitRows(blend, bits, mWidth, x, y, area, rows, kernelColor);
    }
    else
    {
        // An opaque destination: opaque pixels are copied, transparent ones
        // skipped and only the partial ones blended, each pixel by its own
        // alpha, as walking the source's alpha runs would.
        SourceRows rows(*source, area.mWidth);
        if (!rows.IsValid())
            return;
        // When the scan of the source found only opaque pixels every row is a
        // plain copy.
        source->UpdateAlphaFlags();
        const bool onlyOpaque = !source->mForced && !source->mHasAlpha && !source->mHasTrans;
        const BlitRowFn row = kernels.mBlit[onlyOpaque ? BlitKernel_Copy : BlitKernel_OverOpaque];
        if (source == this && !onlyOpaque)
        {
            // Drawn onto itself: read the source as it was before the draw.
            std::vector<uint32_t> before(bits, bits + GetPixelCount());
            for (int32_t j = 0; j < area.mHeight; ++j)
                row(bits + static_cast<int64_t>(y + j) * mWidth + x,
                    before.data() + static_cast<int64_t>(area.mY + j) * mWidth + area.mX,
                    area.mWidth, KernelColor());
        }
        else
        {
            BlitRows(row, bits, mWidth, x, y, area, rows, KernelColor());
        }
    }
    NoteAreaChanged(Rect(x, y, area.mWidth, area.mHeight));
}

void MemoryImage::BltAdditive(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                              const Color& color)
{
    MemoryImage* source = nullptr;
    uint32_t* bits = nullptr;
    Rect area = srcRect;
    if (!BeginBlit(*this, image, x, y, area, source, bits))
        return;
    // The source's HasAlpha flag alone picks the weighting: a source with only
    // alpha 0 and 255 adds every pixel at full strength.
    const bool white = color == Color::White;
    const BlitKernel variant =
        white ? (source->mHasAlpha ? BlitKernel_AddWhiteAlpha : BlitKernel_AddWhite)
              : (source->mHasAlpha ? BlitKernel_AddColoredAlpha : BlitKernel_AddColored);
    const BlitRowFn add = FastPixelKernels().mBlit[variant];
    const KernelColor kernelColor = KernelColor::FromPacked(color.ToInt(), GetSaturationTable());
    SourceRows rows(*source, area.mWidth);
    if (!rows.IsValid())
        return;
    BlitRows(add, bits, mWidth, x, y, area, rows, kernelColor);
    NoteAreaChanged(Rect(x, y, area.mWidth, area.mHeight));
}

} // namespace Vela
