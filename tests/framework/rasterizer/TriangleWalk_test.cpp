/*
 * Tests WalkTriangle on its own by giving it small shaders in place of real fills. CountingShader
 * adds one to a pixel on each visit, so a target that starts at zero ends up as a coverage map;
 * TexelPositionShader stores the interpolated u instead. The expected numbers follow from pixel
 * centres lying at whole coordinates.
 */
#include "framework/rasterizer/FillRecords.h"
#include "tests/framework/rasterizer/FillTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

// Which pixels the shared walk covers, counted by a shader of its own.
namespace Vela::Testing
{
namespace
{

struct CountingShader
{
    using Pixel = uint32_t;
    static constexpr bool kVertexColor = false;
    static constexpr bool kTexture = false;
    void operator()(Pixel& d, const SpanAttributes&) const { ++d; }
};

// The interpolated u of each pixel, to see the attribute walk.
struct TexelPositionShader
{
    using Pixel = uint32_t;
    static constexpr bool kVertexColor = false;
    static constexpr bool kTexture = true;
    void operator()(Pixel& d, const SpanAttributes& at) const { d = at.u; }
};

constexpr int32_t kSize = 8;

// All triangles go into one target, so a pixel covered by two of them reads 2. An incomplete group
// of vertices at the end is ignored.
FillTarget Count(const std::vector<FillVertex>& triangles)
{
    FillTarget target(kSize, kSize, 4, 0);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        WalkTriangle(&triangles[i], target.Bits(), target.Pitch(), CountingShader());
    return target;
}

// Adds up visits, not distinct pixels, so a pixel covered twice counts twice.
int32_t Total(const FillTarget& target)
{
    int32_t total = 0;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            total += static_cast<int32_t>(target.Get(x, y));
    return total;
}

TEST(TriangleWalk, TwoTrianglesOfASquareCoverEachPixelOnce)
{
    // Centres on the left and top edges are drawn, on the right and bottom not.
    const FillTarget first = Count({Vertex(0, 0), Vertex(4, 0), Vertex(0, 4)});
    const FillTarget second = Count({Vertex(4, 0), Vertex(4, 4), Vertex(0, 4)});
    // The rows of the first triangle have 4, 3, 2 and 1 pixels, and those of the second 0, 1, 2
    // and 3. Centres on the shared diagonal belong to the second, whose left edge it is.
    EXPECT_EQ(Total(first), 10);
    EXPECT_EQ(Total(second), 6);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            EXPECT_EQ(first.Get(x, y) + second.Get(x, y), x < 4 && y < 4 ? 1u : 0u)
                << x << ", " << y;
}

TEST(TriangleWalk, TrianglesWithoutARowCentreOrAreaDrawNothing)
{
    // The first has an area but lies between rows 2 and 3, the second has its corners on one line,
    // and the third is a single point.
    const std::vector<FillVertex> cases[] = {
        {Vertex(0, 2.25), Vertex(6, 2.5), Vertex(1, 2.75)},
        {Vertex(0, 0), Vertex(2, 2), Vertex(5, 5)},
        {Vertex(3, 1), Vertex(3, 1), Vertex(3, 1)},
    };
    for (const auto& triangle : cases)
        EXPECT_EQ(Total(Count(triangle)), 0);
}

TEST(TriangleWalk, AttributesStartFromTheLongEdgeOnEitherSide)
{
    // u runs 0 to 4 texels across x on both windings.
    const std::vector<FillVertex> windings[] = {
        {Vertex(0, 0, 0, 0), Vertex(4, 0, 0, Fixed(4)), Vertex(0, 4, 0, 0)},
        {Vertex(4, 0, 0, Fixed(4)), Vertex(4, 4, 0, Fixed(4)), Vertex(0, 4, 0, 0)},
    };
    for (const auto& triangle : windings)
    {
        // The background can't be 0 here, because 0 is the correct u in column 0.
        FillTarget target(kSize, kSize, 4, 0xFFFFFFFF);
        WalkTriangle(triangle.data(), target.Bits(), target.Pitch(), TexelPositionShader());
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                if (target.Get(x, y) != 0xFFFFFFFF)
                {
                    // u equals x on both triangles, so column 3 should hold Fixed(3). The
                    // tolerance of 2 is in units of 1/65536 and allows for rounding in the steps.
                    EXPECT_NEAR(static_cast<double>(target.Get(x, y)), Fixed(x), 2)
                        << x << ", " << y;
                }
    }
}

TEST(TriangleWalk, SliversStayWithinTheirOwnColumns)
{
    // A few units of height around a row centre: the edges cross far more
    // than 32767 pixels per row, beyond what a 16.16 step holds.
    std::mt19937 random(3);
    for (int round = 0; round < 500; ++round)
    {
        std::vector<FillVertex> sliver;
        for (int k = 0; k < 3; ++k)
        {
            FillVertex v = Vertex(0, 0);
            // x lies from 8 up to 48 in a target 64 wide, which leaves columns on both sides where
            // a stray pixel would show.
            v.x = Fixed(8) + static_cast<int32_t>(random() % Fixed(40));
            // At most 3 units of 1/65536 above or below the centre of row 3. An edge that moves 40
            // pixels within one unit has a slope of 40 * 65536 = 2621440 pixels per row.
            v.y = Fixed(3) + static_cast<int32_t>(random() % 7) - 3;
            sliver.push_back(v);
        }
        const int32_t low = std::min({sliver[0].x, sliver[1].x, sliver[2].x});
        const int32_t high = std::max({sliver[0].x, sliver[1].x, sliver[2].x});
        FillTarget target(64, 8, 4, 0);
        WalkTriangle(sliver.data(), target.Bits(), target.Pitch(), CountingShader());
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 64; ++x)
                if (target.Get(x, y) != 0)
                {
                    // Only row 3 has its centre within reach. The left bound is inclusive and the
                    // right one exclusive, as for larger triangles; a sliver that misses the
                    // centre draws nothing and passes too.
                    ASSERT_TRUE(y == 3 && Fixed(x) >= low && Fixed(x) < high)
                        << round << ": " << x << ", " << y;
                }
    }
}

} // namespace
} // namespace Vela::Testing
