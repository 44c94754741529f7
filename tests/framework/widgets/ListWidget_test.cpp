/*
 * Runs two chained list columns inside a widget manager and checks what one column does to the
 * other. The manager turns simulated pointer, wheel and focus input into calls on the names
 * column, which passes row changes, hilites and scroll positions on to the scores column. The
 * tests then read the public fields of both columns and the events collected by the fixture's
 * listener. Taking events also empties the listener, so each check sees just what happened since
 * the previous take.
 */
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace Vela;

namespace
{

using Lines = std::vector<std::string>;

// Two chained columns at (100, 100) and (300, 100), 200 x 68: five rows of 12
// pixels inside the 4-pixel margins.
class ListTest : public ControlTest
{
protected:
    // Text draws made through mFont are recorded here, so a test can check position and colour
    // without real glyphs.
    std::vector<GridFont::Call> mCalls;
    GridFont mFont{&mCalls};
    // This column alone gets the listener, so list events in these tests carry id 1 even when the
    // scores column changes too.
    ListWidget* mNames =
        Add(new ListWidget(1, &mFont, nullptr, nullptr, &mListener), 100, 100, 200, 68);
    ListWidget* mScores =
        Add(new ListWidget(2, &mFont, nullptr, nullptr, nullptr), 300, 100, 200, 68);

    void SetUp() override
    {
        // Both links are needed: rows added to the names reach the scores through mChildList, and
        // rows added to the scores reach the names through mParentList.
        mNames->mChildList = mScores;
        mScores->mParentList = mNames;
    }
    void Fill(const Lines& names, const Lines& scores)
    {
        // AddLine gives the other column a "-" placeholder in the same row, which SetStringAt then
        // overwrites. Row numbers start at 0, so both lists must be empty beforehand, and scores
        // needs at least as many entries as names because scores[i] is read unchecked.
        for (size_t i = 0; i < names.size(); ++i)
        {
            mNames->AddLine(names[i], false);
            mScores->SetStringAt(static_cast<int32_t>(i), scores[i]);
        }
    }
};

} // namespace

TEST_F(ListTest, AddLineKeepsTheColumnsInStep)
{
    // 68 pixels less two margins of 4 leave 60, which is five rows of 12.
    EXPECT_EQ(mNames->mPageSize, 5);
    EXPECT_EQ(mNames->AddLine("a", true), 0);
    EXPECT_EQ(mNames->AddLine("C", true), 1);
    EXPECT_EQ(mNames->AddLine("b", true), 1); // case-insensitive order
    // Without sorting the line goes to the end, so "B" lands at 3, after "C", and the list is no
    // longer in order.
    EXPECT_EQ(mNames->AddLine("B", false), 3);
    // Adding from the child side works the same way: the parent receives the "-" in row 4.
    EXPECT_EQ(mScores->AddLine("9", false), 4);
    EXPECT_EQ(mNames->mLines, (Lines{"a", "b", "C", "B", "-"}));
    EXPECT_EQ(mScores->mLines, (Lines{"-", "-", "-", "-", "9"}));
    EXPECT_EQ(mScores->mLineColors.size(), 5u);
    EXPECT_EQ(mNames->GetLineIndex("c"), -1); // exact match only
    EXPECT_EQ(mNames->GetLineIndex("C"), 2);

    mNames->SetLineColorByText("C", Color(1, 2, 3));
    EXPECT_EQ(mScores->mLineColors[2], Color(1, 2, 3));
    mNames->SetLineColorByText("zz", Color(1, 2, 3)); // absent: nothing
    mNames->RemoveLine(1);
    EXPECT_EQ(mNames->mLines, (Lines{"a", "C", "B", "-"}));
    EXPECT_EQ(mScores->mLines, (Lines{"-", "-", "-", "9"}));
    mNames->RemoveLine(-1);
    mNames->RemoveLine(17); // out of range: nothing
    EXPECT_EQ(mNames->GetLineCount(), 4);
    EXPECT_EQ(mNames->GetStringAt(17), "");
}

TEST_F(ListTest, SortingKeepsRowsTogether)
{
    struct Case
    {
        bool ascending;
        bool childFirst;
        Lines names;
        Lines scores;
    };
    // Equal names are ordered by score, and with childFirst the score decides first. Scores
    // compare as zero-padded text: "003" < "007" < "020" < "100". Unpadded, "100" would come
    // before "20" and "3" before "7".
    const Case cases[] = {
        {true, false, {"a", "b", "c", "c"}, {"20", "100", "3", "7"}},
        {false, false, {"c", "c", "b", "a"}, {"7", "3", "100", "20"}},
        {true, true, {"c", "c", "a", "b"}, {"3", "7", "20", "100"}},
        {false, true, {"b", "a", "c", "c"}, {"100", "20", "7", "3"}},
    };
    for (const Case& c : cases)
    {
        // Clears both columns, since Fill writes scores from row 0 and would otherwise hit rows of
        // the previous case.
        mNames->RemoveAll();
        Fill({"b", "c", "a", "c"}, {"100", "7", "20", "3"});
        mNames->mLineColors[0] = Color(1, 1, 1); // follows "b"
        mScores->mMaxNumericPlaces = 3;          // "7" sorts as "007"
        mNames->mSortFromChild = c.childFirst;
        mNames->Sort(c.ascending);
        EXPECT_EQ(mNames->mLines, c.names) << c.ascending << c.childFirst;
        EXPECT_EQ(mScores->mLines, c.scores) << c.ascending << c.childFirst;
        // Line colours have to move with their rows, so the colour is looked up at the row where
        // "b" ended up.
        const auto b = std::find(mNames->mLines.begin(), mNames->mLines.end(), "b");
        EXPECT_EQ(mNames->mLineColors[b - mNames->mLines.begin()], Color(1, 1, 1));
    }
    EXPECT_EQ(mScores->GetSortKey(2), "007");
}

TEST_F(ListTest, PointerHilitesLinesAcrossTheChain)
{
    Fill({"a", "b", "c"}, {"1", "2", "3"});
    mManager.MousePosition(150, 101); // the top margin counts as the first line
    EXPECT_EQ(mNames->mHiliteIdx, 0);
    EXPECT_EQ(mScores->mHiliteIdx, 0);
    // This is y = 139, the last pixel of the third row (128 to 139). One pixel further, at 140,
    // there is no line left to hilite.
    mManager.MousePosition(150, 100 + 4 + 2 * 12 + 11);
    EXPECT_EQ(mScores->mHiliteIdx, 2);
    mManager.MouseDown(150, 139, -2);
    mManager.MouseUp(150, 139, -2);
    mManager.MousePosition(150, 100 + 4 + 3 * 12); // below the last line
    EXPECT_EQ(mScores->mHiliteIdx, -1);
    mManager.MousePosition(150, 101);
    mManager.MousePosition(10, 10);
    EXPECT_EQ(mListener.Take(),
              (Events{"hilite 1 -1->0", "hilite 1 0->2", "clicked 1 line 2 code -2",
                      "hilite 1 2->-1", "hilite 1 -1->0", "hilite 1 0->-1"}));
    // One entry for each of the five hilite changes: 1 when a line becomes hilited, 0 when none
    // is. The click between them adds no entry.
    EXPECT_EQ(mApp.mCursors, (std::vector<int32_t>{1, 1, 0, 1, 0}));

    // A click where no line is hilited reports nothing; RemoveAll is silent too.
    Click(150, 160);
    mManager.MousePosition(150, 101);
    mScores->SetSelect(1); // from any column, silently
    EXPECT_EQ(mNames->mSelectIdx, 1);
    // Drops the events of the pointer move above, so that the next check sees RemoveAll alone.
    mListener.Take();
    mNames->RemoveAll();
    EXPECT_EQ(mListener.Take(), Events{});
    EXPECT_EQ(mScores->mSelectIdx, -1);
    EXPECT_EQ(mScores->mHiliteIdx, -1);
}

TEST_F(ListTest, WheelScrollsFiveLinesThroughTheScrollbar)
{
    // The bar reports to the names column, so a wheel turn goes from the names to the bar, back to
    // the names as a new position, and on to the scores, where it is read below.
    auto* bar = Add(new ScrollbarWidget(9, nullptr, nullptr, mNames), 0, 0, 0, 0);
    bar->ResizeScrollbar(500, 100, 20, 68);
    mNames->mScrollbar = bar;
    mNames->Resize(100, 100, 200, 69); // hands the page size to the bar
    for (int i = 0; i < 20; ++i)
        mNames->AddLine("line", false);
    EXPECT_EQ(bar->mMaxValue, 20);
    mManager.SetFocus(mNames);
    std::vector<double> positions;
    // A negative delta moves five lines down and a positive one five lines up. The third step
    // would reach 15 but stops at the bottom, about 14.92. The zero delta is sent there and leaves
    // the position unchanged.
    for (int32_t delta : {-120, -120, -120, -120, 0, 120})
    {
        mManager.MouseWheel(delta);
        positions.push_back(mScores->mPosition);
    }
    // Page sizes are fractional: a height of 69 less 8 for the margins gives 61 / 12, about 5.08
    // lines.
    const double bottom = 20 - 61.0 / 12; // maximum - page size
    const std::vector<double> expected = {5, 10, bottom, bottom, bottom, bottom - 5};
    ASSERT_EQ(positions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(positions[i], expected[i]) << i;
}

TEST_F(ListTest, ZeroItemHeightDoesNotScrollOrHilite)
{
    mNames->mItemHeight = 0;
    mNames->Resize(100, 100, 200, 100);
    // With no row height to divide by, the page size falls back to 1.
    EXPECT_EQ(mNames->mPageSize, 1);
    Fill({"a"}, {"1"});
    mManager.MousePosition(150, 110);
    EXPECT_EQ(mNames->mHiliteIdx, -1);
    // One row of height 0 plus the two 4-pixel margins.
    EXPECT_EQ(mNames->GetOptimalHeight(), 8);
}

TEST_F(ListTest, DrawsImagesTextAndFrame)
{
    // The widths differ by one pixel so that the recorded source rectangles tell the two images
    // apart.
    RecordingImage hilite(200, 12), select(201, 12);
    mNames->mHiliteImage = &hilite;
    mNames->mSelectImage = &select;
    Fill({"aa", "bbbb", "c"}, {"", "", ""});
    mNames->mHiliteIdx = 1;
    mNames->mSelectIdx = 2;
    mNames->mPosition = 0.5;

    struct Case
    {
        int32_t justify;
        std::vector<int32_t> xs;
    };
    // The expected positions follow from 7 pixels per character. "aa" is 14 wide: 4 when
    // left-aligned, (200 - 14) / 2 = 93 when centred, 200 - 14 - 4 = 182 when right-aligned. "c"
    // centred gives 96.5, truncated to 96.
    for (const Case& c : {Case{0, {4, 4, 4}}, Case{1, {93, 86, 96}}, Case{2, {182, 168, 189}}})
    {
        mCalls.clear();
        mNames->mJustify = c.justify;
        RecordingImage screen(300, 100);
        Graphics g(&screen);
        mNames->Draw(&g);
        // Rows start at ((i - 0.5) x 12) + 4, truncated; the first is half scrolled off.
        EXPECT_EQ(screen.mCalls, (Events{"Blt @0,10 (0,0,200,12) #ffffffff m0",
                                         "Blt @0,22 (0,0,201,12) #ffffffff m0",
                                         "DrawRect (0,0,199,67) #ffffffff m0"}))
            << c.justify;
        ASSERT_EQ(mCalls.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(mCalls[i].mX, c.xs[i]) << c.justify;
            EXPECT_EQ(mCalls[i].mY, 12 * static_cast<int32_t>(i) - 6 + 4 + 8);
            EXPECT_EQ(mCalls[i].mColor, 0xFFFFFFFF);
        }
    }
}

TEST_F(ListTest, LeavingTheManagerTellsTheListener)
{
    mManager.RemoveWidget(mNames);
    EXPECT_EQ(mListener.Take(), (Events{"closed 1"}));
}
