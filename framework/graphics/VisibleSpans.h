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

    // From 0xAARRGGBB words or the premultiplied words of a cache (alpha on top); null
    // when memory runs out.
    static std::unique_ptr<VisibleSpans> Of(const uint32_t* words, int32_t width, int32_t height);
};

} // namespace Vela
