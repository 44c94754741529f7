/*
 * Tests the widget tree itself: child order, attachment to a manager, the update and draw passes,
 * the flag masks handed down through them, and which widgets an invalidation marks for repainting.
 * Trees are built either from fixture widgets or, where a pass is counted, from locals made anew
 * for each table row. Callbacks placed in a widget's update change the tree or start another pass
 * in the middle of one, so the passes must keep their place while the child list moves beneath
 * them.
 */
#include "framework/widgets/ModalFlagsScope.h"
#include "framework/widgets/WidgetFlag.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/widgets/TestWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vela;

namespace
{

class WidgetTree : public ::testing::Test
{
protected:
    EventLog mLog;
    WidgetManager mManager{nullptr};
    // Holding pointers keeps each widget's address fixed while the vector grows. The vector is
    // declared after mManager and so destroyed first, which is why TearDown detaches the widgets
    // beforehand.
    std::vector<std::unique_ptr<TestWidget>> mOwned;

    void SetUp() override { mManager.SetSize(800, 600); }
    void TearDown() override { mManager.RemoveAllWidgets(false, true); }

    // Without a parent the widget stays detached but is still owned, and CleanAll and DirtyNames
    // include it.
    TestWidget* Make(const std::string& name, int32_t x = 0, int32_t y = 0, int32_t width = 10,
                     int32_t height = 10, WidgetContainer* parent = nullptr)
    {
        mOwned.push_back(std::make_unique<TestWidget>(name, &mLog, x, y, width, height));
        if (parent != nullptr)
            parent->AddWidget(mOwned.back().get());
        return mOwned.back().get();
    }

    // Joins the names of the direct children from bottom to top, so "CAB" has C at the back and B
    // on top.
    static std::string Order(const WidgetContainer& container)
    {
        std::string names;
        for (Widget* widget : container.mWidgets)
            names += static_cast<TestWidget*>(widget)->mName;
        return names;
    }

    // Writes the flags directly instead of drawing, so that a test starts with nothing marked,
    // whatever was invalidated while it built its tree.
    void CleanAll()
    {
        mManager.mDirty = false;
        for (auto& widget : mOwned)
            widget->mDirty = false;
    }

    // Names come in the order of creation, not of drawing, so expected strings stay valid when
    // children are reordered.
    std::string DirtyNames() const
    {
        std::string names;
        for (const auto& widget : mOwned)
        {
            if (widget->mDirty)
                names += widget->mName;
        }
        return names;
    }
};

TEST_F(WidgetTree, OrderingOperations)
{
    TestWidget* a = Make("A", 0, 0, 10, 10, &mManager);
    TestWidget* b = Make("B", 0, 0, 10, 10, &mManager);
    TestWidget* c = Make("C", 0, 0, 10, 10, &mManager);
    TestWidget* stranger = Make("X");

    // Adding a child a second time changes nothing: it neither appears twice nor moves to the top.
    mManager.AddWidget(a);
    EXPECT_EQ(Order(mManager), "ABC");
    EXPECT_EQ(a->mParent, &mManager);
    EXPECT_EQ(a->mWidgetManager, &mManager);

    mManager.BringToBack(c);
    EXPECT_EQ(Order(mManager), "CAB");
    // PutInFront means directly above the reference: C goes from below A to just after it, while B
    // stays on top.
    mManager.PutInFront(c, a);
    EXPECT_EQ(Order(mManager), "ACB");
    mManager.PutInFront(a, stranger); // reference not a child: on top
    EXPECT_EQ(Order(mManager), "CBA");
    // X is not a child, so these three calls must leave the order alone.
    mManager.BringToBack(stranger);
    mManager.PutInFront(stranger, a);
    mManager.RemoveWidget(stranger);
    EXPECT_EQ(Order(mManager), "CBA");

    mManager.RemoveWidget(b);
    EXPECT_EQ(Order(mManager), "CA");
    EXPECT_EQ(b->mParent, nullptr);
    EXPECT_EQ(b->mWidgetManager, nullptr);
}

TEST_F(WidgetTree, AttachingSetsTheManagerThroughTheSubtree)
{
    // The subtree is put together while detached, so its widgets have no manager until the root is
    // added.
    TestWidget* screen = Make("S");
    TestWidget* panel = Make("P", 0, 0, 10, 10, screen);
    TestWidget* button = Make("B", 0, 0, 10, 10, panel);
    EXPECT_EQ(button->mWidgetManager, nullptr);

    mManager.AddWidget(screen);
    EXPECT_EQ(panel->mWidgetManager, &mManager);
    EXPECT_EQ(button->mWidgetManager, &mManager);
    EXPECT_EQ(button->mParent, panel);

    mManager.RemoveWidget(screen);
    EXPECT_EQ(panel->mWidgetManager, nullptr);
    EXPECT_EQ(button->mWidgetManager, nullptr);
    EXPECT_EQ(button->mParent, panel); // the subtree stays together
}

// Of two widgets, the one met first on the walk is below. A parent is met before its children, so
// A is below a, and a, with all of A, is below B.
TEST_F(WidgetTree, IsBelowWalksDepthFirstInDrawingOrder)
{
    TestWidget* a = Make("A", 0, 0, 10, 10, &mManager);
    TestWidget* a1 = Make("a", 0, 0, 10, 10, a);
    TestWidget* b = Make("B", 0, 0, 10, 10, &mManager);
    TestWidget* b1 = Make("b", 0, 0, 10, 10, b);
    TestWidget* stranger = Make("X");

    EXPECT_TRUE(mManager.IsBelow(a, b));
    EXPECT_TRUE(mManager.IsBelow(a1, b));
    EXPECT_TRUE(mManager.IsBelow(a, a1));
    EXPECT_TRUE(mManager.IsBelow(a1, b1));
    EXPECT_FALSE(mManager.IsBelow(b1, a1));
    EXPECT_FALSE(mManager.IsBelow(b, a1));
    // A widget outside the tree is not met at all: it is not below one inside, while one inside
    // counts as below it.
    EXPECT_FALSE(mManager.IsBelow(stranger, a));
    EXPECT_TRUE(mManager.IsBelow(b1, stranger));
}

// The button's place is 100 + 10, 50 + 20 in the window.
TEST_F(WidgetTree, GetAbsPosAddsTheParents)
{
    TestWidget* dialog = Make("D", 100, 50, 200, 100, &mManager);
    TestWidget* button = Make("B", 10, 20, 30, 10, dialog);
    int32_t x = 0;
    int32_t y = 0;
    button->GetAbsPos(x, y);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 70);
}

// During an update pass widgets remove, re-add and move widgets; every
// widget still in the tree is updated exactly once.
TEST_F(WidgetTree, UpdatePassSurvivesTreeChanges)
{
    using Change = std::function<void(TestWidget * *abcd, TestWidget * e)>;
    struct Case
    {
        const char* mName;
        Change mDuringB;
        std::vector<int> mUpdates; // A, B, C, D, E
    };
    // The counts belong to the pass in which B makes the change. A was updated before B, so
    // removing it then still leaves it at 1, while C is removed before its turn and stays at 0. E
    // joins on top, ahead of the pass, and is reached in the same pass.
    const std::vector<Case> cases = {
        {"B removes itself",
         [](TestWidget** w, TestWidget*) { w[1]->mParent->RemoveWidget(w[1]); },
         {1, 1, 1, 1, 0}},
        {"B removes A",
         [](TestWidget** w, TestWidget*) { w[1]->mParent->RemoveWidget(w[0]); },
         {1, 1, 1, 1, 0}},
        {"B removes C",
         [](TestWidget** w, TestWidget*) { w[1]->mParent->RemoveWidget(w[2]); },
         {1, 1, 0, 1, 0}},
        {"B re-adds itself on top",
         [](TestWidget** w, TestWidget*)
         {
             // B returns at the end of the list, where the pass has yet to come, but must not be
             // updated a second time.
             WidgetContainer* parent = w[1]->mParent;
             parent->RemoveWidget(w[1]);
             parent->AddWidget(w[1]);
         },
         {1, 1, 1, 1, 0}},
        {"B goes to the back",
         [](TestWidget** w, TestWidget*) { w[1]->mParent->BringToBack(w[1]); },
         {1, 1, 1, 1, 0}},
        {"B goes in front of D",
         [](TestWidget** w, TestWidget*) { w[1]->mParent->PutInFront(w[1], w[3]); },
         {1, 1, 1, 1, 0}},
        {"B moves into D",
         [](TestWidget** w, TestWidget*)
         {
             // D is still to be visited and would lead to B again, so B's earlier update has to be
             // remembered across the change of parent.
             w[1]->mParent->RemoveWidget(w[1]);
             w[3]->AddWidget(w[1]);
         },
         {1, 1, 1, 1, 0}},
        {"B moves C into A",
         [](TestWidget** w, TestWidget*)
         {
             // A was visited already, so C, moved inside it, misses this pass and stays at 0 until
             // the next one.
             w[1]->mParent->RemoveWidget(w[2]);
             w[0]->AddWidget(w[2]);
         },
         {1, 1, 0, 1, 0}},
        {"B adds E on top",
         [](TestWidget** w, TestWidget* e) { w[1]->mParent->AddWidget(e); },
         {1, 1, 1, 1, 1}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        // A new manager and new widgets for each row make the counts start at zero.
        WidgetManager manager(nullptr);
        TestWidget a("A", &mLog), b("B", &mLog), c("C", &mLog), d("D", &mLog), e("E", &mLog);
        TestWidget* abcd[4] = {&a, &b, &c, &d};
        TestWidget* all[5] = {&a, &b, &c, &d, &e};
        for (TestWidget* widget : abcd)
            manager.AddWidget(widget);
        b.mOnUpdate = [&] { testCase.mDuringB(abcd, &e); };
        manager.UpdateFrame();
        // Cleared so that the second pass runs over a tree that stays as it is.
        b.mOnUpdate = nullptr;
        std::vector<int> counts;
        for (TestWidget* widget : all)
            counts.push_back(widget->mUpdates);
        EXPECT_EQ(counts, testCase.mUpdates);

        // The next pass reaches every attached widget once more.
        manager.UpdateFrame();
        // Attached widgets, wherever they ended up, gain one update; those left without a manager
        // keep their count.
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(all[i]->mUpdates, counts[i] + (all[i]->mWidgetManager ? 1 : 0));
        // The widgets are declared after the manager and die first, so they are detached while
        // everything still exists.
        manager.RemoveAllWidgets(false, true);
    }
}

// A modal wait inside a child's update runs whole passes of the tree from
// there; the outer pass then goes on with the next child, once each.
TEST_F(WidgetTree, APassRunFromInsideAChildLeavesTheOuterPassInPlace)
{
    // In the update row, A and B run in the outer pass and again in the nested one, while C and D
    // run in the nested one and are then passed over by the outer. Fractional passes keep no such
    // count, so there all four run twice.
    struct Case
    {
        const char* mName;
        bool mFractional;
        bool mRemoveWaiterInNestedPass;
        std::vector<int> mUpdates; // A, B, C, D
    };
    // C and D had their update of this count in the nested pass already.
    const std::vector<Case> cases = {
        {"update", false, false, {2, 2, 1, 1}},
        {"update, the waiting child removed meanwhile", false, true, {2, 1, 1, 1}},
        {"fractional update", true, false, {2, 2, 2, 2}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        WidgetManager manager(nullptr);
        TestWidget a("A", &mLog), b("B", &mLog), c("C", &mLog), d("D", &mLog);
        TestWidget* all[4] = {&a, &b, &c, &d};
        for (TestWidget* widget : all)
            manager.AddWidget(widget);
        // B waits; the nested pass runs while the outer one stands on B.
        bool waited = false;
        auto wait = [&]
        {
            // The nested pass reaches B too and calls this again; without the check it would start
            // pass after pass without end.
            if (waited)
                return;
            waited = true;
            if (testCase.mFractional)
                manager.UpdateFrameF(0.5f);
            else
                manager.UpdateFrame();
        };
        (testCase.mFractional ? b.mOnUpdateF : b.mOnUpdate) = wait;
        // A runs before B, so in the outer pass nothing has waited yet and B stays. A removes it
        // in the nested pass, before B's turn there, which leaves B with its one outer update.
        if (testCase.mRemoveWaiterInNestedPass)
            a.mOnUpdate = [&]
            {
                if (waited)
                    manager.RemoveWidget(&b);
            };
        mLog.Take();
        if (testCase.mFractional)
            manager.UpdateFrameF(1.0f);
        else
            manager.UpdateFrame();

        const std::vector<std::string> log = mLog.Take();
        std::vector<int> counts;
        for (TestWidget* widget : all)
        {
            // The fractional updates are counted from the log. Searching backwards from position 0
            // can match at the very start alone, so this is a prefix test.
            int fractional = 0;
            for (const std::string& line : log)
                fractional += line.rfind(widget->mName + " UpdateF", 0) == 0 ? 1 : 0;
            counts.push_back(testCase.mFractional ? fractional : widget->mUpdates);
        }
        EXPECT_EQ(counts, testCase.mUpdates);
        manager.RemoveAllWidgets(false, true);
    }
}

// A mask is a pair of flags to add and flags to remove. The manager's lost-focus mask applies
// first, while the window has no focus, and the parent's own mask after it, which is why the
// parent can add Update back. The child has no mask and follows its parent.
TEST_F(WidgetTree, FlagMasksSwitchPassesForTheSubtree)
{
    struct Case
    {
        const char* mName;
        WidgetFlagsMod mParentMod;
        bool mAppFocus;
        WidgetFlagsMod mLostFocusMod;
        int mParentUpdates, mChildUpdates;
        std::vector<std::string> mDraws;
        bool mDirtyAfterUpdate;
    };
    const std::vector<Case> cases = {
        {"defaults", {}, true, {}, 1, 1, {"P Draw", "C Draw"}, false},
        {"no update", {0, WidgetFlag_Update}, true, {}, 0, 0, {"P Draw", "C Draw"}, false},
        {"no draw", {0, WidgetFlag_Draw}, true, {}, 1, 1, {}, false},
        {"invalidate on update",
         {WidgetFlag_InvalidateOnUpdate, 0},
         true,
         {},
         1,
         1,
         {"P Draw", "C Draw"},
         true},
        {"added back by the parent",
         {WidgetFlag_Update, 0},
         false,
         {0, WidgetFlag_Update},
         1,
         1,
         {"P Draw", "C Draw"},
         false},
        {"lost-focus masks", {}, false, {0, WidgetFlag_Update | WidgetFlag_Draw}, 0, 0, {}, false},
        {"lost-focus masks unused with focus",
         {},
         true,
         {0, WidgetFlag_Update},
         1,
         1,
         {"P Draw", "C Draw"},
         false},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        WidgetManager manager(nullptr);
        manager.SetSize(100, 100);
        TestWidget parent("P", &mLog, 0, 0, 50, 50);
        TestWidget child("C", &mLog, 5, 5, 10, 10);
        parent.AddWidget(&child);
        manager.AddWidget(&parent);
        parent.mWidgetFlagsMod = testCase.mParentMod;
        manager.mHasFocus = testCase.mAppFocus;
        manager.mLostFocusFlagsMod = testCase.mLostFocusMod;

        // A first drawing clears the dirty flags, so a mark found after UpdateFrame was made by
        // that frame.
        manager.DrawScreen();
        EXPECT_FALSE(parent.mDirty);
        mLog.Take();
        manager.UpdateFrame();
        EXPECT_EQ(parent.mUpdates, testCase.mParentUpdates);
        EXPECT_EQ(child.mUpdates, testCase.mChildUpdates);
        EXPECT_EQ(parent.mDirty, testCase.mDirtyAfterUpdate);
        // Marked by hand, so that the draw log depends on the masks and not on whether the update
        // happened to dirty the parent.
        parent.mDirty = true;
        manager.DrawScreen();
        EXPECT_EQ(mLog.Take(), testCase.mDraws);
        manager.RemoveAllWidgets(false, true);
    }
}

// M is the modal widget, with A and B below it. The root loses Update and the below mask gives it
// back, so A and a run, B and b do not because B removes it again, and M, which is not below,
// stays without.
TEST_F(WidgetTree, FractionalUpdatesFollowTheUpdateFlagOnly)
{
    TestWidget* a = Make("A", 0, 0, 10, 10, &mManager);
    Make("a", 0, 0, 10, 10, a);
    TestWidget* b = Make("B", 0, 0, 10, 10, &mManager);
    Make("b", 0, 0, 10, 10, b);
    TestWidget* modal = Make("M", 0, 0, 10, 10, &mManager);
    b->mWidgetFlagsMod = {WidgetFlag_InvalidateOnUpdate, WidgetFlag_Update};
    mManager.mBelowModalFlagsMod = {WidgetFlag_Update, 0};
    mManager.mBaseModalWidget = modal;
    mManager.mWidgetFlags &= ~WidgetFlag_Update;
    CleanAll();
    mManager.UpdateFrameF(0.5f);
    mManager.UpdateFrameF(0.25f);
    // Below the modal widget the below word adds Update back, except where B removes it.
    EXPECT_EQ(mLog.Take(), (std::vector<std::string>{"A UpdateF 0.5", "a UpdateF 0.5",
                                                     "A UpdateF 0.25", "a UpdateF 0.25"}));
    // Fractional updates leave every widget unmarked, although B's mask carries
    // InvalidateOnUpdate.
    EXPECT_EQ(DirtyNames(), "");
}

TEST_F(WidgetTree, MasksAreRestoredWhenAnExceptionLeavesAPass)
{
    // The children are updated in the order M, T, so the modal widget has been passed when T
    // throws.
    TestWidget* parent = Make("P", 0, 0, 10, 10, &mManager);
    TestWidget* modal = Make("M", 0, 0, 10, 10, parent);
    TestWidget* thrower = Make("T", 0, 0, 10, 10, parent);
    parent->mWidgetFlagsMod = {WidgetFlag_InvalidateOnUpdate, WidgetFlag_Clip};
    mManager.mBaseModalWidget = modal;
    int32_t seenInThrower = 0;
    thrower->mOnUpdate = [&]
    {
        // The probe is independent of the running pass. It returns its second word, 2, because its
        // modal widget is not reached; as the variable starts at 0, the 2 also proves that the
        // callback ran.
        ModalFlags probe{1, 2, false};
        seenInThrower = probe.GetFlags();
        throw std::runtime_error("update failed");
    };

    ModalFlags flags{61, 13, false};
    // UpdateAll is called directly, without UpdateFrame to raise the count, and a widget takes one
    // update per count.
    ++mManager.mUpdateCount;
    EXPECT_THROW(parent->UpdateAll(flags), std::runtime_error);
    EXPECT_EQ(seenInThrower, 2);
    EXPECT_EQ(flags.mAboveFlags, 61);
    EXPECT_EQ(flags.mBelowFlags, 13);
    EXPECT_TRUE(flags.mReachedModal); // not restored: the modal widget was passed

    {
        ModalFlagsScope scope(flags, parent->mWidgetFlagsMod);
        // The parent's mask adds 2 and removes 8 in both words: 61 becomes 63 and then 55, and 13
        // becomes 15 and then 7.
        EXPECT_EQ(flags.mAboveFlags, (61 | 2) & ~8);
        EXPECT_EQ(flags.mBelowFlags, (13 | 2) & ~8);
    }
    // The end of the block put the old value back, the same way as the exception did above.
    EXPECT_EQ(flags.mAboveFlags, 61);
}

// Each row starts with clean flags, makes one change and lists the widgets then marked. An
// invalidated widget marks its ancestors and whatever overlaps it from above; if it is translucent
// or uncovers an area, the widgets below it are marked as well.
TEST_F(WidgetTree, InvalidationDirtiesWhatMustBeRepainted)
{
    // Drawing order: Z (full screen), K (covering M and T), B, M with its child m, T, F.
    TestWidget* z = Make("Z", 0, 0, 800, 600, &mManager);
    // K covers 40..239 and so the whole of M at 50..149. While K is opaque, the walk downwards can
    // stop there and leave Z clean.
    TestWidget* k = Make("K", 40, 40, 200, 200, &mManager);
    TestWidget* b = Make("B", 0, 0, 100, 100, &mManager);
    // M overlaps B below it and T above it, from 120 to 149. Its child m does not touch T, yet T
    // is marked, because the check is made for M.
    TestWidget* m = Make("M", 50, 50, 100, 100, &mManager);
    TestWidget* mChild = Make("m", 0, 0, 10, 10, m);
    TestWidget* t = Make("T", 120, 120, 50, 50, &mManager);
    Make("F", 500, 500, 10, 10, &mManager);
    (void)z;
    (void)b;

    struct Case
    {
        const char* mName;
        std::function<void()> mSetup;
        std::function<void()> mAction;
        const char* mDirty;
        // False where the change must not reach the manager, either because nothing changed or
        // because the widget was dirty already and had passed the mark on.
        bool mRootDirty = true;
    };
    // Removing T marks B although the two do not touch: K is repainted beneath T, and B lies over
    // part of K.
    const std::vector<Case> cases = {
        {"a child dirties its ancestors and what lies above", nullptr,
         [&] { mChild->Invalidate(); }, "MmT"},
        {"a dirty widget does not reach its siblings again", [&] { m->mDirty = true; },
         [&] { m->Invalidate(); }, "M", false},
        {"translucent repaints below down to the first opaque cover",
         [&] { m->mTranslucent = true; }, [&] { m->Invalidate(); }, "KBMT"},
        {"a cover with transparencies does not stop the walk",
         [&]
         {
             // With K no longer a full cover, the walk goes on to Z. Z fills the window, so F, far
             // away from M but above Z, is marked too.
             m->mTranslucent = true;
             k->mHasTransparencies = true;
         },
         [&] { m->Invalidate(); }, "ZKBMTF"},
        {"hidden siblings are passed over",
         [&]
         {
             // A hidden K is neither marked nor able to stop the walk, so Z and F are marked here
             // as well.
             m->mTranslucent = true;
             k->mVisible = false;
         },
         [&] { m->Invalidate(); }, "ZBMTF"},
        {"hiding repaints what lay below", nullptr, [&] { m->SetVisible(false); }, "KBMT"},
        {"showing repaints the widget and what lies above", [&] { m->mVisible = false; },
         [&] { m->SetVisible(true); }, "MT"},
        {"resizing repaints the old area", nullptr, [&] { m->Resize(300, 300, 50, 50); }, "KBMT"},
        {"unchanged values repaint nothing", nullptr,
         [&]
         {
             // Each of these sets the value the widget already has, which must not cost a repaint.
             m->Resize(50, 50, 100, 100);
             m->Move(50, 50);
             m->SetVisible(true);
             m->SetDisabled(false);
         },
         "", false},
        {"removing repaints the area it covered", nullptr, [&] { mManager.RemoveWidget(t); },
         "KBMT"},
        {"full repaint", nullptr, [&] { mManager.DirtyAll(); }, "ZKBMmTF"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        // Puts back what earlier rows changed. CleanAll has to come after this, because resizing
        // and adding widgets mark some of them.
        m->Resize(50, 50, 100, 100);
        m->mVisible = k->mVisible = true;
        m->mTranslucent = k->mHasTransparencies = false;
        // A row may have removed T. It returns above F instead of below, which changes no result,
        // as the two do not overlap.
        if (t->mParent == nullptr)
            mManager.AddWidget(t);
        CleanAll();
        if (testCase.mSetup)
            testCase.mSetup();
        testCase.mAction();
        EXPECT_EQ(DirtyNames(), testCase.mDirty);
        EXPECT_EQ(mManager.mDirty, testCase.mRootDirty);
    }
}

} // namespace
