#pragma once

#include <cstdint>

namespace Vela
{

struct Point
{
    int32_t mX = 0;
    int32_t mY = 0;
};

// One row segment of a scan-converted shape.
struct Span
{
    int32_t mY = 0;
    int32_t mX = 0;
    int32_t mWidth = 0;
};

} // namespace Vela
