#include "framework/graphics/WrittenRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The record of written pixels keeps, per row, blocks of columns that cover every rectangle
// added, inside the image only.
namespace Vela::Test
{
namespace
{

// "y:left-right" for each row with written columns.
std::string Spans(const WrittenRows& rows)
{
    std::string text;
    rows.ForEachSpan(
        [&](int32_t y, int32_t left, int32_t right)
        {
            text += (text.empty() ? "" : " ") + std::to_string(y) + ":" + std::to_string(left) +
                    "-" + std::to_string(right);
        });
    return text;
}

TEST(WrittenRowsTest, RectanglesAreClippedAndMergedPerRow)
{
    struct Case
    {
        std::vector<Rect> mRects;
        const char* mSpans;
    };
    const Case cases[] = {
        {{}, ""},
        {{Rect(2, 1, 3, 2)}, "1:2-5 2:2-5"},
        {{Rect(-3, -2, 5, 3)}, "0:0-2"},
        {{Rect(8, 4, 10, 10)}, "4:8-10 5:8-10"},
        {{Rect(1, 0, 2, 1), Rect(6, 0, 1, 2)}, "0:1-3 0:6-7 1:6-7"},
        {{Rect(1, 0, 2, 1), Rect(3, 0, 1, 1), Rect(9, 0, 1, 1)}, "0:1-4 0:9-10"},
        // Empty, negative and far away rectangles write nothing.
        {{Rect(3, 3, 0, 2), Rect(3, 3, -2, 2), Rect(10, 0, 5, 5), Rect(0, 6, 5, 5)}, ""},
        {{Rect(2147483000, 0, 2147483000, 1), Rect(-2147483000, 5, 2147483000, 1)}, ""},
        {{Rect(-2147483000, 5, 2147483647, 1)}, "5:0-10"},
    };
    WrittenRows rows;
    for (const Case& c : cases)
    {
        rows.Clear(10, 6);
        for (const Rect& rect : c.mRects)
            rows.Add(rect);
        EXPECT_EQ(Spans(rows), c.mSpans);
    }
}

// Blocks of 4 columns on an image 200 wide: only blocks wholly inside a rectangle removed are
// cleared, the last one up to the width.
TEST(WrittenRowsTest, RemovingClearsOnlyTheBlocksWhollyInside)
{
    struct Case
    {
        Rect mRemoved;
        const char* mSpans;
    };
    const Case cases[] = {
        {Rect(10, 0, 20, 1), "0:0-12 0:28-200 1:0-200"},
        {Rect(12, 1, 16, 5), "0:0-200 1:0-12 1:28-200"},
        {Rect(190, 1, 50, 1), "0:0-200 1:0-192"},
        {Rect(1, 0, 2, 2), "0:0-200 1:0-200"},
        {Rect(-5, -5, 300, 300), ""},
    };
    WrittenRows rows;
    for (const Case& c : cases)
    {
        rows.Clear(200, 4);
        rows.Add(Rect(0, 0, 200, 2));
        rows.Remove(c.mRemoved);
        EXPECT_EQ(Spans(rows), c.mSpans);
    }
    rows.MarkWhole();
    rows.Remove(Rect(0, 0, 200, 4));
    EXPECT_TRUE(rows.IsWhole());
}

TEST(WrittenRowsTest, WholeCoversEveryRowUntilCleared)
{
    WrittenRows rows;
    rows.Clear(4, 3);
    rows.Add(Rect(1, 1, 1, 1));
    rows.MarkWhole();
    rows.Add(Rect(0, 0, 1, 1));
    EXPECT_TRUE(rows.IsWhole());
    EXPECT_EQ(Spans(rows), "0:0-4 1:0-4 2:0-4");
    rows.Clear(4, 3);
    EXPECT_FALSE(rows.IsWhole());
    EXPECT_EQ(Spans(rows), "");
    // A clear forgets the rows written before it, also at another size.
    rows.Add(Rect(0, 2, 2, 1));
    rows.Clear(4, 3);
    rows.Add(Rect(3, 0, 1, 1));
    EXPECT_EQ(Spans(rows), "0:3-4");
    rows.Add(Rect(0, 1, 1, 1));
    rows.Clear(2, 5);
    rows.Add(Rect(0, 4, 9, 1));
    EXPECT_EQ(Spans(rows), "4:0-2");
}

TEST(WrittenRowsTest, AnotherRecordAddsItsRowsOrMakesItWhole)
{
    WrittenRows rows;
    rows.Clear(6, 5);
    rows.Add(Rect(0, 1, 2, 1));
    WrittenRows other;
    other.Clear(6, 5);
    other.Add(Rect(4, 1, 1, 1));
    other.Add(Rect(1, 3, 1, 2));
    rows.Add(other);
    EXPECT_EQ(Spans(rows), "1:0-2 1:4-5 3:1-2 4:1-2");
    // Rows above the first added stay found.
    WrittenRows above;
    above.Clear(6, 5);
    above.Add(Rect(5, 0, 1, 1));
    rows.Add(above);
    EXPECT_EQ(Spans(rows), "0:5-6 1:0-2 1:4-5 3:1-2 4:1-2");
    // Whole, or of another size: nothing of it can be placed.
    for (const bool whole : {true, false})
    {
        WrittenRows into;
        into.Clear(6, 5);
        WrittenRows added;
        added.Clear(whole ? 6 : 7, 5);
        if (whole)
            added.MarkWhole();
        into.Add(added);
        EXPECT_TRUE(into.IsWhole()) << whole;
    }
}

TEST(WrittenRowsTest, RunsJoinWithTheSameRunsBelowIntoRectangles)
{
    WrittenRows rows;
    rows.Clear(64, 20);
    rows.Add(Rect(2, 1, 3, 4));
    rows.Add(Rect(10, 2, 5, 2));
    rows.Add(Rect(10, 6, 5, 1));
    rows.Add(Rect(2, 8, 13, 2));
    rows.Add(Rect(50, 8, 14, 1));
    std::vector<Rect> rects;
    rows.Rectangles(rects);
    const std::vector<Rect> expected = {Rect(2, 1, 3, 4),  Rect(10, 2, 5, 2),  Rect(10, 6, 5, 1),
                                        Rect(2, 8, 13, 2), Rect(50, 8, 14, 1)};
    EXPECT_EQ(rects, expected);
    // Every pixel of a whole image, in one rectangle.
    rows.MarkWhole();
    rows.Rectangles(rects);
    EXPECT_EQ(rects, std::vector<Rect>{Rect(0, 0, 64, 20)});
}

TEST(WrittenRowsTest, RealCoordinatesAreCoveredWithAMargin)
{
    EXPECT_EQ(WrittenRows::Covering(1.5, 2.0, 3.25, 2.0), Rect(-1, 0, 7, 4));
    EXPECT_EQ(WrittenRows::Covering(-1.5, -0.5, -1.5, 0.5), Rect(-4, -3, 5, 6));
    // What is not a finite number covers everything.
    const Rect everything = WrittenRows::Covering(NAN, 0, 1, 1);
    EXPECT_EQ(WrittenRows::Covering(0, 0, INFINITY, 1), everything);
    EXPECT_EQ(WrittenRows::Covering(0, 0, 1e12, 1), everything);
    EXPECT_LE(everything.mX, -(1 << 20));
    EXPECT_GE(everything.mWidth, 1 << 21);
}

} // namespace
} // namespace Vela::Test
