/*
 * Brings the display up windowed and full screen on emulated desktops, and checks what Init leaves
 * behind: pixel format, refresh rate, surfaces, images, or a result code with an error text.
 * Failures are made with DirectDraw hooks that refuse one step of Init, and the text names that
 * step. Desktop and hooks have to be set before Init runs, since it reads them as it goes. A
 * display may be initialised again after a success or a failure, and the tests rely on that.
 */
#include "tests/framework/display/DisplayFixture.h"

#include "platform/desktop/EmulatedScreen.h"

#include <string>

namespace Vela::Test
{
namespace
{

using Platform::DirectDrawHooks;

class DDInterfaceInitTest : public DisplayFixture
{
protected:
    void Hook(const DirectDrawHooks& hooks)
    {
        // Hooks go in first, so that the display is made with them in force and no state of an
        // earlier display is left.
        Platform::SetDirectDrawHooks(hooks);
        MakeDisplay();
    }
};

TEST_F(DDInterfaceInitTest, DescribesThePixelFormatOfEachDesktop)
{
    struct Case
    {
        Desktop mDesktop;
        bool mWindowed;
        // Each array holds red, green and blue, in that order.
        uint32_t mMasks[3];
        int32_t mBits[3];
        int32_t mShifts[3];
        size_t mTableSizes[3];
    };
    // The second value of a desktop picks 5-5-5 over 5-6-5 at 16 bits. A mask gives bits and
    // shift: 0xF800 is five bits starting at bit 11. A table has 2 * max + 1 entries, one for each
    // sum of two channel values: five bits give 31 + 31 = 62 as the last index, so 63 entries, six
    // bits give 127 and eight give 511.
    const Case cases[] = {
        {{16, false}, true, {0xF800, 0x7E0, 0x1F}, {5, 6, 5}, {11, 5, 0}, {63, 127, 63}},
        {{16, true}, true, {0x7C00, 0x3E0, 0x1F}, {5, 5, 5}, {10, 5, 0}, {63, 63, 63}},
        {{32, false}, true, {0xFF0000, 0xFF00, 0xFF}, {8, 8, 8}, {16, 8, 0}, {511, 511, 511}},
        {{16, false}, false, {0xF800, 0x7E0, 0x1F}, {5, 6, 5}, {11, 5, 0}, {63, 127, 63}},
        {{32, false}, false, {0xFF0000, 0xFF00, 0xFF}, {8, 8, 8}, {16, 8, 0}, {511, 511, 511}},
    };
    for (const Case& c : cases)
    {
        // The override makes a full-screen mode come up at the depth of this desktop, whatever
        // depth Init asks for.
        UseDesktop(c.mDesktop,
                   [&](Platform::DesktopSettings& s) { s.modeBitsOverride = c.mDesktop.mBits; });
        ASSERT_EQ(InitDisplay(c.mWindowed), DDInterface::RESULT_OK) << mDisplay->mErrorString;
        EXPECT_EQ(mDisplay->mRGBBits, c.mDesktop.mBits);
        EXPECT_EQ(mDisplay->mRedMask, c.mMasks[0]);
        EXPECT_EQ(mDisplay->mGreenMask, c.mMasks[1]);
        EXPECT_EQ(mDisplay->mBlueMask, c.mMasks[2]);
        const int32_t bits[3] = {mDisplay->mRedBits, mDisplay->mGreenBits, mDisplay->mBlueBits};
        const int32_t shifts[3] = {mDisplay->mRedShift, mDisplay->mGreenShift,
                                   mDisplay->mBlueShift};
        const std::vector<int32_t>* tables[3] = {&mDisplay->mRedAddTable, &mDisplay->mGreenAddTable,
                                                 &mDisplay->mBlueAddTable};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(bits[i], c.mBits[i]);
            EXPECT_EQ(shifts[i], c.mShifts[i]);
            ASSERT_EQ(tables[i]->size(), c.mTableSizes[i]);
            // Sums above the channel's maximum are held at it, so the last entry is 31 for five
            // bits, while a small sum such as 5 stays as it is.
            EXPECT_EQ(tables[i]->back(), (1 << c.mBits[i]) - 1);
            EXPECT_EQ((*tables[i])[5], 5);
        }
        // Stops the test here, because the next lines go through the pointer.
        ASSERT_NE(mDisplay->GetScreenImage(), nullptr);
        EXPECT_EQ(mDisplay->GetScreenImage()->GetWidth(), kWidth);
        EXPECT_EQ(mDisplay->GetScreenImage()->GetHeight(), kHeight);
        EXPECT_TRUE(mDisplay->mInitialized);
        EXPECT_FALSE(mDisplay->mIs3D);
    }
}

TEST_F(DDInterfaceInitTest, TwentyFourBitScreensAreRefused)
{
    // Windowed: refused when the primary is made, with the display mode untouched.
    UseDesktop({24, false});
    EXPECT_EQ(InitDisplay(true), DDInterface::RESULT_INVALID_COLORDEPTH);
    EXPECT_EQ(mDisplay->mErrorString, "CreateSurface Windowed Primary: DDERR_INVALIDPIXELFORMAT");
    EXPECT_FALSE(mDisplay->mInitialized);
    EXPECT_EQ(Platform::EmulatedScreen::Instance().Mode().bitsPerPixel, 24);
    // Full screen: the mode is set but comes up at 24 bits, and the primary
    // made in it is refused like any surface of that depth.
    UseDesktop({16, false}, [](Platform::DesktopSettings& s) { s.modeBitsOverride = 24; });
    // The DirectDraw error is the same as in a window, but full screen it is reported as a failed
    // surface and not as an invalid colour depth.
    EXPECT_EQ(InitDisplay(false), DDInterface::RESULT_SURFACE_FAIL);
    EXPECT_EQ(mDisplay->mErrorString, "CreateSurface FullScreen Primary: DDERR_INVALIDPIXELFORMAT");
    EXPECT_EQ(Platform::EmulatedScreen::Instance().Mode().bitsPerPixel, 24);
    EXPECT_FALSE(mDisplay->mInitialized);
}

TEST_F(DDInterfaceInitTest, FailuresGiveTheirResultAndTaggedText)
{
    // Makes a hook that refuses surfaces having all the given capability bits and, unless width is
    // 0, exactly that width. Both lambdas copy what they capture, because the hook is called long
    // after this one has returned.
    auto failSurface = [](DWORD caps, DWORD width)
    {
        return [=](const DDSURFACEDESC2& desc)
        {
            const bool match =
                (desc.ddsCaps.dwCaps & caps) == caps && (width == 0 || desc.dwWidth == width);
            return match ? DDERR_OUTOFVIDEOMEMORY : DD_OK;
        };
    };
    struct Case
    {
        DirectDrawHooks mHooks;
        bool mWindowed;
        int32_t mResult;
        std::string mText;
    };
    DirectDrawHooks create;
    create.createResult = DDERR_NODIRECTDRAWHW;
    DirectDrawHooks createOld = create;
    // With the newer function gone, Init falls back to DirectDrawCreate. That fails too, and the
    // text has to name the function that was really called.
    createOld.createExMissing = true;
    DirectDrawHooks exclusive;
    exclusive.exclusiveLevelResult = DDERR_EXCLUSIVEMODEALREADYSET;
    DirectDrawHooks mode;
    mode.displayModeResult = DDERR_UNSUPPORTEDMODE;
    DirectDrawHooks primary;
    primary.surfaceResult = failSurface(DDSCAPS_PRIMARYSURFACE, 0);
    DirectDrawHooks drawSurface;
    // The draw surface and the cursor save areas are both in system memory, so the width tells
    // them apart: kWidth for the first, 64 for the second.
    drawSurface.surfaceResult = failSurface(DDSCAPS_SYSTEMMEMORY, kWidth);
    DirectDrawHooks cursorArea;
    cursorArea.surfaceResult = failSurface(DDSCAPS_SYSTEMMEMORY, 64);
    // The results are written as numbers, which pins their values: 2 for creation, 3 for surfaces,
    // 4 for the exclusive level and 5 for the mode change. The last two are tried full screen
    // only, as a window changes neither.
    const Case cases[] = {
        {create, true, 2, "DirectDrawCreateEx: DDERR_NODIRECTDRAWHW"},
        {createOld, true, 2, "DirectDrawCreate: DDERR_NODIRECTDRAWHW"},
        {exclusive, false, 4, "SetCooperativeLevel FullScreen: DDERR_EXCLUSIVEMODEALREADYSET"},
        {mode, false, 5, "SetDisplayMode FullScreen: DDERR_UNSUPPORTEDMODE"},
        {primary, true, 3, "CreateSurface Windowed Primary: DDERR_OUTOFVIDEOMEMORY"},
        {primary, false, 3, "CreateSurface FullScreen Primary: DDERR_OUTOFVIDEOMEMORY"},
        {drawSurface, true, 3, "CreateSurface Windowed DrawSurface: DDERR_OUTOFVIDEOMEMORY"},
        {drawSurface, false, 3, "CreateSurface FullScreen DrawSurface: DDERR_OUTOFVIDEOMEMORY"},
        {cursorArea, true, 3, "CreateSurface OldCursorArea: DDERR_OUTOFVIDEOMEMORY"},
    };
    for (const Desktop desktop : {Desktop{16, false}, Desktop{16, true}, Desktop{32, false}})
    {
        UseDesktop(desktop);
        for (const Case& c : cases)
        {
            // Makes a new display for each case, so the error text cannot come from the case
            // before.
            Hook(c.mHooks);
            EXPECT_EQ(InitDisplay(c.mWindowed), c.mResult) << c.mText;
            EXPECT_EQ(mDisplay->mErrorString, c.mText);
            EXPECT_FALSE(mDisplay->mInitialized);
            EXPECT_FALSE(mDisplay->Redraw()) << "a failed display presents nothing";
            // The next Init starts afresh and succeeds.
            Platform::ResetDirectDrawHooks();
            // Uses the same display object on purpose: Init has to cope with whatever the failed
            // attempt left half made.
            EXPECT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
        }
    }
}

TEST_F(DDInterfaceInitTest, WorksWithoutTheNewerCreateFunction)
{
    DirectDrawHooks hooks;
    hooks.createExMissing = true;
    Hook(hooks);
    ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK) << mDisplay->mErrorString;
    // Without DirectDrawCreateEx there is no mDD7, so surfaces and presenting have to work through
    // mDD alone.
    EXPECT_EQ(mDisplay->mDD7, nullptr);
    EXPECT_NE(mDisplay->mDD, nullptr);
    EXPECT_TRUE(mDisplay->Redraw());
}

TEST_F(DDInterfaceInitTest, ResultNames)
{
    // Codes past the last known one, and negative ones, share a single name instead of reading
    // outside a table.
    const std::pair<int32_t, const char*> names[] = {
        {0, "RESULT_OK"},
        {1, "RESULT_FAIL"},
        {2, "RESULT_DD_CREATE_FAIL"},
        {3, "RESULT_SURFACE_FAIL"},
        {4, "RESULT_EXCLUSIVE_FAIL"},
        {5, "RESULT_DISPCHANGE_FAIL"},
        {6, "RESULT_INVALID_COLORDEPTH"},
        {7, "RESULT_UNKNOWN"},
        {8, "RESULT_UNKNOWN"},
        {-1, "RESULT_UNKNOWN"},
    };
    for (const auto& [code, name] : names)
        EXPECT_EQ(DDInterface::ResultString(code), name) << code;
}

TEST_F(DDInterfaceInitTest, CheckDDErrorKeepsTheLastFailure)
{
    EXPECT_TRUE(mDisplay->CheckDDError(DDERR_SURFACELOST, "Step"));
    EXPECT_EQ(mDisplay->mErrorString, "Step: DDERR_SURFACELOST");
    EXPECT_FALSE(mDisplay->CheckDDError(DD_OK, "Other"));
    // 1 is a success code, since an HRESULT is a failure only when negative. It gives false and
    // leaves the earlier text alone.
    EXPECT_FALSE(mDisplay->CheckDDError(1, "Other"));
    EXPECT_EQ(mDisplay->mErrorString, "Step: DDERR_SURFACELOST");
    // The top bit makes this a failure, but the code has no known name, so its hex digits stand in
    // the text.
    EXPECT_TRUE(mDisplay->CheckDDError(static_cast<HRESULT>(0x88760999u), "Odd"));
    EXPECT_EQ(mDisplay->mErrorString, "Odd: 88760999");
}

TEST_F(DDInterfaceInitTest, RefreshRatesOutsideSixtyToHundredAreReplaced)
{
    struct Case
    {
        int32_t mHertz;
        bool mFails;
        int32_t mRate;
        int32_t mPeriod;
        bool mUnusable;
    };
    // A rate below 60 becomes 60 and one above 100 becomes 100; both limits are themselves
    // accepted. When the query fails, 60 is used although the desktop has 75. The period is 1000
    // divided by the rate, rounded down: 1000 / 75 gives 13 and 1000 / 60 gives 16. The
    // application is told whenever the rate was replaced.
    const Case cases[] = {
        {0, false, 60, 16, true},   {120, false, 100, 10, true},  {75, false, 75, 13, false},
        {60, false, 60, 16, false}, {100, false, 100, 10, false}, {75, true, 60, 16, true},
    };
    for (const Case& c : cases)
    {
        UseDesktop({32, false},
                   [&](Platform::DesktopSettings& s)
                   {
                       s.refreshRate = c.mHertz;
                       s.refreshRateFails = c.mFails;
                   });
        ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
        EXPECT_EQ(mDisplay->mRefreshRate, c.mRate) << c.mHertz;
        EXPECT_EQ(mDisplay->mMillisecondsPerFrame.load(), c.mPeriod) << c.mHertz;
        EXPECT_EQ(mApp->mRefreshRateUnusable, c.mUnusable) << c.mHertz;
    }
}

TEST_F(DDInterfaceInitTest, InitTwiceLeavesOneSetOfSurfacesAndImages)
{
    for (bool windowed : {true, false})
    {
        ASSERT_EQ(InitDisplay(windowed), DDInterface::RESULT_OK);
        // Counted anew for each mode, because a window and full screen need not use the same
        // number of surfaces.
        const size_t surfaces = Platform::LiveSurfaces().size();
        const size_t images = mApp->mMemoryImageSet.size();
        EXPECT_EQ(images, 3u) << "the screen image and the two cursor save areas";
        ASSERT_EQ(InitDisplay(windowed), DDInterface::RESULT_OK);
        EXPECT_EQ(Platform::LiveSurfaces().size(), surfaces);
        EXPECT_EQ(mApp->mMemoryImageSet.size(), images);
        // The count runs on through both modes and is not reset by Init: two calls windowed, then
        // two more full screen. The order of the loop matters for these numbers.
        EXPECT_EQ(mDisplay->mInitCount, windowed ? 2 : 4);
    }
    // Cleanup has to release the surfaces and also take the images out of the application's set,
    // which would otherwise point to images that are gone.
    mDisplay->Cleanup();
    EXPECT_TRUE(Platform::LiveSurfaces().empty());
    EXPECT_TRUE(mApp->mMemoryImageSet.empty());
    EXPECT_FALSE(mDisplay->Redraw());
}

} // namespace
} // namespace Vela::Test
