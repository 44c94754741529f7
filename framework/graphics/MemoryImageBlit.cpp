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

// Runs one kernel over every row of a clipped blit: a direct source in one
// call for the whole rectangle, a palettized one row by row as its rows are
// expanded.
void BlitRows(const PixelKernelTable& kernels, BlitKernel kernel, uint32_t* bits, int32_t pitch,
              int32_t x, int32_t y, const Rect& area, SourceRows& rows, const KernelColor& color)
{
    uint32_t* const dest = bits + static_cast<int64_t>(y) * pitch + x;
    if (const uint32_t* direct = rows.Direct())
    {
        kernels.mBlitRect[kernel](dest, pitch,
                                  direct + static_cast<int64_t>(area.mY) * rows.Stride() + area.mX,
                                  rows.Stride(), area.mWidth, area.mHeight, color);
        return;
    }
    for (int32_t j = 0; j < area.mHeight; ++j)
        kernels.mBlit[kernel](dest + static_cast<int64_t>(j) * pitch,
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
        SourceRows rows(*source, area.mWidth);
        if (!rows.IsValid())
            return;
        BlitRows(kernels, white ? BlitKernel_BlendOver : BlitKernel_BlendOverColored, bits, mWidth,
                 x, y, area, rows, kernelColor);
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
        const BlitKernel kernel = onlyOpaque ? BlitKernel_Copy : BlitKernel_OverOpaque;
        if (source == this && !onlyOpaque)
        {
            // Drawn onto itself: read the source as it was before the draw.
            std::vector<uint32_t> before(bits, bits + GetPixelCount());
            kernels.mBlitRect[kernel](bits + static_cast<int64_t>(y) * mWidth + x, mWidth,
                                      before.data() + static_cast<int64_t>(area.mY) * mWidth +
                                          area.mX,
                                      mWidth, area.mWidth, area.mHeight, KernelColor());
        }
        else
        {
            BlitRows(kernels, kernel, bits, mWidth, x, y, area, rows, KernelColor());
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
    const KernelColor kernelColor = KernelColor::FromPacked(color.ToInt(), GetSaturationTable());
    SourceRows rows(*source, area.mWidth);
    if (!rows.IsValid())
        return;
    BlitRows(FastPixelKernels(), variant, bits, mWidth, x, y, area, rows, kernelColor);
    NoteAreaChanged(Rect(x, y, area.mWidth, area.mHeight));
}

} // namespace Vela
