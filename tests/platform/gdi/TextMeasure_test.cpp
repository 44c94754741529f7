/*
 * Checks text measurement without drawing a pixel. The fixture selects one font into a measuring
 * context, and the tests compare DrawTextExA's DT_CALCRECT rectangles with widths from
 * GetTextExtentPoint32A and with multiples of the font's line height. Expected values are thus
 * derived from the font in use rather than written as pixel counts. The last test repeats the
 * measurement from several threads that share the font.
 */
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/TextApi.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
class TextMeasureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mContext = PlatformCreateMeasuringDC();
        mFont = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "SansSerif");
        // The metrics below describe whichever font is selected, so this has to come before
        // GetTextMetricsA.
        mPrevious = SelectObject(mContext, mFont);
        TEXTMETRICA metrics{};
        GetTextMetricsA(mContext, &metrics);
        mLineHeight = metrics.tmHeight;
    }
    void TearDown() override
    {
        // The font must be out of the context before it is deleted, so the earlier object goes
        // back in first.
        SelectObject(mContext, mPrevious);
        DeleteObject(mFont);
        DeleteDC(mContext);
    }

    SIZE Extent(const std::string& text)
    {
        // The -1 values cannot pass for a real extent, so a call that writes nothing shows up in
        // the comparisons.
        SIZE size{-1, -1};
        EXPECT_TRUE(
            GetTextExtentPoint32A(mContext, text.data(), static_cast<int32_t>(text.size()), &size));
        return size;
    }

    // The rectangle DT_CALCRECT gives, starting from an empty one at (5, 7).
    RECT CalcRect(const std::string& text, UINT flags, int32_t width = 0)
    {
        // DrawTextExA takes a mutable pointer, so it gets a copy. The width passed in matters only
        // to flags that fit text to the rectangle, such as DT_WORDBREAK.
        std::string buffer = text;
        RECT rect{5, 7, 5 + width, 7};
        const int32_t height =
            DrawTextExA(mContext, buffer.data(), static_cast<int32_t>(buffer.size()), &rect,
                        flags | DT_CALCRECT, nullptr);
        EXPECT_EQ(height, rect.bottom - rect.top);
        return rect;
    }

    HDC mContext = nullptr;
    HFONT mFont = nullptr;
    HGDIOBJ mPrevious = nullptr;
    int32_t mLineHeight = 0;
};
} // namespace

TEST_F(TextMeasureTest, ExtentsAddUpCharacterAdvances)
{
    // Empty text has no width but still reports a full line height.
    EXPECT_EQ(Extent("").cx, 0);
    EXPECT_EQ(Extent("").cy, mLineHeight);
    EXPECT_GT(Extent("W").cx, Extent("i").cx);
    EXPECT_EQ(Extent("W").cy, mLineHeight);
    // No kerning: a pair measures as the sum of its characters.
    EXPECT_EQ(Extent("AV").cx, Extent("A").cx + Extent("V").cx);
    EXPECT_EQ(Extent("Hello World").cx, Extent("Hello").cx + Extent(" ").cx + Extent("World").cx);
    EXPECT_GT(Extent(" ").cx, 0);

    SIZE size{};
    // A negative length is refused here, unlike in DrawTextExA, where -1 stands for a terminated
    // string.
    EXPECT_FALSE(GetTextExtentPoint32A(mContext, "abc", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(mContext, "abc", 3, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "abc", 3, &size));
}

TEST_F(TextMeasureTest, BytesAreWindows1252)
{
    // e-acute has the plain e's advance; the euro sign is a real glyph, not the missing-glyph
    // box that an undefined byte shows.
    EXPECT_EQ(Extent("\xE9").cx, Extent("e").cx);
    EXPECT_EQ(Extent("caf\xE9").cx, Extent("cafe").cx);
    EXPECT_GT(Extent("\x80").cx, 0);
    // 0x81 is undefined in this code page and measures as the box, which makes it the reference
    // width for the checks below.
    EXPECT_NE(Extent("\x80").cx, Extent("\x81").cx);
    EXPECT_EQ(Extent("\x81").cx, Extent("\x8D").cx);
    // Quotes and dashes from the 0x80 block are narrower than the box.
    EXPECT_LT(Extent("\x92").cx, Extent("\x81").cx);
    EXPECT_GT(Extent("\x97").cx, Extent("\x96").cx); // em dash wider than en dash
}

TEST_F(TextMeasureTest, CalcRectMatchesTheExtent)
{
    // DT_NOPREFIX is needed for "a&b", because the extent counts the ampersand as an ordinary
    // character. The space after \x80 also ends the hex escape, which would otherwise swallow the
    // digits of 100.
    for (const std::string text : {"", "x", "Hello World", "caf\xE9 \x80 100", "a&b"})
    {
        SCOPED_TRACE(text);
        const RECT rect = CalcRect(text, DT_NOPREFIX);
        EXPECT_EQ(rect.left, 5);
        EXPECT_EQ(rect.top, 7);
        EXPECT_EQ(rect.right - rect.left, Extent(text).cx);
        // Without DT_SINGLELINE empty text has no lines and the rectangle stays flat; with it, as
        // below, there is always one line.
        EXPECT_EQ(rect.bottom - rect.top, text.empty() ? 0 : mLineHeight);

        const RECT single = CalcRect(text, DT_NOPREFIX | DT_SINGLELINE | DT_LEFT | DT_TOP);
        EXPECT_EQ(single.right - single.left, Extent(text).cx);
        EXPECT_EQ(single.bottom - single.top, mLineHeight);
    }
}

TEST_F(TextMeasureTest, CalcRectLaysOutLinesAndPrefixes)
{
    struct Case
    {
        std::string text;
        UINT flags;
        std::string widest;
        int32_t lines;
    };
    // "\r\n" counts as one break and a lone "\r" as another, so "one\r\ntwo\rthree" has three
    // lines. A break at the very end opens no new line, while leading breaks each add an empty
    // one. With prefixes on, a single ampersand takes no width and a doubled one measures as one.
    const Case cases[] = {
        {"short\nmuch longer line", DT_NOPREFIX, "much longer line", 2},
        {"one\r\ntwo\rthree", DT_NOPREFIX, "three", 3},
        {"ends in a break\n", DT_NOPREFIX, "ends in a break", 1},
        {"\n\nx", DT_NOPREFIX, "x", 3},
        {"&File", 0, "File", 1},
        {"&File", DT_NOPREFIX, "&File", 1},
        {"Fish && Chips", 0, "Fish & Chips", 1},
        {"Fish && Chips", DT_NOPREFIX, "Fish && Chips", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const RECT rect = CalcRect(c.text, c.flags);
        EXPECT_EQ(rect.right - rect.left, Extent(c.widest).cx);
        EXPECT_EQ(rect.bottom - rect.top, c.lines * mLineHeight);
    }
    // A single line keeps its breaks as characters.
    const RECT single = CalcRect("a\nb", DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(single.bottom - single.top, mLineHeight);
    EXPECT_EQ(single.right - single.left, Extent("a\nb").cx);
}

TEST_F(TextMeasureTest, WordBreakWrapsAtSpaces)
{
    // The space is exactly one "alpha beta" wide, so the four words fall into two lines of two.
    // The space at the wrap must not count, or the first line would exceed the width.
    const int32_t width = Extent("alpha beta").cx;
    const RECT rect = CalcRect("alpha beta alpha beta", DT_WORDBREAK | DT_NOPREFIX, width);
    EXPECT_EQ(rect.bottom - rect.top, 2 * mLineHeight);
    EXPECT_LE(rect.right - rect.left, width);
    // A word wider than the space still gets its line, unbroken.
    const RECT narrow = CalcRect("unbreakable word", DT_WORDBREAK | DT_NOPREFIX, 10);
    // Ten pixels hold neither word, so they take a line apiece and the rectangle grows beyond the
    // requested width to fit the longer one.
    EXPECT_EQ(narrow.bottom - narrow.top, 2 * mLineHeight);
    EXPECT_EQ(narrow.right - narrow.left, Extent("unbreakable").cx);
}

TEST_F(TextMeasureTest, DrawTextRefusesBadArguments)
{
    char text[] = "abc";
    RECT rect{0, 0, 0, 0};
    EXPECT_EQ(DrawTextExA(mContext, text, 3, nullptr, DT_CALCRECT, nullptr), 0);
    EXPECT_EQ(DrawTextExA(nullptr, text, 3, &rect, DT_CALCRECT, nullptr), 0);
    EXPECT_EQ(DrawTextExA(mContext, text, -2, &rect, DT_CALCRECT, nullptr), 0);
    // A zero cbSize does not match the structure, so the call is refused.
    DRAWTEXTPARAMS wrongSize{};
    EXPECT_EQ(DrawTextExA(mContext, text, 3, &rect, DT_CALCRECT, &wrongSize), 0);

    // -1 means a terminated string; margins widen the result.
    DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), 0, 3, 4, 0};
    EXPECT_EQ(DrawTextExA(mContext, text, -1, &rect, DT_CALCRECT, &params), mLineHeight);
    // The left margin of 3 and the right margin of 4 add 7 to the text width; rect.left is 0, so
    // right equals the width.
    EXPECT_EQ(rect.right, Extent("abc").cx + 7);
    EXPECT_EQ(params.uiLengthDrawn, 3u);
}

TEST_F(TextMeasureTest, ThreadsMeasureTheSameFontAtOnce)
{
    const std::string text = "The quick brown fox jumps over the lazy dog \xE9\x80";
    // Measured before any thread starts, as the value they must all reproduce with mFont.
    const int32_t expected = Extent(text).cx;
    std::vector<std::thread> threads;
    // One slot per thread, sized up front, so the threads can count without a lock and the vector
    // never moves.
    std::vector<int32_t> mismatches(4, 0);
    for (size_t t = 0; t < mismatches.size(); ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                const HDC context = PlatformCreateMeasuringDC();
                // Each thread makes its own sizes too, so glyphs are rendered concurrently.
                const HFONT own = CreateFontA(-10 - static_cast<int32_t>(t), 0, 0, 0, FW_BOLD, 0, 0,
                                              0, 0, 0, 0, 0, 0, "Thread");
                for (int32_t i = 0; i < 200; ++i)
                {
                    SIZE size{};
                    // Even rounds use the shared font and are checked; odd rounds switch to the
                    // thread's own font, with heights from -10 to -13, to keep both in use.
                    SelectObject(context, i % 2 == 0 ? mFont : own);
                    GetTextExtentPoint32A(context, text.data(), static_cast<int32_t>(text.size()),
                                          &size);
                    if (i % 2 == 0 && size.cx != expected)
                    {
                        ++mismatches[t];
                    }
                }
                // Takes both fonts out of this context, so that own can be deleted here and mFont
                // later in TearDown.
                SelectObject(context, GetStockObject(SYSTEM_FONT));
                DeleteObject(own);
                DeleteDC(context);
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int32_t>(mismatches.size(), 0));
}
