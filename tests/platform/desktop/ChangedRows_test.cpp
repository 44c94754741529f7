/*
 * Exercises a record that keeps, for each row, the span of columns that changed, plus finer runs
 * inside that span. Spans go in as rectangles, single rows or whole other records, and come out
 * through Span, Bounds and ForEachRun. The tests compare these views with hand-worked values and,
 * for merging, with a second record built span by span from the same random input. Clearing and
 * the state where everything is marked are covered too, because both must override what was added
 * before.
 */
#include "platform/desktop/ChangedRows.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace Platform
{
namespace
{

// An empty span is accepted in whatever form the record reports it, so passing 0, 0 means "nothing
// here" and does not demand zeros.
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
    // A row above the screen and a span of no width must both leave no trace, which the bounds
    // below confirm by starting at row 2.
    rows.Add(-1, 0, 10);
    rows.Add(7, 8, 8);
    EXPECT_FALSE(rows.Empty());
    ExpectSpan(rows, 1, 0, 0);
    ExpectSpan(rows, 2, 10, 20);
    // Row 3 got 10 to 20 from the rectangle and 5 to 12 from the single add; the span is their
    // union, 5 to 20.
    ExpectSpan(rows, 3, 5, 20);
    ExpectSpan(rows, 5, 0, 0);
    ExpectSpan(rows, 7, 0, 0);
    ExpectSpan(rows, 9, 0, 3);
    ExpectSpan(rows, 100, 0, 0);
    const RECT bounds = rows.Bounds();
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 2);
    EXPECT_EQ(bounds.right, 20);
    // Bottom is exclusive: the last row touched is 9, so the bound is 10.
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
    // Using the record again after Clear must not bring back old spans: row 3 held 5 to 20 before
    // and has to stay empty although its neighbour is filled.
    rows.Add(4, 1, 2);
    ExpectSpan(rows, 3, 0, 0);
    ExpectSpan(rows, 4, 1, 2);

    rows.MarkAll();
    EXPECT_TRUE(rows.All());
    // Once all is marked, a row far past those added also answers with the full width, and the
    // state passes on to a record that merges this one.
    ExpectSpan(rows, 5000, 0, INT32_MAX);
    more.Add(rows);
    EXPECT_TRUE(more.All());
    EXPECT_LT(more.Bounds().top, 0);
    more.Clear();
    EXPECT_FALSE(more.All());
    EXPECT_TRUE(more.Empty());
}

// Adding another record in one pass leaves what adding its spans one by one would: the same
// spans and bounds, rows inside its bounds that hold nothing left out.
TEST(ChangedRows, AnotherRecordAddsAsItsSpansWould)
{
    // The fixed seed makes the rounds repeat exactly, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int32_t round = 0; round < 50; ++round)
    {
        ChangedRows mine;
        ChangedRows other;
        for (int32_t i = 0; i < 6; ++i)
        {
            const int32_t y = static_cast<int32_t>(random() % 40);
            const int32_t left = static_cast<int32_t>(random() % 60);
            const int32_t width = static_cast<int32_t>(random() % 20);
            ((random() & 1) != 0 ? mine : other).Add(y, left, left + width);
        }
        ChangedRows bySpan = mine;
        const RECT otherBounds = other.Bounds();
        for (int32_t y = otherBounds.top; y < otherBounds.bottom; ++y)
        {
            int32_t left = 0;
            int32_t right = 0;
            other.Span(y, &left, &right);
            // Rows in the bounds that hold nothing come back with an empty span, and adding one is
            // a no-op, so gaps need no test here.
            bySpan.Add(y, left, right);
        }
        mine.Add(other);
        // Changes fall on rows 0 to 39; reading on to 44 also catches a merge that spills past the
        // last row.
        for (int32_t y = 0; y < 45; ++y)
        {
            int32_t left = 0;
            int32_t right = 0;
            bySpan.Span(y, &left, &right);
            ExpectSpan(mine, y, left, right);
        }
        EXPECT_EQ(mine.Empty(), bySpan.Empty());
        if (!bySpan.Empty())
        {
            const RECT expected = bySpan.Bounds();
            const RECT bounds = mine.Bounds();
            EXPECT_EQ(bounds.left, expected.left);
            EXPECT_EQ(bounds.top, expected.top);
            EXPECT_EQ(bounds.right, expected.right);
            EXPECT_EQ(bounds.bottom, expected.bottom);
        }
    }
}

// Changes far apart in a row leave the blocks between them out of the row's runs; the runs
// hold every changed column, added directly or from another record, and end at the span's ends.
TEST(ChangedRows, RunsOfARowHoldItsChangesAndLeaveTheBlocksBetweenOut)
{
    constexpr int32_t w = ChangedRows::kBlockWidth;
    struct Case
    {
        std::vector<std::pair<int32_t, int32_t>> mAdded;
        std::vector<std::pair<int32_t, int32_t>> mRuns;
    };
    // Runs are kept in whole blocks but trimmed to the row's span. In the second case 5 to 9 fills
    // its block up to w, while the later run starts at the block edge w * 10 and stops at the true
    // end, w * 10 + 3. In the last case columns w * 70 and w * 90 both fall in block 63, so they
    // join into one run starting at w * 63.
    const Case cases[] = {
        {{{5, 9}}, {{5, 9}}},
        {{{5, 9}, {w * 10 + 1, w * 10 + 3}}, {{5, w}, {w * 10, w * 10 + 3}}},
        {{{w - 1, w + 1}, {w * 3, w * 3 + 1}}, {{w - 1, w * 2}, {w * 3, w * 3 + 1}}},
        // The last block holds every column from its start on.
        {{{0, 1}, {w * 70, w * 70 + 5}, {w * 90, w * 90 + 2}}, {{0, w}, {w * 63, w * 90 + 2}}},
    };
    for (const bool viaOther : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.mAdded.size() << " added, via other " << viaOther);
            ChangedRows rows;
            ChangedRows other;
            // Row 6 gives the record some content of its own outside the row under test, so the
            // merge meets a record that is not empty.
            rows.Add(6, 0, 1);
            for (const auto& [left, right] : c.mAdded)
                (viaOther ? other : rows).Add(RECT{left, 4, right, 6});
            // When the spans were added directly, other is empty here and merging it must change
            // nothing.
            rows.Add(other);
            std::vector<std::pair<int32_t, int32_t>> runs;
            rows.ForEachRun(5,
                            [&](int32_t left, int32_t right) { runs.emplace_back(left, right); });
            EXPECT_EQ(runs, c.mRuns);
        }
    ChangedRows all;
    all.MarkAll();
    int32_t calls = 0;
    all.ForEachRun(3,
                   [&](int32_t left, int32_t right)
                   {
                       ++calls;
                       EXPECT_EQ(left, 0);
                       EXPECT_EQ(right, INT32_MAX);
                   });
    EXPECT_EQ(calls, 1);
    ChangedRows none;
    none.ForEachRun(3, [&](int32_t, int32_t) { ADD_FAILURE() << "an empty row has no run"; });
}

} // namespace
} // namespace Platform
