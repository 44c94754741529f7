/*
 * Drives the base of the menu screens without a real menu: sliding, the black cover, the
 * decorative birds, the swaying palms, the cursor and the placing of buttons. Nearly everything
 * happens in Update, so the tests set a state, call Update a known number of times and read the
 * result. The cover, birds, cursor and options are globals shared by all screens, and only the
 * slide and the palms belong to one screen.
 */
#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/screens/CBaseMenu.h"
#include "game/shell/CEngineImageBase.h"
#include "tests/game/screens/ScreenTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

// Every character is the same width.
class FixedWidthFont : public Font
{
public:
    int32_t mCharWidth;
    // The height belongs to the base class, so it is assigned in the body and not in the
    // initializer list.
    FixedWidthFont(int32_t charWidth, int32_t height) : mCharWidth(charWidth) { mHeight = height; }
    int32_t StringWidth(const std::string& text) override
    {
        return mCharWidth * static_cast<int32_t>(text.size());
    }
    Font* Duplicate() override { return new FixedWidthFont(*this); }
};

// A screen on the base alone, sliding as it is told.
class PlainScreen : public CBaseMenu
{
public:
    PlainScreen(GameApp* app, int32_t direction) { SetUpScreen(app, direction, "none"); }
};

class ScreenBase : public ScreenTest
{
protected:
    // Makes a screen of 800 by 600 that starts sliding in the given direction, or stands still for
    // 0.
    std::unique_ptr<PlainScreen> Screen(int32_t direction)
    {
        auto screen = std::make_unique<PlainScreen>(&mApp, direction);
        screen->Resize(0, 0, 800, 600);
        return screen;
    }
    // Updates until the screen stops; how many it took.
    static int32_t SlideLength(CBaseMenu& screen)
    {
        // The limit of 1000 updates keeps a screen that does not stop from hanging the test.
        int32_t updates = 0;
        while (screen.mSlideDirection != 0 && updates < 1000)
        {
            screen.Update();
            ++updates;
        }
        return updates;
    }
};

TEST_F(ScreenBase, ScreensSlideTwiceTheWidthInEightyUpdates)
{
    auto entering = Screen(2);
    // Direction 2 comes in from the left and moves right, direction 1 moves left from 1600. Both
    // start two screen widths away, so 80 updates make an average of 20 pixels each.
    EXPECT_EQ(entering->mSlideOffset, -1600);
    EXPECT_EQ(SlideLength(*entering), 80);
    EXPECT_EQ(entering->mSlideOffset, 0);
    EXPECT_EQ(entering->mEntering, 0);

    // A closing screen uses the same slide, but starts from 0 and stops at -1600 instead of in
    // place.
    entering->mClosing = 1;
    entering->mSlideDirection = 1;
    EXPECT_EQ(SlideLength(*entering), 80);
    EXPECT_EQ(entering->mSlideOffset, -1600);

    auto still = Screen(0);
    EXPECT_EQ(still->mSlideOffset, 0);
    EXPECT_EQ(Screen(1)->mSlideOffset, 1600);
}

TEST_F(ScreenBase, TheBlackCoverFadesFiveAStepOnEveryLiveScreen)
{
    auto first = Screen(0);
    auto second = Screen(0);
    // State 1 darkens, 2 clears and 3 holds the cover. Each live screen steps the one shared
    // alpha, so two screens darken it twice as fast.
    ScreenFadeState = 1;
    int32_t updates = 0;
    while (ScreenFadeState != 0)
    {
        first->Update();
        second->Update();
        ++updates;
    }
    // 255 / 5 is 51 steps: 25 rounds make 50, and in round 26 the first screen makes the last one,
    // after which the second finds the state at 0.
    EXPECT_EQ(updates, 26) << "51 steps on two screens";
    EXPECT_EQ(ScreenFadeAlpha, 255);

    ScreenFadeState = 3;
    first->Update();
    EXPECT_EQ(ScreenFadeAlpha, 255) << "a held cover is not stepped";
    ScreenFadeState = 2;
    for (int32_t i = 0; i < 51; ++i)
        first->Update();
    EXPECT_EQ(ScreenFadeState, 0);
    EXPECT_EQ(ScreenFadeAlpha, 0);
}

TEST_F(ScreenBase, DecorativeBirdsComeEveryThreeHundredUpdatesOnceLoaded)
{
    auto screen = Screen(0);
    for (int32_t i = 0; i < 300; ++i)
        screen->Update();
    EXPECT_EQ(MenuFlyingBirds.Count(), 0) << "nothing before the game is loaded";

    GameResourcesLoaded = true;
    for (int32_t i = 0; i < 299; ++i)
        screen->Update();
    EXPECT_EQ(MenuFlyingBirds.Count(), 0);
    screen->Update();
    ASSERT_EQ(MenuFlyingBirds.Count(), 20) << "the first bird makes the pool";
    EXPECT_EQ(MenuFlyingBirds.mBirds[0].mType, CFlyingBonus::kFlying);
    const float y = MenuFlyingBirds.mBirds[0].mY;
    EXPECT_TRUE(y >= 30.0f && y <= 249.0f) << y;
    const float x = MenuFlyingBirds.mBirds[0].mX;
    // The bird starts 10 pixels outside the left or right edge and has already moved once, because
    // the update that makes it also steps it.
    EXPECT_TRUE(x == -10.0f + MenuFlyingBirds.mBirds[0].mSpeedX ||
                x == 810.0f + MenuFlyingBirds.mBirds[0].mSpeedX)
        << x;

    // A right click leaves them; a left click on one strikes it.
    const CFlyingBonus bird = MenuFlyingBirds.mBirds[0];
    screen->MouseDown(static_cast<int32_t>(bird.mX), static_cast<int32_t>(bird.mY), -1);
    EXPECT_EQ(MenuFlyingBirds.mBirds[0].mType, CFlyingBonus::kFlying);
    screen->MouseDown(static_cast<int32_t>(bird.mX), static_cast<int32_t>(bird.mY), 1);
    EXPECT_EQ(MenuFlyingBirds.mBirds[0].mType, CFlyingBonus::kFree);
}

TEST_F(ScreenBase, PalmsSwayOnlyWithAcceleration)
{
    auto screen = Screen(0);
    // The starting angles are random, so only their range can be checked, with a little room for
    // float rounding.
    for (float angle : screen->mCrownAngle)
        EXPECT_TRUE(angle >= -0.2f - 1e-6f && angle <= 0.29f + 1e-6f) << angle;
    const float crown = screen->mCrownAngle[0];
    const float back = screen->mBackAngle[1];
    // Without 3D the palms stand still, and the first update after switching it on must move them
    // by exactly one step.
    Option3D = 0;
    screen->Update();
    EXPECT_EQ(screen->mCrownAngle[0], crown);
    Option3D = 1;
    screen->Update();
    EXPECT_FLOAT_EQ(screen->mCrownAngle[0], crown + 0.002f) << "the left crown rises first";
    EXPECT_FLOAT_EQ(screen->mBackAngle[1], back - 0.0002f) << "the right back leaves fall first";

    // At the top a rising angle turns; at the bottom a falling one does.
    screen->mCrownAngle[0] = 0.2f;
    screen->Update();
    EXPECT_EQ(screen->mCrownRising[0], 0);
    EXPECT_EQ(screen->mCrownAngle[0], 0.2f);
    screen->mCrownAngle[0] = -0.3f;
    screen->Update();
    EXPECT_EQ(screen->mCrownRising[0], 1);
    EXPECT_EQ(screen->mCrownAngle[0], -0.3f);
}

TEST_F(ScreenBase, TheGameCursorAnimatesEveryTwentyUpdatesAndIsDrawnAtThePointer)
{
    MemoryImage arrow;
    arrow.Create(2, 2);
    std::fill(arrow.GetBits(), arrow.GetBits() + 4, 0xFFFF0000u);
    // The bits were written directly, so the image has to be told that they changed.
    arrow.NoteBitsChanged();
    MemoryImage strip;
    strip.Create(2, 6);
    // Three rows make three frames, so the frame number wraps to 0 at update 60.
    strip.mNumRows = 3;
    GameCursorImages[3] = &arrow;
    GameCursorImages[9] = &strip;

    auto screen = Screen(0);
    GameResourcesLoaded = true;
    GameCursorIndex = 9;
    std::vector<int32_t> frames;
    for (int32_t i = 1; i <= 80; ++i)
    {
        screen->Update();
        if (i % 20 == 0)
            frames.push_back(GameCursorFrame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 0, 1}));

    GameCursorIndex = 3;
    SetGameCursorPos(20, 30);
    struct Case
    {
        uint8_t custom, outside;
        bool drawn;
    };
    // The cursor is drawn only if the custom cursor is switched on and the mouse is inside the
    // window.
    for (const Case& c : {Case{1, 0, true}, Case{0, 0, false}, Case{1, 1, false}})
    {
        OptionCustomCursor = c.custom;
        MouseOutsideWindow = c.outside;
        MemoryImage frame;
        frame.Create(40, 40);
        Graphics g(&frame);
        DrawGameCursor(&g);
        // With the pointer at (20, 30) the arrow covers (13, 22), 7 pixels left of it and 8 above;
        // (12, 21) lies just outside the image.
        EXPECT_EQ(frame.GetBits()[22 * 40 + 13] != 0, c.drawn) << int(c.custom) << int(c.outside);
        EXPECT_EQ(frame.GetBits()[21 * 40 + 12], 0u);
    }
    // The images are local to this test, so the global slots must not keep pointing at them.
    GameCursorImages[3] = GameCursorImages[9] = nullptr;
}

TEST_F(ScreenBase, SetupButtonCentresATextButtonAndCutsAPictureButtonInThree)
{
    auto screen = Screen(2);
    CImageListEntry entry;
    std::snprintf(entry.mName, sizeof(entry.mName), "ok");
    entry.mX = 100;
    entry.mWidth = 200;
    entry.mY = 50;
    // The layout entry is put in by hand, and the count must be raised with it for the name to be
    // found.
    screen->mImages->mEntries[0] = entry;
    screen->mImages->mCount = 1;

    ButtonWidget text(1, screen.get());
    text.mLabel = "Go";
    FixedWidthFont font(10, 12);
    int32_t rect[4] = {};
    screen->SetupButton(&text, rect, "ok", &font, nullptr);
    // The rectangle is ordered x, width, y, height. The label is 2 characters of 10 pixels, so it
    // starts at 100 + (200 - 20) / 2 = 190.
    EXPECT_EQ(rect[0], 100 + (200 - 20) / 2);
    EXPECT_EQ(rect[1], 20);
    EXPECT_EQ(rect[3], 12);
    // The button is placed with the slide included, and this screen still waits 1600 pixels to the
    // left.
    EXPECT_EQ(text.mX, -1600 + 190);

    MemoryImage picture;
    picture.Create(100, 30);
    ButtonWidget framed(2, screen.get());
    framed.mButtonImage = &picture;
    screen->SetupButton(&framed, rect, "ok", &font, "missing");
    EXPECT_EQ(framed.mLabel, "");
    // A third of 100 is cut to 33: the pointer-over picture starts at 33, the pressed one at 66,
    // and the last pixel column is left out.
    EXPECT_EQ(framed.mOverRect, Rect(33, 0, 33, 30));
    EXPECT_EQ(framed.mDownRect, Rect(66, 0, 33, 30));
    EXPECT_EQ(framed.mX, 0) << "placed by its screen's update";
}

} // namespace
