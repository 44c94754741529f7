#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Vela
{

// The columns of each row of an image that hold a pixel with an alpha above 0, as
// [begin, end) spans: the blits that leave transparent pixels alone walk only these and
// never read the empty stretches of a large, mostly transparent picture.
struct VisibleSpans
{
    // Row y's spans are mSpans[2 * mRowStart[y]] up to mSpans[2 * mRowStart[y + 1]].
    std::vector<int32_t> mRowStart;
    std::vector<int32_t> mSpans;

    // The spans of a row that end after column left, from the first one on: a blit of a
    // small part of a wide strip of pictures starts at its own column.
    const int32_t* RowFrom(int32_t row, int32_t left, const int32_t** end) const
    {
        const int32_t* first = mSpans.data() + 2 * static_cast<size_t>(mRowStart[row]);
        const int32_t* const last = mSpans.data() + 2 * static_cast<size_t>(mRowStart[row + 1]);
        size_t count = static_cast<size_t>(last - first) / 2;
        while (count > 0)
        {
            const size_t half = count / 2;
            if (first[2 * half + 1] <= left)
            {
                first += 2 * (half + 1);
                count -= half + 1;
            }
            else
            {
                count = half;
            }
        }
        *end = last;
        return first;
    }

    // From 0xAARRGGBB words or the premultiplied words of a cache (alpha on top); null
    // when memory runs out.
    static std::unique_ptr<VisibleSpans> Of(const uint32_t* words, int32_t width, int32_t height);
    // The same from the colour indices of a palettized picture and its 256 words.
    static std::unique_ptr<VisibleSpans> OfIndexed(const uint8_t* indices, const uint32_t* palette,
                                                   int32_t width, int32_t height);
};

} // namespace Vela
