/*
 * Offers three difficulties and a way back, and prepares a new run of the current GameMode once
 * one is chosen. The choice records the old run, resets the mode and stores the difficulty, then
 * leads to the help or the stage map. The buttons are made when the screen joins the manager and
 * are placed again at each update.
 */
#include "game/screens/CDiffMenu.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/CHighScoreTable.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

namespace Vela
{

namespace
{

struct DiffButton
{
    const char* mEntry;
    const char* mCaption;
};

// Indexed by ButtonId, so the rows must keep the order of that enum: back, expert, advanced,
// beginner.
const DiffButton kButtons[CDiffMenu::kButtonCount] = {
    {"ok", "back"}, {"expert", nullptr}, {"advanced", nullptr}, {"beginner", nullptr}};

} // namespace

CDiffMenu::CDiffMenu(GameApp* app, int32_t direction, const char* layout)
{
    SetUpScreen(app, direction, layout);
    ReadPoles();
    LoadBoard();
    mBigButton = GetAppImage("btn_big_diff");
    GetAppEntryRect(mBigButtonRect, "btn_big_diff");
    mTitle = GetTextAndRect("skill_tit", mTitleRect);
    mWires.Layout(mBoardRect, 0);
}

CDiffMenu::~CDiffMenu()
{
    DeleteButtons(mButtons);
}

void CDiffMenu::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    for (int32_t id = 0; id < kButtonCount; ++id)
        MakeEntryButton(mButtons[id], id, id == kBack ? mSmallButton : mBigButton, manager,
                        mButtonRects[id], kButtons[id].mEntry, kButtons[id].mCaption);
}

void CDiffMenu::RemovedFromManager(WidgetManager* manager)
{
    CBaseMenu::RemovedFromManager(manager);
    RemoveButtons(manager, mButtons);
}

void CDiffMenu::Update()
{
    CBaseMenu::Update();
    // The buttons are separate widgets, so they are placed anew at each update to keep up with the
    // sliding screen.
    for (int32_t id = 0; id < kButtonCount; ++id)
        PlaceButton(mButtons[id], mButtonRects[id],
                    id == kBack ? mSmallButtonRect : mBigButtonRect);
    OpenPlayWhenStageStill(mStartPending, GameApp::kScreenDifficulty);
    Invalidate();
}

void CDiffMenu::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    DrawPicture(g, mBoard, mBoardRect);
    g->SetColor(Color(0, 0, 0));
    DrawWrapped(g, FONT_GENERAL_BLACK, mTitle, mTitleRect, 0, 0);
    // The wires come last and so lie over the board and the title.
    mWires.Draw(g, mSlideOffset);
}

void CDiffMenu::ButtonDepress(int32_t id)
{
    // Clicks during a slide are dropped, so a second click while the screens change cannot record
    // and reset the run again.
    if (mStartPending || IsSliding())
        return;
    mApp->PlaySample(SOUND_BUTTON);
    if (id == kBack)
    {
        mApp->SwitchScreen(2, GameApp::kScreenMainMenu, GameApp::kScreenDifficulty, -1);
        return;
    }
    if (id < kExpert || id > kBeginner)
        return;
    const int32_t mode = GameMode;
    CPlayerProfile* profile = ProfileList.GetCurrent();
    if (!profile || mode < 0 || mode >= CPlayerProfile::kModes)
        return;
    // The run given up earns its place first.
    HighScoreTable.Insert(mode);
    CProfileList::ResetModeProgress(profile, mode);
    // The ids run against the difficulty: beginner is 3 - 3 = 0, advanced 3 - 2 = 1 and expert 3 -
    // 1 = 2. This is stored after the reset, so the reset cannot overwrite it.
    profile->mDifficulty[mode] = kBeginner - id;
    profile->mRunUnderWay[mode] = 1;
    // All four must hold for the help to come first; one sign of earlier progress leads to the
    // map. They are read after the reset, so they count as it leaves them.
    const bool atTheStart = profile->mHelpOff[mode] == 0 && profile->mHighestMap[mode] == 0 &&
                            profile->mFurthestStage[mode] == 1 &&
                            profile->mFurthestLevel[mode] == 1;
    if (atTheStart)
        mApp->SwitchScreen(1, GameApp::kScreenHelp, GameApp::kScreenDifficulty, 0);
    else
        mApp->SwitchScreen(1, GameApp::kScreenMap, GameApp::kScreenDifficulty, -1);
}

} // namespace Vela
