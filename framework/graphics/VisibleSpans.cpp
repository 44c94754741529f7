#include "framework/graphics/VisibleSpans.h"

#include <new>

namespace Vela
{

std::unique_ptr<VisibleSpans> VisibleSpans::Of(const uint32_t* words, int32_t width, int32_t height)
{
    if (!words || width < 0 || height < 0)
        return nullptr;
    std::unique_ptr<VisibleSpans> spans(new (std::nothrow) VisibleSpans);
    if (!spans)
        return nullptr;
    try
    {
        spans->mRowStart.reserve(static_cast<size_t>(height) + 1);
        for (int32_t y = 0; y < height; ++y)
        {
            spans->mRowStart.push_back(static_cast<int32_t>(spans->mSpans.size() / 2));
            const uint32_t* row = words + static_cast<int64_t>(y) * width;
            int32_t x = 0;
            while (x < width)
            {
                while (x < width && (row[x] >> 24) == 0)
                    ++x;
                if (x == width)
                    break;
                const int32_t begin = x;
                while (x < width && (row[x] >> 24) != 0)
                    ++x;
                spans->mSpans.push_back(begin);
                spans->mSpans.push_back(x);
            }
        }
        spans->mRowStart.push_back(static_cast<int32_t>(spans->mSpans.size() / 2));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return spans;
}

} // namespace Vela
