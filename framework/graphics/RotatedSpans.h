#pragma once

#include "framework/graphics/FRect.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/RotateShortcuts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Vela
{

// One row of a rotated blit: count destination pixels from (x, y) on, the
// first sampling the source at (u, v) (16.16, relative to the source
// rectangle), each next one (du, dv) further. Every sample's 2 x 2 texel
// footprint lies inside the source rectangle.
struct RotatedSpan
{
    int32_t mX;
    int32_t mY;
    int32_t mCount;
    int32_t mU;
    int32_t mV;
    // A block of rows (ForEachBlock): each next row one pixel and one texel further down,
    // from the same x and u.
    int32_t mRows = 1;
};

// The rows of a rotated blit whose destination area (RotatedBltBounds) is
// box: rows while i < box height, each from trunc(box x) for
// trunc(box width - 1) + 1 pixels, cut per row by division to the pixels
// whose footprint lies inside the source. The cut is not symmetric: about
// half a texel at the low end of x, none in y.
class RotatedSpans
{
public:
    RotatedSpans(const FRect& box, float x, float y, const Rect& srcRect, double angle,
                 float centerX, float centerY)
        : mBox(box), mX(x), mY(y), mWidth(srcRect.mWidth), mHeight(srcRect.mHeight),
          mCenterX(centerX), mCenterY(centerY), mCos(std::cos(static_cast<float>(angle))),
          mSin(std::sin(static_cast<float>(angle))),
          mDu(static_cast<int32_t>(std::cos(angle) * 65536)),
          mDv(static_cast<int32_t>(std::sin(angle) * 65536)),
          mUnturned(mCos == 1.0f && mSin == 0.0f && mDu == 0x10000 && mDv == 0 &&
                    RotateShortcutsOn())
    {
    }

    // The part of the source rectangle that holds every texel with an alpha above 0 (texel
    // columns and rows, relative to it). A pixel whose footprint lies wholly outside reads only
    // transparent texels, which a normal write leaves the pixel's channels as they were.
    void SetShown(const Rect& shown)
    {
        mShown = shown;
        mHasShown = true;
    }

    int32_t Du() const { return mDu; }
    int32_t Dv() const { return mDv; }
    // Walked as a translation: every row samples at the same u.
    bool Unturned() const { return mUnturned; }

    // With trim (and a shown part set), the turned rows leave out, at either end, the pixels
    // that read only texels outside the shown part; every pixel they keep samples where it did.
    template <class Visit> void ForEach(Visit visit, bool trim = false) const
    {
        const int32_t startX = static_cast<int32_t>(mBox.mX);
        const int32_t startY = static_cast<int32_t>(mBox.mY);
        const int64_t lastX = static_cast<int32_t>(mBox.mWidth - 1.0);
        if (mUnturned)
        {
            ForEachUnturned<false>(startX, startY, lastX, visit);
            return;
        }
        for (int32_t i = 0; i < mBox.mHeight; ++i)
        {
            const float relX = static_cast<float>(startX) - mCenterX - mX;
            const float relY = static_cast<float>(startY + i) - mCenterY - mY;
            int32_t uStart, vStart;
            if (!ToFixed((relX * mCos - relY * mSin + mCenterX) * 65536.0f, uStart) ||
                !ToFixed((relX * mSin + relY * mCos + mCenterY) * 65536.0f, vStart))
                continue;
            int64_t start = 0;
            int64_t end = lastX;
            if (!Limit(uStart, mDu, mWidth, true, start, end) ||
                !Limit(vStart, mDv, mHeight, false, start, end) || start > end)
                continue;
            // Positions move linearly and the inside is convex: when an end
            // falls outside (by rounding), the inside pixels are found by
            // walking in from it.
            while (start <= end && !Inside(uStart + start * mDu, vStart + start * mDv))
                ++start;
            while (end >= start && !Inside(uStart + end * mDu, vStart + end * mDv))
                --end;
            if (start > end)
                continue;
            if (trim && mHasShown)
            {
                // A footprint's texel columns i and i + 1 meet the shown columns when i lies
                // from one before the first to the last; the same for rows.
                Keep(uStart, mDu, int64_t{mShown.mX} - 1,
                     int64_t{mShown.mX} + mShown.mWidth - 1, start, end);
                Keep(vStart, mDv, int64_t{mShown.mY} - 1,
                     int64_t{mShown.mY} + mShown.mHeight - 1, start, end);
                if (start > end)
                    continue;
            }
            visit(RotatedSpan{static_cast<int32_t>(startX + start), startY + i,
                              static_cast<int32_t>(end - start + 1),
                              static_cast<int32_t>(uStart + start * mDu),
                              static_cast<int32_t>(vStart + start * mDv)});
        }
    }

    // The same rows, those of an unturned blit that follow each other a texel apart joined
    // into blocks.
    template <class Visit> void ForEachBlock(Visit visit, bool trim = false) const
    {
        if (!mUnturned)
        {
            ForEach(visit, trim);
            return;
        }
        ForEachUnturned<true>(static_cast<int32_t>(mBox.mX), static_cast<int32_t>(mBox.mY),
                              static_cast<int32_t>(mBox.mWidth - 1.0), visit);
    }

private:
    FRect mBox;
    float mX;
    float mY;
    int32_t mWidth;
    int32_t mHeight;
    float mCenterX;
    float mCenterY;
    float mCos;
    float mSin;
    int32_t mDu;
    int32_t mDv;
    bool mUnturned;
    Rect mShown;
    bool mHasShown = false;

    // The same rows when cosine and sine are exactly 1 and 0: the turned terms of the sums
    // below are then exactly 0 (or the row is skipped either way), so u and the cut across
    // are the same in every row, and a row is in or out whole by its v.
    template <bool Blocks, class Visit>
    void ForEachUnturned(int32_t startX, int32_t startY, int64_t lastX, Visit visit) const
    {
        const float relX = static_cast<float>(startX) - mCenterX - mX;
        int32_t u;
        if (!ToFixed((relX + mCenterX) * 65536.0f, u))
            return;
        int64_t start = 0;
        int64_t end = lastX;
        if (!Limit(u, mDu, mWidth, true, start, end))
            return;
        while (start <= end && !InsideAcross(u + start * mDu))
            ++start;
        while (end >= start && !InsideAcross(u + end * mDu))
            --end;
        if (start > end)
            return;
        // Every v converted lies below 2^31 - 128.
        const auto vLimit =
            static_cast<int32_t>(std::min<int64_t>((int64_t{mHeight} << 16) - 0x10000, INT32_MAX));
        RotatedSpan block{
            static_cast<int32_t>(startX + start),  0, static_cast<int32_t>(end - start + 1),
            static_cast<int32_t>(u + start * mDu), 0, 0};
        // Each row's v by the same float sums as a turned row's, a batch of rows at a time in
        // a loop the compiler runs on several rows at once; rows outside are marked -1.
        constexpr int32_t kBatch = 64;
        int32_t batchV[kBatch];
        const int32_t rows = RowsOf(mBox.mHeight);
        // Where the block's next row would have to be to lengthen it.
        int32_t nextY = 0;
        int64_t nextV = 0;
        for (int32_t first = 0; first < rows; first += kBatch)
        {
            const int32_t count = std::min(kBatch, rows - first);
            for (int32_t j = 0; j < count; ++j)
            {
                const float relY = static_cast<float>(startY + first + j) - mCenterY - mY;
                const float value = (relY + mCenterY) * 65536.0f;
                const bool fixed = std::fabs(value) < kFixedLimit;
                const int32_t v = static_cast<int32_t>(fixed ? value : -1.0f);
                batchV[j] = v < vLimit ? v : -1;
            }
            for (int32_t j = 0; j < count; ++j)
            {
                const int32_t v = batchV[j];
                if (v < 0)
                    continue;
                const int32_t y = startY + first + j;
                if constexpr (Blocks)
                {
                    if (block.mRows > 0 && y == nextY && v == nextV)
                    {
                        ++block.mRows;
                        ++nextY;
                        nextV += 0x10000;
                        continue;
                    }
                    if (block.mRows > 0)
                        visit(block);
                    block.mRows = 1;
                    nextY = y + 1;
                    nextV = int64_t{v} + 0x10000;
                }
                block.mY = y;
                block.mV = v;
                if constexpr (!Blocks)
                {
                    block.mRows = 1;
                    visit(block);
                }
            }
        }
        if (Blocks && block.mRows > 0)
            visit(block);
    }

    // Narrows start..end to the pixels t whose texel index along one axis,
    // (first + t * step) >> 16, lies from low to high: one interval, as the index moves
    // monotonically with t. Exact, in 64 bits.
    static void Keep(int64_t first, int64_t step, int64_t low, int64_t high, int64_t& start,
                     int64_t& end)
    {
        const int64_t lowest = low * 0x10000;
        const int64_t highest = (high + 1) * 0x10000 - 1;
        if (step > 0)
        {
            start = std::max(start, CeilDiv(lowest - first, step));
            end = std::min(end, FloorDiv(highest - first, step));
        }
        else if (step < 0)
        {
            start = std::max(start, CeilDiv(first - highest, -step));
            end = std::min(end, FloorDiv(first - lowest, -step));
        }
        else if (first < lowest || first > highest)
        {
            end = start - 1;
        }
    }
    // How many rows i from 0 have i < height: none for a height that is not a number.
    static int32_t RowsOf(float height)
    {
        return height > 0 ? static_cast<int32_t>(std::ceil(std::min(height, 1073741824.0f))) : 0;
    }
    // Quotients rounded down and up, for a divisor above 0.
    static int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
    static int64_t CeilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

    // Float values outside this range are not converted to 16.16 integers.
    static constexpr float kFixedLimit = 2147483520.0f;
    static bool ToFixed(float value, int32_t& out)
    {
        if (!(std::fabs(value) < kFixedLimit))
            return false;
        out = static_cast<int32_t>(value);
        return true;
    }

    bool Inside(int64_t u, int64_t v) const
    {
        return InsideAcross(u) && v >= 0 && (v >> 16) + 1 < mHeight;
    }
    bool InsideAcross(int64_t u) const { return u >= 0 && (u >> 16) + 1 < mWidth; }

    // Narrows start..end to the pixels whose position along one axis keeps
    // its footprint inside size texels; false when the row has none.
    static bool Limit(int32_t first, int32_t step, int32_t size, bool alongX, int64_t& start,
                      int64_t& end)
    {
        // Unrotated rows step one texel a pixel: the same quotients, without a division.
        if (step == 0x10000)
            return LimitBy(first, std::integral_constant<int32_t, 0x10000>(), size, alongX, start,
                           end);
        return LimitBy(first, step, size, alongX, start, end);
    }

    template <class Step>
    static bool LimitBy(int32_t first, Step step, int32_t size, bool alongX, int64_t& start,
                        int64_t& end)
    {
        const int64_t size16 = int64_t{size} << 16;
        const int64_t at = first;
        if (step <= -1)
        {
            if ((first >> 16) < 0)
                return false;
            const int64_t q = (size16 - at - 0x27fff) / step;
            if (alongX)
            {
                if (q >= 0)
                    start = q;
                end = std::min<int64_t>(end, (0x7fff - at) / step);
            }
            else
            {
                start = std::max<int64_t>(start, q);
                end = std::min<int64_t>(end, -(at / step));
            }
        }
        else if (step >= 1)
        {
            if ((first >> 16) >= size - 1)
                return false;
            const int64_t q = (0x10000 - at) / step;
            if (alongX)
            {
                if (q > 0)
                    start = q;
            }
            else
            {
                start = std::max<int64_t>(start, q);
            }
            end = std::min<int64_t>(end, (size16 - at - 0x17fff) / step);
        }
        else if (first < 0 || at >= size16 - 0x10000)
        {
            return false;
        }
        return true;
    }
};

} // namespace Vela
