#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/ImageClipping.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/SourceRows.h"

#include <algorithm>
#include <cstring>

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
        dest.NoteBitsChanged();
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
        // An opaque destination: copy opaque runs, skip transparent ones and
        // blend only the partial ones.
        const uint8_t* runs = source->GetRLAlphaData();
        SourceRows rows(*source, area.mWidth);
        if (!runs || !rows.IsValid())
            return;
        const BlitRowFn blend = kernels.mBlit[BlitKernel_BlendOntoOpaque];
        const BlitRowFn copy = kernels.mBlit[BlitKernel_Copy];
        const KernelColor kernelColor;
        // When the scan of the source found only opaque pixels, every run is
        // an opaque one and each row is a single copy; walking the runs
        // would only add a string of dependent reads.
        const bool onlyOpaqueRuns = !source->mForced && !source->mHasAlpha && !source->mHasTrans;
        for (int32_t j = 0; j < area.mHeight; ++j)
        {
            if (onlyOpaqueRuns)
            {
                copy(bits + static_cast<int64_t>(y + j) * mWidth + x,
                     rows.Row(area.mX, area.mY + j, area.mWidth), area.mWidth, kernelColor);
                continue;
            }
            uint32_t* dest = bits + static_cast<int64_t>(y + j) * mWidth + x;
            const uint32_t* src = rows.Row(area.mX, area.mY + j, area.mWidth);
            const uint8_t* rowRuns =
                runs + static_cast<int64_t>(area.mY + j) * source->mWidth + area.mX;
            int32_t i = 0;
            while (i < area.mWidth)
            {
                // A run longer than a byte goes on in the next bytes; take it whole.
                int32_t end = i;
                do
                    end += std::min<int32_t>(std::max<int32_t>(rowRuns[end], 1), area.mWidth - end);
                while (end < area.mWidth && rowRuns[end - 1] > 1);
                const int32_t length = end - i;
                const uint32_t alpha = src[i] >> 24;
                if (alpha == 255)
                    copy(dest + i, src + i, length, kernelColor);
                else if (alpha != 0)
                    blend(dest + i, src + i, length, kernelColor);
                i += length;
            }
        }
    }
    NoteBitsChanged();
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
    NoteBitsChanged();
}

} // namespace Vela
