/*
 * Drives the application's debug keys and checks what they leave behind: flags, message boxes,
 * screenshots, overlays and the image dump. The fixture shows a window filled by a Backdrop
 * widget, which gives the screen known pixels and logs the keys that reach it. Some tests send
 * keys through the message queue with Press, which needs the debug keys switched on first; others
 * call HandleDebugKey directly and set the modifiers in the widget manager by hand. Files are
 * written below the current folder, so the fixture moves into a temporary one.
 */
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageLib.h"
#include "platform/dialog/headless/HeadlessMessageBox.h"
#include "platform/input/VirtualKeys.h"
#include "platform/syssound/PlaySound.h"
#include "platform/time/Clock.h"
#include "platform/time/FakeClock.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"
#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <unistd.h>

using namespace Vela;
using namespace Vela::Test;
using Events = std::vector<std::string>;

namespace
{

// A widget filling the screen with one colour, drawn whenever it is dirty.
class Backdrop : public InputWidget
{
public:
    using InputWidget::InputWidget;
    // The second rectangle covers columns 100 to 149 and rows 80 to 109, which gives the
    // screenshot test a spot of known colour.
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(40, 90, 160));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Color(250, 220, 60));
        g->FillRect(100, 80, 50, 30);
    }
};

class DebugKeysTest : public testing::Test
{
protected:
    // Keys go to the widget that has the focus, so the backdrop is added and focused before any
    // are sent. The log and the box record are emptied last, so that nothing from the setup counts
    // in a test.
    void SetUp() override
    {
        mApp = std::make_unique<LoggingApp>(&mLog);
        mApp->mRegKey = "Vela\\DebugKeys";
        mApp->Init();
        // The files go to the test's own folder.
        mOldFolder = std::filesystem::current_path();
        std::filesystem::current_path(mFolder.Path());
        mBackdrop.Resize(0, 0, mApp->mWidth, mApp->mHeight);
        mApp->mWidgetManager->AddWidget(&mBackdrop);
        mApp->mWidgetManager->SetFocus(&mBackdrop);
        mApp->mRunning = true;
        ShowWindow(mApp->mHWnd, SW_SHOWNORMAL);
        mApp->ProcessDeferredMessages(false);
        HeadlessMessageBox::Instance().Reset();
        mLog.Take();
    }
    // The widget manager holds a plain pointer to the backdrop, so the widget is taken out before
    // the application goes. The old folder is restored while the temporary one still exists.
    void TearDown() override
    {
        mApp->mWidgetManager->RemoveWidget(&mBackdrop);
        mApp.reset();
        std::filesystem::current_path(mOldFolder);
        HeadlessMessageBox::Instance().Reset();
    }

    // A key pressed with the modifiers held, handed on by the queue.
    void Press(int32_t key, std::vector<int32_t> modifiers = {})
    {
        for (int32_t modifier : modifiers)
            Deliver(*mApp, WM_KEYDOWN, static_cast<WPARAM>(modifier));
        // With Control and Alt held the key comes as a system key message, as Windows sends it
        // while Alt is down. The modifiers go down before the key and come up after it, so they
        // count as held when it is handled.
        Deliver(*mApp, modifiers.empty() ? WM_KEYDOWN : WM_SYSKEYDOWN, static_cast<WPARAM>(key));
        Deliver(*mApp, WM_KEYUP, static_cast<WPARAM>(key));
        for (int32_t modifier : modifiers)
            Deliver(*mApp, WM_KEYUP, static_cast<WPARAM>(modifier));
        mApp->ProcessDeferredMessages(false);
    }
    // Marks the widgets dirty and sets the next draw tick to 0, so Redraw has something to draw
    // and need not wait for its time.
    void DrawFrame()
    {
        mApp->mWidgetManager->DirtyAll();
        mApp->mHasPendingDraw = true;
        mApp->mNextDrawTick = 0;
        ASSERT_TRUE(mApp->Redraw());
    }
    // Taking the log empties it, so each call answers for the keys sent since the last one.
    bool KeysReachedWidget(int32_t key)
    {
        for (const std::string& event : mLog.Take())
        {
            if (event == "key down " + std::to_string(key))
                return true;
        }
        return false;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // environment and the log outlive the application and the backdrop that use them.
    AppEnvironment mEnvironment;
    TempFolder mFolder;
    std::filesystem::path mOldFolder;
    EventLog mLog;
    std::unique_ptr<LoggingApp> mApp;
    Backdrop mBackdrop{&mLog};
};

} // namespace

TEST_F(DebugKeysTest, TheChordSwitchesTheKeysOnAndThenTheyTakeTheirKeys)
{
    // Before the chord F11 must pass to the widget and write no file.
    Press(VK_F11);
    EXPECT_TRUE(KeysReachedWidget(VK_F11)) << "off: an ordinary key";
    EXPECT_FALSE(mFolder.Exists("_screenshots"));

    Press('D', {VK_CONTROL, VK_MENU});
    EXPECT_TRUE(mApp->mDebugKeysEnabled);
    EXPECT_EQ(PlatformLastSoundRequested(), "c:\\windows\\media\\Windows XP Menu Command.wav");
    Press(VK_F11);
    // With the debug keys on, F11 is used up and the widget never sees it.
    EXPECT_FALSE(KeysReachedWidget(VK_F11));
    EXPECT_TRUE(mFolder.Exists("_screenshots/image1.png"));
    // F3 is used but still seen by the widgets.
    Press(VK_F3);
    EXPECT_TRUE(mApp->mShowFPS);
    EXPECT_TRUE(KeysReachedWidget(VK_F3));

    Press('D', {VK_CONTROL, VK_MENU});
    EXPECT_FALSE(mApp->mDebugKeysEnabled);
}

TEST_F(DebugKeysTest, SpeedStepAndOverlayKeys)
{
    // Each row gives a key and the whole state expected after it. The rows build on each other, so
    // their order matters.
    struct Case
    {
        int32_t key;
        std::vector<int32_t> modifiers;
        double multiplier;
        int32_t stepMode;
        bool overlay;
        int32_t overlayMode;
    };
    mApp->mUpdateMultiplier = 1.5; // as after '+' in a demo
    // Control+F10 goes to a quarter speed and then back to 1.0, not to the 1.5 set before. F10
    // alone steps and Shift+F10 ends the stepping. Shift+F3 shows the overlay and flips its mode,
    // while plain F3 hides it and leaves the mode at 1.
    const Case cases[] = {
        {VK_F10, {VK_CONTROL}, 0.25, 0, false, 0},
        {VK_F10, {VK_CONTROL}, 1.0, 0, false, 0},
        {VK_F10, {}, 1.0, 1, false, 0},
        {VK_F10, {VK_SHIFT}, 1.0, 0, false, 0},
        {VK_F3, {VK_SHIFT}, 1.0, 0, true, 1},
        {VK_F3, {VK_SHIFT}, 1.0, 0, true, 0},
        {VK_F3, {VK_SHIFT}, 1.0, 0, true, 1},
        {VK_F3, {}, 1.0, 0, false, 1},
    };
    for (const Case& c : cases)
    {
        // HandleDebugKey reads the modifiers from the widget manager's key table, so they are set
        // there without sending messages.
        for (int32_t modifier : c.modifiers)
            mApp->mWidgetManager->mKeyDown[modifier] = true;
        mApp->HandleDebugKey(c.key);
        for (int32_t modifier : c.modifiers)
            mApp->mWidgetManager->mKeyDown[modifier] = false;
        EXPECT_DOUBLE_EQ(mApp->mUpdateMultiplier, c.multiplier) << c.key;
        EXPECT_EQ(mApp->mStepMode, c.stepMode) << c.key;
        EXPECT_EQ(mApp->mShowFPS, c.overlay) << c.key;
        EXPECT_EQ(mApp->mShowFPSMode, c.overlayMode) << c.key;
    }
}

TEST_F(DebugKeysTest, ProfilerAndVideoStatisticsShowTheirBoxes)
{
    HeadlessMessageBox& box = HeadlessMessageBox::Instance();
    // The first F2 starts the profiler without a box and the second shows the results. Both return
    // false although the key was acted on.
    EXPECT_FALSE(mApp->HandleDebugKey(VK_F2));
    EXPECT_EQ(box.Count(), 0);
    EXPECT_FALSE(mApp->HandleDebugKey(VK_F2));
    EXPECT_EQ(box.LastCaption(), "Perf Results");
    EXPECT_TRUE(std::regex_match(box.LastText(), std::regex("Total Time: [0-9]+\\.[0-9]{2}\n")))
        << box.LastText();

    EXPECT_TRUE(mApp->HandleDebugKey(VK_F8));
    EXPECT_EQ(box.LastCaption(), "Video Stats");
    // The display reports 256 MB of video memory, 192 MB of it free.
    EXPECT_EQ(box.LastText(), "3D-Mode is Off (3D is Unsupported on this system)\r\n\r\n"
                              "Video Memory: 65,536/262,144 KB\r\n\r\n"
                              "Texture Memory: 0 KB\r\n"
                              "A8R8G8B8: 0 - 0 KB\r\n"
                              "A4R4G4B4: 0 - 0 KB\r\n"
                              "R5G6B5: 0 - 0 KB\r\n"
                              "Palette8: 0 - 0 KB\r\n");

    // Shift+F8 switches the software 3D device on and off again, and the box
    // names the new state.
    for (const char* state : {"ON", "OFF"})
    {
        // Shift is set for each round and released again, since F8 without it shows the statistics
        // instead of switching the mode.
        mApp->mWidgetManager->mKeyDown[VK_SHIFT] = true;
        EXPECT_TRUE(mApp->HandleDebugKey(VK_F8));
        mApp->mWidgetManager->mKeyDown[VK_SHIFT] = false;
        EXPECT_EQ(box.LastCaption(), "Mode Switch");
        EXPECT_EQ(box.LastText(), std::string("3D-Mode: ") + state);
    }
    EXPECT_FALSE(mApp->Is3DAccelerated());
}

TEST_F(DebugKeysTest, AScreenshotIsTheFrameAsPresentedUnderTheNextNumber)
{
    // The new number is one above the highest in use, so the gap from 2 to 8 is not filled and 9
    // leads to 10. A name without a number is passed over.
    mFolder.Write("_screenshots/image1.png", "");
    mFolder.Write("_screenshots/image9.png", "");
    mFolder.Write("_screenshots/holiday.png", "");
    DrawFrame();
    mApp->TakeScreenshot();
    ASSERT_TRUE(mFolder.Exists("_screenshots/image10.png"));

    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    Platform::PresentedFrame shown;
    ASSERT_TRUE(Platform::PresentedFrameOf(mApp->mHWnd, &shown));
    std::unique_ptr<ImageLib::Image> saved(
        ImageLib::GetImage(mFolder.Path("_screenshots/image10.png"), false));
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->mWidth, shown.width);
    ASSERT_EQ(saved->mHeight, shown.height);
    int32_t differing = 0;
    // The alpha byte is masked off, as only the colours of the saved and the presented frame have
    // to agree.
    for (int32_t i = 0; i < shown.width * shown.height; ++i)
        differing += (saved->mBits[i] & 0xFFFFFF) != (shown.pixels[i] & 0xFFFFFF) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    // Row 90, column 120 lies inside the backdrop's yellow box, whose red is 250 and green 220.
    // This shows that the frame was really drawn, as two blank images would also match.
    const uint32_t inside = saved->mBits[90 * shown.width + 120];
    EXPECT_GT((inside >> 16) & 0xFF, 0xF0u) << "the yellow box";
    EXPECT_GT((inside >> 8) & 0xFF, 0xD0u);
}

TEST_F(DebugKeysTest, TheOverlaysAreDrawnInTheBottomRightCorner)
{
    mApp->HandleDebugKey(VK_F3);
    DrawFrame();
    ASSERT_NE(mApp->mOverlayImage, nullptr);
    EXPECT_EQ(mApp->mFPSRate, 0) << "no second measured yet";
    EXPECT_EQ(mApp->mOverlayImage->mWidth, 50);
    std::unique_ptr<MemoryImage> frame(mApp->CopyScreenImage());
    ASSERT_NE(frame, nullptr);
    // The overlay ends 10 pixels from the right and bottom edges, so this is its last column, and
    // the line below gives its last row.
    const int32_t right = mApp->mWidth - 10 - 1;
    const int32_t bottom = mApp->mHeight - 10 - 1;
    const uint32_t* bits = frame->mBits;
    EXPECT_EQ(bits[bottom * mApp->mWidth + right] & 0xFFFFFF, 0u) << "the overlay's black box";
    // Two rows further down lies in the margin, where the backdrop's colour must still show.
    EXPECT_NE(bits[(bottom + 2) * mApp->mWidth + right] & 0xFFFFFF, 0u) << "the margin below";
    int32_t white = 0;
    for (int32_t y = bottom - mApp->mOverlayImage->mHeight; y <= bottom; ++y)
    {
        // The overlay is 50 pixels wide, so the scan runs from right - 49 up to and including
        // right.
        for (int32_t x = right - 49; x <= right; ++x)
            white += (bits[y * mApp->mWidth + x] & 0xFFFFFF) > 0xC0C0C0 ? 1 : 0;
    }
    EXPECT_GT(white, 10) << "the text";

    // Thirty frames in a second (and the moment the counting takes).
    mApp->mFPSTimer.Start();
    mApp->mFPSCount = 0;
    for (int i = 0; i < 29; ++i)
        mApp->DrawFpsOverlay();
    LARGE_INTEGER frequency = {0};
    QueryPerformanceFrequency(&frequency);
    // Moving the timer's start back by one second's worth of ticks makes the next call find a full
    // second gone, without waiting for it.
    mApp->mFPSTimer.mStart -= frequency.QuadPart;
    mApp->DrawFpsOverlay();
    // The 30 frames are divided by slightly more than a second, because real time also passes
    // during the calls, so the rate may come out a little lower.
    EXPECT_LE(mApp->mFPSRate, 30);
    EXPECT_GE(mApp->mFPSRate, 27);
}

TEST_F(DebugKeysTest, TheDemoTimeOverlayFollowsThePlaybackSpeed)
{
    // With the fake clock time moves only when the test advances it, so the limit can be checked
    // to the millisecond.
    PlatformUseFakeClock(true);
    PlatformSetFakeTime(800000);
    mApp->mPlayingDemoBuffer = true;
    // The 10 matches the update count below, which leaves 372,500 updates still to play.
    mApp->mDemoLength = 372500 + 10;
    mApp->mUpdateCount = 10;
    mApp->mUpdateMultiplier = 2.0;
    mApp->DrawDemoTimeOverlay();
    ASSERT_NE(mApp->mDemoTimeImage, nullptr);
    // The image's change count tells whether the text was drawn again: it must stand still after
    // 499 ms and go up by one at 500.
    const int32_t changes = mApp->mDemoTimeImage->mChangeCount;
    PlatformAdvanceFakeTime(499);
    mApp->DrawDemoTimeOverlay();
    EXPECT_EQ(mApp->mDemoTimeImage->mChangeCount, changes);
    PlatformAdvanceFakeTime(1);
    mApp->DrawDemoTimeOverlay();
    EXPECT_EQ(mApp->mDemoTimeImage->mChangeCount, changes + 1) << "twice a second at double speed";
    mApp->mPlayingDemoBuffer = false;
    // The fake clock is shared by the process and would stand still for later tests if it were
    // left on.
    PlatformUseFakeClock(false);
}

TEST_F(DebugKeysTest, TheImageDumpListsEveryImageLargestFirst)
{
    auto surfaceImage = std::make_unique<DDImage>(mApp->mDDInterface);
    surfaceImage->Create(100, 50);
    // Asking for the bits gives the image a pixel copy in memory beside its surface. Each takes
    // 100 x 50 x 4 = 20,000 bytes, which makes the 40,000 expected in the listing.
    surfaceImage->GetBits();
    ASSERT_NE(surfaceImage->GetSurface(), nullptr);
    ASSERT_NE(surfaceImage->mBits, nullptr);
    auto small = std::make_unique<MemoryImage>(mApp.get());
    small->Create(10, 10);
    // One red pixel in the corner of an otherwise empty image lets the test see how the thumbnail
    // is scaled.
    small->GetBits()[0] = 0xFFFF0000;
    auto empty = std::make_unique<MemoryImage>(mApp.get());
    // A dump starts by clearing its folder, so this file has to be gone afterwards.
    mFolder.Write("_dump/stale.txt", "from an earlier dump");

    mApp->HandleDebugKey(VK_F11); // without Shift: a screenshot
    mApp->mWidgetManager->mKeyDown[VK_SHIFT] = true;
    mApp->HandleDebugKey(VK_F11);
    mApp->mWidgetManager->mKeyDown[VK_SHIFT] = false;

    EXPECT_FALSE(mFolder.Exists("_dump/stale.txt"));
    const std::string html = mFolder.Read("_dump/imagelist.html");
    // The heading holds the time in the form ctime gives, with the line break at its end, so the
    // closing tags start on a new line.
    EXPECT_TRUE(std::regex_search(html, std::regex("^<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT "
                                                   "SIZE=\\+2><B>[A-Z][a-z]{2} [A-Z][a-z]{2} "
                                                   "[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n"
                                                   "</B></FONT><BR>\n")))
        << html.substr(0, 120);
    EXPECT_NE(html.find("<TD ALIGN=RIGHT>100 x 50<BR>40,000 bytes</TD>\n<TD>mBits<BR>20,000</TD>\n"
                        "<TD>&nbsp;</TD>\n<TD>DDSurface<BR>20,000</TD>\n"),
              std::string::npos);
    EXPECT_NE(html.find("<TD ALIGN=RIGHT>10 x 10<BR>400 bytes</TD>"), std::string::npos);
    EXPECT_EQ(html.find("0 x 0"), std::string::npos) << "an image without pixels is left out";
    EXPECT_NE(html.find("<TR>\n<TD>Totals</TD>\n"), std::string::npos);
    // The closing tags and the line break are 32 characters long, so nothing may follow them.
    EXPECT_EQ(html.substr(html.size() - 32), "</TABLE></CENTER></BODY></HTML>\n");
    // Largest first: the screen, then the 100 x 50 image, ...; the small
    // image's thumbnail has its red corner pixel spread over a block.
    const size_t row = html.find("10 x 10<BR>");
    // The link to an image's file stands before its size in the row, so the search goes backwards
    // from the size to the nearest link.
    const size_t link = html.rfind("<A HREF=img", row);
    ASSERT_NE(link, std::string::npos);
    // The text searched for is 11 characters long, and the four after it are the image's number,
    // which its PNG and thumbnail share.
    const std::string number = html.substr(link + 11, 4);
    std::unique_ptr<ImageLib::Image> full(
        ImageLib::GetImage(mFolder.Path("_dump/img" + number + ".png"), false));
    std::unique_ptr<ImageLib::Image> thumb(
        ImageLib::GetImage(mFolder.Path("_dump/thumb" + number + ".jpg"), false));
    ASSERT_NE(full, nullptr);
    ASSERT_NE(thumb, nullptr);
    // PNG keeps pixels exactly, so the full picture is compared by value. The JPEG thumbnail loses
    // some detail and is checked against limits.
    EXPECT_EQ(full->mBits[0], 0xFFFF0000u);
    EXPECT_EQ(thumb->mWidth, 64);
    // Ten pixels stretched to 64 make each about 6.4 wide, so thumbnail pixel (2, 2) lies in the
    // red corner and (10, 10) in the next pixel along both axes.
    const uint32_t corner = thumb->mBits[2 * 64 + 2];
    const uint32_t beyond = thumb->mBits[10 * 64 + 10];
    EXPECT_GT((corner >> 16) & 0xFF, 200u) << "red over about 6 x 6 thumbnail pixels";
    EXPECT_LT((beyond >> 16) & 0xFF, 60u);
    // This comes from the first F11, pressed without Shift before the dump.
    EXPECT_TRUE(mFolder.Exists("_screenshots/image1.png"));
}
