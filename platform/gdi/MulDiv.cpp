/*
 * Scales an integer by a ratio, working on magnitudes and restoring the sign last.
 */
#include "platform/gdi/MulDiv.h"

#include <cstdlib>
#include <limits>

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
    {
        return -1;
    }
    const int64_t product = static_cast<int64_t>(number) * numerator;
    // Adding half the denominator rounds halves up in magnitude: 5 x 1 / 2 gives (5 + 1) / 2 = 3,
    // and -5 gives -3.
    const int64_t magnitude =
        (std::llabs(product) + std::llabs(static_cast<int64_t>(denominator)) / 2) /
        std::llabs(static_cast<int64_t>(denominator));
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max() ||
        result < std::numeric_limits<int32_t>::min())
    {
        return -1;
    }
    return static_cast<int32_t>(result);
}
