/*
 * Tests DrawTriangleStrip from two sides: which fill it calls with which vertices, and which
 * pixels end up drawn. For the first, Calls puts a recorder in each slot of the global
 * TriangleFillTable, draws, and returns the copies gathered in gCalls. For the second,
 * TriangleStripPixels keeps the real fills and reads the pixels back from a FillTarget. Both share
 * the one table, so InitTriangleFillers has to run between installing recorders and a test that
 * expects pixels.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/rasterizer/TriangleClip.h"
#include "framework/rasterizer/TriangleFillTable.h"
#include "framework/rasterizer/TriangleStrip.h"
#include "tests/framework/rasterizer/FillTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

namespace Vela::Testing
{
namespace
{

// What reached the fills: the slot and the three records of every call.
struct FillCall
{
    int32_t mSlot;
    FillVertex mVertices[3];
};
// Global because the recorders are plain functions without access to the fixture; Calls clears it
// before each strip.
std::vector<FillCall> gCalls;

// The slot is a template argument because a plain function pointer can't carry a captured value.
// The vertices are copied so that they can be examined after the strip call has returned.
template <int32_t Slot>
void Record(const FillVertex* vertices, void*, int32_t, const FillTexture*, const FillColor*)
{
    gCalls.push_back({Slot, {vertices[0], vertices[1], vertices[2]}});
}

// Overwrites the shared table for the whole process, so InitTriangleFillers must run before
// anything is really drawn.
template <size_t... N> void InstallRecorders(std::index_sequence<N...>)
{
    ((TriangleFillTable[N] = &Record<static_cast<int32_t>(N)>), ...);
}

// u and v are fractions of the texture, 0 to 1 across it, not texels. The default colour is opaque
// white.
TriVertex At(float x, float y, float u = 0, float v = 0, uint32_t color = 0xFFFFFFFF)
{
    return TriVertex{x, y, u, v, color};
}

class TriangleStripTest : public ::testing::Test
{
protected:
    // The images take a pointer to this. It outlives them, since the textures are locals of the
    // test bodies.
    VelaAppBase mApp;

    void SetUp() override { InitTriangleFillers(); }
    void TearDown() override { InitTriangleFillers(); }

    // Each texel has the same value, so the alpha of that one pixel decides whether the texture
    // counts as translucent.
    std::unique_ptr<MemoryImage> Texture(int32_t width, int32_t height, uint32_t pixel)
    {
        auto image = std::make_unique<MemoryImage>(&mApp);
        const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, pixel);
        image->SetBits(pixels.data(), width, height);
        return image;
    }

    // The calls a strip makes, through recorders in every slot.
    std::vector<FillCall> Calls(const std::vector<TriVertex>& strip, MemoryImage* texture,
                                const Color& color, int32_t formatCode = FillFormatCode_Argb8888,
                                bool bilinear = false, bool vertexColor = false,
                                const Rect& clip = Rect(0, 0, 100, 100))
    {
        InstallRecorders(std::make_index_sequence<kTriangleFillSlots>());
        gCalls.clear();
        // One pixel is enough as a destination although the clip is 100 by 100: the recorders
        // write nothing to it. With the real fills in the table this call would overrun it.
        uint32_t pixel = 0;
        DrawTriangleStrip(strip.data(), static_cast<int32_t>(strip.size()), texture, color,
                          DrawMode_Normal, clip, &pixel, 4, formatCode, bilinear, vertexColor);
        InitTriangleFillers();
        return gCalls;
    }
};

// Compares in fixed point, so the expected position goes through the same conversion to 16.16 and
// no tolerance is needed.
bool SamePosition(const FillVertex& v, float x, float y)
{
    return v.x == Fixed(x) && v.y == Fixed(y);
}

TEST_F(TriangleStripTest, EveryTriangleOfAStripKeepsTheFirstWinding)
{
    const std::vector<TriVertex> strip = {At(10, 10), At(20, 10), At(10, 20), At(20, 20)};
    const std::vector<FillCall> calls = Calls(strip, nullptr, Color::White, 0x8888, false, true);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(SamePosition(calls[0].mVertices[0], 10, 10));
    EXPECT_TRUE(SamePosition(calls[0].mVertices[1], 20, 10));
    EXPECT_TRUE(SamePosition(calls[0].mVertices[2], 10, 20));
    // The second triangle uses strip vertices 1, 3, 2 instead of 1, 2, 3. Taken in strip order it
    // would wind the other way round from the first.
    EXPECT_TRUE(SamePosition(calls[1].mVertices[0], 20, 10));
    EXPECT_TRUE(SamePosition(calls[1].mVertices[1], 20, 20));
    EXPECT_TRUE(SamePosition(calls[1].mVertices[2], 10, 20));
    // A strip of n vertices makes n - 2 triangles, so three give one and two give none.
    EXPECT_EQ(Calls({At(10, 10), At(20, 10), At(10, 20)}, nullptr, Color::White).size(), 1u);
    EXPECT_EQ(Calls({At(10, 10), At(20, 10)}, nullptr, Color::White).size(), 0u);
}

TEST_F(TriangleStripTest, TheSlotFollowsTheFeaturesAndTheFormat)
{
    auto opaque = Texture(2, 2, 0xFF808080);
    auto translucent = Texture(2, 2, 0x80808080);
    struct Case
    {
        const char* mName;
        MemoryImage* mTexture;
        Color mColor;
        int32_t mFormat;
        bool mBilinear;
        bool mVertexColor;
        // Group offset plus feature bits, for example 93 = 64 + 16 + 8 + 4 + 1 for 565 with T, A,
        // V and F.
        int32_t mSlot;
    };
    // The first case expects slot 2, the C bit alone. The real table has the empty fill there, but
    // the recorder still shows that the strip code chose that slot. Bilinear sets A as well as F,
    // even for an opaque texture.
    const Case cases[] = {
        {"untextured, no vertex colour", nullptr, Color(1, 2, 3, 4), 0x8888, false, false, 2},
        {"white is no colour", opaque.get(), Color::White, 0x8888, false, false, T},
        {"almost white is a colour", opaque.get(), Color(255, 255, 255, 254), 0x8888, false, false,
         T | C},
        {"bilinear blends with texture alpha", opaque.get(), Color::White, 0x888, true, false,
         32 + (T | A | F)},
        {"a translucent texture blends", translucent.get(), Color::White, 0x555, false, false,
         96 + (T | A)},
        {"565, vertex colour and bilinear", opaque.get(), Color::White, 0x565, true, true, 93},
        {"another code draws as 32-bit ARGB", opaque.get(), Color::White, 0x1234, false, true,
         T | V},
    };
    for (const Case& c : cases)
    {
        const std::vector<FillCall> calls = Calls({At(10, 10), At(20, 10), At(10, 20)}, c.mTexture,
                                                  c.mColor, c.mFormat, c.mBilinear, c.mVertexColor);
        ASSERT_EQ(calls.size(), 1u) << c.mName;
        EXPECT_EQ(calls[0].mSlot, c.mSlot) << c.mName;
    }
}

TEST_F(TriangleStripTest, FixedPointVerticesAndTexels)
{
    auto texture = Texture(8, 4, 0xFF808080);
    const std::vector<FillCall> calls =
        Calls({At(10.5f, 11.25f, 0.5f, 0.25f, 0x80402010), At(20, 10, 1, 0), At(10, 20, 0, 1)},
              texture.get(), Color::White, 0x8888, false, true);
    ASSERT_EQ(calls.size(), 1u);
    const FillVertex& v = calls[0].mVertices[0];
    EXPECT_EQ(v.x, Fixed(10.5));
    EXPECT_EQ(v.y, Fixed(11.25));
    // Fractions are scaled by the texture size: 0.5 of 8 columns is texel 4, and 0.25 of 4 rows is
    // texel 1.
    EXPECT_EQ(v.u, Fixed(4));
    EXPECT_EQ(v.v, Fixed(1));
    // The packed colour 0x80402010 is split into its bytes, and each becomes the whole part of a
    // 16.16 value.
    EXPECT_EQ(v.a, 0x80 << 16);
    EXPECT_EQ(v.r, 0x40 << 16);
    EXPECT_EQ(v.g, 0x20 << 16);
    EXPECT_EQ(v.b, 0x10 << 16);
}

TEST_F(TriangleStripTest, ClippingKeepsWhatIsInsideTheRectangle)
{
    const Rect clip(10, 10, 11, 11); // limits 10 .. 20
    // One triangle for each side, lying completely beyond the left, right, top and bottom limit in
    // turn. The third stops at 9.9, so a fraction of a pixel is enough to count as outside.
    const std::vector<TriVertex> outside[] = {
        {At(0, 12), At(9, 12), At(5, 18)},
        {At(21, 12), At(30, 12), At(25, 18)},
        {At(12, 0), At(18, 0), At(15, 9.9f)},
        {At(12, 21), At(18, 21), At(15, 30)},
    };
    for (const auto& triangle : outside)
        EXPECT_TRUE(Calls(triangle, nullptr, Color::White, 0x8888, false, true, clip).empty());

    // Inside, the triangle reaches the fill unchanged.
    std::vector<FillCall> calls = Calls({At(10, 10), At(20, 10), At(10, 20)}, nullptr, Color::White,
                                        0x8888, false, true, clip);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(SamePosition(calls[0].mVertices[0], 10, 10));
    EXPECT_TRUE(SamePosition(calls[0].mVertices[1], 20, 10));
    EXPECT_TRUE(SamePosition(calls[0].mVertices[2], 10, 20));

    // Across a corner it becomes five vertices, filled as a fan of three.
    calls = Calls({At(15, 5), At(25, 15), At(15, 15)}, nullptr, Color::White, 0x8888, false, true,
                  clip);
    // The limits x = 20 and y = 10 leave the corners (20, 10), (20, 15), (15, 15) and (15, 10).
    // The slanted edge passes exactly through (20, 10), so that position takes up two of the five
    // vertices.
    ASSERT_EQ(calls.size(), 3u);
    for (const FillCall& call : calls)
    {
        // Each triangle of a fan starts at the same vertex. Comparing the bytes covers its colour
        // and texel position too.
        EXPECT_EQ(std::memcmp(&call.mVertices[0], &calls[0].mVertices[0], sizeof(FillVertex)), 0);
        for (const FillVertex& v : call.mVertices)
        {
            // Both limits are inclusive, because cut points lie exactly on them.
            EXPECT_GE(v.x, Fixed(10));
            EXPECT_LE(v.x, Fixed(20));
            EXPECT_GE(v.y, Fixed(10));
            EXPECT_LE(v.y, Fixed(20));
        }
    }
}

TEST_F(TriangleStripTest, CutPointsAreInterpolatedFromTheOutsideEnd)
{
    TriVertex outside = At(0, 0, 0, 0, 0x00000000);
    TriVertex inside = At(10, 4, 1, 0.5f, 0xFFFFFFFF);
    TriVertex cut;
    // The cut is at 5 of 10 in x, so the other values are also halfway between the two ends.
    LerpClipVertexAtX(outside, inside, cut, 5);
    EXPECT_FLOAT_EQ(cut.x, 5);
    EXPECT_FLOAT_EQ(cut.y, 2);
    EXPECT_FLOAT_EQ(cut.u, 0.5f);
    EXPECT_FLOAT_EQ(cut.v, 0.25f);
    // 127.5 in every channel, truncated.
    EXPECT_EQ(cut.color, 0x7F7F7F7Fu);
    // Here the cut is at 1 of 4 in y: x is 2.5, and each channel is 63.75, truncated to 0x3F.
    LerpClipVertexAtY(outside, inside, cut, 1);
    EXPECT_FLOAT_EQ(cut.x, 2.5f);
    EXPECT_EQ(cut.color, 0x3F3F3F3Fu);
}

// Pixels through the real fills.
class TriangleStripPixels : public TriangleStripTest
{
protected:
    static constexpr int32_t kSide = 24;
    // Starts as opaque black, so an untouched pixel can be told from a drawn one.
    FillTarget mTarget{kSide, kSide, 4, 0xFF000000};

    void Draw(const std::vector<TriVertex>& strip, MemoryImage* texture, const Color& color,
              const Rect& clip, bool vertexColor)
    {
        DrawTriangleStrip(strip.data(), static_cast<int32_t>(strip.size()), texture, color,
                          DrawMode_Normal, clip, mTarget.Bits(), mTarget.Pitch(),
                          FillFormatCode_Argb8888, false, vertexColor);
    }
};

TEST_F(TriangleStripPixels, TheClipRectanglesLastColumnAndRowStayUndrawn)
{
    auto texture = Texture(2, 2, 0xFFFFFFFF);
    const Rect clip(4, 4, 10, 10);
    Draw({At(0, 0, 0, 0), At(30, 0, 1, 0), At(0, 30, 0, 1), At(30, 30, 1, 1)}, texture.get(),
         Color::White, clip, false);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
        {
            // The limits are 4 and 4 + 10 - 1 = 13. Pixels on the right and bottom edges of a
            // triangle are not drawn, so 12 is the last column and row.
            const bool drawn = x >= 4 && x < 13 && y >= 4 && y < 13;
            EXPECT_EQ(mTarget.Get(x, y), drawn ? 0xFFFFFFFFu : 0xFF000000u) << x << ", " << y;
        }
}

TEST_F(TriangleStripPixels, AFanIsModulatedOnceLikeAnUncutTriangle)
{
    // Vertex colour and draw colour on an untextured and on a textured
    // quad that a corner of the clip cuts into fans.
    auto texture = Texture(2, 2, 0xFFFFFFFF);
    const Color color(200, 100, 50, 160);
    for (MemoryImage* image : {static_cast<MemoryImage*>(nullptr), texture.get()})
    {
        // The colours are translucent, so the result depends on what is already there; each image
        // needs a fresh background.
        mTarget = FillTarget(kSide, kSide, 4, 0xFF000000);
        // All four vertices share one colour, so the whole quad should come out even. A pixel
        // covered by two fan triangles, or a colour applied again for each of them, would stand
        // out.
        const uint32_t vertex = 0xE0C0A080;
        Draw({At(2, 2, 0, 0, vertex), At(22, 2, 1, 0, vertex), At(2, 22, 0, 1, vertex),
              At(22, 22, 1, 1, vertex)},
             image, color, Rect(0, 0, 12, 12), true);
        const uint32_t expected = mTarget.Get(3, 3);
        EXPECT_NE(expected, 0xFF000000u);
        // The clip's limit is 11, which is itself not drawn, so the visible part of the quad is 2
        // to 10.
        for (int32_t y = 2; y < 11; ++y)
            for (int32_t x = 2; x < 11; ++x)
                ASSERT_EQ(mTarget.Get(x, y), expected) << x << ", " << y;
        // The same quad, not cut.
        FillTarget whole(kSide, kSide, 4, 0xFF000000);
        // Draw writes to mTarget, so the new background has to be swapped in there.
        std::swap(whole, mTarget);
        Draw({At(2, 2, 0, 0, vertex), At(22, 2, 1, 0, vertex), At(2, 22, 0, 1, vertex),
              At(22, 22, 1, 1, vertex)},
             image, color, Rect(0, 0, kSide, kSide), true);
        EXPECT_EQ(mTarget.Get(3, 3), expected);
    }
}

// A draw colour alone selects a slot that holds the empty fill, so the red never reaches the
// target.
TEST_F(TriangleStripPixels, UntexturedWithoutVertexColourDrawsNothing)
{
    Draw({At(0, 0), At(20, 0), At(0, 20)}, nullptr, Color(255, 0, 0), Rect(0, 0, kSide, kSide),
         false);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            ASSERT_EQ(mTarget.Get(x, y), 0xFF000000u);
}

TEST_F(TriangleStripPixels, HostileVerticesNeverWriteOutsideTheClip)
{
    // Runs under the sanitizers: no undefined conversion, nothing written
    // outside the clip rectangle (the target is larger than it).
    auto texture = Texture(3, 3, 0xC0FF8040);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Mixes non-finite numbers, numbers too large for 16.16, and ordinary positions in and around
    // the clip, so that one triangle can combine them.
    const float values[] = {nan,  inf,  -inf,  1e30f, -1e30f, 3e9f,   -3e9f,    1e7f, -1e7f,
                            0.0f, 5.5f, 11.0f, 12.0f, -0.5f,  1e-30f, 65535.9f, 7.25f};
    // The fixed seed repeats the same strips on each run. The vertices of a round depend on all
    // the rounds before it, so a failure has to be replayed from round 0.
    std::mt19937 random(11);
    auto pick = [&] { return values[random() % std::size(values)]; };
    const Rect clip(4, 4, 12, 12);
    for (int round = 0; round < 3000; ++round)
    {
        std::vector<TriVertex> strip;
        for (int k = 0; k < 4; ++k)
            strip.push_back(
                TriVertex{pick(), pick(), pick(), pick(), static_cast<uint32_t>(random())});
        const int32_t formats[] = {0x8888, 0x888, 0x565, 0x555};
        const int32_t format = formats[round % 4];
        const int32_t bytes = format == 0x565 || format == 0x555 ? 2 : 4;
        FillTarget target(kSide, kSide, bytes, 0);
        DrawTriangleStrip(strip.data(), 4, round % 3 ? texture.get() : nullptr,
                          round % 5 ? Color::White : Color(10, 20, 30, 40), DrawMode_Normal, clip,
                          target.Bits(), target.Pitch(), format, round % 2 == 0, round % 7 != 0);
        for (int32_t y = 0; y < kSide; ++y)
        {
            for (int32_t x = 0; x < kSide; ++x)
            {
                // What appears inside the clip is left open, since such vertices have no
                // meaningful picture.
                if (!clip.Contains(x, y))
                {
                    ASSERT_EQ(target.Get(x, y), 0u) << round << ": " << x << ", " << y;
                }
            }
        }
    }
}

} // namespace
} // namespace Vela::Testing
