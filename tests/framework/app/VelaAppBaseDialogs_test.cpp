/*
 * Exercises dialogs, message boxes, the clipboard and URL opening in an application that is never
 * initialised and has no main loop. Clicks go straight to the widget manager, and button events
 * and dialog deletions come back as strings in two logs, so a test can compare what happened and
 * in which order. A killed dialog leaves the manager at once but stays alive until
 * ProcessDeferredDeletes, which is why tests still read it before that call. Modal waits are
 * driven by a step function that a test swaps in for the real loop.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/graphics/Point.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/clipboard/ClipboardApi.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/headless/HeadlessMessageBox.h"
#include "platform/shell/ShellApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Vela;
using Events = std::vector<std::string>;

namespace
{

// An application whose loop steps run a script and whose button events are logged.
class DialogApp : public VelaAppBase
{
public:
    Events mEvents;
    int32_t mSteps = 0;
    // Gets the step number, starting at 1; returning false tells the caller that the application
    // has stopped.
    std::function<bool(int32_t step)> mStep = [](int32_t) { return true; };

    void ButtonPress(int32_t id) override { mEvents.push_back("press " + std::to_string(id)); }
    void ButtonDepress(int32_t id) override { mEvents.push_back("depress " + std::to_string(id)); }
    bool ProcessStep(bool* updated) override
    {
        if (updated != nullptr)
            *updated = true;
        mWidgetManager->UpdateFrame();
        return mStep(++mSteps);
    }
};

class LoggingDialog : public Dialog
{
public:
    Events* mLog;
    LoggingDialog(Events* log, int32_t id, bool modal)
        : Dialog(nullptr, nullptr, id, modal, "Header", "Some lines", "", 1), mLog(log)
    {
    }
    ~LoggingDialog() override { mLog->push_back("deleted " + std::to_string(mId)); }
};

class AppDialogs : public ::testing::Test
{
protected:
    Events mLog; // outlives the application, whose destructor deletes dialogs
    DialogApp mApp;
    WidgetManager& mManager = *mApp.mWidgetManager;

    AppDialogs()
    {
        mApp.mWidth = 800;
        mApp.mHeight = 600;
        mManager.SetSize(800, 600);
        // The box is one shared instance, so its count and last caption would otherwise carry over
        // from an earlier test.
        HeadlessMessageBox::Instance().Reset();
    }
    // Killed dialogs wait in the deferred-delete queue.
    void TearDown() override { mApp.ProcessDeferredDeletes(); }
    void Click(int32_t x, int32_t y)
    {
        mManager.MousePosition(x, y);
        mManager.MouseDown(x, y, 1);
        mManager.MouseUp(x, y, 1);
    }
    // Uses mX and mY as they are, so it fits widgets placed in the manager's coordinates, as the
    // dialog's buttons are.
    static Point Centre(Widget* widget)
    {
        return Point{widget->mX + widget->mWidth / 2, widget->mY + widget->mHeight / 2};
    }
};

} // namespace

TEST_F(AppDialogs, ADialogWithoutSizeIsCentredAtAFifthOfTheHeight)
{
    Dialog* dialog = mApp.DoDialog(5, false, "Header", "Lines of text", "Footer", 2);
    // In an application of 800 by 600 the left edge is (800 - 400) / 2 = 200 and the top 600 / 5 =
    // 120. The height is asked of the dialog, so the test does not depend on the font.
    EXPECT_EQ(dialog->GetRect(), Rect(200, 120, 400, dialog->GetPreferredHeight(400)));
    EXPECT_GT(dialog->mHeight, 48);
    EXPECT_EQ(mApp.GetDialog(5), dialog);
    EXPECT_EQ(mApp.GetDialogCount(), 1);
    EXPECT_EQ(dialog->mParent, &mManager);
    EXPECT_EQ(mManager.mBaseModalWidget, nullptr);

    // A dialog that has a size keeps it.
    auto* sized = new LoggingDialog(&mLog, 6, false);
    sized->Resize(1, 2, 300, 100);
    mApp.AddDialogObject(sized);
    EXPECT_EQ(sized->GetRect(), Rect(1, 2, 300, 100));
    EXPECT_EQ(mApp.mDialogList, (std::list<Dialog*>{dialog, sized}));
}

TEST_F(AppDialogs, ButtonsBecomeTheApplicationsButtonIds)
{
    Dialog* dialog = mApp.DoDialog(5, true, "", "Sure?", "", 1);
    const Point yes = Centre(dialog->mYesButton);
    const Point no = Centre(dialog->mNoButton);
    Click(yes.mX, yes.mY);
    Click(no.mX, no.mY);
    // The yes button reports 2000 and the no button 3000 plus the dialog id, here 5. The clicks do
    // not close the dialog, so the second one replaces the first result, 1000, by 1001.
    EXPECT_EQ(mApp.mEvents, (Events{"press 2005", "depress 2005", "press 3005", "depress 3005"}));
    EXPECT_EQ(dialog->mResult, 1001);
}

TEST_F(AppDialogs, AModalDialogShutsOffWhatLiesBelow)
{
    ButtonWidget below(1, &mApp);
    below.Resize(0, 0, 800, 600);
    // The button is a local object that the manager merely points to, so it has to be removed
    // before the test returns.
    mManager.AddWidget(&below);
    mApp.DoDialog(5, true, "", "Sure?", "", 1);
    // The point lies outside the dialog, which starts at 200,120, but inside the button, so it is
    // the modal state that keeps the press away.
    Click(10, 10);
    EXPECT_EQ(mApp.mEvents, Events{});
    EXPECT_TRUE(mApp.KillDialog(5));
    Click(10, 10);
    EXPECT_EQ(mApp.mEvents, (Events{"press 1", "depress 1"}));
    mManager.RemoveWidget(&below);
}

TEST_F(AppDialogs, KillingAndReplacingDeleteAfterTheUpdate)
{
    auto* first = new LoggingDialog(&mLog, 5, true);
    mApp.AddDialog(5, first);
    auto* answered = new LoggingDialog(&mLog, 6, false);
    mApp.AddDialog(6, answered);
    answered->mResult = 1000;

    auto* second = new LoggingDialog(&mLog, 5, true);
    mApp.AddDialog(5, second);    // replaces the first
    EXPECT_EQ(first->mResult, 0); // an unanswered dialog counts as answered
    // The first dialog is out of the manager but not yet deleted, so reading it here is valid.
    EXPECT_EQ(first->mParent, nullptr);
    EXPECT_EQ(mManager.mBaseModalWidget, second);
    EXPECT_TRUE(mLog.empty());
    mApp.ProcessDeferredDeletes();
    EXPECT_EQ(mLog, (Events{"deleted 5"}));

    EXPECT_FALSE(mApp.KillDialog(77));
    EXPECT_TRUE(mApp.KillDialogObject(answered));
    EXPECT_EQ(answered->mResult, 1000);
    EXPECT_TRUE(mApp.KillDialog(5));
    EXPECT_EQ(mManager.mBaseModalWidget, nullptr);
    EXPECT_EQ(mApp.GetDialogCount(), 0);
    mApp.ProcessDeferredDeletes();
    // Deletion follows the order of the kills: 6 went first, then the second dialog with id 5.
    EXPECT_EQ(mLog, (Events{"deleted 5", "deleted 6", "deleted 5"}));
}

TEST_F(AppDialogs, WaitForResultRunsLoopSteps)
{
    Dialog* dialog = mApp.DoDialog(5, true, "", "Sure?", "", 1);
    const Point yes = Centre(dialog->mYesButton);
    mApp.mStep = [&](int32_t step)
    {
        if (step == 3)
            Click(yes.mX, yes.mY);
        return true;
    };
    // The click in step 3 sets the result and the wait returns after that step; true makes it kill
    // the dialog as well.
    EXPECT_EQ(dialog->WaitForResult(true), 1000);
    EXPECT_EQ(mApp.mSteps, 3);
    EXPECT_EQ(mApp.GetDialog(5), nullptr); // killed

    // The application stopping, or the dialog leaving, ends the wait unanswered.
    dialog = mApp.DoDialog(6, true, "", "Sure?", "", 1);
    // The count already stands at 3, so step 4 returns true and step 5 ends the wait. Passing
    // false leaves the dialog in place for the next wait.
    mApp.mStep = [](int32_t step) { return step < 5; };
    EXPECT_EQ(dialog->WaitForResult(false), Dialog::kNoResult);
    EXPECT_EQ(mApp.mSteps, 5);
    // Returning true whatever the kill reports shows that the wait ends because the dialog is
    // gone, not because the application stopped.
    mApp.mStep = [&](int32_t) { return mApp.KillDialog(6) || true; };
    EXPECT_EQ(dialog->WaitForResult(true), 0); // answered by the kill
}

TEST_F(AppDialogs, MessageBoxesReleaseHeldButtons)
{
    ButtonWidget held(1, &mApp);
    held.Resize(0, 0, 100, 100);
    mManager.AddWidget(&held);
    mManager.MousePosition(10, 10);
    mManager.MouseDown(10, 10, 1);
    EXPECT_EQ(mApp.MsgBox("Text", "Title", MB_YESNO), IDYES);
    EXPECT_EQ(HeadlessMessageBox::Instance().LastCaption(), "Title");
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_FALSE(held.mIsDown);

    mApp.FatalErrorBox("Broken");
    EXPECT_EQ(HeadlessMessageBox::Instance().LastCaption(), "FATAL ERROR");
    EXPECT_EQ(HeadlessMessageBox::Instance().LastFlags(), MB_ICONERROR);

    // A stopped application shows no fatal box, a screen saver none at all.
    mApp.mShutdown = true;
    mApp.FatalErrorBox("Again");
    mApp.mIsScreenSaver = true;
    EXPECT_EQ(mApp.MsgBox("Text", "Title", MB_YESNO), IDOK);
    EXPECT_EQ(HeadlessMessageBox::Instance().Count(), 2);
    mManager.RemoveWidget(&held);
}

TEST_F(AppDialogs, ClipboardText)
{
    // The application holds one byte per character and the platform UTF-8, so the byte E9 becomes
    // C3 A9 and comes back as E9. The space ends the hex escape, which would otherwise take in a
    // following digit.
    mApp.CopyToClipboard("caf\xE9 1");
    EXPECT_EQ(Platform::ClipboardText(), "caf\xC3\xA9 1");
    EXPECT_EQ(mApp.GetClipboard(), "caf\xE9 1");
    Platform::SetClipboardText("other");
    EXPECT_EQ(mApp.GetClipboard('*'), "other");

    // A demo being played neither writes nor reads the real clipboard.
    mApp.mPlayingDemoBuffer = true;
    mApp.CopyToClipboard("demo");
    EXPECT_EQ(Platform::ClipboardText(), "other");
    EXPECT_EQ(mApp.GetClipboard(), "");
}

TEST_F(AppDialogs, OpenURLOnceWhilePending)
{
    Platform::SetShellLaunching(false);
    Platform::ClearShellOpenedAddresses();
    EXPECT_TRUE(mApp.OpenURL("http://example.com/a"));
    EXPECT_TRUE(mApp.OpenURL("http://example.com/a"));
    // The second call succeeded but did not pass the address on again, as the first was still
    // pending.
    EXPECT_EQ(Platform::ShellOpenedAddresses(), (std::vector<std::string>{"http://example.com/a"}));
    EXPECT_TRUE(mApp.mIsOpeningURL);
    mApp.UrlOpenSucceeded("http://example.com/a");
    EXPECT_FALSE(mApp.mIsOpeningURL);
    EXPECT_FALSE(mApp.mShutdown);

    EXPECT_FALSE(mApp.OpenURL("ftp://example.com/b", true)); // refused: failed at once
    EXPECT_FALSE(mApp.mIsOpeningURL);
    EXPECT_TRUE(mApp.OpenURL("http://example.com/c", true));
    mApp.UrlOpenSucceeded("http://example.com/c");
    EXPECT_TRUE(mApp.mShutdown);
}
