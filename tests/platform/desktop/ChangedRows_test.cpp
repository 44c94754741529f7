#include "platform/desktop/ChangedRows.h"

#include <gtest/gtest.h>

#include <climits>

namespace Platform
{
namespace
{

void ExpectSpan(const ChangedRows& rows, int32_t y, int32_t left, int32_t right)
{
    int32_t l = 0;
    int32_t r = 0;
    rows.Span(y, &l, &r);
    if (left >= right)
        EXPECT_GE(l, r) << "row " << y;
    else
    {
        EXPECT_EQ(l, left) << "row " << y;
        EXPECT_EQ(r, right) << "row " << y;
    }
}

TEST(ChangedRows, RowsGrowToHoldWhatIsAddedAndClearWhole)
{
    ChangedRows rows;
    EXPECT_TRUE(rows.Empty());
    rows.Add(RECT{10, 2, 20, 4});
    rows.Add(3, 5, 12);
    rows.Add(9, -4, 3); // nothing lies left of the screen
    rows.Add(-1, 0, 10);
    rows.Add(7, 8, 8);
    EXPECT_FALSE(rows.Empty());
    ExpectSpan(rows, 1, 0, 0);
    ExpectSpan(rows, 2, 10, 20);
    ExpectSpan(rows, 3, 5, 20);
    ExpectSpan(rows, 5, 0, 0);
    ExpectSpan(rows, 7, 0, 0);
    ExpectSpan(rows, 9, 0, 3);
    ExpectSpan(rows, 100, 0, 0);
    const RECT bounds = rows.Bounds();
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 2);
    EXPECT_EQ(bounds.right, 20);
    EXPECT_EQ(bounds.bottom, 10);

    ChangedRows more;
    more.Add(2, 30, 31);
    more.Add(rows);
    ExpectSpan(more, 2, 10, 31);
    ExpectSpan(more, 9, 0, 3);

    rows.Clear();
    EXPECT_TRUE(rows.Empty());
    for (int32_t y = 0; y < 12; ++y)
        ExpectSpan(rows, y, 0, 0);
    rows.Add(4, 1, 2);
    ExpectSpan(rows, 3, 0, 0);
    ExpectSpan(rows, 4, 1, 2);

    rows.MarkAll();
    EXPECT_TRUE(rows.All());
    ExpectSpan(rows, 5000, 0, INT32_MAX);
    more.Add(rows);
    EXPECT_TRUE(more.All());
    EXPECT_LT(more.Bounds().top, 0);
    more.Clear();
    EXPECT_FALSE(more.All());
    EXPECT_TRUE(more.Empty());
}

} // namespace
} // namespace Platform
