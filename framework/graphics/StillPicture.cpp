/*
 * A finished drawing is kept as a copy of the image's rows and put back instead of being drawn
 * again. Take makes the copy, and keeps it only when the drawing hides whatever was beneath it. A
 * put then writes the whole copy, or, when the image last received this same picture, just what
 * was written since, leaving out areas where a kept draw stands. The picture's number, stored in
 * the image by NoteShown, tells the two cases apart. The image must be locked while its rows are
 * read or written, and unlocked while the drawing runs.
 */
#include "framework/graphics/StillPicture.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Vela
{

// An address can be used again by a later picture, so the serial, size and change count go in with
// it. Null adds a single entry where a picture adds five.
void StillPicture::AddImage(State& state, const MemoryImage* picture)
{
    state.push_back(reinterpret_cast<intptr_t>(picture));
    if (picture)
    {
        state.push_back(static_cast<int64_t>(picture->mSerial));
        state.push_back(picture->mWidth);
        state.push_back(picture->mHeight);
        state.push_back(picture->mChangeCount);
    }
}

bool StillPicture::sCheckPuts = false;
bool StillPicture::sCountMismatches = false;
int32_t StillPicture::sMismatches = 0;

namespace
{

// Shared by all pictures and atomic, so that two threads cannot hand out the same number. The
// first one given is 1, which leaves 0 for no picture.
std::atomic<uint64_t> sLastNumber{0};

} // namespace

bool StillPicture::Checking()
{
    // The environment is read once, at the first call; sCheckPuts can still be switched later.
    static const bool fromEnvironment = []
    {
        const char* value = std::getenv("VELA_CHECK_PUTS");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return sCheckPuts || fromEnvironment;
}

bool StillPicture::Put(DDImage* image)
{
    return PutRows(image, nullptr);
}

bool StillPicture::Put(DDImage* image, const Rect& area)
{
    return PutRows(image, &area);
}

// Valid only while rows has the layout the copy was taken with. At 4 bytes a pixel and 800 bytes a
// row, a part at (3, 2) starts at byte 12 + 1600 = 1612.
const uint8_t* StillPicture::RowsAt(const SurfaceRows& rows, const Rect& part) const
{
    return mRows.data() + static_cast<size_t>(part.mX) * static_cast<size_t>(rows.BytesPerPixel()) +
           static_cast<size_t>(part.mY) * static_cast<size_t>(rows.mRowBytes);
}

void StillPicture::ReportMismatch(int32_t row)
{
    const std::string what = "StillPicture: after a put of the written rows, row " +
                             std::to_string(row) +
                             " differs from the kept picture: a write to the image was not noted";
    Mismatch(what.c_str());
}

// Ends the program unless mismatches are being counted, so callers must be able to carry on after
// it.
void StillPicture::Mismatch(const char* what)
{
    ++sMismatches;
    std::fprintf(stderr, "%s\n", what);
    if (!sCountMismatches)
        std::abort();
}

// True when the image has the layout of the kept copy and was written; false when nothing is kept,
// the image cannot be locked or its layout differs.
bool StillPicture::PutRows(DDImage* image, const Rect* area)
{
    if (!mKept || !image || image->mVideoOnly || !image->LockRows())
        return false;
    // Areas of a frame that was never shown get the picture back before a put of the next.
    if (!area)
        image->SettleStanding(nullptr);
    SurfaceRows rows;
    const bool same = SurfaceRows::Of(image, rows) && rows.SameLayout(mLayout);
    if (same)
    {
        const size_t pitch = static_cast<size_t>(rows.mRowBytes);
        WrittenRows& written = image->mWritten;
        if (area)
        {
            // A partial put is noted like any other write and does not reach NoteShown, since the
            // rest of the image may hold something else.
            const Rect part = rows.Inside(*area);
            image->NoteWritten(part);
            if (part.mWidth > 0 && part.mHeight > 0)
                rows.Write(part, RowsAt(rows, part), pitch);
        }
        else if (image->mPutPicture == mNumber && !image->IsDrawnBy3D() &&
                 written.Width() == rows.Width() && written.Height() == rows.mHeight)
        {
            PutWritten(image, rows);
        }
        else
        {
            // What the image holds cannot be told from its record, so everything is written. The
            // standing areas are dropped first, because this write goes over them too.
            image->mStanding.Drop();
            rows.Write(rows.Whole(), mRows.data(), pitch);
            image->mWrittenSinceShown.MarkWhole();
        }
        // Comes after the put, as it clears the record of written rows that PutWritten reads.
        if (!area)
            NoteShown(image, rows);
        image->FreeMemoryCopies();
    }
    image->UnlockRows();
    return same;
}

void StillPicture::PutWritten(DDImage* image, const SurfaceRows& rows)
{
    const size_t pitch = static_cast<size_t>(rows.mRowBytes);
    WrittenRows& written = image->mWritten;
    thread_local std::vector<Rect> givenBack;
    thread_local std::vector<Rect> standing;
    StandingAreas::Picture picture;
    picture.mNumber = mNumber;
    picture.mRows = mRows.data();
    picture.mWidth = rows.Width();
    picture.mHeight = rows.mHeight;
    picture.mBytesPerPixel = rows.BytesPerPixel();
    picture.mRowBytes = pitch;
    // This settles which areas stand for the coming frame, so it has to run before Areas and
    // before any row is written.
    image->mStanding.BeginFrame(picture, givenBack);
    image->mStanding.Areas(standing);
    std::sort(standing.begin(), standing.end(),
              [](const Rect& a, const Rect& b) { return a.mX < b.mX; });
    // Calls visit(part) for the parts of the row's span that no standing area holds.
    const auto outside = [&](int32_t y, int32_t left, int32_t right, const auto& visit)
    {
        // Relies on the areas being sorted by left edge and not overlapping. A span from 0 to 100
        // crossing areas at 20 to 30 and 60 to 80 is visited as 0 to 20, 30 to 60 and 80 to 100.
        for (const Rect& kept : standing)
        {
            if (y < kept.mY || y >= kept.mY + kept.mHeight || kept.mX + kept.mWidth <= left)
                continue;
            if (kept.mX >= right)
                break;
            if (kept.mX > left)
                visit(Rect(left, y, kept.mX - left, 1));
            left = kept.mX + kept.mWidth;
        }
        if (right > left)
            visit(Rect(left, y, right - left, 1));
    };
    const auto put = [&](const Rect& part) { rows.Write(part, RowsAt(rows, part), pitch); };
    written.ForEachSpan([&](int32_t y, int32_t left, int32_t right)
                        { outside(y, left, right, put); });
    WrittenRows& shown = image->mWrittenSinceShown;
    // A record of no width means that nobody follows what the display has yet to copy.
    const bool followed = shown.Width() != 0;
    if (followed && !standing.empty())
    {
        // What stands is not written: the display need not copy it again.
        thread_local WrittenRows outsideStanding;
        outsideStanding = written;
        for (const Rect& kept : standing)
            outsideStanding.Remove(kept);
        shown.Add(outsideStanding);
    }
    else if (followed)
    {
        shown.Add(written);
    }
    // Areas that stand no more, and the rows of standing ones others wrote in.
    for (const Rect& back : givenBack)
    {
        // Bands and blocks given back lie inside standing areas, which the spans above skipped, so
        // they are written and reported separately.
        rows.Write(back, RowsAt(rows, back), pitch);
        if (followed)
            shown.Add(back);
    }
    if (!Checking())
        return;
    // Standing areas are left out of the comparison, as they hold a kept draw on top of the
    // picture.
    int32_t differs = -1;
    for (int32_t y = 0; y < rows.mHeight && differs < 0; ++y)
        outside(y, 0, rows.Width(),
                [&](const Rect& part)
                {
                    if (differs < 0 && !rows.Same(part, RowsAt(rows, part), pitch))
                        differs = y;
                });
    if (differs >= 0)
    {
        ReportMismatch(differs);
        // Reached when mismatches are counted rather than fatal; the image is then brought to the
        // state a whole put leaves.
        image->mStanding.Drop();
        rows.Write(rows.Whole(), mRows.data(), pitch);
        image->mWrittenSinceShown.MarkWhole();
    }
}

// Starts a new record: the image holds this picture and nothing has been written since.
void StillPicture::NoteShown(DDImage* image, const SurfaceRows& rows) const
{
    // What the 3D device draws is not followed.
    if (image->IsDrawnBy3D())
    {
        image->NoteUnknownWrite();
        return;
    }
    image->mPutPicture = mNumber;
    image->mWritten.Clear(rows.Width(), rows.mHeight);
}

// Calls draw up to three times, so it must give the same result each time. The first run is what
// the frame shows; the other two, over different backgrounds, test whether anything beneath shows
// through.
void StillPicture::Take(DDImage* image, const State& state, const std::function<void()>& draw)
{
    Forget();
    // Drawn unlocked: the 3D device draws on no locked surface.
    draw();
    if (!image || image->mVideoOnly || !image->LockRows())
        return;
    // Set once the image could be locked, so a drawing that turns out not to cover still counts as
    // tried, while a failed lock leaves everything forgotten.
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
    // A pixel the drawing leaves alone reads 0x00 in one run and 0xff in the other, so it cannot
    // equal the first drawing in both.
    for (const uint8_t under : {uint8_t{0x00}, uint8_t{0xff}})
    {
        // The drawing may have changed the surface, so its rows are looked up again and the layout
        // compared before each fill.
        SurfaceRows rows;
        if (!SurfaceRows::Of(image, rows) || !rows.SameLayout(mLayout))
        {
            covers = false;
            break;
        }
        // Not followed: a put in the drawing is whole.
        image->NoteUnknownWrite();
        rows.Fill(under);
        image->UnlockRows();
        draw();
        // Without the lock there is nothing to unlock, hence the direct return; the other ways out
        // of the loop leave the image locked for the code below.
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
    const bool shown = SurfaceRows::Of(image, now) && now.SameLayout(mLayout);
    // Done even when the drawing does not cover, because the test runs have replaced the frame's
    // pixels.
    if (shown)
        now.Write(now.Whole(), mRows.data(), pitch);
    mKept = covers;
    if (covers)
        mNumber = ++sLastNumber;
    // The image shows the picture as a whole put leaves it.
    if (covers && shown)
        NoteShown(image, now);
    image->FreeMemoryCopies();
    image->UnlockRows();
    // Swapping with an empty vector releases the memory, which clear would not have to do.
    if (!covers)
        std::vector<uint8_t>().swap(mRows);
}

void StillPicture::Forget()
{
    mKept = false;
    mTried = false;
    // No kept picture has the number 0, since Take counts up from 1.
    mNumber = 0;
    mState.clear();
    std::vector<uint8_t>().swap(mRows);
}

} // namespace Vela
