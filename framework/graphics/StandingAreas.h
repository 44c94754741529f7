#pragma once

#include "framework/graphics/Rect.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Vela
{

// Where kept draws (a score, a gun at rest) left an image as the frame before showed it: while
// the kept picture under them is the same and nothing else writes there, the next put of the
// picture leaves them alone and the same draw there is not made again, so that the frame
// neither puts back, draws, copies nor compares them. Such an area stands from that put until
// its draw comes again with the same key (then it stays as it is), something else is to write
// there or the frame is shown without the draw (then the picture is put back in it first).
// A draw that gives each row from that row's pixels alone stands in the rows nothing else
// writes: in a band of rows that others write (a pipe under the bottom of a score) the
// picture is put back before they do, and the draw made again in those rows only. A draw that
// gives each pixel from that pixel alone (a veil over a screen) stands wherever nothing else
// writes: in the blocks of columns others write, row by row, the picture is put back before
// they do and the draw made again there only; others' areas inside it stand no more.
// The image calls it; the kept picture and the kept draws tell it what they do.
class StandingAreas
{
public:
    using Key = std::vector<int64_t>;
    // Puts the picture's pixels back in an area, their rows pitch bytes apart.
    using Put = std::function<void(const Rect& area, const uint8_t* pixels, size_t pitch)>;
    // The kept picture's rows as the image lays them out.
    struct Picture
    {
        uint64_t mNumber = 0;
        const uint8_t* mRows = nullptr;
        int32_t mWidth = 0;
        int32_t mHeight = 0;
        int32_t mBytesPerPixel = 0;
        size_t mRowBytes = 0;
    };

    StandingAreas();
    ~StandingAreas();
    StandingAreas(const StandingAreas&) = delete;
    StandingAreas& operator=(const StandingAreas&) = delete;

    // Areas still waiting for their draw.
    bool HasPending() const { return mPending > 0; }
    // Anything is known at all: candidates, a log, or areas standing.
    bool Any() const;

    // A write of the frame, noted where the image follows a kept picture.
    void Log(const Rect& area);
    size_t Logged() const { return mLog.size(); }
    // An outermost kept draw of this frame over picture, which wrote through log entries
    // [first, Logged()); satisfied when it was left standing; rowsApart when it gives each row
    // from that row's pixels alone, pixelsApart when each pixel from that pixel alone.
    void Candidate(const Rect& area, const Key& key, uint64_t picture, size_t first, bool satisfied,
                   bool rowsApart, bool pixelsApart = false);

    // The same draw comes to an area standing for it, with the key it was kept with and over
    // the same picture: it stays as it is, but for the parts of the area (a band of rows, or
    // blocks of a draw made pixelsApart) where it is to be made again over what they hold
    // (only for a draw made rowsApart). The picture's pixels in the area, or null when none
    // stands there for it.
    const uint8_t* Satisfy(const Rect& area, const Key& key, uint64_t picture, bool rowsApart,
                           bool pixelsApart, std::vector<Rect>& parts);

    // The put of the frame's picture: the candidates of the frame before that no other
    // overlaps, and that nothing else wrote over but in a band of rows of a draw made row by
    // row, stand now and wait for their draw. Given back, for the put to put back and note as
    // written, are those bands and the areas left standing last frame that do not stand now.
    // The image's surface is the one the areas stood on: a new one drops them first.
    void BeginFrame(const Picture& picture, std::vector<Rect>& givenBack);
    // The areas that stand now, for the put to leave alone.
    void Areas(std::vector<Rect>& out) const;
    // Takes the pending areas that meet area (all of them for none), for the image to put the
    // picture back in each before anything writes there.
    void Settle(const Rect* area, const Put& put);
    // Nothing is followed any more.
    void Drop();

    static bool Meets(const Rect& a, const Rect& b)
    {
        return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight &&
               b.mY < a.mY + a.mHeight;
    }

private:
    struct Drawn
    {
        Rect mArea;
        Key mKey;
        uint64_t mPicture = 0;
        size_t mFirst = 0;
        size_t mEnd = 0;
        bool mSatisfied = false;
        bool mRowsApart = false;
        bool mPixelsApart = false;
    };
    // An area standing, with what it needs to put the picture back.
    struct Standing;

    // Logs longer than this (an image that follows a picture never put again) are not read.
    static constexpr size_t kMostLogged = 4096;
    static constexpr size_t kMostStanding = 16;
    static constexpr size_t kMostDrawn = 64;
    // Smaller draws (a word here and there) are put back for less than following them costs.
    static constexpr int64_t kLeastPixels = 64 * 64;

    // Whether the candidate stands, and the band of its rows others wrote in (relative), or
    // for one made pixelsApart the blocks they wrote in.
    bool Accepted(size_t index, const Picture& picture, Standing& into) const;
    // The picture back in the blocks of a standing area made pixelsApart that meet area (all
    // that do not hold it already for none), which then hold it.
    static void SettleParts(Standing& standing, const Rect* area, const Put& put);

    std::vector<Rect> mLog;
    bool mOverflowed = false;
    std::vector<Drawn> mCandidates;
    std::vector<Standing> mStanding;
    int32_t mPending = 0;
};

} // namespace Vela
