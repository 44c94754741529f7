/*
 * Checks the system font without a display: the GDI font it creates for a point size and style,
 * its metrics and widths, its copying, and that drawing leaves images without a surface alone. The
 * tests read the created handle back through GetObjectA and compare pixel copies and change counts
 * of memory images. They pass no application, so none is needed for these paths.
 */
#include "framework/fonts/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/TextApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vela;

namespace
{

constexpr uint32_t kBackground = 0xFF102030;

// A software image filled with one opaque colour.
std::unique_ptr<MemoryImage> MakeImage(int32_t width, int32_t height)
{
    auto image = std::make_unique<MemoryImage>();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int32_t i = 0; i < width * height; ++i)
        bits[i] = kBackground;
    return image;
}

std::vector<uint32_t> Pixels(MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + image.mWidth * image.mHeight);
}

LOGFONTA Describe(HFONT font)
{
    // Starting from zeros means that a failed query shows up as wrong values in the checks.
    LOGFONTA logFont{};
    GetObjectA(font, static_cast<int32_t>(sizeof(logFont)), &logFont);
    return logFont;
}

} // namespace

TEST(SysFont, CreatesTheCharacterHeightOfThePointSize)
{
    struct Case
    {
        int32_t points;
        bool bold;
        // A point is 1/72 inch, so the height is points x 96 / 72 rounded to the nearest pixel: 10
        // gives 13.3 and so 13, 14 gives 18.7 and so 19.
        int32_t height; // 96 dots per inch
        int32_t weight;
    };
    for (const Case& c :
         {Case{10, false, 13, 400}, Case{12, true, 16, 700}, Case{14, false, 19, 400}})
    {
        SysFont font(nullptr, "SansSerif", c.points, 1, c.bold, true, true);
        ASSERT_NE(font.mHFont, nullptr);
        const LOGFONTA logFont = Describe(font.mHFont);
        // A negative lfHeight asks for the character height, without internal leading, which is
        // why the cell height checked below may be larger.
        EXPECT_EQ(logFont.lfHeight, -c.height) << c.points;
        EXPECT_EQ(logFont.lfWeight, c.weight);
        EXPECT_EQ(logFont.lfItalic, 1);
        EXPECT_EQ(logFont.lfUnderline, 1);
        EXPECT_EQ(logFont.lfCharSet, 1);
        EXPECT_EQ(logFont.lfQuality, ANTIALIASED_QUALITY);
        EXPECT_EQ(logFont.lfOutPrecision, OUT_TT_PRECIS);
        EXPECT_STREQ(logFont.lfFaceName, "SansSerif");
        // Metrics come from the font; padding and spacing offset stay 0.
        EXPECT_GE(font.GetHeight(), c.height);
        EXPECT_GT(font.GetAscent(), 0);
        EXPECT_LT(font.GetAscent(), font.GetHeight());
        EXPECT_EQ(font.GetAscentPadding(), 0);
        EXPECT_EQ(font.GetLineSpacing(), font.GetHeight());
    }
}

TEST(SysFont, MeasuresWithoutKerning)
{
    SysFont font(nullptr, "SansSerif", 12);
    EXPECT_EQ(font.StringWidth(""), 0);
    const int32_t widthW = font.StringWidth("W");
    const int32_t widthI = font.StringWidth("i");
    EXPECT_GT(widthW, widthI);
    EXPECT_GT(widthI, 0);
    // Three times the single width holds only if nothing is added or taken away between the
    // characters.
    EXPECT_EQ(font.StringWidth("WWW"), 3 * widthW);
    for (char previous : {'\0', 'A', 'V', 'W', ' '})
        EXPECT_EQ(font.CharWidthKern('W', previous), font.CharWidth('W')) << previous;
    // An ampersand is an ordinary character, not a prefix.
    EXPECT_GT(font.StringWidth("&&"), font.StringWidth("&"));
}

TEST(SysFont, DuplicateOwnsItsOwnHandle)
{
    auto font = std::make_unique<SysFont>(nullptr, "SansSerif", 12, 0, true);
    std::unique_ptr<Font> copy(font->Duplicate());
    auto* sysCopy = dynamic_cast<SysFont*>(copy.get());
    ASSERT_NE(sysCopy, nullptr);
    ASSERT_NE(sysCopy->mHFont, nullptr);
    // With a shared handle, the copy would lose its font as soon as the original deleted it.
    EXPECT_NE(sysCopy->mHFont, font->mHFont);
    EXPECT_EQ(Describe(sysCopy->mHFont).lfWeight, 700);
    EXPECT_EQ(copy->GetAscent(), font->GetAscent());
    EXPECT_EQ(copy->GetHeight(), font->GetHeight());
    const int32_t width = font->StringWidth("Hello");
    font.reset();
    // The copy keeps working after the original is gone.
    EXPECT_EQ(copy->StringWidth("Hello"), width);
}

TEST(SysFont, DrawsNothingWithoutASurface)
{
    // A plain software image stays as it is.
    SysFont text(nullptr, "SansSerif", 14);
    auto image = MakeImage(120, 50);
    Graphics plain(image.get());
    plain.SetFont(&text);
    plain.SetColor(Color(250, 200, 10));
    // The count is compared as well as the pixels, so even a draw that reported a change without
    // altering the picture would fail.
    const int32_t changes = image->mChangeCount;
    plain.DrawString("Hag & Wolf", 5, 20);
    EXPECT_EQ(image->mChangeCount, changes);
    EXPECT_EQ(Pixels(*image), std::vector<uint32_t>(120 * 50, kBackground));

    SysFont font(nullptr, "SansSerif", 10);
    Graphics measuring; // the empty image
    measuring.SetFont(&font);
    measuring.DrawString("text", 0, 10);
    // Without a context there is nowhere to draw, and the call must simply return.
    font.DrawString(nullptr, 0, 10, "text", Color::White, Rect(0, 0, 10, 10));

    MemoryImage empty;
    Graphics g(&empty);
    g.SetFont(&font);
    g.DrawString("text", 0, 10);
    EXPECT_EQ(empty.mWidth, 0);
}
