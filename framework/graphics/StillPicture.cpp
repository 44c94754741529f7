#include "framework/graphics/StillPicture.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"

namespace Vela
{

void StillPicture::AddImage(State& state, const MemoryImage* picture)
{
    state.push_back(reinterpret_cast<intptr_t>(picture));
    if (picture)
    {
        state.push_back(picture->mWidth);
        state.push_back(picture->mHeight);
        state.push_back(picture->mChangeCount);
    }
}

bool StillPicture::Put(DDImage* image)
{
    return Put(image, Rect(0, 0, 1 << 30, 1 << 30));
}

bool StillPicture::Put(DDImage* image, const Rect& area)
{
    if (!mKept || !image || image->mVideoOnly || !image->LockRows())
        return false;
    SurfaceRows rows;
    const bool same = SurfaceRows::Of(image, rows) && rows.SameLayout(mLayout);
    if (same)
    {
        const Rect part = rows.Inside(area);
        if (part.mWidth > 0 && part.mHeight > 0)
            rows.Write(part,
                       mRows.data() + static_cast<size_t>(part.mX) * rows.BytesPerPixel() +
                           static_cast<size_t>(part.mY) * rows.mRowBytes,
                       static_cast<size_t>(rows.mRowBytes));
        image->FreeMemoryCopies();
    }
    image->UnlockRows();
    return same;
}

void StillPicture::Take(DDImage* image, const State& state, const std::function<void()>& draw)
{
    Forget();
    // Drawn unlocked: the 3D device draws on no locked surface.
    draw();
    if (!image || image->mVideoOnly || !image->LockRows())
        return;
    mState = state;
    mTried = true;
    SurfaceRows drawn;
    if (!SurfaceRows::Of(image, drawn))
    {
        image->UnlockRows();
        return;
    }
    mLayout = drawn;
    const size_t pitch = static_cast<size_t>(drawn.mRowBytes);
    mRows.resize(pitch * static_cast<size_t>(drawn.mHeight));
    drawn.Read(drawn.Whole(), mRows.data(), pitch);
    // Drawn over all bits clear and over all bits set: every kernel is monotonic in the
    // destination, so two equal results mean that no pixel shows what was there before.
    bool covers = true;
    for (const uint8_t under : {uint8_t{0x00}, uint8_t{0xff}})
    {
        SurfaceRows rows;
        if (!SurfaceRows::Of(image, rows) || !rows.SameLayout(mLayout))
        {
            covers = false;
            break;
        }
        rows.Fill(under);
        image->UnlockRows();
        draw();
        if (!image->LockRows())
        {
            mKept = false;
            return;
        }
        covers = SurfaceRows::Of(image, rows) && rows.SameLayout(mLayout) &&
                 rows.Same(rows.Whole(), mRows.data(), pitch);
        if (!covers)
            break;
    }
    // The frame shows the first drawing, made over what the image held.
    SurfaceRows now;
    if (SurfaceRows::Of(image, now) && now.SameLayout(mLayout))
        now.Write(now.Whole(), mRows.data(), pitch);
    image->FreeMemoryCopies();
    image->UnlockRows();
    mKept = covers;
    if (!covers)
        std::vector<uint8_t>().swap(mRows);
}

void StillPicture::Forget()
{
    mKept = false;
    mTried = false;
    mState.clear();
    std::vector<uint8_t>().swap(mRows);
}

} // namespace Vela
