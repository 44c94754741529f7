/*
 * Shows where the current mode's run stands and lets the player resume it, drop it or go back. The
 * constructor reads texts and places from the layout and formats the profile's values once, so the
 * lines do not follow later profile changes while the screen is open. Buttons are made when the
 * screen joins the manager and deleted with the screen. A press on continue does not start play
 * itself: it sets mStartPending, which locks the buttons and is handed on by each Update.
 */
#include "game/screens/CContinueMenu.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/PlayState.h"
#include "game/screens/CDialogDelScore.h"
#include "game/shell/CProfileList.h"
#include "game/shell/FormatScore.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"
#include "game/shell/SavedGameName.h"

#include <cstdio>

namespace Vela
{

namespace
{

// Layout names in the order of ButtonId, because the button's id is the index; a new id needs its
// entry at the same position.
const char* const kEntries[CContinueMenu::kButtonCount] = {"back", "cont_sav", "start_new"};
// Indexed by the profile's difficulty: 0 is beginner, 2 is expert.
const char* const kDifficultyKeys[CPlayerProfile::kDifficulties] = {"beginner", "advanced",
                                                                    "expert"};

// A missing text becomes an empty one, since passing null to a %s of snprintf is undefined.
const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace

// The text members keep the pointers they are given, without copies, so those texts must live as
// long as the screen.
CContinueMenu::CContinueMenu(GameApp* app, int32_t direction, const char* layout)
{
    SetUpScreen(app, direction, layout);
    ReadPoles();
    LoadBoard();
    mBigButton = GetAppImage("btn_big_diff");
    GetAppEntryRect(mBigButtonRect, "btn_big_diff");
    mTitle = GetTextAndRect("cont_tit", mTitleRect);
    mQuestion = GetTextAndRect("want_cont", mQuestionRect);
    GetEntryRect(mStageRect, "stage_text");
    GetEntryRect(mLevelNameRect, "name_text");
    GetEntryRect(mDifficultyRect, "diff_text");
    mScoreLabel = GetTextAndRect("score_text", mScoreLabelRect);
    GetEntryRect(mScoreRect, "score_numb");
    FillLines();
    mWires.Layout(mBoardRect, 0);
}

CContinueMenu::~CContinueMenu()
{
    DeleteButtons(mButtons);
}

// Without a profile, or with a mode outside the profile's arrays, the lines stay as initialised:
// empty, with a null mLevelName.
void CContinueMenu::FillLines()
{
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    const int32_t mode = GameMode;
    if (!profile || mode < 0 || mode >= CPlayerProfile::kModes)
        return;
    const int32_t stage = profile->mCurrentStage[mode];
    const int32_t level = profile->mCurrentLevel[mode];
    std::snprintf(mStageLine, sizeof(mStageLine), "%s %d - %d", OrEmpty(GetText("stage")), stage,
                  level);
    char key[32];
    // The map is counted from 0 in the profile and from 1 in the key: stage 2, level 3, map 0
    // looks up name_stage_2_3_1.
    std::snprintf(key, sizeof(key), "name_stage_%d_%d_%d", stage, level,
                  profile->mCurrentMap[mode] + 1);
    mLevelName = GetText(key);
    const int32_t difficulty = profile->mDifficulty[mode];
    // The range check guards the key table; a difficulty outside it leaves only the label in the
    // line.
    const char* name = difficulty >= 0 && difficulty < CPlayerProfile::kDifficulties
                           ? GetText(kDifficultyKeys[difficulty])
                           : nullptr;
    std::snprintf(mDifficultyLine, sizeof(mDifficultyLine), "%s %s", OrEmpty(GetText("diff_text")),
                  OrEmpty(name));
    char score[32];
    FormatScore(profile->mScore[mode], score, sizeof(score));
    // Copies the characters out of the local buffer, which ends with this method.
    mScore = score;
}

void CContinueMenu::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    for (int32_t id = 0; id < kButtonCount; ++id)
        MakeEntryButton(mButtons[id], id, id == kBack ? mSmallButton : mBigButton, manager,
                        mButtonRects[id], kEntries[id], nullptr);
}

void CContinueMenu::RemovedFromManager(WidgetManager* manager)
{
    CBaseMenu::RemovedFromManager(manager);
    RemoveButtons(manager, mButtons);
}

// Places the buttons again on each update, with the same small and big pictures' rectangles that
// match the choice made in AddedToManager.
void CContinueMenu::Update()
{
    CBaseMenu::Update();
    for (int32_t id = 0; id < kButtonCount; ++id)
        PlaceButton(mButtons[id], mButtonRects[id],
                    id == kBack ? mSmallButtonRect : mBigButtonRect);
    OpenPlayWhenStageStill(mStartPending, GameApp::kScreenContinue);
    Invalidate();
}

void CContinueMenu::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    DrawPicture(g, mBoard, mBoardRect);
    // The colour stays set on the graphics until the next SetColor, so black covers the title only
    // and white all the texts after it.
    g->SetColor(Color(0, 0, 0));
    DrawWrapped(g, FONT_GENERAL_BLACK, mTitle, mTitleRect, 0, 0);
    g->SetColor(Color(255, 255, 255));
    DrawWrapped(g, FONT_STAT_YELOW, mQuestion, mQuestionRect, 0, 0);
    DrawWrapped(g, FONT_STAT_WHITE, mStageLine, mStageRect, 0, 0);
    DrawWrapped(g, FONT_STAT_YELOW, mLevelName, mLevelNameRect, 0, 0);
    DrawWrapped(g, FONT_STAT_WHITE, mDifficultyLine, mDifficultyRect, 0, 0);
    DrawWrapped(g, FONT_STAT_YELOW, mScoreLabel, mScoreLabelRect, 0, 0);
    DrawWrapped(g, FONT_STAT_SCORES_BIG, mScore.c_str(), mScoreRect, 0, 0);
    mWires.Draw(g, mSlideOffset);
}

void CContinueMenu::ContinueRun()
{
    CPlayerProfile* profile = ProfileList.GetCurrent();
    const int32_t mode = GameMode;
    // With no save to resume, the player goes to the map instead, and mStartPending stays 0.
    if (!profile || !HasSavedGame(*profile, mode))
    {
        mApp->SwitchScreen(1, GameApp::kScreenMap, GameApp::kScreenContinue, -1);
        return;
    }
    mApp->MoveBackgroundToStage(profile->mCurrentStage[mode]);
    // From here ButtonDepress ignores presses, so a second click cannot start another switch while
    // the background is on its way to the run's stage.
    mStartPending = 1;
    ContinueRequested = 1;
}

void CContinueMenu::ButtonDepress(int32_t id)
{
    // Tested before the sound, so an ignored press is also silent.
    if (mStartPending || IsSliding())
        return;
    mApp->PlaySample(SOUND_BUTTON);
    switch (id)
    {
        case kBack:
            mApp->SwitchScreen(2, GameApp::kScreenMainMenu, GameApp::kScreenContinue, -1);
            break;
        case kContinue:
            ContinueRun();
            break;
        case kStartNew:
            // Only opens the question; the run is left untouched here, and the dialog is given the
            // mode it concerns.
            CGameDialog::Show(
                mApp,
                new CDialogDelScore(GetText("new_game"), GetText("new_game_start"), mApp, GameMode),
                mScreenWidth);
            break;
        default:
            break;
    }
}

} // namespace Vela
