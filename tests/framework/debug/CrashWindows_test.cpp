#include "framework/debug/CrashCatcher.h"
#include "framework/debug/CrashReportUpload.h"
#include "framework/debug/HTTPTransfer.h"
#include "platform/controls/ControlApi.h"
#include "platform/controls/ControlTree.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/headless/HeadlessMessageBox.h"
#include "platform/window/LiveWindows.h"
#include "platform/window/MessageApi.h"
#include "tests/framework/debug/CrashTestSupport.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>

namespace Vela
{
namespace
{

using Platform::ControlNode;
using Platform::FindControl;
using Platform::WindowTree;

// The test's steps run from a timer inside the windows' own message loop; each returns true
// once it is done, and the next one follows on a later tick.
std::vector<std::function<bool()>> gSteps;
// Index of the step that runs next. It equals gSteps.size() once all are done, which is how Show
// tells success.
size_t gNextStep = 0;

// Runs one step per tick at most, so the windows can handle their messages in between. A step that
// returns false keeps its place and is tried again, which is how a test waits for something. The
// timer takes a plain function, so the steps have to be globals.
void RunSteps(HWND, UINT, UINT_PTR, DWORD)
{
    if (gNextStep < gSteps.size() && gSteps[gNextStep]())
        ++gNextStep;
}

// Searches the top level only, not the children, and wants a visible window with exactly this
// title. The result points into the given tree, so the tree must outlive it.
const ControlNode* ShownWindow(const std::vector<ControlNode>& tree, const std::string& title)
{
    for (const ControlNode& node : tree)
    {
        if (node.visible && node.text == title)
            return &node;
    }
    return nullptr;
}

class CrashWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gSteps.clear();
        gNextStep = 0;
        // Stands in for what a crashed application would have left in the catcher.
        CrashCatcher::productName = "Birds";
        CrashCatcher::productVersion = "1.0";
    }
    void TearDown() override
    {
        // The transfer is one global object shared by the tests, so its result and its worker must
        // not reach into the next one.
        gHTTPTransfer.Clear();
        Platform::ResetWindowing();
        HeadlessMessageBox::Instance().Reset();
        CrashTest::ResetCrashCatcher();
    }

    // Shows the windows until they close; false when the steps did not all run.
    bool Show(std::vector<std::function<bool()>> steps)
    {
        gSteps = std::move(steps);
        gNextStep = 0;
        // Has to be set before the window opens, as the call below does not return until the
        // windows have closed. The steps must therefore include something that closes them.
        SetTimer(nullptr, 0, 10, RunSteps);
        CrashCatcher::ShowFatalErrorWindow("Exception at 0002:00001000", "Exception: test\r\n");
        return gNextStep == gSteps.size();
    }

    // Takes the address of the handle, not the handle, because the button does not exist yet when
    // the steps are listed. The windows also reuse these handles: positiveButton is the send
    // button first and belongs to the details window afterwards.
    static std::function<bool()> Press(HWND* button)
    {
        return [button]
        {
            SendMessageA(*button, BM_CLICK, 0, 0);
            return true;
        };
    }
    // Copies the tree while the windows are open, since nothing is left to inspect once Show has
    // returned. The vector belongs to the caller and must live until then.
    static std::function<bool()> Look(std::vector<ControlNode>* tree)
    {
        return [tree]
        {
            *tree = WindowTree();
            return true;
        };
    }
};

TEST_F(CrashWindows, WithoutAReportingHostOnlyCloseIsOffered)
{
    std::vector<ControlNode> tree;
    ASSERT_TRUE(Show({Look(&tree), Press(&CrashCatcher::negativeButton)}));
    const ControlNode* window = ShownWindow(tree, "Fatal Error!");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->className, "SEHWindow");
    EXPECT_EQ(window->style, 0x82CA0000u);
    EXPECT_EQ(window->rect.right - window->rect.left, 400);
    EXPECT_EQ(window->rect.bottom - window->rect.top, 300);
    // Heading, report text and a single button; no send button exists without a host. The lone
    // button is 384 wide, which leaves 8 on either side of the 400.
    ASSERT_EQ(window->children.size(), 3u);
    EXPECT_EQ(window->children[0].text, "An unexpected error has occured!");
    EXPECT_EQ(window->children[1].text, "Exception: test\r\n");
    EXPECT_EQ(window->children[1].style, 0x50A00804u);
    EXPECT_EQ(window->children[1].fontFace, "Courier New");
    const ControlNode& close = window->children[2];
    EXPECT_EQ(close.text, "Close Now");
    EXPECT_EQ(close.rect.left, 8);
    EXPECT_EQ(close.rect.right - close.rect.left, 384);
    EXPECT_EQ(CrashCatcher::errorTitle, "Exception at 0002:00001000");
    // The fatal-error window is gone once its loop ended.
    EXPECT_EQ(ShownWindow(WindowTree(), "Fatal Error!"), nullptr);
}

// The host makes the send button appear, and the application decides whether it is enabled. Both
// buttons then share the width of the single one: 188 + 8 + 188 = 384.
TEST_F(CrashWindows, SendingNeedsAnApplication)
{
    CrashCatcher::reportHost = "reports.example";
    for (bool application : {false, true})
    {
        CrashCatcher::hasApplication = application;
        std::vector<ControlNode> tree;
        ASSERT_TRUE(Show({Look(&tree), Press(&CrashCatcher::negativeButton)}));
        const ControlNode* send = FindControl(tree, "BUTTON", "Send Report");
        const ControlNode* close = FindControl(tree, "BUTTON", "Close Now");
        ASSERT_NE(send, nullptr);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(send->enabled, application);
        EXPECT_EQ(send->rect.right - send->rect.left, 188);
        EXPECT_EQ(close->rect.left, 204);
        // Clears the first round's windows before the second opens its own.
        Platform::ResetWindowing();
    }
}

// Goes through all three windows. The last step only looks: the progress window has to close by
// itself when the answer arrives, or Show would not return.
TEST_F(CrashWindows, DescribedReportIsSentAndTheWindowsClose)
{
    LoopbackServer server;
    server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    CrashCatcher::reportHost = server.HostAndPort();
    CrashCatcher::hasApplication = true;
    std::vector<ControlNode> details;
    std::vector<ControlNode> progress;
    const std::string longText(10000, 'd');
    ASSERT_TRUE(Show({
        Press(&CrashCatcher::positiveButton),
        Look(&details),
        [&]
        {
            // Longer than what is sent, to see the cut. By now positiveButton is the button of the
            // details window, so the click starts the upload.
            SetWindowTextA(CrashCatcher::detailsTextBox, longText.c_str());
            SendMessageA(CrashCatcher::positiveButton, BM_CLICK, 0, 0);
            return true;
        },
        Look(&progress),
    }));
    const ControlNode* detailsWindow = ShownWindow(details, "Error Details");
    ASSERT_NE(detailsWindow, nullptr);
    EXPECT_EQ(detailsWindow->className, "SubmitInfoWindow");
    // The details window takes the place of the first one and is not shown beside it.
    EXPECT_EQ(ShownWindow(details, "Fatal Error!"), nullptr);
    const ControlNode* textBox = FindControl(details, "EDIT", "");
    ASSERT_NE(textBox, nullptr);
    EXPECT_TRUE(textBox->focused);
    EXPECT_NE(FindControl(progress, "EDIT", "Please Wait"), nullptr);
    EXPECT_NE(ShownWindow(progress, "Submitting Report"), nullptr);

    // At most 8191 characters of the description are sent.
    EXPECT_EQ(CrashCatcher::userText, longText.substr(0, 8191));
    // The expected request is built again from the catcher's static members, which still hold the
    // values the upload used.
    EXPECT_EQ(server.WaitForRequest(), BuildCrashReportRequest());
    EXPECT_EQ(gHTTPTransfer.PollResult(), XFER_COMPLETE);
}

TEST_F(CrashWindows, FailedUploadOffersRetryUntilCancelled)
{
    uint16_t refusing;
    {
        // Takes a free port and gives it up at once, so that connecting to it is refused.
        LoopbackServer gone;
        refusing = gone.Port();
    }
    CrashCatcher::reportHost = "127.0.0.1:" + std::to_string(refusing);
    CrashCatcher::hasApplication = true;
    // The headless box answers by itself, so the answer must be set before the upload can fail.
    HeadlessMessageBox::Instance().SetAnswer(IDRETRY);
    ASSERT_TRUE(Show({Press(&CrashCatcher::positiveButton), Press(&CrashCatcher::positiveButton),
                      []
                      {
                          // Waits until the first prompt was answered with Retry and then switches
                          // to Cancel. The next failure ends the windows, which makes two prompts
                          // the minimum.
                          if (HeadlessMessageBox::Instance().Count() < 1)
                              return false;
                          HeadlessMessageBox::Instance().SetAnswer(IDCANCEL);
                          return true;
                      }}));
    // Retry was answered at least once, and the prompt came again.
    EXPECT_GE(HeadlessMessageBox::Instance().Count(), 2);
    EXPECT_EQ(HeadlessMessageBox::Instance().LastCaption(), "Connection Failed");
    EXPECT_EQ(HeadlessMessageBox::Instance().LastText(), "Failed to connect to server.");
    // The mask leaves the bits that choose the buttons, so an icon flag would not disturb the
    // comparison.
    EXPECT_EQ(HeadlessMessageBox::Instance().LastFlags() & MB_TYPEMASK, MB_RETRYCANCEL);
}

TEST_F(CrashWindows, AbortEndsTheUploadAtTheNextPoll)
{
    LoopbackServer server;
    // The server takes the request but does not answer, so only the abort can end this upload.
    server.SetMode(LoopbackServer::Mode::Hang);
    CrashCatcher::reportHost = server.HostAndPort();
    CrashCatcher::hasApplication = true;
    std::chrono::steady_clock::time_point aborted;
    ASSERT_TRUE(Show({Press(&CrashCatcher::positiveButton), Press(&CrashCatcher::positiveButton),
                      [&]
                      {
                          // Pressing before the request has arrived would test an abort during
                          // connecting; this waits until the transfer is waiting for its answer.
                          if (server.Requests().empty())
                              return false;
                          aborted = std::chrono::steady_clock::now();
                          SendMessageA(CrashCatcher::negativeButton, BM_CLICK, 0, 0);
                          return true;
                      }}));
    // Measured after Show has returned, so it covers the stop of the transfer and the closing of
    // the windows.
    EXPECT_LT(std::chrono::steady_clock::now() - aborted, std::chrono::milliseconds(500));
    EXPECT_EQ(gHTTPTransfer.PollResult(), XFER_ABORTED);
}

TEST_F(CrashWindows, EndOfTheSessionClosesThem)
{
    ASSERT_TRUE(Show({[]
                      {
                          // Stands for the end of the session. The windows have to handle the
                          // signal, as its default action would end the test program. No button is
                          // pressed, so the signal alone must close them.
                          raise(SIGTERM);
                          return true;
                      }}));
    EXPECT_TRUE(CrashCatcher::closing);
}

TEST_F(CrashWindows, ProgressTextCountsTheSeconds)
{
    CrashCatcher::OpenProgressWindow();
    // The window is reached as the parent of its status box, and the ticks are sent to it
    // directly, so the test does not wait for real seconds.
    HWND window = GetParent(CrashCatcher::progressStatusBox);
    // The number of dots is the tick count modulo ten: 9 ticks give nine dots, 10 give none and 11
    // give one.
    const std::pair<int32_t, std::string> ticks[] = {
        {1, "Please Wait ."},
        {9, "Please Wait . . . . . . . . ."},
        {10, "Please Wait"},
        {11, "Please Wait ."},
    };
    int32_t done = 0;
    for (const auto& [count, text] : ticks)
    {
        // The count carries on between the rows: one tick for the first, eight more for the
        // second, then one each.
        for (; done < count; ++done)
            SendMessageA(window, WM_TIMER, 1, 0);
        char shown[64] = {};
        GetWindowTextA(CrashCatcher::progressStatusBox, shown, sizeof(shown));
        EXPECT_EQ(std::string(shown), text) << count;
    }
}

// The state the helper process reads: the layout WriteWindowState writes, with the report
// given.
std::string StateFile(const std::string& report)
{
    // Four bytes, lowest first: 1 becomes 01 00 00 00. The cast to char keeps the low eight bits
    // after the shift.
    auto number = [](uint32_t value)
    {
        std::string bytes;
        for (int32_t i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
        return bytes;
    };
    // A text is its length as such a number followed by its bytes, without a terminator, so
    // "Title" takes 4 + 5 = 9 bytes.
    auto text = [&](const std::string& value)
    { return number(static_cast<uint32_t>(value.size())) + value; };
    return "VCRS" + number(1) + number(0) + text("") + text("Title") + text(report) + text("") +
           text("Birds") + text("1.0") + number(0);
}

TEST_F(CrashWindows, TheStateFileHoldsNoMoreThanAReportCanNeed)
{
    TempFolder folder;
    CrashCatcher::offerSending = false;
    std::string title;
    std::string report;
    ASSERT_TRUE(CrashCatcher::WriteWindowState(folder.Path("written"), "Title", "Report\r\n"));
    EXPECT_EQ(folder.Read("written"), StateFile("Report\r\n"));
    ASSERT_TRUE(CrashCatcher::ReadWindowState(folder.Path("written"), &title, &report));
    EXPECT_EQ(report, "Report\r\n");

    // Neither written nor read past the limit; a report just inside it is.
    const size_t inside = CrashCatcher::kMaxWindowStateBytes - StateFile("").size();
    EXPECT_FALSE(
        CrashCatcher::WriteWindowState(folder.Path("long"), "Title", std::string(inside + 1, 'r')));
    // Written by hand, because WriteWindowState refuses this size and the reader has to refuse it
    // on its own.
    folder.Write("long", StateFile(std::string(inside + 1, 'r')));
    EXPECT_FALSE(CrashCatcher::ReadWindowState(folder.Path("long"), &title, &report));
    folder.Write("long", StateFile(std::string(inside, 'r')));
    EXPECT_TRUE(CrashCatcher::ReadWindowState(folder.Path("long"), &title, &report));
    EXPECT_EQ(report.size(), inside);
}

} // namespace
} // namespace Vela
