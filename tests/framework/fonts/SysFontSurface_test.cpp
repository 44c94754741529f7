/*
 * Draws system font text onto images whose picture is held in a display surface, and checks where
 * the pixels land and what state the image is left in. The fixture starts a display, MakeImage
 * gives a 60 x 30 image of one colour, and reading the image's bits afterwards brings the drawn
 * surface back into memory. One test draws the same text with plain GDI calls and compares the
 * results; another shows that an image without a surface stays unchanged.
 */
#include "framework/fonts/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/TextApi.h"
#include "tests/framework/display/DisplayFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vela;

namespace
{

constexpr uint32_t kBackground = 0xFF102030;

// Text on images that keep their picture in a display surface.
class SysFontSurfaceTest : public Test::DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
    }

    std::unique_ptr<DDImage> MakeImage(uint32_t color)
    {
        auto image = std::make_unique<DDImage>(mDisplay);
        std::vector<uint32_t> pixels(60 * 30, color);
        image->SetBits(pixels.data(), 60, 30);
        return image;
    }

    // Pixels that differ from the background, read back through the image.
    static int32_t Changed(DDImage& image, Rect* bounds)
    {
        const uint32_t* bits = image.GetBits();
        int32_t count = 0;
        // The bounds start inside out, so the first changed pixel sets all four. With no change
        // the rectangle gets a negative size and the count is 0.
        int32_t left = 60, top = 30, right = -1, bottom = -1;
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 60; ++x)
                if (bits[y * 60 + x] != kBackground)
                {
                    ++count;
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        *bounds = Rect(left, top, right - left + 1, bottom - top + 1);
        return count;
    }
};

} // namespace

TEST_F(SysFontSurfaceTest, DrawsOnTheSurfaceAndDropsTheMemoryCopy)
{
    SysFont font(mApp.get(), "SansSerif", 12);
    for (bool locked : {false, true})
    {
        auto image = MakeImage(kBackground);
        ASSERT_NE(image->GetSurface(), nullptr);
        if (locked)
        {
            // DirectDraw gives no device context for a locked surface, so the lock has to be let
            // go for the text and taken again.
            ASSERT_TRUE(image->LockSurface());
        }
        Graphics g(image.get());
        g.Translate(2, 1);
        g.ClipRect(0, 0, 40, 40);
        g.SetFont(&font);
        g.SetColor(Color(255, 255, 255));
        g.DrawString("Hi", 3, 14);
        // The surface holds the newer picture; a held lock is held again.
        EXPECT_EQ(image->mBits, nullptr);
        EXPECT_EQ(image->mLockCount, locked ? 1 : 0);
        if (locked)
            image->UnlockSurface();

        Rect bounds;
        // Drawing at (3, 14) with the translation (2, 1) puts the pen at x 5 and the baseline at
        // 15; the clip ends at 2 + 40 = 42.
        EXPECT_GT(Changed(*image, &bounds), 10);
        // The cell's top is the baseline less the ascent, plus one.
        EXPECT_GE(bounds.mX, 5);
        EXPECT_GE(bounds.mY, 15 - font.GetAscent() + 1);
        EXPECT_LE(bounds.mY + bounds.mHeight, 15 - font.GetAscent() + 1 + font.GetHeight());
        EXPECT_LE(bounds.mX + bounds.mWidth, 42); // the clip
    }
}

// The font draws the same pixels as the system's text output at the top of the
// cell (baseline - ascent + 1, translated), clipped to the context's clip.
TEST_F(SysFontSurfaceTest, DrawsAtTheBaselineThroughTheTranslationAndClip)
{
    SysFont font(mApp.get(), "SansSerif", 14);
    auto image = MakeImage(kBackground);
    Graphics g(image.get());
    g.Translate(7, 3);
    g.ClipRect(0, 0, 40, 20); // (7, 3, 40, 20) in the image
    g.SetFont(&font);
    g.SetColor(Color(250, 200, 10, 40)); // alpha is ignored
    g.DrawString("Hag & Wolf", 5, 14);
    const uint32_t* bits = image->GetBits();
    const std::vector<uint32_t> drawn(bits, bits + 60 * 30);

    std::vector<uint32_t> expected(60 * 30, kBackground);
    // A row is 60 pixels of 4 bytes, 240 bytes, and the masks for red, green and blue match the
    // image's 0xAARRGGBB values.
    const SurfaceDCDesc desc{expected.data(), 60, 30, 240, 32, 0xFF0000, 0xFF00, 0xFF};
    HDC context = CreateSurfaceDC(desc);
    ASSERT_NE(context, nullptr);
    HGDIOBJ old = SelectObject(context, font.mHFont);
    SetBkMode(context, TRANSPARENT);
    // GDI takes the right and bottom edges here, not a size: 7 + 40 = 47 and 3 + 20 = 23.
    IntersectClipRect(context, 7, 3, 47, 23);
    SetTextColor(context, RGB(250, 200, 10));
    TextOutA(context, 7 + 5, 3 + 14 - font.GetAscent() + 1, "Hag & Wolf", 10);
    // The font belongs to the SysFont, so it is taken out of the context before the context goes.
    SelectObject(context, old);
    DeleteSurfaceDC(context);

    int32_t changed = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 60; ++x)
        {
            const uint32_t pixel = drawn[y * 60 + x];
            // Only the colour bytes are compared, as GDI text output does not maintain alpha.
            EXPECT_EQ(pixel & 0xFFFFFF, expected[y * 60 + x] & 0xFFFFFF) << x << "," << y;
            if (pixel != kBackground)
            {
                ++changed;
                EXPECT_TRUE(x >= 7 && x < 47 && y >= 3 && y < 23) << x << "," << y;
            }
        }
    // Equal pixels alone would also pass if neither text were drawn.
    EXPECT_GT(changed, 20);
}

TEST_F(SysFontSurfaceTest, AnImageWithoutASurfaceGetsNothing)
{
    SysFont font(mApp.get(), "SansSerif", 12);
    auto image = MakeImage(0x80102030); // translucent: no surface is made
    Graphics g(image.get());
    g.SetFont(&font);
    g.DrawString("Hi", 3, 14);
    EXPECT_EQ(image->mSurface, nullptr);
    for (int32_t i = 0; i < 60 * 30; ++i)
        ASSERT_EQ(image->GetBits()[i], 0x80102030u);
}
