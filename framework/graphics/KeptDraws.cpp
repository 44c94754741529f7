/*
 * Keeps what a draw left on an image with the pixels it met, and copies it back when the same key
 * meets the same pixels again. Draw locks the rows and asks Stands whether the draw is still in
 * place; if not, DrawOver compares the pixels now there with a kept entry and then puts the entry
 * back, redraws a band through DrawBand, or draws in full and keeps the result. The rows are
 * unlocked while a draw function runs and locked again to read what it left, so the layout is
 * checked anew each time. Entries age by mClock, which DrawOver advances once a call.
 */
#include "framework/graphics/KeptDraws.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/StillPicture.h"

#include <cstddef>
#include <cstring>
#include <vector>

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

// Counts capacity, not size, since a room may be larger than the draw in it. The working buffers
// mMet and mWhole are left out.
size_t KeptDraws::HeldBytes() const
{
    size_t held = 0;
    for (const Entry& entry : mEntries)
        held += entry.mBefore.Capacity() + entry.mAfter.Capacity();
    return held;
}

KeptDraws::Entry* KeptDraws::Find(const DDImage* image, const Rect& area, const Key& key,
                                  const SurfaceRows& rows)
{
    // A match says nothing yet about the pixels met: the caller still has to compare mBefore. The
    // image pointer is compared but not followed, so an entry may outlast its image.
    for (Entry& entry : mEntries)
    {
        if (entry.mValid && entry.mImage == image && entry.mArea == area &&
            entry.mLayout.SameLayout(rows) && entry.mKey == key)
            return &entry;
    }
    return nullptr;
}

KeptDraws::Entry& KeptDraws::Oldest(const DDImage* image, const Rect& area)
{
    Entry* oldest = nullptr;
    Entry* unused = nullptr;
    Entry* oldestHere = nullptr;
    int32_t here = 0;
    for (Entry& entry : mEntries)
    {
        if (!entry.mValid)
        {
            unused = unused != nullptr ? unused : &entry;
            continue;
        }
        if (oldest == nullptr || entry.mUsed < oldest->mUsed)
            oldest = &entry;
        if (entry.mImage == image && entry.mArea == area)
        {
            ++here;
            if (oldestHere == nullptr || entry.mUsed < oldestHere->mUsed)
                oldestHere = &entry;
        }
    }
    // Tested before the unused entries, so a ninth picture of one place replaces the oldest of its
    // eight even while other entries are free.
    if (here >= kEntriesPerPlace)
        return *oldestHere;
    // Without an unused entry the loop has met a valid one, so oldest is set here.
    return unused != nullptr ? *unused : *oldest;
}

void KeptDraws::LetGoUnused()
{
    for (Entry& entry : mEntries)
    {
        // An entry last used at clock 100 is still held at 164 and goes at 165. No mUsed is ahead
        // of mClock, so the unsigned difference cannot wrap.
        if (entry.mValid && mClock - entry.mUsed > kUnusedDraws)
            entry = Entry();
    }
}

void KeptDraws::Run(DDImage* image, const Rect& part, const std::function<void()>& draw)
{
    // On each path through this method the draw runs exactly once, with the lock taken here given
    // back first. If the rows cannot be locked or described, it runs without the check.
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
            // Rows above and below part are compared whole, rows through it just to its left and
            // right. With part at x 10, 20 wide, on a surface 100 wide, columns 0 to 9 and 30 to
            // 99 must be unchanged; a strip of no width is skipped.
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

void KeptDraws::ChangedRows(const Entry& entry, const uint8_t* met, size_t pitch, int32_t rows,
                            int32_t& first, int32_t& last)
{
    auto same = [&](int32_t y)
    {
        const size_t at = static_cast<size_t>(y) * pitch;
        return std::memcmp(entry.mBefore.Data() + at, met + at, pitch) == 0;
    };
    // The two scans close in from the top and the bottom, so equal rows between changed ones
    // belong to the band. If rows 3 and 6 of 10 differ, first is 3 and last is 7. If none differ,
    // both end at rows and the band is empty.
    first = 0;
    while (first < rows && same(first))
        ++first;
    last = rows;
    while (last > first && same(last - 1))
        --last;
}

void KeptDraws::DrawBand(DDImage* image, const SurfaceRows& rows, const Rect& part,
                         const Rect& band, Entry& entry, const std::function<void()>& draw,
                         const std::function<void(const Rect& band)>& drawRows)
{
    const size_t pitch =
        static_cast<size_t>(part.mWidth) * static_cast<size_t>(rows.BytesPerPixel());
    const size_t bytes = pitch * static_cast<size_t>(part.mHeight);
    // Row numbers inside part, where the kept buffers start at row 0. For a part at y 100, 40
    // high, and a band at y 110, 8 high, first is 10 and last is 18: 10 rows are put back above
    // and 22 below, from y 118.
    const int32_t first = band.mY - part.mY;
    const int32_t last = first + band.mHeight;
    const Rect above(part.mX, part.mY, part.mWidth, first);
    const Rect below(part.mX, band.mY + band.mHeight, part.mWidth, part.mHeight - last);
    // The rows outside the band met what they met before, and get what they got.
    if (above.mHeight > 0)
        rows.Write(above, entry.mAfter.Data(), pitch);
    if (below.mHeight > 0)
        rows.Write(below, entry.mAfter.Data() + static_cast<size_t>(last) * pitch, pitch);
    image->NoteWritten(part);
    image->FreeMemoryCopies();
    image->UnlockRows();
    Run(image, band, [&] { drawRows(band); });
    if (!image->LockRows())
    {
        entry.mValid = false;
        return;
    }
    SurfaceRows after;
    if (!SurfaceRows::Of(image, after) || !after.SameLayout(rows))
    {
        entry.mValid = false;
        image->UnlockRows();
        return;
    }
    if (StillPicture::Checking())
    {
        // Checked: the whole draw made again over what the part met gives the same rows.
        std::vector<uint8_t> put(bytes);
        // The put rows and the drawn band are set aside and the pixels met are written back, so
        // that the whole draw starts from the same ground.
        after.Read(part, put.data(), pitch);
        after.Write(part, mMet.data(), pitch);
        image->UnlockRows();
        Run(image, part, draw);
        if (!image->LockRows())
        {
            entry.mValid = false;
            return;
        }
        if (!SurfaceRows::Of(image, after) || !after.SameLayout(rows))
        {
            entry.mValid = false;
            image->UnlockRows();
            return;
        }
        if (!after.Same(part, put.data(), pitch))
            StillPicture::Mismatch("KeptDraws: a draw made again in the rows whose pixels "
                                   "changed differs from the whole draw");
    }
    // Key, area and layout stay as they were; both pictures move on to this draw. The next one is
    // thus compared with the latest frame, and a change that creeps down row by row keeps giving a
    // narrow band.
    entry.mUsed = mClock;
    std::memcpy(entry.mBefore.Data(), mMet.data(), bytes);
    after.Read(part, entry.mAfter.Data(), pitch);
    image->UnlockRows();
}

void KeptDraws::Draw(DDImage* image, const Rect& area, const Key& key,
                     const std::function<void()>& draw,
                     const std::function<void(const Rect& band)>& drawRows, bool pixelsApart)
{
    // Without drawRows there is no way to redraw single blocks, so the flag is dropped and the
    // size limit below applies again.
    pixelsApart = pixelsApart && drawRows;
    // LockRows comes last, so a draw turned away by an earlier test holds no lock. The limit is
    // 76800 pixels: 400 by 200 is drawn directly unless pixelsApart is set. The 64-bit product
    // keeps large areas from overflowing.
    if (image == nullptr || !image->DrawsOnRows() || area.mWidth <= 0 || area.mHeight <= 0 ||
        (!pixelsApart && int64_t{area.mWidth} * area.mHeight > kMostPixels) || !image->LockRows())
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
    const bool outermost = mDepth == 0;
    ++mDepth;
    const uint64_t picture = image->mPutPicture;
    // When Stands returns false the rows are still locked, which DrawOver and the unlock below
    // expect.
    if (outermost && picture != 0 && Stands(image, rows, part, key, draw, drawRows, pixelsApart))
    {
        --mDepth;
        return;
    }
    // What stands where it will draw gets the picture back first: it is to meet it.
    image->SettleStanding(&part);
    const size_t first = image->mStanding.Logged();
    if (pixelsApart)
    {
        // Only standing pays for a draw this large: nothing of it is kept to put back.
        image->UnlockRows();
        Run(image, part, draw);
    }
    else
    {
        DrawOver(image, rows, part, key, draw, drawRows);
    }
    --mDepth;
    // mPutPicture is read again because the draw may have changed it: a candidate is noted for the
    // next frame just when the picture is the same as before the draw and not 0.
    if (outermost && image->mPutPicture != 0 && image->mPutPicture == picture)
        image->mStanding.Candidate(part, key, picture, first, false, bool(drawRows), pixelsApart);
}

bool KeptDraws::Stands(DDImage* image, const SurfaceRows& rows, const Rect& part, const Key& key,
                       const std::function<void()>& draw,
                       const std::function<void(const Rect& band)>& drawRows, bool pixelsApart)
{
    const size_t first = image->mStanding.Logged();
    const uint64_t picture = image->mPutPicture;
    std::vector<Rect> parts;
    // Null means the draw does not stand. Otherwise parts receives the areas to draw again, which
    // may be none, and beneath points at the picture's pixels under part, used here for the check
    // alone.
    const uint8_t* beneath =
        image->mStanding.Satisfy(part, key, picture, bool(drawRows), pixelsApart, parts);
    if (beneath == nullptr)
        return false;
    const bool checking = StillPicture::Checking();
    const size_t pixel = static_cast<size_t>(rows.BytesPerPixel());
    const size_t pitch = static_cast<size_t>(part.mWidth) * pixel;
    const size_t bytes = pitch * static_cast<size_t>(part.mHeight);
    // In the puts' check: what the parts met, in their places among the picture's rows.
    std::vector<uint8_t> met;
    if (checking)
    {
        // Starts from the picture's pixels and lays over them what now stands in each of the
        // parts. For a part at (20, 10), 50 wide with 4 bytes a pixel, a band at (24, 12) goes to
        // byte 2 * 200 + 4 * 4 = 416.
        met.assign(beneath, beneath + bytes);
        for (const Rect& band : parts)
            rows.Read(band,
                      met.data() + static_cast<size_t>(band.mY - part.mY) * pitch +
                          static_cast<size_t>(band.mX - part.mX) * pixel,
                      pitch);
    }
    image->UnlockRows();
    // Others wrote in the parts since the picture was put back there: the draw is made there
    // over what they left.
    for (const Rect& band : parts)
        Run(image, band, [&] { drawRows(band); });
    if (checking && image->LockRows())
    {
        // Checked: made again whole over what it met, the draw leaves what stands.
        SurfaceRows now;
        if (SurfaceRows::Of(image, now) && now.SameLayout(rows))
        {
            std::vector<uint8_t> left(bytes);
            now.Read(part, left.data(), pitch);
            now.Write(part, met.data(), pitch);
            image->UnlockRows();
            Run(image, part, draw);
            if (image->LockRows())
            {
                if (SurfaceRows::Of(image, now) && now.SameLayout(rows) &&
                    !now.Same(part, left.data(), pitch))
                    StillPicture::Mismatch(
                        "KeptDraws: a draw left standing differs from the same draw made again "
                        "over what it met: its key misses something it reads, or a write under "
                        "it was not noted");
                image->UnlockRows();
            }
        }
        else
        {
            image->UnlockRows();
        }
    }
    if (image->mPutPicture == picture)
        image->mStanding.Candidate(part, key, picture, first, true, bool(drawRows), pixelsApart);
    return true;
}

void KeptDraws::DrawOver(DDImage* image, const SurfaceRows& rows, const Rect& part,
                         const Key& key, const std::function<void()>& draw,
                         const std::function<void(const Rect& band)>& drawRows)
{
    const size_t pitch =
        static_cast<size_t>(part.mWidth) * static_cast<size_t>(rows.BytesPerPixel());
    // The room only grows: draws of other sizes follow each other every frame, and what grew
    // would be cleared before it is read over.
    const size_t bytes = pitch * static_cast<size_t>(part.mHeight);
    // mMet may be longer than this draw needs, so comparisons and copies go by bytes, not by its
    // size.
    if (mMet.size() < bytes)
        mMet.resize(bytes);
    rows.Read(part, mMet.data(), pitch);
    ++mClock;
    // Has to come before Find, as it could otherwise clear the entry just found.
    LetGoUnused();
    Entry* entry = Find(image, part, key, rows);
    const bool met = entry != nullptr && entry->mBefore.Size() == bytes &&
                     std::memcmp(entry->mBefore.Data(), mMet.data(), bytes) == 0;
    if (!met && drawRows && entry != nullptr && entry->mBefore.Size() == bytes &&
        entry->mAfter.Size() == bytes)
    {
        int32_t first = 0;
        int32_t last = 0;
        // The sizes agree and the pixels do not, so at least one row differs and the band is not
        // empty. Of 40 rows, a band of 20 goes to DrawBand, which also unlocks; one of 21 falls
        // through to the whole draw.
        ChangedRows(*entry, mMet.data(), pitch, part.mHeight, first, last);
        // A wider band costs about what the whole draw does.
        if ((last - first) * 2 <= part.mHeight)
        {
            DrawBand(image, rows, part, Rect(part.mX, part.mY + first, part.mWidth, last - first),
                     *entry, draw, drawRows);
            return;
        }
    }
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
            !after.Same(part, entry->mAfter.Data(), pitch))
            StillPicture::Mismatch("KeptDraws: a draw put back differs from the same draw made "
                                   "again: its key misses something it reads");
        image->UnlockRows();
        return;
    }
    if (met)
    {
        rows.Write(part, entry->mAfter.Data(), pitch);
        entry->mUsed = mClock;
        // No draw function ran to report these rows, so the image is told of the write here.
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
        // An entry found with other pixels is overwritten in place, so a changing background does
        // not use up a further entry for the same key.
        Entry& kept = entry != nullptr ? *entry : Oldest(image, part);
        // Taken over for a much smaller draw, it gives back the room of the larger one.
        if (kept.mBefore.Capacity() > bytes * 2)
            kept = Entry();
        // Set after the reset above, which would wipe them. A room of 40000 bytes is let go for a
        // draw of 16000 but kept for one of 20000.
        kept.mValid = true;
        kept.mImage = image;
        kept.mKey = key;
        kept.mArea = part;
        kept.mLayout = after;
        kept.mUsed = mClock;
        std::memcpy(kept.mBefore.Take(bytes), mMet.data(), bytes);
        after.Read(part, kept.mAfter.Take(bytes), pitch);
    }
    image->UnlockRows();
}

} // namespace Vela
