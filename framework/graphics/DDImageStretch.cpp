/*
 * Draws stretched and mirrored blits into a DirectDraw surface, choosing a route for each call.
 * StretchBlt, StretchBltMirror and BltMirror first note the written rectangle and refresh the
 * alpha flags, then hand over to the 3D interface if the image is drawn there. A smooth stretch
 * otherwise produces rows that go straight to a row kernel or, failing that, into small pictures
 * drawn with Blt. A fast stretch goes to the display's own blitter or to StretchOnSurface, which
 * the mirrored stretch shares. Kernels write only between a lock and an unlock, and memory copies
 * are freed once the surface has changed.
 */
#include "framework/graphics/DDImage.h"

#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/display/SurfaceColor.h"
#include "framework/display/SurfaceFetch.h"
#include "framework/display/SurfaceKernelTable.h"
#include "framework/display/SurfaceRowKernels.h"
#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/DDImageStretchKernels.h"
#include "framework/graphics/DDImageSurfaceFormat.h"
#include "framework/graphics/ImageClipping.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/PixelMath.h"
#include "framework/graphics/SmoothStretchRows.h"
#include "platform/ddraw/DirectDrawInterfaces.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Vela
{

namespace
{

using SurfaceStretch::Write;

// The most pixels a block of smoothly stretched rows holds (64 KB).
constexpr int32_t kSmoothBlockPixels = 16384;

// Turns the run-time write into a template argument, so the choice is made once per blit and the
// pixel loop carries no test for it.
template <bool Mirror, class Format, class Fetch>
void StretchWith(Write write, const SurfaceTarget& target, const Format& format, const Fetch& fetch,
                 int32_t sourceWidth, const Rect& destRect, const FRect& window,
                 const SurfaceColor& color)
{
    switch (write)
    {
        case Write::NormalWhite:
            return SurfaceStretch::Rows<Write::NormalWhite, Mirror>(
                target, format, fetch, sourceWidth, destRect, window, color);
        case Write::NormalColored:
            return SurfaceStretch::Rows<Write::NormalColored, Mirror>(
                target, format, fetch, sourceWidth, destRect, window, color);
        case Write::AddWhite:
            return SurfaceStretch::Rows<Write::AddWhite, Mirror>(target, format, fetch, sourceWidth,
                                                                 destRect, window, color);
        case Write::AddColored:
            return SurfaceStretch::Rows<Write::AddColored, Mirror>(
                target, format, fetch, sourceWidth, destRect, window, color);
    }
}

} // namespace

void DDImage::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                         const Color& color, int32_t drawMode, bool fastStretch)
{
    // Noted before a route is chosen, so the early returns below need no note of their own.
    NoteWritten(destRect.Intersection(clip));
    UpdateAlphaFlags();
    if (IsDrawnBy3D())
    {
        if (MemoryImage* source = dynamic_cast<MemoryImage*>(image))
            mDDInterface->mD3DInterface->StretchBlt(source, destRect, srcRect, clip, color,
                                                    drawMode, fastStretch, false);
        return;
    }
    Rect clipped;
    FRect window;
    // The clip is first cut to this image, then the destination to the clip. What remains is
    // clipped, and window is the fractional source area it shows, so a cut destination keeps its
    // scale.
    if (!ClipStretchRects(srcRect, ImageClipping::InsideImage(clip, mWidth, mHeight), destRect,
                          clipped, window))
        return;
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (!fastStretch)
    {
        // The memory version does the whole job here, so it gets the caller's rectangles and not
        // the clipped ones.
        if (mHasAlpha || mHasTrans || mDDInterface->mIs3D)
        {
            MemoryImage::StretchBlt(image, destRect, srcRect, clip, color, drawMode, false);
            return;
        }
        // Smoothed into a picture of the destination's size, which is then
        // drawn with the colour and the mode. It is drawn a block of rows at
        // a time, as each pixel's outcome depends on that pixel alone.
        // Rows are read as they are needed: an image stretched onto itself
        // is read from a copy.
        std::unique_ptr<MemoryImage> copy;
        if (source == this)
        {
            // The surface may hold the only picture.
            GetBits();
            copy = std::make_unique<MemoryImage>(*source);
            source = copy.get();
        }
        SmoothStretchRows& stretch = SmoothStretchRows::ForThisThread();
        // The order matters: Begin must have set up the rows before SmoothRowsOnSurface draws from
        // them, and the blocks below are used only when that method returns false, which it does
        // before writing a pixel.
        if (source && stretch.Begin(*source, window, clipped.mWidth, clipped.mHeight) &&
            !SmoothRowsOnSurface(stretch, clipped, color, drawMode))
        {
            // A blit works out its picture's alpha classes and display words
            // once, whatever its number of rows: blocks of many rows spare
            // that work, a bound on their size the memory.
            const int32_t blockRows =
                std::clamp(kSmoothBlockPixels / clipped.mWidth, 1, clipped.mHeight);
            MemoryImage block(mApp);
            int32_t first = 0;
            // One lock spans all the blocks. The blits are issued even if it fails, so the result
            // is kept and only a lock that was gained is given back.
            const bool locked = LockSurface();
            // Rows must arrive in rising order from 0: first is the row at which the current block
            // starts, and it moves on only after that block has been drawn.
            stretch.Rows(
                [&](int32_t i, const uint32_t* values)
                {
                    // At a width of 640 a block has 16384 / 640 = 25 rows, so a height of 60 is
                    // drawn as 25, 25 and 10. A width above 16384 divides to 0 and is raised to
                    // one row.
                    const int32_t rows = std::min(blockRows, clipped.mHeight - first);
                    // The picture is created anew only at the start of a block whose height
                    // differs, which means the first block and a shorter last one.
                    if (i == first && block.mHeight != rows)
                        block.Create(clipped.mWidth, rows);
                    uint32_t* bits = block.GetBits();
                    if (!bits)
                        return;
                    uint32_t* row = bits + static_cast<int64_t>(i - first) * clipped.mWidth;
                    for (int32_t j = 0; j < clipped.mWidth; ++j)
                        row[j] = PixelMath::OverClear(values[j]);
                    // Nothing is drawn until the block's last row is in.
                    if (i - first + 1 < rows)
                        return;
                    // The same picture is refilled through its pointer, so whatever was worked out
                    // from the previous block's pixels must be dropped before this one is drawn.
                    block.NoteBitsChanged();
                    Blt(&block, clipped.mX, clipped.mY + first, Rect(0, 0, clipped.mWidth, rows),
                        color, drawMode);
                    first = i + 1;
                });
            if (locked)
                UnlockSurface();
        }
        FreeMemoryCopies();
        return;
    }
    // An image that cannot have a surface (translucent pixels, no display
    // to make one on) keeps its picture in memory and is drawn there.
    if (!mVideoOnly && !GetSurface())
    {
        MemoryImage::StretchBlt(image, destRect, srcRect, clip, color, drawMode, true);
        return;
    }
    // The tests of mHasAlpha and mHasTrans below need the source's flags to be current.
    DDImage* surfaceSource = dynamic_cast<DDImage*>(image);
    if (surfaceSource)
        surfaceSource->UpdateAlphaFlags();
    // Only an untinted normal blit from a source without partial alpha qualifies, as the display
    // copies pixels and does not blend them here. mSurface is tested as well because a video-only
    // image comes this far without GetSurface having been called.
    if (surfaceSource && color == Color::White && drawMode == DrawMode_Normal &&
        !surfaceSource->mHasAlpha && surfaceSource->GetSurface() && mSurface)
    {
        // The opaque case is left to the display.
        if (mLockCount > 0)
            mSurface->Unlock(mLockedSurfaceDesc.lpSurface);
        RECT destArea = {clipped.mX, clipped.mY, clipped.mX + clipped.mWidth,
                         clipped.mY + clipped.mHeight};
        // The window's edges are cut to whole pixels: a window starting at 2.5 and 4 wide becomes
        // columns 2 up to, but not including, 6.
        RECT sourceArea = {static_cast<LONG>(window.mX), static_cast<LONG>(window.mY),
                           static_cast<LONG>(window.mX + window.mWidth),
                           static_cast<LONG>(window.mY + window.mHeight)};
        DDBLTFX effects;
        std::memset(&effects, 0, sizeof(effects));
        effects.dwSize = sizeof(effects);
        // With DDBLT_KEYSRC the display skips source pixels equal to the colour key set on the
        // source's surface; without it they would be copied as ordinary colour.
        mSurface->Blt(&destArea, surfaceSource->mSurface, &sourceArea,
                      DDBLT_WAIT | (surfaceSource->mHasTrans ? DDBLT_KEYSRC : 0), &effects);
        // DirectDraw cannot blit to a surface that is locked, so a lock held by a caller was
        // released above and is taken again here. The description is filled afresh because the
        // memory may have moved, while the count stays as it was.
        if (mLockCount > 0 &&
            FAILED(mSurface->Lock(nullptr, &mLockedSurfaceDesc, DDLOCK_WAIT, nullptr)))
        {
            // No lock is held any more, so the count must not claim one.
            mLockCount = 0;
            return;
        }
        FreeMemoryCopies();
        return;
    }
    if (source)
        StretchOnSurface(source, clipped, window, color, drawMode, false);
    else
        FreeMemoryCopies();
}

// Draws the stretched rows with the row kernel that suits the surface. True means the caller has
// nothing more to do; false means no pixel was written and the rows must be drawn another way.
bool DDImage::SmoothRowsOnSurface(SmoothStretchRows& stretch, const Rect& destRect,
                                  const Color& color, int32_t drawMode)
{
    if (drawMode != DrawMode_Normal && drawMode != DrawMode_Additive)
        return false;
    // A surface that cannot be drawn on counts as dealt with, which keeps the caller from trying
    // the blocks.
    if (!BeginSurfaceDraw())
        return true;
    // The blit a row would take; the white normal one draws its opaque and
    // transparent pixels as the copies a row without partial alpha takes.
    const SurfaceColor kernelColor(color);
    const bool normal = drawMode == DrawMode_Normal;
    const SurfaceBlitKernel blit =
        kernelColor.mIsWhite ? (normal ? SurfaceBlit_Runs : SurfaceBlit_Add)
                             : (normal ? SurfaceBlit_RunsColored : SurfaceBlit_AddColored);
    // A negative index means there is no row kernel for this blit, and a missing table is treated
    // the same way.
    const int8_t rowKernel = mSurfaceKernels ? mSurfaceKernels->mRect[blit] : -1;
    if (rowKernel < 0)
    {
        // BeginSurfaceDraw succeeded, so its lock has to be given back before the caller takes the
        // other route.
        UnlockSurface();
        return false;
    }
    const SurfaceTarget& target = mLockedTarget;
    int32_t x = destRect.mX;
    int32_t y = destRect.mY;
    // The area starts as the whole stretched picture; clipping then trims it and moves x and y to
    // match.
    Rect area(0, 0, destRect.mWidth, destRect.mHeight);
    if (ImageClipping::ClipBlit(x, y, area, destRect.mWidth, destRect.mHeight, target.mWidth,
                                target.mHeight))
    {
        const BlitRowFn draw = FastPixelKernels().mSurface[rowKernel];
        const KernelColor rowColor = SurfaceRows::RowColor(kernelColor);
        stretch.Words(area,
                      [&](int32_t i, const uint32_t* words) {
                          // Row numbers count from the top of the unclipped picture, so area.mY is
                          // taken off: with y at 0 and area.mY at 3, row 5 lands on surface row 2.
                          draw(SurfacePixelAt<uint32_t>(target, x, y + i - area.mY), words,
                               area.mWidth, rowColor);
                      });
    }
    UnlockSurface();
    return true;
}

// On a surface this samples the nearest source pixel whatever fastStretch says; the flag is only
// passed on to the 3D interface.
void DDImage::StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect,
                               const Rect& clip, const Color& color, int32_t drawMode,
                               bool fastStretch)
{
    NoteWritten(destRect.Intersection(clip));
    UpdateAlphaFlags();
    if (IsDrawnBy3D())
    {
        if (MemoryImage* source = dynamic_cast<MemoryImage*>(image))
            mDDInterface->mD3DInterface->StretchBlt(source, destRect, srcRect, clip, color,
                                                    drawMode, fastStretch, true);
        return;
    }
    Rect clipped;
    FRect window;
    // Mirroring needs its own clipping, since a cut on the destination's left removes source
    // columns on the right. With 10 columns drawn at their own size and the left 3 cut, source
    // columns 0 to 6 remain, and the kernel writes column 0 at the right end.
    if (!ClipStretchRectsMirror(srcRect, ImageClipping::InsideImage(clip, mWidth, mHeight),
                                destRect, clipped, window))
        return;
    if (MemoryImage* source = dynamic_cast<MemoryImage*>(image))
        StretchOnSurface(source, clipped, window, color, drawMode, true);
    else
        FreeMemoryCopies();
}

void DDImage::BltMirror(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
                        int32_t drawMode)
{
    NoteWritten(Rect(x, y, srcRect.mWidth, srcRect.mHeight));
    UpdateAlphaFlags();
    if (IsDrawnBy3D())
    {
        if (MemoryImage* source = dynamic_cast<MemoryImage*>(image))
            mDDInterface->mD3DInterface->BltMirror(source, static_cast<float>(x),
                                                   static_cast<float>(y), srcRect, color, drawMode,
                                                   false);
        return;
    }
    // A mode other than these two draws nothing on the surface.
    if (drawMode == DrawMode_Normal)
        BltMirrorOnSurface(image, x, y, srcRect, color);
    else if (drawMode == DrawMode_Additive)
        BltMirrorOnSurfaceAdditive(image, x, y, srcRect, color);
    FreeMemoryCopies();
}

// Draws by nearest source pixel, mirrored or not. The destination and window must already be
// clipped to match each other, because here a rectangle that does not fit is dropped and not
// trimmed.
void DDImage::StretchOnSurface(MemoryImage* source, const Rect& destRect, const FRect& window,
                               const Color& color, int32_t drawMode, bool mirror)
{
    source->UpdateAlphaFlags();
    SurfaceSource words;
    // Sources without pixels (a video-only screen, a surface that cannot be
    // locked) give no words and are not read.
    words.mWords = source->GetNativeAlphaData(mDDInterface);
    words.mIndices = source->IsPalettized() ? source->mColorIndices : nullptr;
    // The kernels read without bounds tests, so the first and last samples are checked before
    // locking. Four source columns over three pixels give a step of 262144 / 3 = 87381; the last
    // sample is 174762 >> 16 = column 2, which is inside.
    if (!words.mWords ||
        !SurfaceStretch::SamplesInside(destRect, window, source->mWidth, source->mHeight))
        return;
    SurfaceTarget target;
    SurfaceChannels channels;
    if (!BeginSurfaceDraw(target, channels))
        return;
    // The whole destination must lie on the surface. Trimming it here without changing the window
    // would alter the scale.
    if (destRect.Intersection(SurfaceArea(target)) == destRect)
    {
        const SurfaceColor kernelColor(color);
        // Any mode but the normal one is drawn as additive.
        const Write write = drawMode == DrawMode_Normal
                                ? (kernelColor.mIsWhite ? Write::NormalWhite : Write::NormalColored)
                                : (kernelColor.mIsWhite ? Write::AddWhite : Write::AddColored);
        WithSurfaceFormat(
            target, channels,
            [&](const auto& format)
            {
                // Format and fetch arrive as concrete types, so each pairing gets its own pixel
                // loop, with no per-pixel test of layout or palette.
                auto run = [&](const auto& fetch)
                {
                    if (mirror)
                        StretchWith<true>(write, target, format, fetch, source->mWidth, destRect,
                                          window, kernelColor);
                    else
                        StretchWith<false>(write, target, format, fetch, source->mWidth, destRect,
                                           window, kernelColor);
                };
                if (words.IsPalettized())
                    run(PaletteSourceWords(words));
                else
                    run(DirectSourceWords(words));
            });
    }
    // Reached whether or not the destination fitted, so the lock from BeginSurfaceDraw is released
    // either way.
    UnlockSurface();
    FreeMemoryCopies();
}

} // namespace Vela
