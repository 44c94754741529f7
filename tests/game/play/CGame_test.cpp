#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/RotateShortcuts.h"
#include "framework/graphics/SurfaceRows.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/CParticleSystem.h"
#include "game/screens/CDecorParallax.h"
#include "game/screens/CDialogLoading.h"
#include "game/screens/CDialogName.h"
#include "game/screens/CMainMenu.h"
#include "game/screens/COptionsMenu.h"
#include "game/shell/GameOptions.h"
#include "game/shell/StageImages.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class PlayScreen : public PlayScreenTest
{
protected:
    CGame& Started(int32_t mode = CGame::kAdventure)
    {
        return StartedGame(mode, PlayableLevel({StraightPath(100, 200, 4, 0, 150)}));
    }
    static int32_t Count(const std::vector<int32_t>& sounds, int32_t sound)
    {
        return static_cast<int32_t>(std::count(sounds.begin(), sounds.end(), sound));
    }
};

TEST_F(PlayScreen, TheIntroductionSoundsAtSeventyAndPlayBeginsAtTwoHundredFifty)
{
    mApp->mCurrentStage = 2;
    CGame& game = Started();
    EXPECT_EQ(game.mSlideOffset, 1600) << "waiting to slide in";
    game.mSlideOffset = 0;
    PlayMouseX = 374;
    PlayMouseY = 100;
    mApp->TakePlayed();
    int32_t soundAt = -1;
    for (int32_t update = 1; update <= 249; ++update)
    {
        game.Update();
        if (soundAt < 0 && Count(mApp->TakePlayed(), SOUND_START) == 1)
            soundAt = update;
        game.MouseDown(374, 100, 1);
    }
    EXPECT_EQ(soundAt, 70);
    EXPECT_TRUE(game.mFlyingBirds.empty()) << "the gun waits for play";
    EXPECT_EQ(game.mGun.queue[0].x, -100.0f) << "nor does it aim";
    game.Update();
    EXPECT_TRUE(game.PlayRuns());
    EXPECT_EQ(game.mGun.queue[0].y, 560 - 23 - 45.0f) << "it aims as play begins";
    game.MouseDown(374, 100, 1);
    EXPECT_EQ(game.mFlyingBirds.size(), 1u);
}

TEST_F(PlayScreen, ShotsFlyBounceOffTheWallsAndLeaveTheField)
{
    CGame& game = Started();
    SkipIntro(game);
    // Over a board without chains the shot meets nothing.
    for (CChain& chain : game.mChains)
        chain.mInUse = 0;
    game.MouseMove(700, 460);
    game.MouseDown(700, 460, 1);
    ASSERT_EQ(game.mFlyingBirds.size(), 1u);
    bool bounced = false;
    int32_t updates = 0;
    while (!game.mFlyingBirds.empty() && updates < 1000)
    {
        game.Update();
        ++updates;
        if (!game.mFlyingBirds.empty() && game.mFlyingBirds[0].vx < 0)
            bounced = true;
    }
    EXPECT_TRUE(bounced) << "turned back at the right wall";
    EXPECT_TRUE(game.mFlyingBirds.empty());
    EXPECT_EQ(LevelStats.mShots, 1);
    EXPECT_EQ(LevelStats.mLostShots, 1);
    EXPECT_EQ(Count(mApp->TakePlayed(), SOUND_OUT_SCREEN), 1);
}

TEST_F(PlayScreen, AnInactiveApplicationDimsThePlayAndPausesIt)
{
    CGame& game = Started();
    SkipIntro(game);
    game.Update();
    mApp->mGame = &game;
    mApp->LostFocus();
    PlayFlyingBirds.mSpawnX = 300;
    PlayFlyingBirds.SpawnRandom(1);
    const float birdX = PlayFlyingBirds.mBirds[0].mX;
    const int32_t intro = game.mTimers[CGame::kTimerIntro].mRemaining;
    for (int32_t i = 0; i < 128; ++i)
        game.Update();
    EXPECT_EQ(game.mPauseDim, 128);
    game.Update();
    EXPECT_EQ(game.mPauseDim, 128);
    EXPECT_EQ(game.mTimers[CGame::kTimerIntro].mRemaining, intro) << "play waits";
    EXPECT_GT(PlayFlyingBirds.mBirds[0].mX, birdX) << "the flying birds keep going";

    mApp->GotFocus();
    game.Update();
    EXPECT_EQ(game.mPauseDim, 127);
    mApp->mGame = nullptr;
}

TEST_F(PlayScreen, TheMenuWaitsForTheIntroductionAndEscapeOpensIt)
{
    CGame& game = Started();
    mApp->TakePlayed();
    game.KeyChar(27);
    game.ButtonDepress(CGame::kMenuButton);
    EXPECT_TRUE(mApp->TakePlayed().empty()) << "not even the click";
    EXPECT_TRUE(game.mRunning);

    SkipIntro(game);
    while (game.mTimers[CGame::kTimerIntro].IsRunning())
        game.Update();
    game.KeyChar(27);
    EXPECT_FALSE(game.mRunning);
    EXPECT_EQ(game.mSlideDirection, 2);
    EXPECT_EQ(game.mClosing, 1);
    EXPECT_EQ(Count(mApp->TakePlayed(), SOUND_BUTTON), 1);
}

TEST_F(PlayScreen, TheWatchersEyesFollowThePointerWithinFourPixels)
{
    CGame& game = Started();
    ASSERT_FALSE(game.mWatchers.empty());
    DangerWatcher& watcher = game.mWatchers[0];
    game.MouseMove(watcher.mEye1X + 3, watcher.mEye1Y - 4);
    EXPECT_EQ(watcher.mEye1OffsetX, 3.0f);
    EXPECT_EQ(watcher.mEye1OffsetY, -4.0f);
    game.MouseMove(watcher.mEye1X + 4, watcher.mEye1Y);
    EXPECT_EQ(watcher.mEye1OffsetX, 4.0f) << "4 is already outside: scaled to 4";
    game.MouseMove(watcher.mEye1X - 30, watcher.mEye1Y + 40);
    EXPECT_FLOAT_EQ(watcher.mEye1OffsetX, -2.4f);
    EXPECT_FLOAT_EQ(watcher.mEye1OffsetY, 3.2f);
    watcher.mState = DangerWatcher::kOn;
    game.MouseMove(0, 0);
    EXPECT_FLOAT_EQ(watcher.mEye1OffsetX, -2.4f) << "an alarmed watcher keeps its eyes";
}

TEST_F(PlayScreen, TheAimGuideTurnsAtDeflectorsAndStopsAtADiamond)
{
    CLevelData level = PlayableLevel({StraightPath(100, 200, 4, 0, 150)});
    for (CLevelVariant& v : level.mVariants)
        v.mDeflectors = {{3.0f, 0.0f, 418, 316, 0, 1.0f}};
    CGame& game = StartedGame(CGame::kAdventure, level);
    game.mSlideOffset = 0;
    game.mTimers[CGame::kTimerHelp].Set(2000, 2000);
    MemoryImage screen;
    screen.Create(800, 600);
    auto draw = [&]
    {
        Graphics g(&screen);
        game.Draw(&g);
    };

    // Straight up from below the deflector, now at (400, 300).
    AimGuideBird = CBird();
    AimGuideBird.x = 396;
    AimGuideBird.y = 500;
    AimGuideBird.vy = -4;
    draw();
    EXPECT_EQ(AimGuideBird.angle, 1.0f) << "turned by the deflector";
    EXPECT_GT(AimGuideBird.x, 396.0f);

    AimGuideBird = CBird();
    AimGuideBird.x = 396;
    AimGuideBird.y = 500;
    AimGuideBird.vy = -4;
    AimGuideBird.angle = 1.0f;
    draw();
    EXPECT_EQ(AimGuideBird.x, 396.0f) << "the deflector's own angle passes";

    Diamond diamond;
    diamond.mX = 396;
    diamond.mY = 420;
    game.mDiamonds.push_back(diamond);
    AimGuideBird = CBird();
    AimGuideBird.x = 396;
    AimGuideBird.y = 500;
    AimGuideBird.vy = -4;
    AimGuideBird.angle = 1.0f;
    draw();
    // 64 pixels up on step 16: 16 from the diamond, within reach (256 < 300).
    EXPECT_EQ(AimGuideBird.y, 436.0f) << "stopped on the first dot step within reach";
}

// The guide's flight runs in Draw, once per frame: it must leave the game's random numbers
// and particles alone, or a replay depends on how many frames were drawn.
TEST_F(PlayScreen, AGuideOfTheLoadedBirdsColourIsStillAGuideAndShedsNoFeathers)
{
    CGame& game = Started();
    game.mSlideOffset = 0;
    game.mTimers[CGame::kTimerHelp].Set(2000, 2000);
    AimGuideBird = CBird();
    game.mGun.queue[0].color = AimGuideBird.color;
    game.Update();
    EXPECT_EQ(AimGuideBird.kind, CBird::kAimGuide);

    AimGuideBird.x = 400;
    AimGuideBird.y = 450;
    AimGuideBird.vx = -4;
    AimGuideBird.vy = 0;
    const size_t emitters = GlobalParticles.mEmitters.size();
    MemoryImage screen;
    screen.Create(800, 600);
    Graphics g(&screen);
    game.Draw(&g);
    EXPECT_GT(AimGuideBird.x, static_cast<float>(FieldLeft)) << "turned at the walls";
    EXPECT_EQ(GlobalParticles.mEmitters.size(), emitters);
}

// The game started as a player starts it: the main menu opens the play screen, which the
// loading veil starts and slides in.
class OpenLevel : public PlayScreenTest
{
protected:
    OpenLevel()
    {
        WriteLevel(CGame::kAction, 1, 1, PlayableLevel({StraightPath(100, 200, 4, 0, 150)}));
    }
    void ReachMainMenu()
    {
        // The data set has no sound files: no sound device is opened.
        mApp->mNoSoundNeeded = true;
        mApp->Init();
        mApp->LoadNow();
        ASSERT_GT(mApp->StepUntil(
                      [&]
                      {
                          return mApp->mMainMenu && mApp->mMainMenu->mSlideOffset == 0 &&
                                 !mApp->mDecorParallax->IsBusy();
                      }),
                  0);
    }
    // The mode's first level opened as "-level" opens it, played until it stands settled.
    void ReachLevel(int32_t mode)
    {
        mApp->RequestDirectLevel(mode, 0, 1, 1);
        ReachMainMenu();
        ASSERT_GT(mApp->StepUntil(
                      [&]
                      {
                          return mApp->mGame && mApp->mGame->PlayRuns() &&
                                 mApp->mGame->mSlideOffset == 0 &&
                                 !mApp->mDecorParallax->IsBusy() && mApp->mDialogMap.empty();
                      }),
                  0);
    }
    // A far layer that covers the screen: the background is kept, and every frame is drawn
    // over the same pixels.
    void CoverTheScreen()
    {
        MemoryImage*& far = mApp->mStageImages[mApp->mCurrentStage].mLayers[0];
        delete far;
        far = new MemoryImage();
        far->Create(800, 600);
        for (int64_t i = 0; i < far->GetPixelCount(); ++i)
            far->GetBits()[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u) >> 8;
        far->NoteBitsChanged();
    }
    static std::vector<uint8_t> ScreenRows(DDImage* screen)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(screen->LockRows());
        SurfaceRows rows;
        EXPECT_TRUE(SurfaceRows::Of(screen, rows));
        bytes.resize(static_cast<size_t>(rows.mRowBytes) * static_cast<size_t>(rows.mHeight));
        rows.Read(rows.Whole(), bytes.data(), static_cast<size_t>(rows.mRowBytes));
        screen->UnlockRows();
        return bytes;
    }
    // Translucent pictures with cels, standing in for the ones the small data set lacks.
    static std::unique_ptr<MemoryImage> CelPicture(int32_t width, int32_t height, int32_t rows,
                                                   uint32_t seed)
    {
        auto picture = std::make_unique<MemoryImage>();
        picture->Create(width, height * rows);
        uint32_t* bits = picture->GetBits();
        for (int64_t i = 0; i < picture->GetPixelCount(); ++i)
            bits[i] = (0x50000000u + 0x28000000u * static_cast<uint32_t>(i % 5)) |
                      ((static_cast<uint32_t>(i) + seed) * 2654435761u) >> 8;
        picture->mNumRows = rows;
        picture->NoteBitsChanged();
        return picture;
    }
    // What was last asked of the menu track (track 0) since the last call, or "".
    std::string LastMenuTrackCall()
    {
        std::string last;
        for (const std::string& call : mApp->mMusic->Take())
        {
            if (call.rfind("fade in 0 ", 0) == 0 || call.rfind("fade out 0 ", 0) == 0)
                last = call;
        }
        return last;
    }
    // Draws frames with the flying birds moving under the screens' still parts, each once as
    // the background keeps it and once drawn whole, background and screens, and expects the
    // same pixels; returns the number of frames that put the picture kept with the screens.
    int32_t KeptFramesMatchDrawnOnes(const std::function<void(int32_t)>& eachFrame = nullptr)
    {
        CDecorParallax& background = *mApp->mDecorParallax;
        DDImage* screen = mApp->mDDInterface->GetScreenImage();
        if (screen == nullptr)
        {
            ADD_FAILURE() << "no screen image";
            return 0;
        }
        CoverTheScreen();
        // Translucent pictures over it, where a picture drawn twice or under the wrong layer
        // shows: the birds, the poles and the board under the birds.
        auto translucent = [](MemoryImage* picture, uint32_t seed)
        {
            ASSERT_NE(picture, nullptr);
            uint32_t* bits = picture->GetBits();
            for (int64_t i = 0; i < picture->GetPixelCount(); ++i)
                bits[i] = (0x40000000u + 0x30000000u * static_cast<uint32_t>(i % 3)) |
                          ((static_cast<uint32_t>(i) + seed) * 2654435761u) >> 8;
            picture->NoteBitsChanged();
        };
        translucent(GameImages.mBirds[CGameImages::kFly][1], 1);
        translucent(GameImages.mBirds[CGameImages::kFlySmall][0], 2);
        for (MemoryImage* column : mApp->mStageImages[mApp->mCurrentStage].mColumns)
        {
            if (column)
                translucent(column, 7);
        }
        auto rows = [&] { return ScreenRows(screen); };
        // Birds over the board, over a pole, and half off the screen, moving between frames.
        MenuFlyingBirds = CFlyingBonusList();
        MenuFlyingBirds.mSlotLimit = 0;
        for (int32_t colour : {1, 0, 1})
            MenuFlyingBirds.Init(colour == 1 ? CFlyingBonus::kLarge : CFlyingBonus::kSmall, 0, 0,
                                 colour);
        int32_t kept = 0;
        for (int32_t frame = 0; frame < 5; ++frame)
        {
            SCOPED_TRACE(frame);
            const float places[3][2] = {{250.5f + 13 * frame, 180.25f},
                                        {12.0f + 7 * frame, 300},
                                        {785.75f - 9 * frame, 40}};
            for (size_t i = 0; i < 3; ++i)
            {
                MenuFlyingBirds.mBirds[i].mX = places[i][0];
                MenuFlyingBirds.mBirds[i].mY = places[i][1];
                MenuFlyingBirds.mBirds[i].mFrame = frame % 2;
            }
            if (eachFrame)
                eachFrame(frame);
            mApp->mWidgetManager->DirtyAll();
            mApp->Draw();
            const std::vector<uint8_t> drawn = rows();
            if (!background.mLastWithScreens.empty() &&
                background.mWithScreens.Holds(background.mLastWithScreens))
                ++kept;
            background.mKeepPictures = false;
            mApp->mWidgetManager->DirtyAll();
            mApp->Draw();
            background.mKeepPictures = true;
            EXPECT_TRUE(rows() == drawn);
        }
        return kept;
    }
};

// The stage background keeps what stands still of the screens over it (their pictures, the
// main menu's backs and welcome line, the board under the birds) in a picture of its own, and
// draws the birds flying under them afresh in their holes: every frame is the one the screens
// draw themselves.
TEST_F(OpenLevel, TheBackgroundKeepsTheMainMenusStillPartsAndTheFramesStayTheSame)
{
    ReachMainMenu();
    ASSERT_NE(mApp->mMainMenu, nullptr);
    EXPECT_GE(KeptFramesMatchDrawnOnes(), 3) << "the frames after the first two put it";
}

// Drawn by the 3D device, the background and the screens' still parts are kept alike.
TEST_F(OpenLevel, TheBackgroundIsKeptOnTheThreeDDeviceAndTheFramesStayTheSame)
{
    ReachLevel(CGame::kAction);
    ASSERT_NE(mApp->mGame, nullptr);
    CGame& game = *mApp->mGame;
    ASSERT_NE(game.mRightPole[0], 0) << "the play screen stands between its poles";
    // Kept at exit without asking.
    mApp->RegistryWriteBoolean("Is3D", true);
    mApp->SwitchDisplay(true, true);
    ASSERT_TRUE(mApp->Is3DAccelerated());
    // With the game's 3D option the palms sway, turned every frame: they are drawn afresh
    // over the kept picture.
    Option3D = 1;
    StageImages& stage = mApp->mStageImages[mApp->mCurrentStage];
    uint32_t seed = 11;
    for (MemoryImage** palm : {&stage.mPalmLeavesBack, &stage.mPalmLeavesFront, &stage.mPalmLeaf})
    {
        delete *palm;
        *palm = CelPicture(90, 60, 1, seed++).release();
    }
    StillPicture::State still;
    bool whole = false;
    EXPECT_TRUE(game.AddStillUnderlayState(still, &whole)) << "the swaying palms leave it kept";
    EXPECT_GE(KeptFramesMatchDrawnOnes(
                  [&](int32_t frame)
                  {
                      for (int32_t pole = 0; pole < 2; ++pole)
                      {
                          game.mBackAngle[pole] = 0.03f * static_cast<float>(frame - pole);
                          game.mFrontAngle[pole] = -0.05f * static_cast<float>(frame);
                          game.mCrownAngle[pole] = 0.2f - 0.07f * static_cast<float>(frame);
                      }
                  }),
              3)
        << "the frames after the first two put it";
}

TEST_F(OpenLevel, TheBackgroundKeepsThePlayScreensStillPartsAndTheFramesStayTheSame)
{
    ReachLevel(CGame::kAction);
    ASSERT_NE(mApp->mGame, nullptr);
    ASSERT_NE(BoardImage1, nullptr);
    {
        Graphics board(BoardImage1);
        board.SetColor(Color(200, 60, 30, 150));
        board.FillRect(0, 0, 800, 300);
        board.SetColor(Color(20, 90, 220, 90));
        board.FillRect(0, 300, 800, 300);
    }
    ++BoardImageSerial;
    EXPECT_GE(KeptFramesMatchDrawnOnes(), 3) << "the frames after the first two put it";
}

// The arcade grid's birds are drawn at their float positions through the filtered path: a
// level whose grid sinks by fractions of a pixel, takes shots, plays its birds' animations
// and fades and drops birds shows the frames the general rotation and its per-pixel formulas
// draw, windowed in 32 bits and full screen in 16, from plain and palettized pictures.
TEST_F(OpenLevel, ArcadeFramesAreTheOnesTheGeneralRotationDraws)
{
    WriteLevel(CGame::kArcade, 1, 1, PlayableLevel({StraightPath(100, 200, 4, 0, 150)}));
    ReachLevel(CGame::kArcade);
    ASSERT_NE(mApp->mGame, nullptr);
    CGame& game = *mApp->mGame;
    CoverTheScreen();
    // Every colour's grid pictures, translucent, the odd colours' palettized; the data set's
    // own are put back afterwards.
    std::vector<std::unique_ptr<MemoryImage>> pictures;
    std::vector<std::pair<MemoryImage**, MemoryImage*>> replaced;
    auto stand = [&](MemoryImage*& slot, int32_t side, int32_t rows, bool palettized)
    {
        pictures.push_back(CelPicture(side, side, rows, static_cast<uint32_t>(pictures.size())));
        if (palettized)
        {
            uint32_t* bits = pictures.back()->GetBits();
            for (int64_t i = 0; i < pictures.back()->GetPixelCount(); ++i)
                bits[i] &= 0xf0c0c080;
            pictures.back()->NoteBitsChanged();
            ASSERT_TRUE(pictures.back()->Palettize());
        }
        replaced.emplace_back(&slot, slot);
        slot = pictures.back().get();
    };
    for (int32_t colour = 0; colour < CGameImages::kColors; ++colour)
    {
        stand(GameImages.mBirds[CGameImages::kGlow][colour], 46, 4, colour % 2);
        stand(GameImages.mBirds[CGameImages::kHit][colour], 46, 8, colour % 2);
    }
    for (int32_t colour = 0; colour < CGameImages::kGunKinds; ++colour)
        stand(GameImages.mGunBirds[CGameImages::kGunS][colour], 36, 8, colour % 2);
    std::vector<CBird*> placed;
    for (std::vector<CBird>& row : game.mGridRows)
        for (CBird& bird : row)
            if (bird.state == CBird::kOnBoard)
                placed.push_back(&bird);
    ASSERT_GE(placed.size(), 6u);
    const float firstY = placed[0]->y;
    int32_t frames = 0;
    std::vector<uint32_t> depths;
    for (int32_t depth = 0; depth < 2; ++depth)
    {
        if (depth == 1)
            mApp->SwitchScreenMode(!mApp->mIsWindowed, false, true);
        DDImage* screen = mApp->mDDInterface->GetScreenImage();
        ASSERT_NE(screen, nullptr);
        for (int32_t frame = 0; frame < 16; ++frame)
        {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " frame " << frame);
            // A hit and a seated animation, a fading bird, a bird dropped from the grid.
            placed[1]->animMode = 1;
            placed[1]->animCounter = frame % 8;
            placed[2]->animMode = 2;
            placed[2]->animCounter2 = (frame + 3) % 8;
            placed[3]->alpha = 30 + 13 * frame;
            if (frame == 4 + depth)
                placed[4]->state = CBird::kFalling;
            if (game.mFlyingBirds.empty() && game.mGun.reloadLeft == 0)
            {
                game.MouseMove(380 + 10 * frame, 150);
                game.mGun.Fire();
            }
            game.Update();
            mApp->mWidgetManager->DirtyAll();
            mApp->Draw();
            const std::vector<uint8_t> shortcut = ScreenRows(screen);
            SetRotateShortcuts(false);
            mApp->mWidgetManager->DirtyAll();
            mApp->Draw();
            SetRotateShortcuts(true);
            EXPECT_TRUE(ScreenRows(screen) == shortcut);
            ++frames;
        }
        depths.push_back(screen->mLockedSurfaceDesc.ddpfPixelFormat.dwRGBBitCount);
    }
    for (const auto& [slot, picture] : replaced)
        *slot = picture;
    EXPECT_NE(std::floor(placed[0]->y - firstY), placed[0]->y - firstY) << "sunk by fractions";
    EXPECT_EQ(frames, 32);
    std::sort(depths.begin(), depths.end());
    EXPECT_EQ(depths, (std::vector<uint32_t>{16, 32})) << "full screen and windowed";
}

// The danger watcher's alarm leaves a colour that changes every frame; the panels' kept draw
// is held through it, and the frames stay the ones drawn whole.
TEST_F(OpenLevel, AnAlarmedWatcherLeavesThePanelsRecordHeld)
{
    WriteLevel(CGame::kArcade, 1, 1, PlayableLevel({StraightPath(100, 200, 4, 0, 150)}));
    ReachLevel(CGame::kArcade);
    ASSERT_NE(mApp->mGame, nullptr);
    CGame& game = *mApp->mGame;
    CoverTheScreen();
    ASSERT_FALSE(game.mWatchers.empty());
    game.mWatchers[0].mState = DangerWatcher::kOn;
    // No gun birds, whose own draws would set a colour of their own over the alarm's.
    game.mGun.queue.clear();
    DDImage* screen = mApp->mDDInterface->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    std::vector<int64_t> held;
    for (int32_t frame = 0; frame < 5; ++frame)
    {
        SCOPED_TRACE(frame);
        game.mRunnerAlpha = 100 + 30 * frame;
        mApp->mWidgetManager->DirtyAll();
        mApp->Draw();
        // The first frame finds the panels as the level's opening left them.
        ASSERT_TRUE(frame == 0 || game.mHudRecord.mHeld);
        if (frame == 2)
            held = game.mHudRecord.mInputs;
        if (frame > 2)
        {
            EXPECT_TRUE(game.mHudRecord.mInputs == held) << "the record was taken again";
        }
        const std::vector<uint8_t> kept = ScreenRows(screen);
        game.mHudRecord.Forget();
        mApp->mWidgetManager->DirtyAll();
        mApp->Draw();
        EXPECT_TRUE(ScreenRows(screen) == kept);
    }
}

TEST_F(OpenLevel, TheMainMenuGivesWayToTheLevelBehindTheLoadingVeil)
{
    mApp->RequestDirectLevel(CGame::kAction, 0, 1, 1);
    // No frame is drawn: how many are drawn depends on the machine, and the level must open
    // at the same update in a run and its replay.
    ReachMainMenu();
    ASSERT_NE(mApp->mGame, nullptr) << "opened as the main menu came to rest";
    CDialogLoading* veil = dynamic_cast<CDialogLoading*>(mApp->mDialogMap[0]);
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->mX, (800 - 431) / 2);
    EXPECT_EQ(mApp->StepUntil([&] { return mApp->mGame->mRunning; }), 26)
        << "the level starts at full veil";
    EXPECT_EQ(GameMode, CGame::kAction);
    EXPECT_EQ(mApp->StepUntil([&] { return mApp->mDialogMap.count(0) == 0; }), 25);
    EXPECT_EQ(mApp->StepUntil([&] { return mApp->mGame->mSlideOffset == 0; }), 80);
    EXPECT_EQ(mApp->mGame->mMenuButton->mX, mApp->mGame->mHudRects[CGame::kRectMenu][0])
        << "the menu button stops where the HUD does";
    mApp->StepUntil([&] { return !mApp->mDecorParallax->IsBusy(); });
    EXPECT_EQ(mApp->mMainMenu, nullptr) << "the screen it was opened from is closed";
    EXPECT_EQ(CurrentGame, mApp->mGame);
    mApp->Draw();
}

TEST_F(OpenLevel, OnTheFirstStartTheLevelIsPlayedByItsOwnPlayerWithNoNameDialog)
{
    mApp->RequestDirectLevel(CGame::kAction, 0, 1, 1);
    ReachMainMenu();
    ASSERT_GT(mApp->StepUntil([&] { return mApp->mGame != nullptr; }), 0);
    mApp->StepUntil([&] { return mApp->mGame->mSlideOffset == 0; });
    EXPECT_EQ(mApp->GetDialog(CDialogName::kDialogId), nullptr) << "nothing asks under the level";
    EXPECT_EQ(ProfileList.mCount, 1);
    EXPECT_STREQ(ProfileList.GetCurrent()->mName, "Player");
    EXPECT_EQ(ProfileList.GetCurrent()->mCurrentStage[CGame::kAction], 1);
    EXPECT_EQ(GameMode, CGame::kAction);
}

TEST_F(OpenLevel, AMissingLevelNamedOnTheCommandLineLeavesTheMainMenuInPlace)
{
    mApp->RequestDirectLevel(CGame::kAction, 0, 1, 2);
    ReachMainMenu();
    CMainMenu* menu = mApp->mMainMenu;
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(mApp->StepUntil([&] { return mApp->mGame == nullptr; }), 50);
    mApp->Step(200);
    EXPECT_EQ(mApp->mMainMenu, menu);
    EXPECT_NE(menu->mWidgetManager, nullptr);
    EXPECT_EQ(menu->mSlideOffset, 0);
    EXPECT_EQ(menu->mClosing, 0);
    EXPECT_EQ(mApp->mDialogMap.count(0), 0u) << "the veil is gone";
    EXPECT_EQ(LastMenuTrackCall(), "fade in 0 0 0.001000 loop") << "the menu music comes back";
}

TEST_F(OpenLevel, ALevelThatFailsToStartReturnsToTheMainMenu)
{
    ReachMainMenu();
    ProfileList.Create("Tester");
    ProfileList.GetCurrent()->mCurrentLevel[CGame::kAction] = 9;
    GameMode = CGame::kAction;
    mApp->SwitchScreen(2, GameApp::kScreenOptions, GameApp::kScreenMainMenu,
                       GameApp::kKeepMainMenu);
    ASSERT_GT(mApp->StepUntil([&] { return !mApp->mDecorParallax->IsBusy(); }), 0);
    mApp->SwitchScreen(1, GameApp::kScreenGame, GameApp::kScreenOptions, -1);
    ASSERT_NE(mApp->mGame, nullptr);
    EXPECT_EQ(LastMenuTrackCall(), "fade out 0 stop 0.020000");
    EXPECT_GT(mApp->StepUntil([&] { return mApp->mGame == nullptr; }), 50);
    EXPECT_EQ(LastMenuTrackCall(), "fade in 0 0 0.001000 loop") << "the menu music comes back";
    ASSERT_NE(mApp->mMainMenu, nullptr);
    EXPECT_GT(mApp->StepUntil([&] { return mApp->mMainMenu->mSlideOffset == 0; }), 0);
    mApp->StepUntil([&] { return !mApp->mDecorParallax->IsBusy(); });
    EXPECT_EQ(mApp->mOptionsMenu, nullptr) << "the screen it was opened from is closed";
}

} // namespace
