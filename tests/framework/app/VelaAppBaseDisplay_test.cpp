/*
 * Checks where the main window is placed and which display mode an application ends up in. The
 * placement function is tried on its own with a table; the other tests build a simulated desktop,
 * start an application on it and inspect the outcome. Start makes both but does not call Init, so
 * that a test can first set a stored position, a size or a wanted mode. mIsWindowed is the mode
 * asked for, mIsPhysWindowed the one really in use, and the mForce flags record that the other
 * mode could not be had.
 */
#include "framework/app/WindowPlacement.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "platform/ddraw/LiveSurfaces.h"
#include "platform/dx/DxResults.h"
#include "platform/input/VirtualKeys.h"
#include "platform/time/FakeClock.h"
#include "platform/window/WindowApi.h"
#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vela;
using namespace Vela::Test;

TEST(WindowPlacement, CentredOrPulledBackIntoTheWorkArea)
{
    struct Case
    {
        RECT area;
        int32_t width, height, preferredX, preferredY;
        int32_t x, y;
    };
    // The first row gives (1024 - 806) / 2 = 109 and 0.382 * 143 = 54.6, cut to 54. One preferred
    // coordinate of -1 is enough to centre, as the second row shows. The right limit is 1024 - 806
    // - 4 = 214; for a window larger than the area that limit falls below the left one, and the
    // left one wins.
    const Case cases[] = {
        // Centred across, 38.2 % of the free height from the top.
        {{0, 0, 1024, 768}, 806, 625, -1, -1, 109, 54},
        {{100, 50, 1124, 818}, 806, 625, -1, 500, 209, 104},
        // Larger than the area: both divisions truncate toward zero.
        {{0, 0, 640, 480}, 806, 625, -1, -1, -83, -55},
        // A stored position inside stays.
        {{0, 0, 1024, 768}, 806, 625, 200, 100, 200, 100},
        // Left and top: at least 4 pixels in.
        {{0, 0, 1024, 768}, 806, 625, -50, 2, 4, 4},
        {{100, 50, 1124, 818}, 806, 625, 0, 0, 104, 54},
        // Right and bottom: pulled back to 4 pixels inside.
        {{0, 0, 1024, 768}, 806, 625, 900, 700, 214, 139},
        {{0, 0, 1024, 768}, 806, 625, 214, 139, 214, 139},
        {{0, 0, 1024, 768}, 806, 625, 215, 140, 214, 139},
        // Larger than the area: the title bar stays on it.
        {{0, 0, 640, 480}, 806, 625, 10, 10, 4, 4},
    };
    for (const Case& c : cases)
    {
        const POINT at = PlaceMainWindow(c.area, c.width, c.height, c.preferredX, c.preferredY);
        EXPECT_EQ(at.x, c.x) << c.preferredX << "," << c.preferredY;
        EXPECT_EQ(at.y, c.y) << c.preferredX << "," << c.preferredY;
    }
}

namespace
{

class AppDisplayTest : public testing::Test
{
protected:
    // A new application on a desktop of the given depth and work area.
    void Start(int32_t bitsPerPixel, RECT workArea = {0, 0, 0, 0},
               const Platform::DirectDrawHooks& hooks = {})
    {
        // The old application goes before the desktop it runs on, and the hooks are set before the
        // new application is made.
        mApp.reset();
        mEnvironment.reset();
        mEnvironment = std::make_unique<AppEnvironment>(bitsPerPixel, workArea);
        Platform::SetDirectDrawHooks(hooks);
        mApp = std::make_unique<LoggingApp>(&mLog);
        mApp->mRegKey = "Vela\\DisplayTest";
    }
    void TearDown() override
    {
        mApp.reset();
        mEnvironment.reset();
    }

    RECT Outer() const
    {
        RECT outer = {0, 0, 0, 0};
        GetWindowRect(mApp->mHWnd, &outer);
        return outer;
    }

    std::unique_ptr<AppEnvironment> mEnvironment;
    // Declared before the application, which writes to it through a pointer; Start does not empty
    // it.
    EventLog mLog;
    std::unique_ptr<LoggingApp> mApp;
};

} // namespace

TEST_F(AppDisplayTest, TheWindowIsPlacedOnTheWorkAreaFromTheStoredPosition)
{
    const RECT area = {100, 40, 1000, 740};
    Start(32, area);
    mApp->Init();
    const RECT centred = Outer();
    // Taken from the first window and used again for the second, so the test assumes no fixed
    // frame size.
    const int32_t width = centred.right - centred.left;
    const int32_t height = centred.bottom - centred.top;
    EXPECT_GT(width, 640) << "the frame is outside the client area";
    EXPECT_EQ(centred.left, area.left + (900 - width) / 2);
    EXPECT_EQ(centred.top, area.top + static_cast<int32_t>(0.382 * (700 - height)));

    // A stored position that lies partly outside is pulled back in.
    Start(32, area);
    // Stored before Init, which reads the position when it makes the window.
    mApp->RegistryWriteInteger("PreferredX", 990);
    mApp->RegistryWriteInteger("PreferredY", -30);
    mApp->Init();
    EXPECT_EQ(Outer().left, area.right - width - 4);
    EXPECT_EQ(Outer().top, area.top + 4);
}

TEST_F(AppDisplayTest, WindowedOn16And32BitDesktops)
{
    for (int32_t bits : {16, 32})
    {
        SCOPED_TRACE(bits);
        Start(bits);
        mApp->Init();
        EXPECT_TRUE(mApp->mIsPhysWindowed);
        EXPECT_FALSE(mApp->mForceFullscreen);
        EXPECT_EQ(mApp->mDDInterface->mRGBBits, bits);
        EXPECT_EQ(mApp->mWidgetManager->mImage, mApp->mDDInterface->GetScreenImage());
        EXPECT_NE(mApp->mWidgetManager->mImage, nullptr);
        // Take also empties the log for the next depth.
        EXPECT_EQ(mLog.Take(), std::vector<std::string>{});
    }
}

TEST_F(AppDisplayTest, ADesktopThatRefusesAWindowStartsFullScreenForGood)
{
    // The test above opens windows at 16 and 32 bits; at 24 the application has to take the full
    // screen.
    Start(24);
    mApp->Init();
    EXPECT_TRUE(mApp->mForceFullscreen);
    EXPECT_FALSE(mApp->mIsWindowed);
    EXPECT_FALSE(mApp->mIsPhysWindowed);
    EXPECT_NE(mApp->mWidgetManager->mImage, nullptr);
    // Alt+Enter and the options screen cannot go back to a window.
    Deliver(*mApp, WM_SYSKEYDOWN, VK_RETURN, LPARAM{1} << 29);
    // Asks for a window outright; the check below covers both this call and the key press.
    mApp->SwitchWindowedMode(true);
    EXPECT_FALSE(mApp->mIsPhysWindowed);
}

TEST_F(AppDisplayTest, FullScreenThatCannotBeHadFallsBackToAWindow)
{
    struct Case
    {
        const char* name;
        Platform::DirectDrawHooks hooks;
    };
    Platform::DirectDrawHooks exclusive;
    // Fails when the application asks for exclusive use of the screen; the other case gets past
    // that and fails at the change of display mode.
    exclusive.exclusiveLevelResult = DDERR_EXCLUSIVEMODEALREADYSET;
    Platform::DirectDrawHooks modeChange;
    modeChange.displayModeResult = DDERR_UNSUPPORTEDMODE;
    for (const Case& c : {Case{"exclusive", exclusive}, Case{"mode change", modeChange}})
    {
        SCOPED_TRACE(c.name);
        Start(32, {0, 0, 0, 0}, c.hooks);
        // The wish for full screen has to be set between Start and Init.
        mApp->mIsWindowed = false;
        mApp->Init();
        EXPECT_TRUE(mApp->mForceWindowed);
        EXPECT_TRUE(mApp->mIsWindowed);
        EXPECT_TRUE(mApp->mIsPhysWindowed);
        EXPECT_NE(mApp->mWidgetManager->mImage, nullptr);
    }
}

TEST_F(AppDisplayTest, AWindowAsLargeAsTheScreenStartsFullScreen)
{
    Start(32, {0, 0, 800, 619});
    mApp->mWidth = 800;
    mApp->mHeight = 600;
    mApp->Init();
    EXPECT_FALSE(mApp->mIsPhysWindowed) << "600 rows fill the client height 619 - 19";
    // Full screen was chosen for lack of room, which, unlike a desktop that refuses a window, does
    // not count as forced.
    EXPECT_FALSE(mApp->mForceFullscreen);
}

TEST_F(AppDisplayTest, DisplayFailuresEndTheProgramWithCode1)
{
    // Runs each death test in a freshly started process, which keeps it apart from the threads of
    // this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No window on this desktop, and no full screen either.
    EXPECT_EXIT(
        {
            Platform::DirectDrawHooks hooks;
            hooks.exclusiveLevelResult = DDERR_EXCLUSIVEMODEALREADYSET;
            Start(24, {0, 0, 0, 0}, hooks);
            VelaAppBase app;
            app.Init();
        },
        testing::ExitedWithCode(1), "Please set your desktop color depth to 16 bit\\.");
    // A 32-bit desktop would allow a window, so here the failure comes from creating DirectDraw
    // itself.
    EXPECT_EXIT(
        {
            Platform::DirectDrawHooks hooks;
            hooks.createResult = DDERR_NODIRECTDRAWHW;
            Start(32, {0, 0, 0, 0}, hooks);
            VelaAppBase app;
            app.Init();
        },
        testing::ExitedWithCode(1),
        "Failed to initialize DirectDraw: RESULT_DD_CREATE_FAIL .*DDERR_NODIRECTDRAWHW");
}

TEST_F(AppDisplayTest, SwitchingModesKeepsTheDisplayAndRemakesTheWindow)
{
    Start(32);
    mApp->Init();
    DDInterface* display = mApp->mDDInterface;
    HWND windowed = mApp->mHWnd;
    mApp->SwitchWindowedMode(false);
    EXPECT_EQ(mApp->mDDInterface, display);
    EXPECT_NE(mApp->mHWnd, windowed);
    EXPECT_FALSE(IsWindow(windowed));
    EXPECT_FALSE(display->mIsWindowed);
    EXPECT_EQ(mApp->mWidgetManager->mImage, display->GetScreenImage());
    // The same mode again only re-applies the 3D choice, which is already 2D.
    HWND fullScreen = mApp->mHWnd;
    mApp->SwitchWindowedMode(false);
    EXPECT_EQ(mApp->mHWnd, fullScreen);
    mApp->ReapplyScreenMode();
    EXPECT_NE(mApp->mHWnd, fullScreen) << "forced: made again";
    mApp->SwitchWindowedMode(true);
    EXPECT_TRUE(display->mIsWindowed);
    EXPECT_FALSE(mApp->mUserChanged3DSetting);
}

TEST_F(AppDisplayTest, ALostDisplayIsRecoveredAtMostOnceASecondWhileInactive)
{
    Start(32);
    mApp->Init();
    // The fake clock is global, so the test has to switch it off again at the end.
    PlatformUseFakeClock(true);
    PlatformSetFakeTime(500000);
    const int32_t inits = mApp->mDDInterface->mInitCount;
    // Returns how many times the display has been set up again since the count was taken above.
    auto loseAndPresent = [&]
    {
        Platform::LoseAllSurfaces();
        mApp->PresentFrame(nullptr);
        return mApp->mDDInterface->mInitCount - inits;
    };
    mApp->mActive = false;
    EXPECT_EQ(loseAndPresent(), 1);
    EXPECT_TRUE(mApp->mDisplayLost);
    EXPECT_EQ(mApp->mWidgetManager->mImage, mApp->mDDInterface->GetScreenImage());
    // The wait has to exceed 1000 milliseconds: at exactly 1000 nothing is tried, at 1001 the
    // second recovery comes.
    PlatformAdvanceFakeTime(1000);
    EXPECT_EQ(loseAndPresent(), 1) << "not yet a second later";
    PlatformAdvanceFakeTime(1);
    EXPECT_EQ(loseAndPresent(), 2);
    // Active, every failed present tries again.
    mApp->mActive = true;
    // The clock has not moved since the last try, so the time limit no longer applies.
    EXPECT_EQ(loseAndPresent(), 3);
    EXPECT_EQ(loseAndPresent(), 4);
    // While the display is lost a redraw only presents, and a present that
    // works ends the loss.
    EXPECT_FALSE(mApp->Redraw());
    EXPECT_FALSE(mApp->mDisplayLost);
    PlatformUseFakeClock(false);
}
