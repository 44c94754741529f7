/*
 * Runs the play screen between its loading and the level's end: it reads the layout, turns
 * pointer, wheel and key input into gun and menu actions, and advances the level once per update.
 * Input handlers mostly change state such as the pointer position, the gun's state or mRunning,
 * and Update acts on it later. Update works through a series of gates: effects and the loss timer
 * come first, then come the inactive check, the slide and introduction, and last the mode's own
 * step with the gun. A step placed behind a gate stands still while that gate is closed, so the
 * order of the calls decides what goes on during a pause, an introduction or a loss.
 */
#include "game/play/CGame.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/CLevelVariant.h"
#include "game/play/CParticleSystem.h"
#include "game/play/PlayState.h"
#include "game/play/RandSpread.h"
#include "game/screens/CDecorParallax.h"
#include "game/screens/LevelResult.h"
#include "game/screens/StageDecorLists.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <algorithm>
#include <cmath>

namespace Vela
{

namespace
{

constexpr int32_t kEscape = 27;
constexpr int32_t kPoleWidth = 101;
constexpr int32_t kMaxPauseDim = 128;
constexpr int32_t kEyeReach = 4;
constexpr int32_t kIntroSoundAt = 70;
// This and kNextScreenAt are compared with == against a timer's elapsed count, so each value must
// be met by exactly one update; a timer that jumped over it would never trigger the action.
constexpr int32_t kNextScreenAt = 498;
constexpr float kProgressStep = 0.001f;
constexpr double kStageMusicFadeIn = 0.0005;

// Turns an eye toward the pointer, at most 4 pixels from its centre.
void TurnEye(int32_t eyeX, int32_t eyeY, float& offsetX, float& offsetY)
{
    // The pointer is cast to signed before the subtraction, so a pointer left of or above the eye
    // gives a negative offset instead of a huge unsigned one.
    const int32_t dx = static_cast<int32_t>(PlayMouseX) - eyeX;
    const int32_t dy = static_cast<int32_t>(PlayMouseY) - eyeY;
    offsetX = static_cast<float>(dx);
    offsetY = static_cast<float>(dy);
    // Close to the eye the raw offset is kept, which also keeps a zero vector away from
    // NormalizeVector. The range is half open on each axis: dx = 3, dy = 2 returns here, while dx
    // = 4 goes on to be scaled.
    if (dx >= -kEyeReach && dx < kEyeReach && dy >= -kEyeReach && dy < kEyeReach)
        return;
    NormalizeVector(offsetX, offsetY, static_cast<float>(kEyeReach));
}

} // namespace

CGame::CGame(GameApp* app, int32_t /*direction*/, const char* layout)
{
    // The screen waits off to the right until the loading dialog has started the level.
    SetUpScreen(app, 0, layout);
    // Update leaves DecorMode at 0 until this offset has come down to 0, that is, until the screen
    // stands in place.
    mSlideOffset = 2 * mScreenWidth;
    mEntering = 1;
    mRunning = false;
    PlayMouseX = 400;
    PlayMouseY = 300;

    GetEntryRect(mLeftPole, "stolb_left");
    GetEntryRect(mRightPole, "stolb_right");
    const CPlayerProfile* profile = CurrentProfile();
    // The saved mode and map are clamped because both serve as array indices below; without a
    // profile the first map is used.
    const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
    const int32_t map =
        profile ? std::clamp(profile->mCurrentMap[mode], 0, CPlayerProfile::kMaps - 1) : 0;
    const MemoryImage* pole = app ? app->mStageImages[app->mCurrentStage].mColumns[map] : nullptr;
    // The pole rectangles use the order x, width, y, height, so index 1 is the width and index 3
    // the height. The height comes from the stage's column picture and is 0 when there is none.
    mLeftPole[1] = kPoleWidth;
    mRightPole[1] = kPoleWidth;
    mLeftPole[3] = pole ? pole->mHeight : 0;
    mRightPole[3] = pole ? pole->mHeight : 0;

    GetAppEntryRect(mHudRects[kRectStatLeft], "stat_left");
    GetAppEntryRect(mHudRects[kRectStatRight], "stat_right");
    GetAppEntryRect(mHudRects[kRectProgress], "progr_game");
    GetAppEntryRect(mHudRects[kRectProgressFinal], "progr_final");
    GetEntryRect(mHudRects[kRectMenu], "menu");
    GetEntryRect(mHudRects[kRectStage], "stage");
    GetEntryRect(mHudRects[kRectGold], "gold");
    GetEntryRect(mHudRects[kRectLives], "lives");
    GetEntryRect(mHudRects[kRectScores], "scores");
    // The names stand in the order of the HudImage enum, because the loop stores picture i under
    // index i. A new picture must take the same place in both.
    static const char* const kHudImageNames[kHudImageCount] = {
        "stat_left",    "stat_right", "progr_game", "progr_final",
        "final_target", "final_eye",  "eye_alarm",  "btn_menu"};
    for (int32_t i = 0; i < kHudImageCount; ++i)
        mHudImages[i] = GetAppImage(kHudImageNames[i]);

    // The level's counters start from zero here; OpenNextLevelScreen later hands them to the
    // result screen.
    LevelStats = LevelCounters();
    const char* pause = GetText("pause");
    // GetText may give null, from which a std::string must not be built.
    mPauseText = pause ? pause : "";
    mPauseDim = 0;
}

CGame::~CGame()
{
    // The HUD pictures belong to the application's list.
    std::fill(std::begin(mHudImages), std::end(mHudImages), nullptr);
    // The screen owns the button: RemovedFromManager only takes it out of the manager, and this is
    // where it is freed.
    delete mMenuButton;
    mMenuButton = nullptr;
    // CurrentGame is cleared only if it still points here, so destroying an old screen does not
    // drop a newer one.
    if (CurrentGame == this)
        CurrentGame = nullptr;
}

CPlayerProfile* CGame::CurrentProfile()
{
    return ProfileList.GetCurrent();
}

// The result refers into PlayLevel, so it must not be held while that level is being replaced.
const CLevelVariant& CGame::CurrentVariant() const
{
    const CPlayerProfile* profile = CurrentProfile();
    const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
    const int32_t map =
        profile ? std::clamp(profile->mCurrentMap[mode], 0, CLevelData::kVariantCount - 1) : 0;
    return PlayLevel.mVariants[map];
}

bool CGame::PlayRuns() const
{
    return !mLosing && mRunning && mTimers[kTimerIntro].Elapsed() >= kPlayStart;
}

void CGame::StorePointer(int32_t x, int32_t y)
{
    // A drag past the window's edge holds the pointer at the edge.
    const int32_t width = mApp ? mApp->mWidth : mWidth;
    const int32_t height = mApp ? mApp->mHeight : mHeight;
    // Clamping comes before the cast, since a negative coordinate would become a huge unsigned
    // one. With a width of 800, x = -5 is stored as 0 and x = 900 as 799. The inner max keeps the
    // upper bound from falling below the lower one when the size is 0.
    PlayMouseX = static_cast<uint32_t>(std::clamp(x, 0, std::max(width - 1, 0)));
    PlayMouseY = static_cast<uint32_t>(std::clamp(y, 0, std::max(height - 1, 0)));
}

void CGame::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    // The button is made the first time the screen is added and reused when the screen is added
    // again after a removal.
    if (!mMenuButton)
    {
        mMenuButton = new ButtonWidget(kMenuButton, this);
        mMenuButton->SetFont(FONT_GENERAL);
        mMenuButton->SetColor(ButtonWidget::ColorLabel, Color(255, 255, 255, 215));
        mMenuButton->SetColor(ButtonWidget::ColorLabelHilite, Color(255, 255, 255));
        mMenuButton->SetColor(ButtonWidget::ColorLabelPressed, Color(245, 245, 245));
        mMenuButton->mButtonImage = mHudImages[kImageMenuButton];
        mMenuButton->mLabelOffsetX = -3;
        mMenuButton->SetHandCursor(true);
    }
    manager->AddWidget(mMenuButton);
    SetupButton(mMenuButton, mHudRects[kRectMenu], "menu", FONT_GENERAL, nullptr);
    mInactive = false;
    // Placement comes last, so that the button's final rectangle includes the current slide
    // offset.
    PlaceMenuButton();
}

void CGame::RemovedFromManager(WidgetManager* manager)
{
    CBaseMenu::RemovedFromManager(manager);
    if (mMenuButton)
        manager->RemoveWidget(mMenuButton);
}

void CGame::PlaceMenuButton()
{
    if (!mMenuButton)
        return;
    const int32_t* rect = mHudRects[kRectMenu];
    // The rectangle is stored as x, width, y, height while Resize takes x, y, width, height, hence
    // the mixed indices. The button gets a third of the entry's width: an entry 300 wide gives a
    // button 100 wide.
    mMenuButton->Resize(rect[0] + mSlideOffset, rect[2], rect[1] / 3, rect[3]);
}

void CGame::ButtonDepress(int32_t id)
{
    // The menu cannot be opened during the introduction, a loss or the move to the next level;
    // their timers would otherwise run on behind it.
    if (mTimers[kTimerLoss].IsRunning() || mTimers[kTimerIntro].IsRunning() ||
        mTimers[kTimerNext].IsRunning())
        return;
    if (mApp)
        mApp->PlaySample(SOUND_BUTTON);
    if (id != kMenuButton || !mApp)
        return;
    GameCursorIndex = 3;
    // With mRunning off, Update stops before the mode's step, so the level stands still behind the
    // menu.
    mRunning = false;
    mClosing = 1;
    mSlideDirection = 2;
    // The in-game menu slides in; this screen waits beside it.
    mApp->SwitchScreen(2, GameApp::kScreenGameMenu, -1, -1);
    if (mApp->mDecorParallax && !mApp->mDecorParallax->IsBusy())
        mApp->mDecorParallax->BeginSlide(2, -1);
}

void CGame::OpenNextLevelScreen()
{
    // The result screen tallies the level from these and stores a new best into the same
    // file, before it moves the profile on.
    LastLevelResult.mPoints = LevelStats.mPoints;
    LastLevelResult.mShots = LevelStats.mShots;
    LastLevelResult.mBestChain = LevelStats.mBestChain;
    LastLevelResult.mBestCombo = LevelStats.mBestCombo;
    LastLevelResult.mCoins = LevelStats.mCoins;
    LastLevelResult.mLostShots = LevelStats.mLostShots;
    LastLevelResult.mDiamonds = LevelStats.mDiamonds;
    LastLevelResult.mLevel = &PlayLevel;
    const CPlayerProfile* profile = CurrentProfile();
    LastLevelResult.mLevelFile = profile ? LevelFileName(mMode, *profile) : std::string();
    NoteLevelEnd("result shown");
    GameCursorIndex = 3;
    // Update opens this screen only while mRunning is set, so clearing it prevents a second
    // opening.
    mRunning = false;
    if (mApp)
        mApp->SwitchScreen(1, GameApp::kScreenNextLevel, GameApp::kScreenGame, -1);
}

void CGame::KeyChar(char character)
{
    // Escape takes the same path as a click on the button, so the same timers hold it back. While
    // the in-game menu is open, Escape is passed on like any other character.
    if (character == kEscape && mApp && !mApp->mGameMenu)
    {
        ButtonDepress(kMenuButton);
        return;
    }
    TypeDeveloperChar(character);
}

void CGame::TurnWatcherEyes()
{
    for (DangerWatcher& watcher : mWatchers)
    {
        // A watcher that is on keeps the eye offsets it has; the pointer moves only the eyes of
        // the others.
        if (watcher.mState == DangerWatcher::kOn)
            continue;
        TurnEye(watcher.mEye1X, watcher.mEye1Y, watcher.mEye1OffsetX, watcher.mEye1OffsetY);
        TurnEye(watcher.mEye2X, watcher.mEye2Y, watcher.mEye2OffsetX, watcher.mEye2OffsetY);
    }
}

void CGame::MouseMove(int32_t x, int32_t y)
{
    // The pointer must be stored first, because TurnEye reads it from PlayMouseX and PlayMouseY.
    StorePointer(x, y);
    if (CurrentGame)
        mGun.Aim();
    TurnWatcherEyes();
}

void CGame::MouseDrag(int32_t x, int32_t y)
{
    StorePointer(x, y);
    mGun.Aim();
}

void CGame::MouseDown(int32_t /*x*/, int32_t /*y*/, int32_t clickCode)
{
    mGun.OnMouseDown(clickCode);
}

void CGame::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCode*/)
{
    mGun.OnMouseUp();
}

void CGame::MouseWheel(int32_t delta)
{
    if (mLosing || !mRunning || mTimers[kTimerIntro].Elapsed() < kPlayStart ||
        mGun.state != CGun::kIdle || delta == 0)
        return;
    const int32_t slots = static_cast<int32_t>(mGun.queue.size());
    // A target of 0 means no move, as slot 0 holds the loaded bird and cannot be selected by the
    // wheel. With 4 slots, a positive delta takes the selection from 2 to 3 and does nothing at 3;
    // a negative one stops at 1.
    int32_t target = 0;
    if (delta > 0 && mGun.selected + 1 < slots)
        target = mGun.selected + 1;
    else if (delta < 0 && mGun.selected != 1)
        target = mGun.selected - 1;
    if (target <= 0)
        return;
    mGun.hovered = target;
    // Leaving kIdle makes the check above refuse further wheel steps until the gun is idle again.
    mGun.state = CGun::kSliding;
    PlayGameSound(SOUND_GUN_MOVE);
}

void CGame::StepAimGuideBird()
{
    if (mGun.queue.empty())
        return;
    const CBird& loadedBird = mGun.queue[0];
    // For an unchanged colour only position and motion are copied, so the guide keeps the rest of
    // its own state, such as its glow, from one update to the next.
    if (AimGuideBird.color == loadedBird.color)
    {
        // A guide that was never given a colour (or came from a save) is still a guide: as a
        // plain bird the guide's flight in Draw would shed feathers, drawing random numbers.
        AimGuideBird.kind = CBird::kAimGuide;
        AimGuideBird.x = loadedBird.x;
        AimGuideBird.y = loadedBird.y;
        AimGuideBird.pathPos = loadedBird.pathPos;
        AimGuideBird.pathSpeed = loadedBird.pathSpeed;
        AimGuideBird.angle = loadedBird.angle;
        AimGuideBird.vx = loadedBird.vx;
        AimGuideBird.vy = loadedBird.vy;
        AimGuideBird.bounceVx = loadedBird.bounceVx;
    }
    else
    {
        AimGuideBird = loadedBird;
        // The whole copy also brought the loaded bird's kind, so the guide's kind has to be set
        // after it.
        AimGuideBird.kind = CBird::kAimGuide;
    }
    AimGuideBird.StepGlow();
}

void CGame::StepLossSnapshot()
{
    if (mLosing)
    {
        // During a loss the snapshot gains 1 per update, so it takes 255 updates from clear to
        // full, and only then counts as shown.
        if (LossSnapshotAlpha < 255 && !LossSnapshotShown)
            ++LossSnapshotAlpha;
        if (LossSnapshotAlpha >= 255)
            LossSnapshotShown = 1;
        return;
    }
    if (!LossSnapshotShown)
        return;
    // Once losing is over, a shown snapshot fades by 2 per update: from 255 it reaches 1 after 127
    // updates, and the next one frees the picture.
    if (LossSnapshotAlpha > 2)
    {
        LossSnapshotAlpha -= 2;
        return;
    }
    LossSnapshotShown = 0;
    delete LossSnapshot;
    LossSnapshot = nullptr;
}

void CGame::StepDiamonds()
{
    const float bottom = static_cast<float>((mApp ? mApp->mHeight : mHeight) + 40);
    for (size_t i = 0; i < mDiamonds.size();)
    {
        Diamond& diamond = mDiamonds[i];
        if (diamond.mY > bottom)
        {
            // The next diamond moves into index i, so i must not advance; the reference taken
            // above is invalid from here on.
            mDiamonds.erase(mDiamonds.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        diamond.mX += diamond.mSpeedX;
        diamond.mY += diamond.mSpeedY;
        // Drag works against the direction of travel, and speeds within 0.01 of zero are left
        // alone.
        if (diamond.mSpeedX > 0.01f)
            diamond.mSpeedX -= diamond.mDragX;
        else if (diamond.mSpeedX < -0.01f)
            diamond.mSpeedX += diamond.mDragX;
        diamond.mSpeedY += diamond.mGravityY;
        if (mUpdateCount % 7 == 0)
        {
            if (++diamond.mFrame >= FrameCountOf(diamond.mImage))
                diamond.mFrame = 0;
            // The mask keeps the index between 0 and 3 whatever the kind holds.
            const int32_t* rgb = Diamond::kSparkle[diamond.mKind & 3];
            CParticleEmitter* emitter = GlobalParticles.AddEmitter();
            emitter->mSpawnX = static_cast<int32_t>(diamond.mX);
            emitter->mSpawnY = static_cast<int32_t>(diamond.mY);
            emitter->mAlphaBase = 255;
            emitter->mSpeedXBase = 1.0f;
            emitter->mSpeedXSpread = 0.6f;
            emitter->mSpeedYBase = 0.3f;
            emitter->mSpeedYSpread = 0.6f;
            emitter->mFrictionBase = 0.04f;
            emitter->mFrictionSpread = 0.02f;
            emitter->mGravityBase = 0.02f;
            emitter->mGravitySpread = 0.02f;
            emitter->mCountBase = 2;
            emitter->mFadeMode = 1;
            emitter->mLifetime = 60;
            emitter->mLifeBase = 10;
            emitter->mImage = GameImages.mSparkTrail;
            emitter->mFrameCount =
                GameImages.mSparkTrail ? FrameCountOf(GameImages.mSparkTrail) : 0;
            emitter->mFrameDelay = 5;
            emitter->mRandomStartFrame = 1;
            emitter->mRed = rgb[0];
            emitter->mGreen = rgb[1];
            emitter->mBlue = rgb[2];
            // Start comes after all the settings above are in place.
            emitter->Start(3);
        }
        ++i;
    }
}

void CGame::StepProgress()
{
    // The shown value moves 0.001 per update, so a rise of 0.25 takes about 250 updates. Within
    // one step of the target it snaps, as it would otherwise swing back and forth around it.
    if (std::fabs(mShownProgress - mTargetProgress) > kProgressStep)
    {
        mShownProgress += mShownProgress < mTargetProgress ? kProgressStep : -kProgressStep;
        mProgressFill = mShownProgress * static_cast<float>(mHudRects[kRectProgress][1]);
    }
    else
    {
        mShownProgress = mTargetProgress;
    }
}

void CGame::StepRandomMarks()
{
    if (mLosing || mTimers[kTimerNext].IsRunning())
        return;
    // The counter holds its value during a loss or a won level's wait. With an interval of 300,
    // 300 updates count up and the 301st marks a bird and starts over.
    if (MarkCounter < CurrentVariant().mBonusInterval)
    {
        ++MarkCounter;
        return;
    }
    MarkRandomChainBird(PickBonusType());
    MarkCounter = 0;
}

void CGame::StepFlyingBirds()
{
    for (size_t i = 0; i < mFlyingBirds.size();)
    {
        CBird& bird = mFlyingBirds[i];
        bird.Update();
        // Each bird is tested only against the wall it is flying toward, and before it moves, so a
        // bounce already shapes this update's step.
        if (bird.vx < 0)
            bird.BounceLeftWall();
        else
            bird.BounceRightWall();
        bird.x += bird.vx;
        bird.y += bird.vy;
        if (bird.IsOffField())
        {
            bird.state = CBird::kRemoved;
            mFlyingBirds.erase(mFlyingBirds.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

bool CGame::ModeStep()
{
    return mMode == kArcade ? ArcadeStep() : ListModeStep();
}

void CGame::Update()
{
    const int32_t count = mUpdateCount;
    if (DecorMode == 0 && mSlideOffset == 0)
        DecorMode = 1;
    GlobalParticles.Update(count);
    // These timers are counted before the inactive check, so a loss runs on while the application
    // is inactive.
    mTimers[kTimerLoss].CountDown();
    mTimers[kTimerWinSound].CountDown();
    mScorePopups.Update(count);
    if (mTimers[kTimerHelp].IsRunning())
        StepAimGuideBird();
    if (mLosing && mMode == kArcade && mTimers[kTimerLoss].Elapsed() == 399)
    {
        ShowLevelResult();
        return;
    }
    StepLossSnapshot();
    // This is a reference, so the tests after the CountDown further down see the new count.
    const TimerPair& intro = mTimers[kTimerIntro];
    if (intro.Elapsed() > kPlayStart || !intro.IsRunning())
    {
        PlayFlyingBirds.Update(count);
        if (mRunning)
            StepDiamonds();
    }
    // In the list modes nothing below runs without chains, including the introduction and
    // next-level timers; the arcade mode plays on grid rows and passes.
    if (mMode != kArcade && mChains.empty())
        return;
    mFadingText.Update();
    // While inactive the dim grows by 1 per update up to 128 and the level waits; afterwards it
    // shrinks at the same pace while play already goes on.
    if (mInactive)
    {
        if (mPauseDim < kMaxPauseDim)
            ++mPauseDim;
        return;
    }
    if (mPauseDim > 0)
        --mPauseDim;
    if (!CurrentVariant().mCoinPoints.empty())
        StepCoin();
    if (mSlideDirection != 0)
        PlaceMenuButton();
    mTimers[kTimerIntro].CountDown();
    mTimers[kTimerNext].CountDown();
    if (count % 7 == 0 && ++mDeflectorFrame >= FrameCountOf(GameImages.mDempherArrow))
        mDeflectorFrame = 0;

    // The direction is remembered because the base update clears it on the slide's last step.
    const bool sliding = mSlideDirection != 0;
    CBaseMenu::Update();
    // The slide's last step is taken in the base update: the button follows it there.
    if (sliding && mSlideDirection == 0)
        PlaceMenuButton();

    if (mRunning && mTimers[kTimerNext].Elapsed() == kNextScreenAt)
    {
        OpenNextLevelScreen();
        return;
    }
    if (intro.Elapsed() == kPlayStart)
    {
        mGun.Aim();
    }
    else if (intro.Elapsed() == kIntroSoundAt)
    {
        PlayGameSound(SOUND_START);
        if (mApp && mApp->mMusicInterface)
            mApp->mMusicInterface->FadeIn(mApp->mCurrentStage + 1, 0, kStageMusicFadeIn, false);
    }
    // Unlike PlayRuns, this does not test mLosing, so the mode's step still runs while the level
    // is being lost.
    if (!(mRunning && intro.Elapsed() >= kPlayStart))
        return;

    // A true result ends the whole update: progress, bonus timers, gun and marks are skipped.
    if (ModeStep())
        return;
    StepProgress();
    // These timers count only here, so their effects do not run out during a pause, the
    // introduction or the in-game menu.
    for (Timer timer :
         {kTimerBack, kTimerSlow, kTimerStop, kTimerHelp, kTimerAlcoSway, kTimerIdleMark})
        mTimers[timer].CountDown();
    mGun.Update();
    StepRandomMarks();
    Invalidate();
}

} // namespace Vela
