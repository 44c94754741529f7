#pragma once

#include "framework/graphics/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vela
{

// Which pixels of an image may have been written since a moment: per row the columns
// [left, right) that cover every write noted in that row, or the whole image when what was
// written is not known. Draws note their bounding rectangles, hundreds a frame: adding one
// touches only its rows.
class WrittenRows
{
public:
    // Nothing written yet, on an image of this size.
    void Clear(int32_t width, int32_t height);
    // The pixels inside rect may have changed; what lies outside the image is dropped.
    void Add(const Rect& rect);
    void MarkWhole() { mWhole = true; }
    // The pixels a drawing that reaches between these real coordinates may write, with two
    // to spare for filtering and rounding; every pixel when one is not a finite number.
    static Rect Covering(double left, double top, double right, double bottom);
    bool IsWhole() const { return mWhole; }
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }

    // Calls visit(y, left, right) for each row with written columns, top to bottom; the
    // whole image is every row from 0 to its width.
    template <class Visit> void ForEachSpan(Visit visit) const
    {
        if (mWhole)
        {
            for (int32_t y = 0; y < mHeight; ++y)
                visit(y, 0, mWidth);
            return;
        }
        for (int32_t y = mTop; y < mBottom; ++y)
        {
            const Span& span = mSpans[static_cast<size_t>(y)];
            if (span.mLeft < span.mRight)
                visit(y, span.mLeft, span.mRight);
        }
    }

private:
    struct Span
    {
        int32_t mLeft;
        int32_t mRight;
    };

    std::vector<Span> mSpans;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // The rows that may hold spans.
    int32_t mTop = 0;
    int32_t mBottom = 0;
    bool mWhole = false;
};

} // namespace Vela
