#include "framework/graphics/KeptDraws.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/StillPicture.h"

#include <cstddef>
#include <cstring>

namespace Vela
{

KeptDraws& KeptDraws::OfThisThread()
{
    thread_local KeptDraws kept;
    return kept;
}

void KeptDraws::Forget()
{
    for (Entry& entry : mEntries)
        entry = Entry();
}

KeptDraws::Entry* KeptDraws::Find(const DDImage* image, const Rect& area, const Key& key,
                                  const SurfaceRows& rows)
{
    for (Entry& entry : mEntries)
    {
        if (entry.mValid && entry.mImage == image && entry.mArea == area &&
            entry.mLayout.SameLayout(rows) && entry.mKey == key)
            return &entry;
    }
    return nullptr;
}

KeptDraws::Entry& KeptDraws::Oldest()
{
    Entry* oldest = &mEntries[0];
    for (Entry& entry : mEntries)
    {
        if (!entry.mValid)
            return entry;
        if (entry.mUsed < oldest->mUsed)
            oldest = &entry;
    }
    return *oldest;
}

void KeptDraws::Run(DDImage* image, const Rect& part, const std::function<void()>& draw)
{
    if (!StillPicture::Checking() || !image->LockRows())
    {
        draw();
        return;
    }
    SurfaceRows before;
    if (!SurfaceRows::Of(image, before))
    {
        image->UnlockRows();
        draw();
        return;
    }
    const size_t pitch = static_cast<size_t>(before.mRowBytes);
    mWhole.resize(pitch * static_cast<size_t>(before.mHeight));
    before.Read(before.Whole(), mWhole.data(), pitch);
    image->UnlockRows();
    draw();
    SurfaceRows after;
    if (!image->LockRows())
        return;
    if (SurfaceRows::Of(image, after) && after.SameLayout(before))
    {
        const int32_t bytes = after.BytesPerPixel();
        const int32_t right = part.mX + part.mWidth;
        bool same = true;
        for (int32_t y = 0; y < after.mHeight && same; ++y)
        {
            const uint8_t* row = mWhole.data() + static_cast<size_t>(y) * pitch;
            if (y < part.mY || y >= part.mY + part.mHeight)
                same = after.Same(Rect(0, y, after.Width(), 1), row, pitch);
            else
                same = (part.mX == 0 || after.Same(Rect(0, y, part.mX, 1), row, pitch)) &&
                       (right == after.Width() ||
                        after.Same(Rect(right, y, after.Width() - right, 1),
                                   row + static_cast<size_t>(right) * bytes, pitch));
        }
        if (!same)
            StillPicture::Mismatch("KeptDraws: a draw wrote outside the area it was kept in");
    }
    image->UnlockRows();
}

void KeptDraws::Draw(DDImage* image, const Rect& area, const Key& key,
                     const std::function<void()>& draw)
{
    if (image == nullptr || !image->DrawsOnRows() || area.mWidth <= 0 || area.mHeight <= 0 ||
        int64_t{area.mWidth} * area.mHeight > kMostPixels || !image->LockRows())
    {
        draw();
        return;
    }
    SurfaceRows rows;
    const bool known = SurfaceRows::Of(image, rows);
    const Rect part = known ? rows.Inside(area) : Rect();
    if (part.mWidth <= 0 || part.mHeight <= 0)
    {
        image->UnlockRows();
        draw();
        return;
    }
    const size_t pitch =
        static_cast<size_t>(part.mWidth) * static_cast<size_t>(rows.BytesPerPixel());
    // The room only grows: draws of other sizes follow each other every frame, and what grew
    // would be cleared before it is read over.
    const size_t bytes = pitch * static_cast<size_t>(part.mHeight);
    if (mMet.size() < bytes)
        mMet.resize(bytes);
    rows.Read(part, mMet.data(), pitch);
    ++mClock;
    Entry* entry = Find(image, part, key, rows);
    const bool met = entry != nullptr && entry->mBefore.size() == bytes &&
                     std::memcmp(entry->mBefore.data(), mMet.data(), bytes) == 0;
    if (met && StillPicture::Checking())
    {
        // Checked: drawn as usual, and what it left compared with what would have been put.
        entry->mUsed = mClock;
        image->UnlockRows();
        Run(image, part, draw);
        SurfaceRows after;
        if (!image->LockRows())
            return;
        if (SurfaceRows::Of(image, after) && after.SameLayout(rows) &&
            !after.Same(part, entry->mAfter.data(), pitch))
            StillPicture::Mismatch("KeptDraws: a draw put back differs from the same draw made "
                                   "again: its key misses something it reads");
        image->UnlockRows();
        return;
    }
    if (met)
    {
        rows.Write(part, entry->mAfter.data(), pitch);
        entry->mUsed = mClock;
        image->NoteWritten(part);
        image->FreeMemoryCopies();
        image->UnlockRows();
        return;
    }
    image->UnlockRows();
    Run(image, part, draw);
    // What the draw left, kept with what it met.
    SurfaceRows after;
    if (!image->LockRows())
        return;
    if (SurfaceRows::Of(image, after) && after.SameLayout(rows))
    {
        Entry& kept = entry != nullptr ? *entry : Oldest();
        kept.mValid = true;
        kept.mImage = image;
        kept.mKey = key;
        kept.mArea = part;
        kept.mLayout = after;
        kept.mUsed = mClock;
        kept.mBefore.assign(mMet.begin(), mMet.begin() + static_cast<std::ptrdiff_t>(bytes));
        kept.mAfter.resize(bytes);
        after.Read(part, kept.mAfter.data(), pitch);
    }
    image->UnlockRows();
}

} // namespace Vela
