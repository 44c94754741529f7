/*
 * Runs MulDiv over a table of inputs and checks that number * numerator / denominator is rounded
 * to nearest, with halves going away from zero, and that -1 comes back when there is no result to
 * give.
 */
#include "platform/gdi/MulDiv.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesWhatDoesNotFit)
{
    struct Case
    {
        int32_t number, numerator, denominator, expected;
    };
    // kMax * kMax needs 62 bits, so a 32-bit intermediate product could not hold it.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {10, 96, 72, 13}, // 13.33
        {8, 96, 72, 11},  // 10.67
        {9, 96, 72, 12},  // exactly 12
        {3, 1, 2, 2},     // 1.5 rounds up
        {-3, 1, 2, -2},   // -1.5 rounds away from zero
        {3, -1, 2, -2},
        {-3, -1, -2, -2},
        {5, 3, 0, -1},            // no denominator
        {kMax, kMax, kMax, kMax}, // the product is not truncated
        {kMax, 2, 1, -1},         // does not fit
        {0, 7, 3, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " " << c.numerator << " " << c.denominator;
    }
}
