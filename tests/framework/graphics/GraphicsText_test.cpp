/*
 * Checks how Graphics splits, places, colours and wraps text, using a font with simple metrics
 * that logs each DrawString call instead of drawing. The fixture joins one such font to one
 * Graphics, and the tests compare the logged text, position and colour with tables of expected
 * calls. The log grows with each call, so tests that loop over cases clear it between them. Some
 * tests also compare measuring with writing, since both must give the same height and widest line.
 */
#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vela;

namespace
{

// Every character is 10 pixels wide, except that 'V' after 'A' kerns by 4.
// Records what it draws.
class GridFont : public Font
{
public:
    struct Call
    {
        std::string mText;
        int32_t mX;
        int32_t mY;
        uint32_t mColor;
        // Left out of operator==, so an expected call can be written with four values; only the
        // measuring test looks at it.
        const Image* mImage = nullptr;
        bool operator==(const Call& other) const
        {
            return mText == other.mText && mX == other.mX && mY == other.mY &&
                   mColor == other.mColor;
        }
    };
    std::vector<Call> mCalls;

    // The descent of 4 is height 12 less ascent 8, and the spacing of 15 is height 12 plus offset
    // 3. The expected positions in the wrapping tests are built on these numbers.
    GridFont()
    {
        mAscent = 8;
        mAscentPadding = 2;
        mHeight = 12;
        mLineSpacingOffset = 3; // line spacing 15, descent 4
    }
    // Ignores kerning on purpose of contrast with CharWidthKern: "AV" is 20 wide here but 10 + 6 =
    // 16 when added up character by character. The "AVAVA" wrapping case depends on this
    // difference.
    int32_t StringWidth(const std::string& text) override
    {
        return 10 * static_cast<int32_t>(text.size());
    }
    int32_t CharWidthKern(char character, char previous) override
    {
        return previous == 'A' && character == 'V' ? 6 : 10;
    }
    // Logs the position as it arrives and ignores the clip rectangle. The destination image is
    // noted too, so that a measuring pass can be told from real drawing.
    void DrawString(Graphics* graphics, int32_t x, int32_t y, const std::string& text,
                    const Color& color, const Rect&) override
    {
        mCalls.push_back({text, x, y, color.ToInt(), graphics->mDestImage});
    }
    Font* Duplicate() override { return new GridFont(*this); }
};

// GoogleTest finds this through the namespace of GridFont::Call and uses it to print calls when a
// comparison fails.
void PrintTo(const GridFont::Call& call, std::ostream* out)
{
    *out << "\"" << call.mText << "\"@" << call.mX << "," << call.mY << " #" << std::hex
         << call.mColor;
}

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;

// Each TEST_F gets a new fixture, so the log starts empty. The Graphics is handed a pointer to
// mFont, which is declared first and therefore outlives it.
class GraphicsTextTest : public ::testing::Test
{
protected:
    GraphicsTextTest() { mGraphics.SetFont(&mFont); }

    GridFont mFont;
    Graphics mGraphics;
};

} // namespace

// An escape is '^', six digits and '^', and it starts a new segment at the x reached so far: "AB"
// at 5 is 20 wide, so "CD" starts at 25 and the total is 40. A doubled '^' gives one '^', an
// escape cut short is dropped, and digits that are not hexadecimal count as 0, so ZZzz99 becomes
// 000099. Empty segments still reach the font.
TEST_F(GraphicsTextTest, WriteStringSegmentsAtColourChanges)
{
    struct Case
    {
        const char* text;
        bool escapes;
        std::vector<GridFont::Call> calls;
        int32_t width;
        // WriteString leaves the colour of the last escape set on the Graphics.
        uint32_t colorAfter;
    };
    const Case cases[] = {
        {"AB^FF0000^CD", true, {{"AB", 5, 9, kBlack}, {"CD", 25, 9, kRed}}, 40, kRed},
        {"AB^FF0000^CD", false, {{"AB^FF0000^CD", 5, 9, kBlack}}, 120, kBlack},
        {"A^^B", true, {{"A^B", 5, 9, kBlack}}, 30, kBlack},
        {"ABC^12", true, {{"ABC", 5, 9, kBlack}}, 30, kBlack},
        {"^", true, {{"", 5, 9, kBlack}}, 0, kBlack},
        {"^ZZzz99^X", true, {{"", 5, 9, kBlack}, {"X", 5, 9, 0xFF000099}}, 10, 0xFF000099},
        {"x^aBcDeF^", true, {{"x", 5, 9, kBlack}, {"", 15, 9, 0xFFABCDEF}}, 10, 0xFFABCDEF},
    };
    for (const Case& c : cases)
    {
        mFont.mCalls.clear();
        // Needed for each case, because the case before may have left another colour behind.
        mGraphics.SetColor(Color(0, 0, 0, 255));
        mGraphics.mWriteColoredString = c.escapes;
        EXPECT_EQ(mGraphics.WriteString(c.text, 5, 9), c.width) << c.text;
        EXPECT_EQ(mFont.mCalls, c.calls) << c.text;
        EXPECT_EQ(mGraphics.GetColor().ToInt(), c.colorAfter) << c.text;
    }
}

// An escape replaces red, green and blue but keeps the alpha of 128. With drawing switched off,
// the width of 40 is still returned, while the font gets no calls and the colour does not change.
TEST_F(GraphicsTextTest, WriteStringKeepsTheAlphaAndOnlyMeasuresWithoutDrawing)
{
    mGraphics.SetColor(Color(1, 2, 3, 128));
    EXPECT_EQ(mGraphics.WriteString("ab^FF0000^cd", 0, 0, -1, -1, false), 40);
    EXPECT_TRUE(mFont.mCalls.empty());
    EXPECT_EQ(mGraphics.GetColor(), Color(1, 2, 3, 128));

    mGraphics.WriteString("ab^FF0000^cd", 0, 0);
    EXPECT_EQ(mGraphics.GetColor(), Color(255, 0, 0, 128));
}

// The field starts at 20 and is 100 wide. Centred "abc" lands at 20 + (100 - 30) / 2 = 55 and
// right-aligned at 20 + 100 - 30 = 90; the unknown value 7 acts like left. A length of -1 takes
// the rest, one that is too long is cut to the text, and an offset past the end gives an empty
// string that is still drawn.
TEST_F(GraphicsTextTest, WriteStringJustifiesAndTakesARange)
{
    struct Case
    {
        int32_t justification;
        int32_t offset;
        int32_t length;
        const char* drawn;
        int32_t x;
    };
    const Case cases[] = {
        {-1, 0, -1, "abc", 20}, {0, 0, -1, "abc", 55}, {1, 0, -1, "abc", 90},
        {7, 0, -1, "abc", 20},  {-1, 1, 1, "b", 20},   {1, 1, 50, "bc", 100},
        {0, 2, -1, "c", 65},    {-1, 9, 2, "", 20},    {1, 0, 0, "", 120},
    };
    for (const Case& c : cases)
    {
        mFont.mCalls.clear();
        const int32_t width =
            mGraphics.WriteString("abc", 20, 30, 100, c.justification, true, c.offset, c.length);
        // Must stop the test on failure, since the next lines read the first entry.
        ASSERT_EQ(mFont.mCalls.size(), 1u);
        EXPECT_EQ(mFont.mCalls[0], (GridFont::Call{c.drawn, c.x, 30, kBlack}))
            << c.justification << " " << c.offset << " " << c.length;
        EXPECT_EQ(width, 10 * static_cast<int32_t>(std::string(c.drawn).size()));
    }
}

// A line breaks at a space if it can, otherwise inside the word, and it takes at least one
// character even when the width is too small. Spaces at a wrap are skipped, but those after a
// newline are kept. "AVAVA" adds up with kerning to 32 after four characters and 42 after five, so
// at width 35 it breaks before the last 'A'; the reported width of 40 comes from StringWidth.
TEST_F(GraphicsTextTest, WordWrapBreaksLines)
{
    // Lines sit at top + ascent - padding (6), then every 15 pixels; the height
    // is descent (4) + the last line's position.
    struct Case
    {
        const char* text;
        int32_t width;
        std::vector<std::string> lines;
        int32_t widest;
    };
    const Case cases[] = {
        {"aaa", 100, {"aaa"}, 30},
        {"aaa bbb", 40, {"aaa", "bbb"}, 30},
        {"aa bb cc", 50, {"aa bb", "cc"}, 50},
        {"aa    bb", 30, {"aa ", "bb"}, 30},
        {"abcdefg", 30, {"abc", "def", "g"}, 30},
        {"ab", 5, {"a", "b"}, 10},
        {"a\nb", 100, {"a", "b"}, 10},
        {"a\n\nb", 100, {"a", "", "b"}, 10},
        {"a\n  b", 100, {"a", "  b"}, 30},
        {"AVAVA", 35, {"AVAV", "A"}, 40}, // measured with kerning
        {"ab^12", 100, {"ab"}, 20},       // an escape cut short by the end
        {"a^^b", 100, {"a^b"}, 30},
        {"", 100, {}, 0},
    };
    for (const Case& c : cases)
    {
        mFont.mCalls.clear();
        // Starts at a value no case expects, so the empty text has to write its 0.
        int32_t widest = -1;
        // The rectangle is only 10 high, yet lines below it are drawn too: its height does not
        // limit the text.
        const int32_t height =
            mGraphics.WriteWordWrapped(Rect(3, 50, c.width, 10), c.text, -1, -1, &widest);
        std::vector<std::string> lines;
        for (size_t i = 0; i < mFont.mCalls.size(); ++i)
        {
            lines.push_back(mFont.mCalls[i].mText);
            EXPECT_EQ(mFont.mCalls[i].mX, 3) << c.text;
            EXPECT_EQ(mFont.mCalls[i].mY, 50 + 6 + 15 * static_cast<int32_t>(i)) << c.text;
        }
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(widest, c.widest) << c.text;
        const int32_t lineCount = static_cast<int32_t>(c.lines.size());
        // Each line after the first adds 15. Empty text has no lines and gives 4 + 6 - 15 = -5.
        EXPECT_EQ(height, 4 + 6 + 15 * (lineCount - 1)) << c.text;
        EXPECT_EQ(mGraphics.GetWordWrappedHeight(c.width, c.text), height) << c.text;
    }
}

// The first line, "aa bb", is exactly 50 wide and starts at 0. "cc" is 20 wide, so centring puts
// it at (50 - 20) / 2 = 15, and the spacing of 20 puts it at 6 + 20 = 26. It is still red from the
// escape one line up, but unlike WriteString the wrapped write puts the old colour back at the
// end.
TEST_F(GraphicsTextTest, WordWrapCarriesColourChangesAcrossLinesAndRestoresTheColour)
{
    mGraphics.WriteWordWrapped(Rect(0, 0, 50, 0), "aa ^FF0000^bb cc", 20, 0);
    const std::vector<GridFont::Call> expected = {
        {"aa ", 0, 6, kBlack}, {"bb", 30, 6, kRed}, {"cc", 15, 26, kRed}};
    EXPECT_EQ(mFont.mCalls, expected);
    EXPECT_EQ(mGraphics.GetColor().ToInt(), kBlack);
}

TEST_F(GraphicsTextTest, WrappedHeightDrawsNothingAndMatchesTheWrite)
{
    const char* text = "the quick ^00FF00^brown fox\njumps over the lazy dog";
    // Width 1 forces a break after every character, while 1000 leaves only the break at the
    // newline.
    for (int32_t width : {1, 35, 60, 95, 1000})
    {
        int32_t measuredWidest = -1;
        const int32_t measured = mGraphics.GetWordWrappedHeight(width, text, 17, &measuredWidest);
        // Measuring may call the font, but only with the empty image as destination.
        for (const GridFont::Call& call : mFont.mCalls)
            EXPECT_EQ(call.mImage, &Image::Empty());
        mFont.mCalls.clear();
        // Differs from the other start value, so the comparison below fails if neither call writes
        // its result.
        int32_t writtenWidest = -2;
        EXPECT_EQ(mGraphics.WriteWordWrapped(Rect(0, 0, width, 0), text, 17, 1, &writtenWidest),
                  measured)
            << width;
        EXPECT_EQ(measuredWidest, writtenWidest) << width;
        mFont.mCalls.clear();
    }
}

TEST(GraphicsText, NothingWithoutAFont)
{
    Graphics g;
    EXPECT_EQ(g.WriteString("abc", 0, 0), 0);
    EXPECT_EQ(g.WriteWordWrapped(Rect(0, 0, 10, 10), "abc"), 0);
    EXPECT_EQ(g.GetWordWrappedHeight(10, "abc"), 0);
}
