/*
 * Checks two details of a widget's text output: colour codes follow the widget-wide switch for the
 * length of a call, and numbers drawn from a digit strip keep their digits when negative.
 */
#include "framework/widgets/Widget.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Vela;

TEST(WidgetTextLayout, ColourChangesFollowTheWidgetSwitchForTheCallOnly)
{
    std::vector<GridFont::Call> calls;
    GridFont font(&calls);
    Widget widget;
    Graphics g;
    g.SetFont(&font);
    for (bool widgetSwitch : {true, false})
    {
        Widget::sWriteColoredString = widgetSwitch;
        for (bool contextSwitch : {true, false})
        {
            calls.clear();
            g.mWriteColoredString = contextSwitch;
            g.SetColor(Color(0, 0, 0));
            widget.WriteString(&g, "a^FF0000^b", 0, 10);
            widget.WriteWordWrapped(&g, Rect(0, 0, 100, 0), "c^00FF00^d", 12, -1);
            // Each string has one colour code, so with the switch on it is drawn in two pieces,
            // four in all. The context's own switch has no say and must come back unchanged.
            EXPECT_EQ(calls.size(), widgetSwitch ? 4u : 2u);
            EXPECT_EQ(g.mWriteColoredString, contextSwitch);
        }
    }
    // The switch is static, so it would otherwise stay off for later tests.
    Widget::sWriteColoredString = true;
    EXPECT_EQ(widget.GetWordWrappedHeight(&g, 20, "aa bb", 12), 4 + 8 + 12);
}

TEST(WidgetTextLayout, NegativeNumbersShowTheirDigits)
{
    Widget widget;
    RecordingImage screen(400, 100);
    RecordingImage strip(100, 20);
    Graphics g(&screen);
    // Each digit is a strip cell 10 wide: 3 starts at 30, 0 at 0 and 7 at 70. No sign is drawn.
    widget.WriteNumberFromStrip(&g, -307, 0, 0, &strip, 0);
    EXPECT_EQ(screen.mCalls,
              (Events{"Blt @0,0 (30,0,10,20) #ffffffff m0", "Blt @10,0 (0,0,10,20) #ffffffff m0",
                      "Blt @20,0 (70,0,10,20) #ffffffff m0"}));
    screen.mCalls.clear();
    // INT_MIN has no positive counterpart in int, so negating it there would overflow.
    widget.WriteNumberFromStrip(&g, INT_MIN, 0, 0, &strip, 0);
    ASSERT_EQ(screen.mCalls.size(), 10u); // 2147483648
    EXPECT_EQ(screen.mCalls.back(), "Blt @90,0 (80,0,10,20) #ffffffff m0");
}
