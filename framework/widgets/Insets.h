#pragma once

#include <cstdint>

namespace Vela
{

// Margins that shrink a widget's rectangle for hit testing.
class Insets
{
public:
    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mRight = 0;
    int32_t mBottom = 0;

    Insets() = default;
    Insets(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : mLeft(left), mTop(top), mRight(right), mBottom(bottom)
    {
    }
};

} // namespace Vela
