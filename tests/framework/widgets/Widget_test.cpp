/*
 * Checks a widget's colour table, rectangles, mouse button codes and number and text drawing
 * against exact expected values. The recording image and font keep the calls made on them and the
 * event log keeps the widget's callbacks, so a test compares lists of calls instead of pixels.
 * Expected drawing positions already include the translation of the context or the centring within
 * the widget. A test that draws twice clears the recorder in between, because the calls otherwise
 * add up.
 */
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/graphics/RecordingFont.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/TestWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vela;

namespace
{

TEST(Widget, ColorTable)
{
    EventLog log;
    TestWidget widget("W", &log);
    const Color black(0, 0, 0, 255);
    EXPECT_TRUE(widget.mColors.empty());
    // Reading past the end gives opaque black or the caller's default and does not grow the table:
    // had index 3 been added here, the size below would be 4.
    EXPECT_EQ(widget.GetColor(3), black);
    EXPECT_EQ(widget.GetColorWithDefault(3, Color(1, 2, 3, 4)), Color(1, 2, 3, 4));

    // Setting index 2 makes room for 0 and 1 as well, and the gap reads as black.
    widget.SetColor(2, Color(9, 8, 7, 6));
    ASSERT_EQ(widget.mColors.size(), 3u);
    EXPECT_EQ(widget.GetColor(0), black);
    EXPECT_EQ(widget.GetColor(2), Color(9, 8, 7, 6));
    EXPECT_EQ(widget.GetColorWithDefault(2, Color::White), Color(9, 8, 7, 6));
    EXPECT_TRUE(widget.mDirty);

    const int32_t rgb[2][3] = {{1, 2, 3}, {4, 5, 6}};
    widget.SetColorsRGB(rgb, 2);
    ASSERT_EQ(widget.mColors.size(), 2u); // the old table is emptied first
    EXPECT_EQ(widget.GetColor(1), Color(4, 5, 6, 255));
    const int32_t rgba[1][4] = {{10, 20, 30, 40}};
    widget.SetColorsRGBA(rgba, 1);
    ASSERT_EQ(widget.mColors.size(), 1u);
    EXPECT_EQ(widget.GetColor(0), Color(10, 20, 30, 40));
}

TEST(Widget, ContainsAndInsetRectInParentCoordinates)
{
    EventLog log;
    TestWidget widget("W", &log, 10, 20, 30, 40);
    widget.mMouseInsets = Insets(1, 2, 3, 4);
    EXPECT_EQ(widget.GetRect(), Rect(10, 20, 30, 40));
    // The insets move the corner and shrink the size on both sides: 10+1, 20+2, 30-1-3, 40-2-4.
    EXPECT_EQ(widget.GetInsetRect(), Rect(11, 22, 26, 34));
    const struct
    {
        int32_t mX, mY;
        bool mInside;
    } points[] = {{10, 20, true}, {39, 59, true}, {40, 20, false}, {10, 60, false}, {9, 20, false}};
    // The right and bottom edges are outside: x runs from 10 to 39 and y from 20 to 59.
    for (const auto& point : points)
        EXPECT_EQ(widget.Contains(point.mX, point.mY), point.mInside)
            << point.mX << "," << point.mY;
}

TEST(Widget, ClickCodesBecomeButtonsAndCounts)
{
    const struct
    {
        int32_t mCode;
        const char* mDown;
        const char* mUp;
    } cases[] = {
        {1, "W ButtonDown 3,4 b0 n1", "W ButtonUp 3,4 b0 n1"},
        {2, "W ButtonDown 3,4 b0 n2", "W ButtonUp 3,4 b0 n2"},
        {-1, "W ButtonDown 3,4 b1 n1", "W ButtonUp 3,4 b1 n1"},
        {-2, "W ButtonDown 3,4 b1 n2", "W ButtonUp 3,4 b1 n2"},
        {3, "W ButtonDown 3,4 b2 n1", "W ButtonUp 3,4 b2 n1"},
    };
    for (const auto& testCase : cases)
    {
        EventLog log;
        TestWidget widget("W", &log);
        // The qualified name runs Widget's own version even where TestWidget overrides it, so the
        // log shows what the base class passes on.
        widget.Widget::MouseDown(3, 4, testCase.mCode);
        widget.Widget::MouseUp(3, 4, testCase.mCode);
        EXPECT_EQ(log.Take(),
                  (std::vector<std::string>{testCase.mDown, "W Released 3,4", testCase.mUp}));
    }
}

TEST(Widget, GetNumDigits)
{
    // The negative numbers count as one digit, however long they are.
    const struct
    {
        int32_t mNumber, mDigits;
    } cases[] = {{0, 1},  {9, 1},    {10, 2},        {99, 2},          {100, 3},
                 {-5, 1}, {-500, 1}, {999999999, 9}, {1000000000, 10}, {2147483647, 10}};
    EventLog log;
    TestWidget widget("W", &log);
    for (const auto& testCase : cases)
        EXPECT_EQ(widget.GetNumDigits(testCase.mNumber), testCase.mDigits) << testCase.mNumber;
}

TEST(Widget, WriteNumberFromStripDrawsOneClippedCellPerDigit)
{
    EventLog log;
    TestWidget widget("W", &log);
    RecordingImage screen(200, 100);
    RecordingImage strip(100, 20); // cells of 10 pixels
    Graphics g(&screen);
    g.Translate(5, 5);

    widget.WriteNumberFromStrip(&g, 0, 10, 30, &strip, 2);
    EXPECT_EQ(screen.mCalls, (std::vector<std::string>{"Blt @15,35 (0,0,10,20) #ffffffff m0"}));
    screen.mCalls.clear();

    // Each digit d is cut from the strip at x = 10 * d. Cells advance by 10 pixels plus the
    // spacing of 2, so with the translation of 5 they land at 15, 27 and 39.
    widget.WriteNumberFromStrip(&g, 307, 10, 30, &strip, 2);
    EXPECT_EQ(screen.mCalls, (std::vector<std::string>{"Blt @15,35 (30,0,10,20) #ffffffff m0",
                                                       "Blt @27,35 (0,0,10,20) #ffffffff m0",
                                                       "Blt @39,35 (70,0,10,20) #ffffffff m0"}));
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 200, 100)); // each cell clips its own copy
}

class FixedWidthFont : public RecordingFont
{
public:
    FixedWidthFont()
    {
        mAscent = 8;
        mHeight = 12;
    }
    int32_t StringWidth(const std::string& text) override
    {
        return 7 * static_cast<int32_t>(text.size());
    }
};

TEST(Widget, CenteredLines)
{
    EventLog log;
    TestWidget widget("W", &log, 0, 0, 100, 30);
    RecordingImage screen(200, 100);
    FixedWidthFont font;
    Graphics g(&screen);
    g.SetFont(&font);

    // Three characters of 7 pixels are 21 wide, and (100 - 21) / 2 rounds down to 39. The y given
    // is the baseline, so the area starts one ascent higher, at 20 - 8 = 12.
    EXPECT_EQ(widget.WriteCenteredLine(&g, 20, "abc"), Rect(39, 12, 21, 12));
    ASSERT_EQ(font.mCalls.size(), 1u);
    EXPECT_EQ(font.mCalls[0].mX, 39);
    EXPECT_EQ(font.mCalls[0].mY, 20);
    font.mCalls.clear();

    // The shadow is drawn first so that the text covers it. The area joins both: x from 37 to 60,
    // y from 12 to 27.
    Rect area =
        widget.WriteCenteredLineShadowed(&g, 20, "abc", Color(1, 1, 1), Color(2, 2, 2), -2, 3);
    EXPECT_EQ(area, Rect(37, 12, 23, 15));
    ASSERT_EQ(font.mCalls.size(), 2u);
    EXPECT_EQ(font.mCalls[0].mX, 37);
    EXPECT_EQ(font.mCalls[0].mY, 23);
    EXPECT_EQ(font.mCalls[0].mColor, Color(2, 2, 2));
    EXPECT_EQ(font.mCalls[1].mX, 39);
    EXPECT_EQ(font.mCalls[1].mY, 20);
    EXPECT_EQ(font.mCalls[1].mColor, Color(1, 1, 1));
}

} // namespace
