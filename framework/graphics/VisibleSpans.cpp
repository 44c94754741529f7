/*
 * Scans a picture once and lists, row by row, the runs of pixels whose alpha is not 0. Of and
 * OfIndexed check their arguments and differ in the alpha lookup they hand to Walk, which numbers
 * the pixels as if rows followed each other without a gap. Bad arguments or a lack of memory give
 * null, not a partial list.
 */
#include "framework/graphics/VisibleSpans.h"

#include <new>

namespace Vela
{

namespace
{

// alphaAt(i) is the alpha of pixel i.
template <class AlphaAt>
std::unique_ptr<VisibleSpans> Walk(int32_t width, int32_t height, AlphaAt alphaAt)
{
    std::unique_ptr<VisibleSpans> spans(new (std::nothrow) VisibleSpans);
    if (!spans)
        return nullptr;
    try
    {
        spans->mRowStart.reserve(static_cast<size_t>(height) + 1);
        for (int32_t y = 0; y < height; ++y)
        {
            // Counts spans, not numbers: rows with 2, 0 and 1 spans give the starts 0, 2, 2 and
            // the closing 3.
            spans->mRowStart.push_back(static_cast<int32_t>(spans->mSpans.size() / 2));
            const int64_t row = static_cast<int64_t>(y) * width;
            int32_t x = 0;
            while (x < width)
            {
                while (x < width && alphaAt(row + x) == 0)
                    ++x;
                if (x == width)
                    break;
                // Alphas 0, 9, 9, 0, 5 give the spans [1, 3) and [4, 5).
                const int32_t begin = x;
                while (x < width && alphaAt(row + x) != 0)
                    ++x;
                spans->mSpans.push_back(begin);
                spans->mSpans.push_back(x);
            }
        }
        // One entry past the last row, because RowFrom reads the start of the row after the one
        // asked for.
        spans->mRowStart.push_back(static_cast<int32_t>(spans->mSpans.size() / 2));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return spans;
}

} // namespace

std::unique_ptr<VisibleSpans> VisibleSpans::Of(const uint32_t* words, int32_t width, int32_t height)
{
    if (!words || width < 0 || height < 0)
        return nullptr;
    return Walk(width, height, [words](int64_t i) { return words[i] >> 24; });
}

std::unique_ptr<VisibleSpans> VisibleSpans::OfIndexed(const uint8_t* indices,
                                                      const uint32_t* palette, int32_t width,
                                                      int32_t height)
{
    if (!indices || !palette || width < 0 || height < 0)
        return nullptr;
    return Walk(width, height, [indices, palette](int64_t i) { return palette[indices[i]] >> 24; });
}

} // namespace Vela
