/*
 * Draws fills, lines and image blits on a locked surface by choosing a kernel and calling it. Each
 * entry point first gets the kernel table for the target's pixel format and splits the colour into
 * kernel weights. FillRect and Blt clip to the surface before the call, while DrawLine passes its
 * end points on unchanged. Blt picks its kernel from mode, colour and source flags, then runs it
 * over spans, over whole rows or through the format's own blit table. Requests that cannot be
 * drawn return silently.
 */
#include "framework/display/SurfaceDraw.h"

#include "framework/display/SurfaceKernelTable.h"
#include "framework/display/SurfaceRowKernels.h"
#include "framework/graphics/ImageClipping.h"

#include <algorithm>

namespace Vela::SurfaceDraw
{

namespace
{

// A mirrored blit writes source column srcX + i to destination column
// x + width - 1 - i, so a cut on one side of the destination removes source
// columns from the other side.
bool ClipMirrorBlit(int32_t& x, int32_t& y, Rect& srcRect, const SurfaceSource& source,
                    const SurfaceTarget& target)
{
    // Worked out in 64 bits, so sums such as srcX + width cannot overflow.
    int64_t left = x;
    int64_t top = y;
    int64_t srcX = srcRect.mX;
    int64_t srcY = srcRect.mY;
    int64_t width = srcRect.mWidth;
    int64_t height = srcRect.mHeight;
    // Columns missing at the source's left would land at the right end of the destination, so the
    // width shrinks and left stays.
    if (srcX < 0)
    {
        width += srcX;
        srcX = 0;
    }
    // Columns missing at the source's right would land at the left end, so left moves in by the
    // cut.
    if (srcX + width > source.mWidth)
    {
        const int64_t cut = srcX + width - source.mWidth;
        width -= cut;
        left += cut;
    }
    // A cut at the destination's left drops the last source columns. With x = -3 and width 10,
    // source columns 0 to 6 remain and column 6 lands at 0.
    if (left < 0)
    {
        width += left;
        left = 0;
    }
    // A cut at the right drops the first source columns. With x = 95, width 10 and a target 100
    // wide, srcX advances by 5 and that column lands at 99.
    if (left + width > target.mWidth)
    {
        const int64_t cut = left + width - target.mWidth;
        width -= cut;
        srcX += cut;
    }
    // Rows are not mirrored, so source and destination move together by the larger overhang: srcY
    // -2 and top -5 become 3 and 0.
    const int64_t topCut = std::max<int64_t>({0, -srcY, -top});
    srcY += topCut;
    top += topCut;
    height -= topCut;
    height = std::min<int64_t>({height, source.mHeight - srcY, target.mHeight - top});
    // Tested once at the end, as the cuts above may drive a size negative. On false the caller's
    // values are untouched.
    if (width <= 0 || height <= 0)
        return false;
    x = static_cast<int32_t>(left);
    y = static_cast<int32_t>(top);
    srcRect = Rect(static_cast<int32_t>(srcX), static_cast<int32_t>(srcY),
                   static_cast<int32_t>(width), static_cast<int32_t>(height));
    return true;
}

// Uses the table attached to the target if there is one, otherwise searches by format; the result
// can be null.
const SurfaceKernelTable* KernelsFor(const SurfaceTarget& target, const SurfaceChannels& channels)
{
    return target.mKernels ? target.mKernels : FindSurfaceKernels(target, channels);
}

// Volatile ignores the colour, and the additive and mirrored modes ignore the source's alpha
// flags.
SurfaceBlitKernel ChooseBlit(const SurfaceSource& source, bool white, BlitMode mode)
{
    switch (mode)
    {
        case BlitMode::Volatile:
            return SurfaceBlit_Volatile;
        case BlitMode::Additive:
            return white ? SurfaceBlit_Add : SurfaceBlit_AddColored;
        case BlitMode::MirrorNormal:
            return white ? SurfaceBlit_MirrorRuns : SurfaceBlit_MirrorRunsColored;
        case BlitMode::MirrorAdditive:
            return white ? SurfaceBlit_MirrorAdd : SurfaceBlit_MirrorAddColored;
        case BlitMode::Normal:
            break;
    }
    // Plain copying needs both a white colour and a source without partial alpha; a tinted opaque
    // image goes to RunsColored.
    if (!source.mHasAlpha && white)
        return source.mHasTrans ? SurfaceBlit_CopyKeyed : SurfaceBlit_Copy;
    return white ? SurfaceBlit_Runs : SurfaceBlit_RunsColored;
}

// Lets Blt reject a source without run bytes before a kernel that depends on them is called.
bool KernelReadsRuns(SurfaceBlitKernel kernel)
{
    return kernel != SurfaceBlit_Volatile && kernel != SurfaceBlit_Copy &&
           kernel != SurfaceBlit_CopyKeyed;
}

} // namespace

void FillRect(const SurfaceTarget& target, const SurfaceChannels& channels, const Rect& rect,
              const Color& color, bool additive)
{
    const SurfaceKernelTable* kernels = KernelsFor(target, channels);
    const Rect area = ImageClipping::InsideImage(rect, target.mWidth, target.mHeight);
    if (!kernels || area.mWidth <= 0 || area.mHeight <= 0)
        return;
    const SurfaceColor kernelColor(color);
    // Additive takes precedence over alpha; otherwise full alpha avoids blending.
    const SurfaceShapeKernel kernel = additive                    ? SurfaceShape_Additive
                                      : kernelColor.mAlpha == 255 ? SurfaceShape_Opaque
                                                                  : SurfaceShape_Blend;
    kernels->mFill[kernel](target, channels, area, kernelColor);
}

void DrawLine(const SurfaceTarget& target, const SurfaceChannels& channels, double x1, double y1,
              double x2, double y2, const Color& color, bool additive)
{
    const SurfaceKernelTable* kernels = KernelsFor(target, channels);
    if (!kernels)
        return;
    const SurfaceColor kernelColor(color);
    const SurfaceShapeKernel kernel = additive                    ? SurfaceShape_Additive
                                      : kernelColor.mAlpha == 255 ? SurfaceShape_Opaque
                                                                  : SurfaceShape_Blend;
    kernels->mLine[kernel](target, channels, x1, y1, x2, y2, kernelColor);
}

void Blt(const SurfaceTarget& target, const SurfaceChannels& channels, const SurfaceSource& source,
         int32_t x, int32_t y, const Rect& srcRect, const Color& color, BlitMode mode)
{
    const SurfaceKernelTable* kernels = KernelsFor(target, channels);
    if (!kernels || !source.mWords)
        return;
    const SurfaceColor kernelColor(color);
    const SurfaceBlitKernel kernel = ChooseBlit(source, kernelColor.mIsWhite, mode);
    // Missing runs matter only when this table's kernels walk them.
    if (kernels->mReadsRuns && KernelReadsRuns(kernel) && !source.mRuns)
        return;
    // Clipping changes the rectangle, so it works on a copy; x and y are already local.
    Rect area = srcRect;
    const bool mirror = mode == BlitMode::MirrorNormal || mode == BlitMode::MirrorAdditive;
    const bool inside = mirror ? ClipMirrorBlit(x, y, area, source, target)
                               : ImageClipping::ClipBlit(x, y, area, source.mWidth, source.mHeight,
                                                         target.mWidth, target.mHeight);
    if (!inside)
        return;
    // A negative entry means there is no row kernel for this blit.
    const int8_t rect = kernels->mRect[kernel];
    // These kernels leave transparent pixels alone, so walking the spans can skip them; narrower
    // areas than kSpanWalkWidth do not take that route.
    const bool leavesClear = kernel == SurfaceBlit_Runs || kernel == SurfaceBlit_RunsColored ||
                             kernel == SurfaceBlit_CopyKeyed;
    const bool walkSpans =
        leavesClear && source.mSpans && area.mWidth >= SurfaceRows::kSpanWalkWidth;
    if (rect >= 0 && walkSpans)
    {
        if (source.IsPalettized())
            SurfaceRows::PalettizedInSpans(static_cast<SurfaceRowKernel>(rect), target, source,
                                           x, y, area, kernelColor);
        else
            SurfaceRows::InSpans(static_cast<SurfaceRowKernel>(rect), target, source, x, y, area,
                                 kernelColor);
        return;
    }
    // Palettized sources reach row kernels only through spans; without them they use the table
    // below, where index 1 selects the palettized variant.
    if (rect >= 0 && !source.IsPalettized())
    {
        SurfaceRows::InPlace(static_cast<SurfaceRowKernel>(rect), target, source, x, y, area,
                             kernelColor);
        return;
    }
    kernels->mBlit[kernel][source.IsPalettized() ? 1 : 0](target, channels, source, x, y, area,
                                                          kernelColor);
}

} // namespace Vela::SurfaceDraw
