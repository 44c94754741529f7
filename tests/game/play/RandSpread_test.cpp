/*
 * Checks the random spreads by both their values and how many numbers they take from the global
 * generator. The number of draws matters because each later random result depends on it. Ranges
 * are checked by drawing often enough to meet both ends, and the vector scaling needs no random
 * numbers.
 */
#include "game/play/RandSpread.h"

#include "framework/app/MersenneTwister.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using namespace Vela;

namespace
{

// How many numbers the call drew from the global generator.
int32_t DrawsOf(const std::function<void()>& call)
{
    // Takes the number that follows the call, then replays the same seed, skipping 0, 1, 2 and so
    // on until that number comes next. After a call with two draws the third number matches at
    // skipped = 2. More than seven draws give -1.
    SeedRand(77);
    call();
    const int32_t next = Rand();
    for (int32_t skipped = 0; skipped < 8; ++skipped)
    {
        SeedRand(77);
        for (int32_t i = 0; i < skipped; ++i)
            Rand();
        if (Rand() == next)
            return skipped;
    }
    return -1;
}

TEST(RandSpread, IntegersStayStrictlyInsideTheSpreadAndDrawTwiceUnlessItIsZero)
{
    EXPECT_EQ(DrawsOf([] { EXPECT_EQ(RandSpreadInt(10, 0), 10); }), 0);
    // A spread of 1 leaves only the centre, since the ends are excluded, yet both numbers are
    // drawn.
    EXPECT_EQ(DrawsOf([] { EXPECT_EQ(RandSpreadInt(10, 1), 10); }), 2);
    for (int32_t spread : {4, -4})
    {
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 400; ++i)
            seen.insert(RandSpreadInt(100, spread));
        EXPECT_EQ(seen, (std::set<int32_t>{97, 98, 99, 100, 101, 102, 103})) << spread;
    }
}

TEST(RandSpread, FloatsMoveInHundredthsWithAnOptionalSign)
{
    EXPECT_EQ(DrawsOf([] { EXPECT_EQ(RandSpreadFloat(1.0f, 0.005f, false), 1.0f); }), 0);
    EXPECT_EQ(DrawsOf(
                  []
                  {
                      const float value = RandSpreadFloat(1.0f, 0.005f, true);
                      EXPECT_TRUE(value == 1.0f || value == -1.0f);
                  }),
              1);
    // The single-precision 0.01 makes no steps but still draws its two numbers.
    EXPECT_EQ(DrawsOf([] { EXPECT_EQ(RandSpreadFloat(2.0f, 0.01f, false), 2.0f); }), 2);
    // Two draws for the offset and one for the sign.
    EXPECT_EQ(DrawsOf([] { RandSpreadFloat(1.0f, 0.6f, true); }), 3);

    float lowest = 10.0f, highest = -10.0f;
    for (int32_t i = 0; i < 2000; ++i)
    {
        const float value = RandSpreadFloat(1.0f, 0.6f, false);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const float hundredths = (value - 1.0f) * 100.0f;
        EXPECT_NEAR(hundredths, std::round(hundredths), 1e-3) << value;
    }
    // A spread of 0.6 is 60 steps with the ends excluded, so the offset reaches 59 hundredths each
    // way.
    EXPECT_NEAR(lowest, 0.41f, 1e-6);
    EXPECT_NEAR(highest, 1.59f, 1e-6);
}

TEST(RandSpread, NormalizeScalesToTheLengthAndLeavesNullVectors)
{
    struct Case
    {
        float x, y, length, wantX, wantY;
    };
    // The vector is multiplied by length over its own length: (3, 4) is 5 long, so 10 doubles it
    // and -5 turns it round.
    const Case cases[] = {
        {3, 4, 10, 6, 8}, {0, 0, 10, 0, 0}, {3, 4, -5, -3, -4}, {0, -2, 1, 0, -1}};
    for (const Case& c : cases)
    {
        float x = c.x, y = c.y;
        NormalizeVector(x, y, c.length);
        EXPECT_FLOAT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(y, c.wantY) << c.x << "," << c.y;
    }
    // A vector without a usable length must be left alone; dividing by it would make y NaN too.
    float x = std::nanf(""), y = 1.0f;
    NormalizeVector(x, y, 5.0f);
    EXPECT_EQ(y, 1.0f);
}

} // namespace
