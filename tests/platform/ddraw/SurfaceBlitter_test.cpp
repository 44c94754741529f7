/*
 * Checks what a blit writes into the destination pixels and what it reports as changed. A plain
 * copy runs over buffers whose content is known, then the destination is read back pixel by pixel
 * and compared with the noted span of its row. Stretched and keyed copies are judged by the bounds
 * of their record alone. Source, destination and record are made afresh for a copy unless a test
 * shares them on purpose.
 */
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
    // The masks must agree with the bit count: 16 bits are split 5-6-5, and 32 bits hold eight
    // bits per colour with the top byte unused.
    if (bits == 16)
        format.dwRBitMask = 0xF800, format.dwGBitMask = 0x7E0, format.dwBBitMask = 0x1F;
    else
        format.dwRBitMask = 0xFF0000, format.dwGBitMask = 0xFF00, format.dwBBitMask = 0xFF;
    return PixelBuffer(width, height, format, 0);
}

// A plain copy writes what the frame holds and notes the part of the destination it wrote,
// clipped or not; which pixels really changed is for the present to find.
TEST(SurfaceBlitter, APlainCopyWritesTheFrameAndNotesThePartWritten)
{
    struct Case
    {
        const RECT* mClip;
        RECT mNoted;
    };
    const RECT clip = {20, 4, 200, 200};
    // The clip cuts the target {11, 2, 111, 9} at the left and top only, since its right and
    // bottom of 200 lie beyond the target. That leaves {20, 4, 111, 9}.
    const Case cases[] = {{nullptr, {11, 2, 111, 9}}, {&clip, {20, 4, 111, 9}}};
    for (const int32_t bits : {16, 32})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << bits << "-bit, clipped " << (c.mClip != nullptr));
            PixelBuffer source = MakeBuffer(100, 7, bits);
            PixelBuffer dest = MakeBuffer(120, 10, bits);
            uint32_t seed = 3;
            for (int32_t y = 0; y < 7; ++y)
                for (int32_t x = 0; x < 100; ++x)
                    source.Set(x, y, (seed = seed * 1664525u + 1013904223u) >> 9);
            ChangedRows changes;
            ASSERT_EQ(SurfaceBlitter::Copy(dest, RECT{11, 2, 111, 9}, source, RECT{0, 0, 100, 7},
                                           nullptr, c.mClip, &changes),
                      DD_OK);
            for (int32_t y = 0; y < 10; ++y)
            {
                int32_t left = 0;
                int32_t right = 0;
                changes.Span(y, &left, &right);
                const bool noted = y >= c.mNoted.top && y < c.mNoted.bottom;
                if (noted)
                {
                    EXPECT_EQ(left, c.mNoted.left) << "row " << y;
                    EXPECT_EQ(right, c.mNoted.right) << "row " << y;
                }
                else
                {
                    // A row with no change reports a left that is not below its right, so the test
                    // asks for that relation and not for particular values.
                    EXPECT_GE(left, right) << "row " << y;
                }
                for (int32_t x = 0; x < 120; ++x)
                {
                    const bool written = noted && x >= c.mNoted.left && x < c.mNoted.right;
                    // The source offset stays 11 and 2 even when clipped: destination pixel (20,
                    // 4) must hold source pixel (9, 2), not the source's first pixel.
                    ASSERT_EQ(dest.Get(x, y), written ? source.Get(x - 11, y - 2) : 0u)
                        << x << "," << y;
                }
            }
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
    // The 8 by 8 target at 26 would end at 34, but the clip ends at 30, so the noted part is 26 to
    // 30 both ways.
    EXPECT_EQ(keyed.Bounds().left, 26);
    EXPECT_EQ(keyed.Bounds().top, 26);
    EXPECT_EQ(keyed.Bounds().right, 30);
    EXPECT_EQ(keyed.Bounds().bottom, 30);
}

} // namespace
} // namespace Platform
