#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/RotateShortcuts.h"
#include "framework/graphics/RotatedSpans.h"
#include "tests/framework/graphics/MemoryImageTestSupport.h"

#include <array>
#include <cmath>
#include <random>

using namespace Vela;
using Vela::Testing::ImageTest;

using MemoryImageRotate = ImageTest;

namespace
{

constexpr double kPi = 3.14159265358979323846;

// A 4 x 3 opaque source with a different colour in every pixel.
std::vector<uint32_t> SourcePixels()
{
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 3; ++y)
    {
        for (uint32_t x = 0; x < 4; ++x)
            pixels.push_back(0xff000000u | (x * 40 + 10) << 16 | (y * 50 + 20) << 8 | 200u);
    }
    return pixels;
}

// Each channel c as (254 x c) >> 8: the full texel weight is 254.
uint32_t Weighted254(uint32_t p)
{
    auto scale = [&](int shift) { return ((254 * ((p >> shift) & 0xff)) >> 8) << shift; };
    return 0xff000000u | scale(16) | scale(8) | scale(0);
}

// Draws through the general walk and the per-pixel formulas while it lives.
struct WithoutShortcuts
{
    WithoutShortcuts() { SetRotateShortcuts(false); }
    ~WithoutShortcuts() { SetRotateShortcuts(true); }
};

} // namespace

TEST_F(MemoryImageRotate, FloatBlitAtAWholePositionLeavesTheLastColumnAndRowOut)
{
    auto source = MakeImage(4, 3, SourcePixels());
    for (bool palettized : {false, true})
    {
        SCOPED_TRACE(palettized ? "palettized" : "32-bit");
        if (palettized)
        {
            ASSERT_TRUE(source->Palettize());
        }
        auto dest = MakeImage(6, 5, std::vector<uint32_t>(30, 0xff000000));
        dest->BltF(source.get(), 1, 1, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White,
                   DrawMode_Normal);
        for (int32_t y = 0; y < 5; ++y)
        {
            for (int32_t x = 0; x < 6; ++x)
            {
                // Source columns 1 and 2 and rows 0 and 1 only.
                const int32_t sx = x - 1, sy = y - 1;
                const bool drawn = sx >= 1 && sx <= 2 && sy >= 0 && sy <= 1;
                const uint32_t expected =
                    drawn ? Weighted254(SourcePixels()[sy * 4 + sx]) : 0xff000000u;
                EXPECT_EQ(dest->GetBits()[y * 6 + x], expected) << x << ", " << y;
            }
        }
    }
}

TEST_F(MemoryImageRotate, PartialCoverageMixesByTheDestinationAlpha)
{
    struct Case
    {
        const char* name;
        uint32_t dest;
        int32_t mode;
        uint32_t result;
    };
    // Source alpha 128 gives one weight of 127: o = 127.
    const Case cases[] = {
        // T = 256; (((127 x 200) >> 8) << 8 + 129 x ((255 x 100) >> 8)) / 256 = 148.
        {"over opaque", 0xff646464, DrawMode_Normal, 0xff949494},
        // T = 127, alpha 255 - 129; (99 << 8) / 127 = 199.
        {"over transparent", 0x00646464, DrawMode_Normal, 0x7ec7c7c7},
        // t[D + (Sc >> 8)] = 100 + 99; the alpha stays.
        {"additive", 0x40646464, DrawMode_Additive, 0x40c7c7c7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto source = MakeImage(3, 2, std::vector<uint32_t>(6, 0x80c8c8c8));
        auto dest = MakeImage(3, 2, std::vector<uint32_t>(6, c.dest));
        dest->BltF(source.get(), 0, 0, Rect(0, 0, 3, 2), Rect(0, 0, 3, 2), Color::White, c.mode);
        EXPECT_EQ(Pixels(*dest),
                  (std::vector<uint32_t>{c.dest, c.result, c.dest, c.dest, c.dest, c.dest}));
    }
}

TEST_F(MemoryImageRotate, ColouredDraws)
{
    auto source = MakeImage(3, 2, std::vector<uint32_t>(6, 0xffc8c8c8));
    // Additive: (Sr >> 8) x kr >> 8 for red, (S x k) >> 16 for green and blue;
    // Sc = 254 x 200, k = 128.
    auto additive = MakeImage(3, 2, std::vector<uint32_t>(6, 0xff000000));
    additive->BltF(source.get(), 0, 0, Rect(0, 0, 3, 2), Rect(0, 0, 3, 2), Color(255, 128, 0, 128),
                   DrawMode_Additive);
    EXPECT_EQ(additive->GetBits()[1], 0xff633100u);

    // Normal, as on surfaces: the weights times the colour's alpha, the sums
    // times (channel + 1) / 256 (blue after a first shift).
    struct Case
    {
        Color mColor;
        uint32_t mExpected;
    };
    // Weight (254 x 128) >> 8 = 127: (127 x 200 x 256) >> 16 = 99.
    // Weight (254 x 200) >> 8 = 198: red 154, green (39600 x 101) >> 16 = 61,
    // blue ((39600 >> 8) x 51) >> 8 = 30.
    const Case cases[] = {{Color(255, 0, 0, 128), 0xff630000},
                          {Color(255, 100, 50, 200), 0xff9a3d1e}};
    for (const Case& c : cases)
    {
        auto normal = MakeImage(3, 2, std::vector<uint32_t>(6, 0xff000000));
        normal->BltF(source.get(), 0, 0, Rect(0, 0, 3, 2), Rect(0, 0, 3, 2), c.mColor,
                     DrawMode_Normal);
        EXPECT_EQ(normal->GetBits()[1], c.mExpected);
    }
}

TEST_F(MemoryImageRotate, RotatedBoundsAndQuarterTurn)
{
    FRect box;
    ASSERT_TRUE(
        RotatedBltBounds(10, 10, Rect(0, 0, 4, 2), Rect(0, 0, 100, 100), kPi / 2, 0, 0, box));
    EXPECT_NEAR(box.mX, 10, 1e-4);
    EXPECT_NEAR(box.mY, 6, 1e-4);
    EXPECT_NEAR(box.mWidth, 2, 1e-4);
    EXPECT_NEAR(box.mHeight, 4, 1e-4);
    EXPECT_FALSE(RotatedBltBounds(10, 10, Rect(0, 0, 4, 2), Rect(20, 20, 5, 5), 0, 0, 0, box));

    // A quarter turn counter-clockwise about the source centre: source column
    // 3 lands on destination row 2 (the sample at u = 5 - row). Rows whose
    // footprint would need source column 4, and row 0 of the rotated columns,
    // are left out, as in the float blit.
    std::vector<uint32_t> pixels(25, 0xff000000);
    for (int y = 0; y < 5; ++y)
        pixels[y * 5 + 3] = 0xffffffff;
    auto source = MakeImage(5, 5, pixels);
    auto dest = MakeImage(5, 5, std::vector<uint32_t>(25, 0xff102030));
    dest->BltRotated(source.get(), 0, 0, Rect(0, 0, 5, 5), Rect(0, 0, 5, 5), Color::White,
                     DrawMode_Normal, kPi / 2, 2.5f, 2.5f);
    for (int y = 0; y < 5; ++y)
    {
        for (int x = 0; x < 5; ++x)
        {
            const bool drawn = y >= 2 && x >= 1 && x <= 3;
            const uint32_t pixel = dest->GetBits()[y * 5 + x];
            // Float sine and cosine put the samples a hair off the texel grid.
            if (!drawn)
                EXPECT_EQ(pixel, 0xff102030u) << x << ", " << y;
            else if (y == 2)
                EXPECT_GE(pixel, 0xfffcfcfcu) << x << ", " << y;
            else
                EXPECT_LE(pixel, 0xff030303u) << x << ", " << y;
        }
    }
}

TEST_F(MemoryImageRotate, NothingDrawnOrNotedForBadArguments)
{
    auto source = MakeImage(4, 3, SourcePixels());
    auto dest = MakeImage(6, 5, std::vector<uint32_t>(30, 0xff000000));
    const int32_t changes = dest->mChangeCount;
    Image bare;
    dest->BltF(&bare, 1, 1, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, DrawMode_Normal);
    // Outside the clip, and a source rectangle outside the source.
    dest->BltF(source.get(), 10, 10, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, 0);
    dest->BltF(source.get(), 1, 1, Rect(2, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, 0);
    EXPECT_EQ(dest->mChangeCount, changes);
    // Positions far beyond the 16.16 range draw nothing.
    dest->BltF(source.get(), -3e9f, 1, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, 0);
    dest->BltRotated(source.get(), 1, 1, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, 5, 0.3,
                     1, 1);
    EXPECT_EQ(Pixels(*dest), std::vector<uint32_t>(30, 0xff000000));
}

TEST_F(MemoryImageRotate, RandomRotationsStayInsideBothImages)
{
    // Runs under the address sanitizer: any texel read or pixel write outside
    // the arrays fails the test.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> position(-12, 20);
    std::uniform_real_distribution<double> angle(-7, 7);
    for (int round = 0; round < 300; ++round)
    {
        const int32_t w = 1 + static_cast<int32_t>(random() % 9);
        const int32_t h = 1 + static_cast<int32_t>(random() % 9);
        std::vector<uint32_t> pixels(w * h);
        for (uint32_t& p : pixels)
            p = random();
        auto source = MakeImage(w, h, pixels);
        auto dest = MakeImage(13, 11, std::vector<uint32_t>(143, 0x80808080));
        const int32_t srcX = static_cast<int32_t>(random() % w);
        const int32_t srcY = static_cast<int32_t>(random() % h);
        const Rect srcRect(srcX, srcY, w - srcX, h - srcY);
        dest->BltRotated(source.get(), position(random), position(random), srcRect,
                         Rect(0, 0, 13, 11), round % 3 ? Color::White : Color(9, 99, 199, 99),
                         round % 2, angle(random), position(random), position(random));
        ASSERT_EQ(dest->GetBits()[143], MemoryImage::kGuardWord);
    }
}

// A rotation by nothing walks its rows as a translation: the same rows, cuts and samples as
// the general walk, wherever the float sums of a row round (far from the origin, fractions
// near a texel's edge), partly outside the clip, about any centre.
TEST_F(MemoryImageRotate, UnturnedRowsAreTheGeneralWalksRows)
{
    std::mt19937 random(23);
    auto uniform = [&](float low, float high)
    { return std::uniform_real_distribution<float>(low, high)(random); };
    auto below = [&](int32_t n)
    { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    const float edges[] = {0.0f, 0.5f, 1.0f / 65536, 1.0f - 1.0f / 65536, 0.999f, 0.25f};
    int32_t unturned = 0;
    for (int32_t round = 0; round < 6000; ++round)
    {
        const float reach = round % 3 == 0 ? 2.0f : round % 3 == 1 ? 80.0f : 5000.0f;
        float x = uniform(-reach, reach);
        float y = uniform(-reach, reach);
        if (round % 4 == 0)
        {
            x = std::floor(x) + edges[below(6)];
            y = std::floor(y) - edges[below(6)];
        }
        const Rect src(below(4), below(4), 1 + below(50), 1 + below(50));
        const int32_t clipX = static_cast<int32_t>(x) - 30 + below(60);
        const int32_t clipY = static_cast<int32_t>(y) - 30 + below(60);
        const Rect clip(clipX, clipY, below(90), below(90));
        const bool centred = round % 2 == 0;
        const float centerX = centred ? uniform(-20, 70) : 0.0f;
        const float centerY = centred ? uniform(-20, 70) : 0.0f;
        const double angle = round % 11 == 0 ? -0.0 : round % 13 == 0 ? 1e-9 : 0.0;
        FRect box;
        if (!RotatedBltBounds(x, y, src, clip, angle, centerX, centerY, box))
            continue;
        // Rows one by one, or in blocks taken apart.
        auto rows = [&](bool blocks)
        {
            std::vector<std::array<int32_t, 5>> found;
            const RotatedSpans spans(box, x, y, src, angle, centerX, centerY);
            unturned += spans.Unturned();
            auto add = [&](const RotatedSpan& s)
            {
                for (int32_t r = 0; r < s.mRows; ++r)
                    found.push_back({s.mX, s.mY + r, s.mCount, s.mU, s.mV + r * 0x10000});
            };
            if (blocks)
                spans.ForEachBlock(add);
            else
                spans.ForEach(add);
            return found;
        };
        const auto walked = rows(false);
        ASSERT_EQ(rows(true), walked);
        WithoutShortcuts general;
        ASSERT_EQ(walked, rows(false))
            << "at " << x << ", " << y << " about " << centerX << ", " << centerY << " source "
            << src.mWidth << " x " << src.mHeight << " clip " << clip.mX << ", " << clip.mY << " "
            << clip.mWidth << " x " << clip.mHeight;
    }
    EXPECT_GT(unturned, 3000);
}

// Whole blits in memory by nothing, through the shortcut and the general path: the same
// pixels, from plain and palettized sources, normal and additive, white and coloured, over
// translucent destinations, partly outside the clip.
TEST_F(MemoryImageRotate, UnturnedBlitsDrawAsTheGeneralPathDoes)
{
    std::mt19937 random(41);
    std::vector<uint32_t> palette;
    for (int32_t i = 0; i < 60; ++i)
        palette.push_back(static_cast<uint32_t>(random()) & (i % 5 == 0 ? 0x00ffffffu : ~0u));
    std::vector<uint32_t> pixels(37 * 23);
    for (uint32_t& p : pixels)
        p = palette[random() % palette.size()];
    auto plain = MakeImage(37, 23, pixels);
    auto palettized = MakeImage(37, 23, pixels);
    ASSERT_TRUE(palettized->Palettize());
    std::vector<uint32_t> under(41 * 33);
    for (uint32_t& p : under)
        p = random();
    const Color colours[] = {Color::White, Color(30, 160, 250, 170), Color(255, 255, 255, 90)};
    std::uniform_real_distribution<float> position(-20, 30);
    for (int32_t round = 0; round < 200; ++round)
    {
        // Every third at a whole or half position, where the last row and column fall out.
        const float step = round % 3 == 0 ? 2.0f : 65536.0f;
        const float x = std::round(position(random) * step) / step;
        const float y = std::round(position(random) * step) / step;
        const Rect src(static_cast<int32_t>(random() % 5), static_cast<int32_t>(random() % 5), 32,
                       18);
        const Rect clip(static_cast<int32_t>(random() % 10) - 3,
                        static_cast<int32_t>(random() % 10) - 3, 36, 30);
        MemoryImage* source = round % 2 ? plain.get() : palettized.get();
        const Color& colour = colours[round % 3];
        const int32_t mode = round % 5 == 0 ? DrawMode_Additive : DrawMode_Normal;
        auto drawn = [&]
        {
            auto dest = MakeImage(41, 33, under);
            if (round % 4 == 0)
                dest->BltF(source, x, y, src, clip, colour, mode);
            else
                dest->BltRotated(source, x, y, src, clip, colour, mode, 0.0, 16, 9);
            return Pixels(*dest);
        };
        const std::vector<uint32_t> shortcut = drawn();
        WithoutShortcuts general;
        ASSERT_EQ(shortcut, drawn()) << "round " << round;
    }
}
