/*
 * Puts back a finished drawing when the locked pixels under it match those saved before it was
 * drawn. A miss saves those pixels, runs draw and saves the result, so a later call with equal
 * state can hit.
 */
#include "framework/graphics/KeptOverlay.h"

#include "framework/graphics/DDImage.h"

#include <algorithm>

namespace Vela
{

bool KeptOverlay::Draw(DDImage* image, const Rect& area, const State& state,
                       const std::function<void()>& draw)
{
    SurfaceRows rows;
    if (!image || image->mVideoOnly || !image->LockSurface())
    {
        Forget();
        draw();
        return false;
    }
    if (!SurfaceRows::Of(image, rows))
    {
        image->UnlockSurface();
        Forget();
        draw();
        return false;
    }
    const Rect part = rows.Inside(area);
    // A negative width would turn into a huge size_t, hence the clamp to 0.
    const size_t pitch =
        static_cast<size_t>(std::max(part.mWidth, 0)) * static_cast<size_t>(rows.BytesPerPixel());
    if (mKept && part == mPart && rows.SameLayout(mRows) && state == mState &&
        rows.Same(part, mUnder.data(), pitch))
    {
        rows.Write(part, mOver.data(), pitch);
        image->FreeMemoryCopies();
        image->UnlockSurface();
        ++mPuts;
        return true;
    }
    // Forgetting before draw leaves mKept false unless the second read below succeeds, so an
    // unfinished pair is not put.
    Forget();
    if (part.mWidth <= 0 || part.mHeight <= 0)
    {
        image->UnlockSurface();
        draw();
        return false;
    }
    const size_t bytes = pitch * static_cast<size_t>(part.mHeight);
    mUnder.resize(bytes);
    rows.Read(part, mUnder.data(), pitch);
    draw();
    SurfaceRows drawn;
    // Both buffers must have one layout, and draw has run between the two reads.
    if (SurfaceRows::Of(image, drawn) && drawn.SameLayout(rows))
    {
        mOver.resize(bytes);
        drawn.Read(part, mOver.data(), pitch);
        mRows = drawn;
        mPart = part;
        mState = state;
        mKept = true;
    }
    image->UnlockSurface();
    return false;
}

void KeptOverlay::Forget()
{
    mKept = false;
    mState.clear();
}

} // namespace Vela
