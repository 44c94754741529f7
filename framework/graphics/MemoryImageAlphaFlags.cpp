#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/ImageClipping.h"

#include <algorithm>
#include <tuple>

namespace Vela
{

namespace
{

// The first pixel of alpha 0 and the first of partial alpha in a stretch of
// pixels, found in blocks whose classes are gathered without branches.
struct AlphaClasses
{
    int64_t mTrans = -1;
    int64_t mPartial = -1;
    // The classes looked for; the others count as found.
    bool mWantTrans = true;
    bool mWantPartial = true;

    bool Complete() const
    {
        return (!mWantTrans || mTrans >= 0) && (!mWantPartial || mPartial >= 0);
    }

    void Find(const uint32_t* pixels, int64_t begin, int64_t end)
    {
        constexpr int64_t kBlock = 64;
        for (int64_t i = begin; i < end && !Complete(); i += kBlock)
        {
            const int64_t blockEnd = std::min(i + kBlock, end);
            uint32_t anyTrans = 0;
            uint32_t anyPartial = 0;
            for (int64_t k = i; k < blockEnd; ++k)
            {
                const uint32_t alpha = pixels[k] >> 24;
                anyTrans |= alpha == 0;
                anyPartial |= alpha - 1 < 254;
            }
            if ((anyTrans && mWantTrans && mTrans < 0) ||
                (anyPartial && mWantPartial && mPartial < 0))
            {
                for (int64_t k = i; k < blockEnd; ++k)
                {
                    const uint32_t alpha = pixels[k] >> 24;
                    if (alpha == 0 && mTrans < 0)
                        mTrans = k;
                    else if (alpha != 0 && alpha != 255 && mPartial < 0)
                        mPartial = k;
                }
            }
        }
    }
};

// The first pixel of one class (alpha 0, or partial) at or after start,
// going on from the beginning after the end; -1 when there is none.
int64_t FindFrom(const uint32_t* pixels, int64_t count, int64_t start, bool trans)
{
    auto search = [&](int64_t begin, int64_t end) -> int64_t
    {
        AlphaClasses found;
        found.mWantTrans = trans;
        found.mWantPartial = !trans;
        found.Find(pixels, begin, end);
        return trans ? found.mTrans : found.mPartial;
    };
    const int64_t after = search(start, count);
    return after >= 0 ? after : search(0, start);
}

// The smallest rectangle holding both; an empty one adds nothing.
Rect Bounds(const Rect& a, const Rect& b)
{
    if (a.mWidth <= 0 || a.mHeight <= 0)
        return b;
    if (b.mWidth <= 0 || b.mHeight <= 0)
        return a;
    const int32_t left = std::min(a.mX, b.mX);
    const int32_t top = std::min(a.mY, b.mY);
    const int32_t right = std::max(a.mX + a.mWidth, b.mX + b.mWidth);
    const int32_t bottom = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
    return Rect(left, top, right - left, bottom - top);
}

} // namespace

void MemoryImage::UpdateAlphaFlags()
{
    if (mForced)
        return;
    if (mAlphaFlagsStale)
        ScanAlphaFlags();
    else if (mAlphaStaleArea.mWidth > 0 && mAlphaStaleArea.mHeight > 0 && !UpdateAlphaFlagsInArea())
        ScanAlphaFlags();
}

void MemoryImage::ScanAlphaFlags()
{
    mHasAlpha = false;
    mWitnessesKnown = false;
    if (mBits)
    {
        AlphaClasses found;
        found.Find(mBits, 0, GetPixelCount());
        mHasTrans = found.mTrans >= 0;
        mHasAlpha = found.mPartial >= 0;
        mTransWitness = found.mTrans;
        mPartialWitness = found.mPartial;
        mWitnessesKnown = true;
    }
    else if (mColorTable)
    {
        mHasTrans = false;
        for (int32_t i = 0; i < 256; ++i)
        {
            const uint32_t alpha = mColorTable[i] >> 24;
            if (alpha == 0)
                mHasTrans = true;
            else if (alpha != 255)
                mHasAlpha = true;
        }
    }
    else
    {
        mHasTrans = true;
    }
    mAlphaFlagsStale = false;
    mAlphaStaleArea = Rect();
}

bool MemoryImage::UpdateAlphaFlagsInArea()
{
    if (!mWitnessesKnown || !mBits)
        return false;
    const Rect area = ImageClipping::InsideImage(mAlphaStaleArea, mWidth, mHeight);
    mAlphaStaleArea = Rect();
    // Pixels before the area's first or after its last are outside without
    // a division: small draws ask this on every draw.
    const int64_t first = static_cast<int64_t>(area.mY) * mWidth + area.mX;
    const int64_t last =
        static_cast<int64_t>(area.mY + area.mHeight - 1) * mWidth + area.mX + area.mWidth - 1;
    auto inArea = [&](int64_t index)
    {
        if (index < first || index > last)
            return false;
        return area.Contains(static_cast<int32_t>(index % mWidth),
                             static_cast<int32_t>(index / mWidth));
    };
    // A class with a witness outside the area stands whatever the area holds;
    // only the others are looked for there.
    AlphaClasses found;
    found.mWantTrans = mTransWitness < 0 || inArea(mTransWitness);
    found.mWantPartial = mPartialWitness < 0 || inArea(mPartialWitness);
    for (int32_t y = area.mY; y < area.mY + area.mHeight && !found.Complete(); ++y)
    {
        const int64_t row = static_cast<int64_t>(y) * mWidth;
        found.Find(mBits, row + area.mX, row + area.mX + area.mWidth);
    }
    // A class found in the area stands; one whose witness the area covered
    // and did not find again may still be elsewhere: the search goes on from
    // that witness, so that pixels drawn over again and again near the start
    // are not looked at each time.
    for (auto [wanted, now, witness, trans] :
         {std::tuple{found.mWantTrans, found.mTrans, &mTransWitness, true},
          std::tuple{found.mWantPartial, found.mPartial, &mPartialWitness, false}})
    {
        if (!wanted)
            continue;
        if (now >= 0)
            *witness = now;
        else if (*witness >= 0)
            *witness = FindFrom(mBits, GetPixelCount(), *witness, trans);
    }
    mHasTrans = mTransWitness >= 0;
    mHasAlpha = mPartialWitness >= 0;
    return true;
}

void MemoryImage::NoteAreaChanged(const Rect& area)
{
    const bool current = !mAlphaFlagsStale && mWitnessesKnown;
    const Rect stale = mAlphaStaleArea;
    NoteBitsChanged();
    if (!current)
        return;
    mAlphaFlagsStale = false;
    mWitnessesKnown = true;
    mAlphaStaleArea = Bounds(stale, area);
}

} // namespace Vela
