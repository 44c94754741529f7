/*
 * Kept draws are followed here from one put of a picture to the next. During a frame, writes go
 * into a log and outermost kept draws become candidates that remember their own stretch of that
 * log. BeginFrame checks each candidate against the rest of the log, turns those that pass into
 * standing areas with a copy of the picture's pixels beneath them, and empties both lists. A
 * standing area then waits until Satisfy finds its draw made again or Settle puts the picture
 * back, wholly or in part. The class's mPending counts the areas whose own mPending is set, so the
 * two change together.
 */
#include "framework/graphics/StandingAreas.h"

#include "framework/graphics/WrittenRows.h"
#include "platform/desktop/BlockRuns.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Vela
{

namespace
{

// Calls visit(part) for the blocks bitsOf(y) gives rows [first, end) of area, as rectangles:
// the runs of a row joined with the same runs of the rows after it.
template <class BitsOf, class Visit>
void ForEachPart(const Rect& area, int32_t blockWidth, int32_t first, int32_t end, BitsOf bitsOf,
                 Visit visit)
{
    int32_t y = first;
    while (y < end)
    {
        const uint64_t bits = bitsOf(y);
        int32_t next = y + 1;
        // Equal neighbouring rows make one taller rectangle. bitsOf is asked again for rows ahead,
        // so its answers must not change while visit runs.
        while (next < end && bitsOf(next) == bits)
            ++next;
        Platform::ForEachBlockRun(
            bits,
            [&](int32_t from, int32_t to)
            {
                const int32_t left = from * blockWidth;
                // The last block may reach past the area: with blocks 4 wide in an area 10 wide, a
                // run of blocks 1 to 3 covers columns 4 to 10, not 12.
                const int32_t right = std::min(area.mWidth, to * blockWidth);
                if (right > left)
                    visit(Rect(area.mX + left, area.mY + y, right - left, next - y));
            });
        y = next;
    }
}

} // namespace

struct StandingAreas::Standing
{
    Rect mArea;
    Key mKey;
    uint64_t mPicture = 0;
    // Bytes from one row of mBeneath to the next; the rows are packed, so this is the area's width
    // times the bytes of a pixel.
    size_t mPitch = 0;
    // The kept picture's pixels in the area.
    std::vector<uint8_t> mBeneath;
    bool mPending = false;
    bool mRowsApart = false;
    // The rows of the area (from its top) that hold the picture and what others drew since.
    int32_t mBandFirst = 0;
    // One past the band's last row; equal to mBandFirst when there is no band.
    int32_t mBandLast = 0;
    // A draw made pixel by pixel: for each row of the area, the blocks of mBlockWidth columns
    // that hold the picture and what others drew since.
    bool mPixelsApart = false;
    int32_t mBlockWidth = 1;
    std::vector<uint64_t> mParts;

    // Calls visit(part) for the parts where others wrote: its blocks, or its band of rows.
    template <class Visit> void ForEachWritten(Visit visit) const
    {
        if (mPixelsApart)
            ForEachPart(
                mArea, mBlockWidth, 0, mArea.mHeight,
                [&](int32_t y) { return mParts[static_cast<size_t>(y)]; }, visit);
        else if (mBandLast > mBandFirst)
            visit(Rect(mArea.mX, mArea.mY + mBandFirst, mArea.mWidth, mBandLast - mBandFirst));
    }
};

StandingAreas::StandingAreas() = default;
StandingAreas::~StandingAreas() = default;

bool StandingAreas::Any() const
{
    return !mStanding.empty() || !mCandidates.empty() || !mLog.empty();
}

void StandingAreas::Areas(std::vector<Rect>& out) const
{
    out.clear();
    for (const Standing& standing : mStanding)
        out.push_back(standing.mArea);
}

// With an area, the blocks it meets get the picture back and are marked as others' while the draw
// stays pending for the rest. Without one, the wait ends and the marks go.
void StandingAreas::SettleParts(Standing& standing, const Rect* area, const Put& put)
{
    const Rect& kept = standing.mArea;
    const int32_t width = standing.mBlockWidth;
    // The width is above zero here, since Accepted refuses empty areas.
    const size_t bytes = standing.mPitch / static_cast<size_t>(kept.mWidth);
    const auto putPart = [&](const Rect& part)
    {
        // The part is in image coordinates and mBeneath starts at the area's corner. For an area
        // at (10, 20) with a pitch of 400 and 4 bytes a pixel, a part at (14, 22) starts at byte 2
        // * 400 + 4 * 4 = 816.
        put(part,
            standing.mBeneath.data() + static_cast<size_t>(part.mY - kept.mY) * standing.mPitch +
                static_cast<size_t>(part.mX - kept.mX) * bytes,
            standing.mPitch);
    };
    // Inverting a row's marks can also set bits beyond the last block; this mask removes them.
    const uint64_t all = WrittenRows::ColumnBlocks(0, kept.mWidth, width);
    if (area == nullptr)
    {
        // Shown without the draw: the picture back but where it is with what others drew.
        ForEachPart(
            kept, width, 0, kept.mHeight,
            [&](int32_t y) { return all & ~standing.mParts[static_cast<size_t>(y)]; }, putPart);
        standing.mPending = false;
        standing.mParts.clear();
        return;
    }
    const Rect meet = kept.Intersection(*area);
    if (meet.mWidth <= 0 || meet.mHeight <= 0)
        return;
    const uint64_t blocks =
        WrittenRows::ColumnBlocks(meet.mX - kept.mX, meet.mX + meet.mWidth - kept.mX, width);
    const int32_t first = meet.mY - kept.mY;
    const int32_t end = first + meet.mHeight;
    // Blocks marked already hold the picture with others' drawing on top, and putting them back
    // again would wipe that out.
    ForEachPart(
        kept, width, first, end,
        [&](int32_t y) { return blocks & ~standing.mParts[static_cast<size_t>(y)]; }, putPart);
    // Marked after the puts, because ForEachPart reads these same marks while it runs.
    for (int32_t y = first; y < end; ++y)
        standing.mParts[static_cast<size_t>(y)] |= blocks;
}

// For an area followed by rows, the band grows to take in the new write, and just the rows it
// gains are put back. In an area 100 high with band 40 to 50, a write to rows 60 to 70 puts back
// rows 50 to 70 and makes the band 40 to 70. Growing past half the height gives up the whole area.
void StandingAreas::Settle(const Rect* area, const Put& put)
{
    for (Standing& standing : mStanding)
    {
        if (!standing.mPending || (area != nullptr && !Meets(standing.mArea, *area)))
            continue;
        if (standing.mPixelsApart)
        {
            SettleParts(standing, area, put);
            // Just the call without an area ends the wait; after a partial one the area still
            // counts as pending.
            if (!standing.mPending)
                --mPending;
            continue;
        }
        const Rect& kept = standing.mArea;
        const bool banded = standing.mBandLast > standing.mBandFirst;
        // These full bounds remain when no area is given, or when the draw cannot be remade in
        // some rows alone.
        int32_t first = 0;
        int32_t last = kept.mHeight;
        if (area != nullptr && standing.mRowsApart)
        {
            first = std::max(area->mY - kept.mY, 0);
            last = std::min(area->mY + area->mHeight - kept.mY, kept.mHeight);
            if (banded)
            {
                // One band is kept, so rows between the old band and the new write join it too.
                first = std::min(first, standing.mBandFirst);
                last = std::max(last, standing.mBandLast);
            }
        }
        // A band over half the area costs what the whole draw does.
        const bool whole = (last - first) * 2 > kept.mHeight;
        if (whole)
        {
            first = 0;
            last = kept.mHeight;
        }
        const auto putRows = [&](int32_t from, int32_t to)
        {
            if (to > from)
                put(Rect(kept.mX, kept.mY + from, kept.mWidth, to - from),
                    standing.mBeneath.data() + static_cast<size_t>(from) * standing.mPitch,
                    standing.mPitch);
        };
        if (banded)
        {
            // The old band is left out: it has the picture already, and others have drawn on it
            // since.
            putRows(first, standing.mBandFirst);
            putRows(standing.mBandLast, last);
        }
        else
        {
            putRows(first, last);
        }
        if (whole)
        {
            // The area now holds the picture alone, so Satisfy must not find it and the draw is
            // made in full.
            standing.mPending = false;
            --mPending;
            standing.mBandFirst = 0;
            standing.mBandLast = 0;
        }
        else
        {
            standing.mBandFirst = first;
            standing.mBandLast = last;
        }
    }
}

void StandingAreas::Log(const Rect& area)
{
    if (mLog.size() >= kMostLogged)
    {
        // With entries missing, nobody can tell who wrote where, so Accepted refuses every
        // candidate until BeginFrame or Drop clears this.
        mOverflowed = true;
        return;
    }
    mLog.push_back(area);
}

// The log's present length becomes the end of the draw's own writes, so this is called after the
// draw has logged them and before anyone else logs. An unsatisfied draw of 64 by 64 pixels is just
// large enough to follow; one of 100 by 40 is not.
void StandingAreas::Candidate(const Rect& area, const Key& key, uint64_t picture, size_t first,
                              bool satisfied, bool rowsApart, bool pixelsApart)
{
    // One left standing is always followed: the next put gives it back if it does not stand.
    if (!satisfied &&
        (mCandidates.size() >= kMostDrawn || int64_t{area.mWidth} * area.mHeight < kLeastPixels))
        return;
    mCandidates.push_back(
        {area, key, picture, first, mLog.size(), satisfied, rowsApart, pixelsApart});
}

// The match is exact in area, picture, key and kind, and a pending area is used up by it. An empty
// parts with a non-null result means that nothing has to be drawn again. The pixels returned still
// belong to the standing area.
const uint8_t* StandingAreas::Satisfy(const Rect& area, const Key& key, uint64_t picture,
                                      bool rowsApart, bool pixelsApart, std::vector<Rect>& parts)
{
    parts.clear();
    for (Standing& standing : mStanding)
    {
        if (standing.mPending && standing.mArea == area && standing.mPicture == picture &&
            standing.mKey == key && standing.mPixelsApart == pixelsApart &&
            (rowsApart || standing.mBandLast == standing.mBandFirst))
        {
            standing.mPending = false;
            --mPending;
            // Collected before mParts is cleared, as the blocks are read from it.
            standing.ForEachWritten([&](const Rect& part) { parts.push_back(part); });
            standing.mParts.clear();
            return standing.mBeneath.data();
        }
    }
    return nullptr;
}

// What is written to into counts only when this returns true; BeginFrame throws it away otherwise.
bool StandingAreas::Accepted(size_t index, const Picture& picture, Standing& into) const
{
    const Drawn& drawn = mCandidates[index];
    const Rect& area = drawn.mArea;
    // Comparing with the picture's size less the area's avoids adding position and size, which
    // could overflow.
    if (mOverflowed || drawn.mPicture != picture.mNumber || area.mX < 0 || area.mY < 0 ||
        area.mWidth <= 0 || area.mHeight <= 0 || area.mX > picture.mWidth - area.mWidth ||
        area.mY > picture.mHeight - area.mHeight)
        return false;
    // Others' kept draws inside one made pixel by pixel are others' writes to it.
    for (size_t i = 0; i < mCandidates.size(); ++i)
    {
        // Of two overlapping candidates at most one passes: one made pixel by pixel wins over one
        // that is not, and two of the same kind both fail. Standing areas therefore do not
        // overlap, which StillPicture::PutWritten relies on.
        if (i != index && Meets(mCandidates[i].mArea, area) &&
            (!drawn.mPixelsApart || mCandidates[i].mPixelsApart))
            return false;
    }
    if (drawn.mPixelsApart)
    {
        into.mBlockWidth = WrittenRows::BlockWidth(area.mWidth);
        into.mParts.assign(static_cast<size_t>(area.mHeight), 0);
        for (size_t i = 0; i < mLog.size(); ++i)
        {
            // The draw's own writes are not others' writes.
            if (i >= drawn.mFirst && i < drawn.mEnd)
                continue;
            const Rect meet = area.Intersection(mLog[i]);
            if (meet.mWidth <= 0 || meet.mHeight <= 0)
                continue;
            const uint64_t blocks = WrittenRows::ColumnBlocks(
                meet.mX - area.mX, meet.mX + meet.mWidth - area.mX, into.mBlockWidth);
            for (int32_t y = meet.mY - area.mY; y < meet.mY + meet.mHeight - area.mY; ++y)
                into.mParts[static_cast<size_t>(y)] |= blocks;
        }
        // Parts over half the area cost about what the whole draw does.
        int64_t parts = 0;
        for (const uint64_t blocks : into.mParts)
            parts += __builtin_popcountll(blocks);
        // Blocks count at full width. In an area of 100 by 100 with blocks 2 wide, 2500 blocks
        // count as 5000 pixels, exactly half, and still pass.
        return parts * into.mBlockWidth * 2 <= int64_t{area.mWidth} * area.mHeight;
    }
    int32_t& bandFirst = into.mBandFirst;
    int32_t& bandLast = into.mBandLast;
    // Its draw met the picture and the frame showed what it left, but in the rows others wrote.
    int32_t first = area.mHeight;
    // Starting with first at the bottom and last at the top leaves last <= first when nobody else
    // wrote here.
    int32_t last = 0;
    for (size_t i = 0; i < mLog.size(); ++i)
    {
        const Rect& other = mLog[i];
        if ((i >= drawn.mFirst && i < drawn.mEnd) || !Meets(other, area))
            continue;
        if (!drawn.mRowsApart)
            return false;
        // The band spans every foreign write, clipped to the area. For rows 100 to 200, writes to
        // 170 to 180 and 190 to 210 give the band 70 to 100, which is 30 rows of 100 and passes.
        first = std::min(first, std::max(other.mY - area.mY, 0));
        last = std::max(last, std::min(other.mY + other.mHeight - area.mY, area.mHeight));
    }
    if (last <= first)
    {
        bandFirst = 0;
        bandLast = 0;
        return true;
    }
    bandFirst = first;
    bandLast = last;
    return (last - first) * 2 <= area.mHeight;
}

// The new list is built beside the old one, because areas that stay take over the old copy of the
// picture's pixels.
void StandingAreas::BeginFrame(const Picture& picture, std::vector<Rect>& givenBack)
{
    givenBack.clear();
    std::vector<Standing> standing;
    const size_t bytes = static_cast<size_t>(picture.mBytesPerPixel);
    for (size_t i = 0; i < mCandidates.size(); ++i)
    {
        Drawn& drawn = mCandidates[i];
        Standing now;
        if (standing.size() >= kMostStanding || !Accepted(i, picture, now))
        {
            // A satisfied draw was left in place, so its area still shows it and the put must
            // restore the picture there.
            if (drawn.mSatisfied)
                givenBack.push_back(drawn.mArea);
            continue;
        }
        now.mArea = drawn.mArea;
        // Moving the key out is harmless to later candidates, as Accepted does not read the keys.
        now.mKey = std::move(drawn.mKey);
        now.mPicture = picture.mNumber;
        now.mPitch = static_cast<size_t>(drawn.mArea.mWidth) * bytes;
        now.mPending = true;
        now.mRowsApart = drawn.mRowsApart;
        now.mPixelsApart = drawn.mPixelsApart;
        // Needs the area, the flags and the marks from Accepted to be in place.
        now.ForEachWritten([&](const Rect& part) { givenBack.push_back(part); });
        // What stood there before has the picture's pixels already.
        for (Standing& before : mStanding)
        {
            if (before.mArea == now.mArea && before.mPicture == picture.mNumber &&
                before.mBeneath.size() == now.mPitch * static_cast<size_t>(now.mArea.mHeight))
            {
                now.mBeneath = std::move(before.mBeneath);
                break;
            }
        }
        // Row by row onto the end: a resize would clear it all first.
        if (now.mBeneath.empty())
        {
            now.mBeneath.reserve(now.mPitch * static_cast<size_t>(now.mArea.mHeight));
            for (int32_t y = 0; y < now.mArea.mHeight; ++y)
            {
                // The picture's rows lie mRowBytes apart, unlike the packed rows of the copy.
                const uint8_t* row = picture.mRows +
                                     static_cast<size_t>(now.mArea.mY + y) * picture.mRowBytes +
                                     static_cast<size_t>(now.mArea.mX) * bytes;
                now.mBeneath.insert(now.mBeneath.end(), row, row + now.mPitch);
            }
        }
        standing.push_back(std::move(now));
    }
    // Old areas go without being given back unless their draw was satisfied, so those still
    // pending have to be settled before this call.
    mStanding = std::move(standing);
    mPending = static_cast<int32_t>(mStanding.size());
    mCandidates.clear();
    mLog.clear();
    mOverflowed = false;
}

// Puts nothing back: the caller writes the whole picture itself or no longer needs it.
void StandingAreas::Drop()
{
    mLog.clear();
    mOverflowed = false;
    mCandidates.clear();
    mStanding.clear();
    mPending = 0;
}

} // namespace Vela
