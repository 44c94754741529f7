#include "platform/ddraw/SurfaceBlitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform
{
namespace
{

PixelBuffer MakeBuffer(int32_t width, int32_t height, int32_t bits)
{
    DDPIXELFORMAT format = {sizeof(DDPIXELFORMAT), DDPF_RGB, 0, static_cast<DWORD>(bits), 0, 0, 0,
                            0};
    if (bits == 16)
        format.dwRBitMask = 0xF800, format.dwGBitMask = 0x7E0, format.dwBBitMask = 0x1F;
    else
        format.dwRBitMask = 0xFF0000, format.dwGBitMask = 0xFF00, format.dwBBitMask = 0xFF;
    return PixelBuffer(width, height, format, 0);
}

// A copy onto what showed the frame before writes what the frame holds, and notes for each row
// a span that holds every pixel that changed there; rows that did not change are not noted.
TEST(SurfaceBlitter, ACopyThatNotesChangesWritesTheFrameAndNotesWhereItChanged)
{
    struct Case
    {
        std::vector<POINT> mChanged; // in the source
    };
    const Case cases[] = {
        {{}},
        {{{0, 0}}},
        {{{99, 3}}},
        {{{7, 1}, {8, 1}, {90, 1}}},
        {{{15, 2}, {16, 2}, {31, 5}, {32, 5}}},
        {{{0, 6}, {99, 6}, {50, 0}}},
    };
    for (const int32_t bits : {16, 32})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << bits << "-bit, " << c.mChanged.size() << " changes");
            PixelBuffer source = MakeBuffer(100, 7, bits);
            PixelBuffer dest = MakeBuffer(120, 10, bits);
            uint32_t seed = 3;
            for (int32_t y = 0; y < 7; ++y)
                for (int32_t x = 0; x < 100; ++x)
                    source.Set(x, y, (seed = seed * 1664525u + 1013904223u) >> 9);
            const RECT from = {0, 0, 100, 7};
            const RECT to = {11, 2, 111, 9};
            ASSERT_EQ(SurfaceBlitter::Copy(dest, to, source, from, nullptr, nullptr), DD_OK);
            for (const POINT& at : c.mChanged)
                source.Set(at.x, at.y, source.Get(at.x, at.y) ^ 0x8421);

            ChangedRows changes;
            ASSERT_EQ(SurfaceBlitter::Copy(dest, to, source, from, nullptr, nullptr, &changes),
                      DD_OK);
            for (int32_t y = 0; y < 7; ++y)
            {
                int32_t left = 0;
                int32_t right = 0;
                changes.Span(y + 2, &left, &right);
                bool rowChanged = false;
                for (int32_t x = 0; x < 100; ++x)
                {
                    ASSERT_EQ(dest.Get(x + 11, y + 2), source.Get(x, y)) << x << "," << y;
                    bool changed = false;
                    for (const POINT& at : c.mChanged)
                        changed = changed || (at.x == x && at.y == y);
                    rowChanged = rowChanged || changed;
                    if (changed)
                        EXPECT_TRUE(x + 11 >= left && x + 11 < right) << x << "," << y;
                }
                if (!rowChanged)
                    EXPECT_GE(left, right) << "row " << y;
                else
                    EXPECT_TRUE(left >= 11 && right <= 111) << "row " << y;
            }
            EXPECT_EQ(changes.Empty(), c.mChanged.empty());
        }
}

TEST(SurfaceBlitter, CopiesThatAreNotPlainNoteTheirWholeTarget)
{
    PixelBuffer source = MakeBuffer(8, 8, 32);
    PixelBuffer dest = MakeBuffer(40, 40, 32);
    const RECT from = {0, 0, 8, 8};
    // Stretched, keyed, and clipped: the visible target counts as changed.
    ChangedRows stretched;
    ASSERT_EQ(SurfaceBlitter::Copy(dest, RECT{4, 4, 20, 12}, source, from, nullptr, nullptr,
                                   &stretched),
              DD_OK);
    EXPECT_EQ(stretched.Bounds().left, 4);
    EXPECT_EQ(stretched.Bounds().bottom, 12);
    const DDCOLORKEY key = {5, 5};
    ChangedRows keyed;
    const RECT clip = {0, 0, 30, 30};
    ASSERT_EQ(SurfaceBlitter::Copy(dest, RECT{26, 26, 34, 34}, source, from, &key, &clip, &keyed),
              DD_OK);
    EXPECT_EQ(keyed.Bounds().left, 26);
    EXPECT_EQ(keyed.Bounds().top, 26);
    EXPECT_EQ(keyed.Bounds().right, 30);
    EXPECT_EQ(keyed.Bounds().bottom, 30);
}

} // namespace
} // namespace Platform
