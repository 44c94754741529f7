/*
 * Checks font creation, selection and measuring through the GDI calls, using a device context that
 * only measures. A font is made, selected into the context, measured, and the earlier font is
 * selected back before the handle is deleted. The tests compare fonts with each other or with the
 * requested size, so they rest on few fixed pixel numbers. Later tests cover the life of handles,
 * above all a font deleted while it is still selected, and the screen values a context reports.
 */
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/TextApi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A negative height asks for a character height and a positive one for a cell height. The zero
// width leaves the characters at their natural proportions.
HFONT MakeFont(int32_t height, int32_t weight, bool italic = false, bool underline = false)
{
    return CreateFontA(height, 0, 0, 0, weight, italic, underline, FALSE, ANSI_CHARSET,
                       OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, "SansSerif");
}

class FontMetricsTest : public ::testing::Test
{
protected:
    // A fresh context for each test keeps a font left selected by one test from affecting the
    // next.
    void SetUp() override { mContext = PlatformCreateMeasuringDC(); }
    void TearDown() override { DeleteDC(mContext); }

    TEXTMETRICA Metrics(HFONT font)
    {
        // The earlier font is put back after measuring, so the caller can delete its font at once
        // and it really goes away.
        const HGDIOBJ previous = SelectObject(mContext, font);
        TEXTMETRICA metrics{};
        EXPECT_TRUE(GetTextMetricsA(mContext, &metrics));
        SelectObject(mContext, previous);
        return metrics;
    }

    int32_t Width(HFONT font, const char* text)
    {
        const HGDIOBJ previous = SelectObject(mContext, font);
        // Starts at -1, which no measured text can give, so an untouched result shows up.
        SIZE size{-1, -1};
        EXPECT_TRUE(
            GetTextExtentPoint32A(mContext, text, static_cast<int32_t>(strlen(text)), &size));
        SelectObject(mContext, previous);
        return size.cx;
    }

    HDC mContext = nullptr;
};
} // namespace

TEST_F(FontMetricsTest, MetricsAreConsistentAtEverySizeAndWeight)
{
    struct Case
    {
        int32_t height;
        int32_t weight;
    };
    const Case cases[] = {{-11, FW_NORMAL}, {-13, FW_NORMAL}, {-13, FW_BOLD},
                          {-24, FW_NORMAL}, {-24, FW_BOLD},   {16, FW_NORMAL}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " weight " << c.weight);
        const HFONT font = MakeFont(c.height, c.weight);
        ASSERT_NE(font, nullptr);
        const TEXTMETRICA metrics = Metrics(font);
        EXPECT_GT(metrics.tmAscent, 0);
        EXPECT_GT(metrics.tmDescent, 0);
        // The cell is exactly the ascent plus the descent; code that lays out lines by height
        // relies on the two adding up without a rounding pixel.
        EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
        EXPECT_GE(metrics.tmInternalLeading, 0);
        EXPECT_GE(metrics.tmExternalLeading, 0);
        EXPECT_GT(metrics.tmAveCharWidth, 0);
        EXPECT_GT(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
        EXPECT_EQ(metrics.tmWeight, c.weight);
        EXPECT_EQ(metrics.tmItalic, 0);
        EXPECT_EQ(metrics.tmUnderlined, 0);

        // The same request gives the same measures every time, from a new handle too.
        const HFONT again = MakeFont(c.height, c.weight);
        const TEXTMETRICA second = Metrics(again);
        // Compares the two structs as raw bytes, so one check covers all the fields.
        EXPECT_EQ(0, memcmp(&metrics, &second, sizeof(metrics)));
        DeleteObject(again);
        DeleteObject(font);
    }
}

TEST_F(FontMetricsTest, NegativeHeightIsCharacterHeightAndPositiveIsCellHeight)
{
    for (const int32_t size : {11, 13, 16, 24, 40})
    {
        SCOPED_TRACE(size);
        const HFONT character = MakeFont(-size, FW_NORMAL);
        const HFONT cell = MakeFont(size, FW_NORMAL);
        const TEXTMETRICA characterMetrics = Metrics(character);
        const TEXTMETRICA cellMetrics = Metrics(cell);
        // For size 24 the cell font is 24 pixels high in all. The character font is 24 without its
        // internal leading, so its full height is more than 24.
        EXPECT_EQ(cellMetrics.tmHeight, size);
        EXPECT_EQ(characterMetrics.tmHeight - characterMetrics.tmInternalLeading, size);
        EXPECT_GT(characterMetrics.tmHeight, cellMetrics.tmHeight);
        DeleteObject(character);
        DeleteObject(cell);
    }
    // Larger requests give larger fonts.
    const HFONT small = MakeFont(-12, FW_NORMAL);
    const HFONT large = MakeFont(-20, FW_NORMAL);
    EXPECT_LT(Width(small, "Measure"), Width(large, "Measure"));
    EXPECT_LT(Metrics(small).tmAscent, Metrics(large).tmAscent);
    DeleteObject(small);
    DeleteObject(large);
}

TEST_F(FontMetricsTest, BoldIsWiderAndStylesAreReported)
{
    const HFONT regular = MakeFont(-24, FW_NORMAL);
    const HFONT bold = MakeFont(-24, FW_BOLD);
    const HFONT italicUnderlined = MakeFont(-24, FW_NORMAL, true, true);
    EXPECT_GT(Metrics(bold).tmAveCharWidth, Metrics(regular).tmAveCharWidth);
    EXPECT_GT(Width(bold, "Hello World"), Width(regular, "Hello World"));
    // The style flags are reported as 1, and the next check shows that slant and underline leave
    // the height unchanged.
    EXPECT_EQ(Metrics(italicUnderlined).tmItalic, 1);
    EXPECT_EQ(Metrics(italicUnderlined).tmUnderlined, 1);
    EXPECT_EQ(Metrics(italicUnderlined).tmHeight, Metrics(regular).tmHeight);
    // Weights below bold draw as regular.
    const HFONT semibold = MakeFont(-24, FW_SEMIBOLD);
    // Semibold is 600 and bold is 700, so this request gets the regular widths.
    EXPECT_EQ(Width(semibold, "Hello World"), Width(regular, "Hello World"));
    // Every face name draws with the same family.
    const HFONT other = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier");
    // "Courier" is normally a fixed-pitch face, so equal widths show that the name does not choose
    // the font.
    EXPECT_EQ(Width(other, "Hello World"), Width(regular, "Hello World"));
    for (HFONT font : {regular, bold, italicUnderlined, semibold, other})
    {
        DeleteObject(font);
    }
}

TEST_F(FontMetricsTest, RequestedWidthScalesCharacters)
{
    const HFONT natural = MakeFont(-20, FW_NORMAL);
    // The second argument is the average character width wanted: 5 squeezes and 20 stretches the
    // letters of the same 20-pixel font.
    const HFONT narrow = CreateFontA(-20, 5, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    const HFONT wide = CreateFontA(-20, 20, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    EXPECT_EQ(Metrics(narrow).tmAveCharWidth, 5);
    EXPECT_EQ(Metrics(wide).tmAveCharWidth, 20);
    // Only the horizontal direction is scaled; the height stays that of the natural font.
    EXPECT_EQ(Metrics(wide).tmHeight, Metrics(natural).tmHeight);
    EXPECT_LT(Width(narrow, "abc"), Width(natural, "abc"));
    EXPECT_GT(Width(wide, "abc"), Width(natural, "abc"));
    for (HFONT font : {natural, narrow, wide})
    {
        DeleteObject(font);
    }
}

TEST_F(FontMetricsTest, GetObjectReturnsTheDescriptionForACopy)
{
    const HFONT font = CreateFontA(-13, 0, 0, 0, FW_BOLD, TRUE, FALSE, TRUE, ANSI_CHARSET,
                                   OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                   DEFAULT_PITCH, "A face name longer than the thirty-one chars");
    // With no buffer the call returns the size it needs, so a caller can ask first and fetch
    // afterwards.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int32_t>(sizeof(LOGFONTA)));
    LOGFONTA logFont{};
    ASSERT_EQ(GetObjectA(font, sizeof(logFont), &logFont), static_cast<int32_t>(sizeof(logFont)));
    EXPECT_EQ(logFont.lfHeight, -13);
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfStrikeOut, 1);
    EXPECT_EQ(logFont.lfQuality, ANTIALIASED_QUALITY);
    // The field holds 32 characters including the closing zero, so the name is cut after 31.
    EXPECT_STREQ(logFont.lfFaceName, "A face name longer than the thi");

    // The description read back is enough to make an equal font, even with the shortened name,
    // under a handle of its own.
    const HFONT copy = CreateFontIndirectA(&logFont);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, font);
    const TEXTMETRICA original = Metrics(font);
    const TEXTMETRICA copied = Metrics(copy);
    EXPECT_EQ(0, memcmp(&original, &copied, sizeof(original)));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(copy));
}

TEST_F(FontMetricsTest, HandlesAreCheckedAndSelectedFontsOutliveDeletion)
{
    // A new context measures with a default font.
    TEXTMETRICA metrics{};
    EXPECT_TRUE(GetTextMetricsA(mContext, &metrics));
    EXPECT_GT(metrics.tmHeight, 0);
    const HGDIOBJ defaultFont = GetStockObject(SYSTEM_FONT);

    const HFONT font = MakeFont(-30, FW_NORMAL);
    // Selecting returns the font that was in use, which for a new context is the stock system
    // font.
    EXPECT_EQ(SelectObject(mContext, font), defaultFont);
    // The font is selected already, so the helper selects it over itself and leaves it in place,
    // as the next line confirms.
    const int32_t widthBefore = Width(font, "x");
    EXPECT_EQ(SelectObject(mContext, font), font);
    // Deleting succeeds at once for the caller, but the font is kept for as long as the context
    // uses it.
    EXPECT_TRUE(DeleteObject(font));
    // Still selected, so still measured with; gone once deselected.
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(mContext, "x", 1, &size));
    EXPECT_EQ(size.cx, widthBefore);
    // A deleted handle cannot be selected again, even though this context still holds it. The next
    // call gives it back one last time as the previous font, and with that its last use ends.
    EXPECT_EQ(SelectObject(mContext, font), nullptr);
    EXPECT_EQ(SelectObject(mContext, defaultFont), font);
    // Now nothing holds the font: asking for its description gives 0 and a second deletion fails.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), 0);
    EXPECT_FALSE(DeleteObject(font));

    // Stock fonts survive deletion; unknown handles are refused.
    EXPECT_TRUE(DeleteObject(defaultFont));
    // The stock font can still be selected after the deletion call reported success.
    EXPECT_EQ(SelectObject(mContext, defaultFont), defaultFont);
    // The address of a local variable serves as a handle that was never given out. It has to be
    // refused as a font and, below, as a context.
    const auto bogus = reinterpret_cast<HGDIOBJ>(&metrics);
    EXPECT_EQ(SelectObject(mContext, bogus), nullptr);
    EXPECT_FALSE(DeleteObject(bogus));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(&metrics), defaultFont), nullptr);
    EXPECT_FALSE(GetTextMetricsA(reinterpret_cast<HDC>(&metrics), &metrics));
    EXPECT_EQ(GetStockObject(-5), nullptr);
}

TEST_F(FontMetricsTest, DeleteContextReleasesAFontDeletedWhileSelected)
{
    const HDC context = PlatformCreateMeasuringDC();
    const HFONT font = MakeFont(-15, FW_NORMAL);
    SelectObject(context, font);
    // Deleted while selected, the font lives on in the context alone, so deleting the context must
    // free it. Otherwise GetObjectA would still know the handle at the end.
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteDC(context));
    EXPECT_FALSE(DeleteDC(context));
    EXPECT_EQ(GetObjectA(font, 0, nullptr), 0);
}

TEST_F(FontMetricsTest, DeviceCapsReportTheScreen)
{
    // A context made without arguments reports 96 pixels per inch in both directions.
    EXPECT_EQ(GetDeviceCaps(mContext, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(mContext, LOGPIXELSX), 96);
    const HDC screen = PlatformCreateMeasuringDC(800, 600, 16);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 600);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
    // A compatible context takes over the screen size of its source, here the width of 800.
    const HDC compatible = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(compatible, HORZRES), 800);
    DeleteDC(compatible);
    DeleteDC(screen);
    // Null is a valid source and gives a context with the default resolution.
    const HDC plain = CreateCompatibleDC(nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GetDeviceCaps(plain, LOGPIXELSY), 96);
    DeleteDC(plain);
}
