/*
 * Runs the celebration screen, whose texts and exit depend on mKind. The constructor picks the
 * texts, sets up the letter rows and scatters the falling pieces; Update then moves them and
 * starts particle bursts from a countdown, and Draw paints the letters with the pieces in front.
 * The button leads to the map after a stage or map. After the whole game it enters the score,
 * resets the mode's progress and goes to the score table or the main menu.
 */
#include "game/screens/CMenuStage.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/BirdColorTable.h"
#include "game/play/CParticleSystem.h"
#include "game/shell/CHighScoreTable.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <cstdio>

namespace Vela
{

CMenuStage::CMenuStage(GameApp* app, int32_t direction, const char* layout, int32_t kind)
    : mKind(kind)
{
    SetUpScreen(app, direction, layout);
    ReadPoles();
    LoadBoard();
    mSpark = GetAppImage("spark_sleif");
    mPieces.resize(kPieceCount);
    for (CFallingPiece& piece : mPieces)
        piece.Respawn();

    const bool winner = kind == kGameCompleted;
    mCompleteText = GetText(winner ? "winner" : "stage_complete");
    GetEntryRect(mCompleteRect, winner ? "winner1" : "stage_complete");
    mYouAreNowText = GetTextAndRect(winner ? "the_winner" : "you_are_now", mYouAreNowRect);
    // The winner text comes from "the_winner" but is placed by "you_are_now". This call must
    // follow GetTextAndRect, whose rectangle it overwrites.
    if (winner)
        GetEntryRect(mYouAreNowRect, "you_are_now");
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    const int32_t mode = GameMode;
    char key[16];
    // Map 3 gives the key "prol3"; without a profile or with a mode out of range it is "prol0".
    // The 16 bytes hold the longest case exactly: 4 letters, 11 characters for the lowest 32-bit
    // number and the terminator.
    std::snprintf(key, sizeof(key), "prol%d",
                  profile && mode >= 0 && mode < CPlayerProfile::kModes ? profile->mCurrentMap[mode]
                                                                        : 0);
    mMapText = GetText(key);
    mCongratulation = GetTextAndRect("congra", mCongratulationRect);

    // Index 2 of a layout rectangle is its y, so the rows are given heights from their entries.
    // Row C has text for a completed map alone, and Update and Draw test for the same kind before
    // touching it.
    switch (kind)
    {
        case kStageCompleted:
            mRowA.SetText(mCongratulation, 0, mCongratulationRect[2], FONT_STAGE);
            mRowB.SetText(mCompleteText, 0, mCompleteRect[2], FONT_STAGE);
            break;
        case kMapCompleted:
            // Three rows share the space here, so they are spread out. With "you_are_now" at y
            // 300, row B goes to 330 and row C to 400, while row A moves up 60 from its own entry.
            mRowC.SetText(mMapText, 0, mYouAreNowRect[2] + 100, FONT_STAGE);
            mRowA.SetText(mCompleteText, 0, mCompleteRect[2] - 60, FONT_STAGE);
            mRowB.SetText(mYouAreNowText, 0, mYouAreNowRect[2] + 30, FONT_STAGE);
            break;
        case kGameCompleted:
            mRowB.SetText(mYouAreNowText, 0, mYouAreNowRect[2], FONT_STAGE);
            break;
        default:
            break;
    }
    mBurstInterval = kBurstInterval;
    // A countdown of 0 makes the first Update start a burst without waiting.
    mBurstCountdown = 0;
}

CMenuStage::~CMenuStage()
{
    delete mButton;
}

// Takes an emitter from the shared GlobalParticles, fills it in and starts it, then rearms the
// countdown. The screen keeps no pointer to the emitter afterwards.
void CMenuStage::SpawnBurst()
{
    CParticleEmitter* emitter = GlobalParticles.AddEmitter();
    // The starting point falls in x 0 to 799 and y 0 to 249.
    emitter->mSpawnX = Rand() % 800;
    emitter->mSpawnY = Rand() % 250;
    emitter->mSpawnWidth = 10;
    emitter->mSpawnHeight = 10;
    // Rolls 0 to 6. As 5 is turned into 2, colour 2 comes from two of the seven results.
    int32_t colour = Rand() % 7;
    // The bursts take colour 2 in place of colour 5.
    if (colour == 5)
        colour = 2;
    const Color& tint = BirdColor(colour);
    emitter->mRed = tint.mRed;
    emitter->mGreen = tint.mGreen;
    emitter->mBlue = tint.mBlue;
    emitter->mAlpha = tint.mAlpha;
    emitter->mSpeedXBase = emitter->mSpeedYBase = 0.4f;
    emitter->mSpeedXSpread = emitter->mSpeedYSpread = 0.4f;
    emitter->mFrictionBase = emitter->mGravityBase = 0.011f;
    emitter->mFrictionSpread = emitter->mGravitySpread = 0.011f;
    emitter->mCountBase = 30;
    emitter->mCountSpread = 3;
    emitter->mAlphaBase = 155;
    emitter->mAlphaSpread = 100;
    emitter->mLifeBase = 100;
    emitter->mFadeMode = 1;
    emitter->mImage = mSpark;
    emitter->mFrameCount = FrameCountOf(mSpark);
    emitter->mFrameDelay = 5;
    emitter->mRandomStartFrame = 1;
    emitter->mDrift = 60;
    emitter->mLifetime = 220;
    // The fields are filled in before the emitter is started.
    emitter->Start(CParticleEmitter::kDrifting);
    mBurstCountdown = mBurstInterval;
}

void CMenuStage::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    MakeEntryButton(mButton, kButtonId, mSmallButton, manager, mButtonRect, "ok", nullptr);
}

void CMenuStage::RemovedFromManager(WidgetManager* manager)
{
    RemoveOwnButtonWhenRemoved(manager, mButton);
}

void CMenuStage::Update()
{
    CBaseMenu::Update();
    PlaceButton(mButton, mButtonRect, mSmallButtonRect);
    for (CFallingPiece& piece : mPieces)
        piece.Update(mUpdateCount);
    mRowA.Update(mUpdateCount);
    mRowB.Update(mUpdateCount);
    if (mKind == kMapCompleted)
        mRowC.Update(mUpdateCount);
    // SpawnBurst sets the countdown to 50 and the step below takes it to 49 in the same update, so
    // it reaches 0 after 49 more and the next burst starts 50 updates after the last. An interval
    // of 0 gives a burst on each update.
    if (mBurstCountdown == 0 || mBurstInterval == 0)
        SpawnBurst();
    if (mBurstCountdown != 0)
        --mBurstCountdown;
    Invalidate();
}

void CMenuStage::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    mRowA.Draw(g, mSlideOffset);
    mRowB.Draw(g, mSlideOffset);
    if (mKind == kMapCompleted)
        mRowC.Draw(g, mSlideOffset);
    for (const CFallingPiece& piece : mPieces)
    {
        MemoryImage* image = piece.mBig ? GameImages.mFeatherBig : GameImages.mFeatherSmall;
        if (!image)
            continue;
        // The feather picture is tinted with the piece's colour. Colorizing is switched off again
        // after each piece so that later drawing is not tinted.
        g->SetColorizeImages(true);
        g->SetColor(BirdColor(piece.mColor));
        g->DrawImageCel(image, piece.mDrawnX + mSlideOffset, piece.mDrawnY, 0, piece.mCel);
        g->SetColorizeImages(false);
    }
}

void CMenuStage::KeyChar(char character)
{
    PressOnEnter(character, kButtonId);
}

void CMenuStage::ButtonDepress(int32_t id)
{
    // A press during the slide is dropped before it can play the sound, enter a score or switch
    // screens.
    if (IsSliding())
        return;
    mApp->PlaySample(SOUND_BUTTON);
    if (id != kButtonId)
        return;
    if (mKind != kGameCompleted)
    {
        mApp->SwitchScreen(1, GameApp::kScreenMap, GameApp::kScreenStageComplete, 1);
        return;
    }
    const int32_t mode = GameMode;
    CPlayerProfile* profile = ProfileList.GetCurrent();
    int32_t place = 0;
    if (profile && mode >= 0 && mode < CPlayerProfile::kModes)
    {
        // Insert gets the mode but no score, so it has to find the score in shared state. Keep it
        // ahead of the reset of the mode's progress.
        place = HighScoreTable.Insert(mode);
        // The map, stage and level stay where the level result left them.
        CProfileList::ResetModeProgress(profile, mode);
        profile->mRunUnderWay[mode] = 0;
    }
    // Places count from 1, and 0 means no place was reached or there was no usable profile.
    // Subtracting 1 gives the zero-based row that CMenuScore highlights, so place 3 becomes row 2.
    if (place > 0)
        mApp->SwitchScreen(1, GameApp::kScreenScores, GameApp::kScreenStageComplete, place - 1);
    else
        mApp->SwitchScreen(1, GameApp::kScreenMainMenu, GameApp::kScreenStageComplete, -1);
}

} // namespace Vela
