#include "framework/graphics/StandingAreas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Vela
{

struct StandingAreas::Standing
{
    Rect mArea;
    Key mKey;
    uint64_t mPicture = 0;
    size_t mPitch = 0;
    // The kept picture's pixels in the area.
    std::vector<uint8_t> mBeneath;
    bool mPending = false;
    bool mRowsApart = false;
    // The rows of the area (from its top) that hold the picture and what others drew since.
    int32_t mBandFirst = 0;
    int32_t mBandLast = 0;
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

void StandingAreas::Settle(const Rect* area, const Put& put)
{
    for (Standing& standing : mStanding)
    {
        if (!standing.mPending || (area != nullptr && !Meets(standing.mArea, *area)))
            continue;
        const Rect& kept = standing.mArea;
        const bool banded = standing.mBandLast > standing.mBandFirst;
        int32_t first = 0;
        int32_t last = kept.mHeight;
        if (area != nullptr && standing.mRowsApart)
        {
            first = std::max(area->mY - kept.mY, 0);
            last = std::min(area->mY + area->mHeight - kept.mY, kept.mHeight);
            if (banded)
            {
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
            putRows(first, standing.mBandFirst);
            putRows(standing.mBandLast, last);
        }
        else
        {
            putRows(first, last);
        }
        if (whole)
        {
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
        mOverflowed = true;
        return;
    }
    mLog.push_back(area);
}

void StandingAreas::Candidate(const Rect& area, const Key& key, uint64_t picture, size_t first,
                              bool satisfied, bool rowsApart)
{
    // One left standing is always followed: the next put gives it back if it does not stand.
    if (!satisfied && (mCandidates.size() >= kMostDrawn ||
                       int64_t{area.mWidth} * area.mHeight < kLeastPixels))
        return;
    mCandidates.push_back({area, key, picture, first, mLog.size(), satisfied, rowsApart});
}

const uint8_t* StandingAreas::Satisfy(const Rect& area, const Key& key, uint64_t picture,
                                      bool rowsApart, int32_t& bandFirst, int32_t& bandLast)
{
    for (Standing& standing : mStanding)
    {
        if (standing.mPending && standing.mArea == area && standing.mPicture == picture &&
            standing.mKey == key && (rowsApart || standing.mBandLast == standing.mBandFirst))
        {
            standing.mPending = false;
            --mPending;
            bandFirst = standing.mBandFirst;
            bandLast = standing.mBandLast;
            return standing.mBeneath.data();
        }
    }
    return nullptr;
}

bool StandingAreas::Accepted(size_t index, const Picture& picture, int32_t& bandFirst,
                             int32_t& bandLast) const
{
    const Drawn& drawn = mCandidates[index];
    const Rect& area = drawn.mArea;
    if (mOverflowed || drawn.mPicture != picture.mNumber || area.mX < 0 || area.mY < 0 ||
        area.mWidth <= 0 || area.mHeight <= 0 || area.mX > picture.mWidth - area.mWidth ||
        area.mY > picture.mHeight - area.mHeight)
        return false;
    for (size_t i = 0; i < mCandidates.size(); ++i)
    {
        if (i != index && Meets(mCandidates[i].mArea, area))
            return false;
    }
    // Its draw met the picture and the frame showed what it left, but in the rows others wrote.
    int32_t first = area.mHeight;
    int32_t last = 0;
    for (size_t i = 0; i < mLog.size(); ++i)
    {
        const Rect& other = mLog[i];
        if ((i >= drawn.mFirst && i < drawn.mEnd) || !Meets(other, area))
            continue;
        if (!drawn.mRowsApart)
            return false;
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

void StandingAreas::BeginFrame(const Picture& picture, std::vector<Rect>& givenBack)
{
    givenBack.clear();
    std::vector<Standing> standing;
    const size_t bytes = static_cast<size_t>(picture.mBytesPerPixel);
    for (size_t i = 0; i < mCandidates.size(); ++i)
    {
        Drawn& drawn = mCandidates[i];
        int32_t bandFirst = 0;
        int32_t bandLast = 0;
        if (standing.size() >= kMostStanding || !Accepted(i, picture, bandFirst, bandLast))
        {
            if (drawn.mSatisfied)
                givenBack.push_back(drawn.mArea);
            continue;
        }
        Standing now;
        now.mArea = drawn.mArea;
        now.mKey = std::move(drawn.mKey);
        now.mPicture = picture.mNumber;
        now.mPitch = static_cast<size_t>(drawn.mArea.mWidth) * bytes;
        now.mPending = true;
        now.mRowsApart = drawn.mRowsApart;
        now.mBandFirst = bandFirst;
        now.mBandLast = bandLast;
        if (bandLast > bandFirst)
            givenBack.push_back(
                Rect(now.mArea.mX, now.mArea.mY + bandFirst, now.mArea.mWidth, bandLast - bandFirst));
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
        if (now.mBeneath.empty())
        {
            now.mBeneath.resize(now.mPitch * static_cast<size_t>(now.mArea.mHeight));
            for (int32_t y = 0; y < now.mArea.mHeight; ++y)
                std::memcpy(now.mBeneath.data() + static_cast<size_t>(y) * now.mPitch,
                            picture.mRows +
                                static_cast<size_t>(now.mArea.mY + y) * picture.mRowBytes +
                                static_cast<size_t>(now.mArea.mX) * bytes,
                            now.mPitch);
        }
        standing.push_back(std::move(now));
    }
    mStanding = std::move(standing);
    mPending = static_cast<int32_t>(mStanding.size());
    mCandidates.clear();
    mLog.clear();
    mOverflowed = false;
}

void StandingAreas::Drop()
{
    mLog.clear();
    mOverflowed = false;
    mCandidates.clear();
    mStanding.clear();
    mPending = 0;
}

} // namespace Vela
