/*
 * Opens, switches and closes the game's screens, with one member pointer for each kind, null while
 * that screen is closed. SwitchScreen is the usual way in: it opens the new screen, marks the old
 * one as closing and starts the background's slide, while the play screen leaves the old one to
 * its loading dialog. The Show methods first kill a screen of the same kind, and the Kill methods
 * take the widget out, queue its deletion and clear the member. The main menu can stay alive
 * off-screen and be slid back in. Opening the main menu or the game menu also brings the menu
 * music back when a play track is running.
 */
#include "game/shell/GameApp.h"

#include "framework/sound/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CGame.h"
#include "game/screens/CContinueMenu.h"
#include "game/screens/CDecorParallax.h"
#include "game/screens/CDialogLoading.h"
#include "game/screens/CDiffMenu.h"
#include "game/screens/CGameMenu.h"
#include "game/screens/CHelpMenu.h"
#include "game/screens/CLoadingMenu.h"
#include "game/screens/CLoadingMenuGame.h"
#include "game/screens/CMainMenu.h"
#include "game/screens/CMenuCredits.h"
#include "game/screens/CMenuMap.h"
#include "game/screens/CMenuNextLevel.h"
#include "game/screens/CMenuScore.h"
#include "game/screens/CMenuStage.h"
#include "game/screens/COptionsMenu.h"
#include "game/screens/CPlayerMenu.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

namespace Vela
{

namespace
{

// Must stay the highest screen id: SwitchScreen treats an old id above it as a screen that is not
// open.
constexpr int32_t kLastScreenId = GameApp::kScreenContinue;
// The same number as in the loading code, which fills tracks 1 to 5. If more are loaded, this must
// grow too, or ChangeToMenuMusic would not find them playing.
constexpr int32_t kPlayTracks = 5;

} // namespace

// Screens cover the whole window, so the size is set before the widget manager gets the screen.
void GameApp::AddScreen(CBaseMenu* screen)
{
    screen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(screen);
}

void GameApp::RemoveScreen(CBaseMenu* screen)
{
    mWidgetManager->RemoveWidget(screen);
    // A screen may close itself from its own update: it is deleted once that has returned.
    QueueDeferredDelete(screen);
}

// Kill the screen of a member, when it exists.
#define VELA_KILL_SCREEN(member)                                                                   \
    do                                                                                             \
    {                                                                                              \
        if (member)                                                                                \
            RemoveScreen(member);                                                                  \
        member = nullptr;                                                                          \
    } while (false)

// Does nothing when the screen is closed, as do the other Kill methods, so they can be called in
// any state and more than once.
void GameApp::KillLoadingMenu()
{
    VELA_KILL_SCREEN(mLoadingMenu);
}

// Killing first keeps at most one screen of a kind; without it the member would be overwritten and
// the earlier screen left in the widget manager with nothing pointing to it. The other Show
// methods follow the same pattern.
bool GameApp::ShowLoadingMenuGame(int32_t direction)
{
    KillLoadingMenuGame();
    mLoadingMenuGame = new CLoadingMenuGame(this, direction, "game_l");
    AddScreen(mLoadingMenuGame);
    return true;
}

void GameApp::KillLoadingMenuGame()
{
    VELA_KILL_SCREEN(mLoadingMenuGame);
}

// Builds a new menu, replacing one that waits off-screen. SwitchScreen reuses a living menu
// instead of coming here.
bool GameApp::ShowMainMenu(int32_t direction)
{
    KillMainMenu();
    mMainMenu = new CMainMenu(this, direction, "main");
    AddScreen(mMainMenu);
    ChangeToMenuMusic();
    return true;
}

void GameApp::KillMainMenu()
{
    VELA_KILL_SCREEN(mMainMenu);
}

bool GameApp::ShowOptionsMenu(int32_t direction)
{
    KillOptionsMenu();
    mOptionsMenu = new COptionsMenu(this, direction, "options");
    AddScreen(mOptionsMenu);
    return true;
}

void GameApp::KillOptionsMenu()
{
    VELA_KILL_SCREEN(mOptionsMenu);
}

bool GameApp::ShowDiffMenu(int32_t direction)
{
    KillDiffMenu();
    mDiffMenu = new CDiffMenu(this, direction, "skill");
    AddScreen(mDiffMenu);
    return true;
}

void GameApp::KillDiffMenu()
{
    VELA_KILL_SCREEN(mDiffMenu);
}

// The screen that help was opened from is handed on to it; SwitchScreen passes its extra argument
// for this.
bool GameApp::ShowHelpMenu(int32_t direction, int32_t openedFrom)
{
    KillHelpMenu();
    mHelpMenu = new CHelpMenu(this, direction, "help", openedFrom);
    AddScreen(mHelpMenu);
    return true;
}

void GameApp::KillHelpMenu()
{
    VELA_KILL_SCREEN(mHelpMenu);
}

bool GameApp::ShowPlayerMenu(int32_t direction)
{
    KillPlayerMenu();
    mPlayerMenu = new CPlayerMenu(this, direction, "player");
    AddScreen(mPlayerMenu);
    return true;
}

void GameApp::KillPlayerMenu()
{
    VELA_KILL_SCREEN(mPlayerMenu);
}

// The mode selects the table. SwitchScreen passes the current GameMode and gives its extra
// argument as the row to highlight.
bool GameApp::ShowMenuScore(int32_t direction, int32_t mode, int32_t highlightRow)
{
    KillMenuScore();
    mMenuScore = new CMenuScore(this, direction, "score", mode, highlightRow);
    AddScreen(mMenuScore);
    return true;
}

void GameApp::KillMenuScore()
{
    VELA_KILL_SCREEN(mMenuScore);
}

bool GameApp::ShowContinueMenu(int32_t direction)
{
    KillContinueMenu();
    mContinueMenu = new CContinueMenu(this, direction, "contin");
    AddScreen(mContinueMenu);
    return true;
}

void GameApp::KillContinueMenu()
{
    VELA_KILL_SCREEN(mContinueMenu);
}

bool GameApp::ShowMenuMap(int32_t direction, int32_t returnTo)
{
    KillMenuMap();
    mMenuMap = new CMenuMap(this, direction, "map", returnTo);
    AddScreen(mMenuMap);
    return true;
}

void GameApp::KillMenuMap()
{
    VELA_KILL_SCREEN(mMenuMap);
}

bool GameApp::ShowMenuCredits(int32_t direction, int32_t returnTo)
{
    KillMenuCredits();
    mMenuCredits = new CMenuCredits(this, direction, "credits", returnTo);
    AddScreen(mMenuCredits);
    return true;
}

void GameApp::KillMenuCredits()
{
    VELA_KILL_SCREEN(mMenuCredits);
}

// Leaves the play screen open: mGame is not touched here.
bool GameApp::ShowGameMenu(int32_t direction, int32_t returnMode)
{
    KillGameMenu();
    mGameMenu = new CGameMenu(this, direction, "gmenu", returnMode);
    AddScreen(mGameMenu);
    ChangeToMenuMusic();
    return true;
}

void GameApp::KillGameMenu()
{
    VELA_KILL_SCREEN(mGameMenu);
}

bool GameApp::ShowMenuStage(int32_t direction, int32_t kind)
{
    KillMenuStage();
    mMenuStage = new CMenuStage(this, direction, "stage", kind);
    AddScreen(mMenuStage);
    return true;
}

void GameApp::KillMenuStage()
{
    VELA_KILL_SCREEN(mMenuStage);
}

bool GameApp::ShowMenuNextLevel(int32_t direction)
{
    KillMenuNextLevel();
    mMenuNextLevel = new CMenuNextLevel(this, direction, "nextlev");
    AddScreen(mMenuNextLevel);
    return true;
}

void GameApp::KillMenuNextLevel()
{
    VELA_KILL_SCREEN(mMenuNextLevel);
}

// Opens the play screen in three steps: the menu track fades out, a new CGame replaces an old one,
// and the loading dialog comes on top. The dialog gets oldId because it closes that screen once
// the level has started; an id of -1 means there is none to close.
bool GameApp::ShowGame(int32_t direction, int32_t oldId)
{
    if (mMusicInterface)
        mMusicInterface->FadeOut(0, true, 0.02);
    KillGame();
    mGame = new CGame(this, direction, "game_st");
    AddScreen(mGame);
    CGameDialog::Show(this, new CDialogLoading(Text("loading"), Text("wait"), this, oldId));
    return true;
}

void GameApp::KillGame()
{
    VELA_KILL_SCREEN(mGame);
}

bool GameApp::ShowDecorParallax()
{
    KillDecorParallax();
    mDecorParallax = new CDecorParallax(this);
    mDecorParallax->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mDecorParallax);
    // The background must lie behind screens that are already open, such as the logo screen that
    // Init adds before it.
    mWidgetManager->BringToBack(mDecorParallax);
    return true;
}

// The stage's pictures are freed only when a background exists. Init relies on this: it loads the
// pictures first, and the kill inside ShowDecorParallax then returns early and leaves them alone.
void GameApp::KillDecorParallax()
{
    if (!mDecorParallax)
        return;
    FreeStageImages(mCurrentStage);
    mWidgetManager->RemoveWidget(mDecorParallax);
    QueueDeferredDelete(mDecorParallax);
    mDecorParallax = nullptr;
}

#undef VELA_KILL_SCREEN

// The stage background has no id and cannot be asked for here. A new screen needs a case here, in
// SwitchScreen and in CloseScreen, and a call in CloseAllScreens.
CBaseMenu* GameApp::GetScreen(int32_t id) const
{
    switch (id)
    {
        case kScreenStartup:
            return mLoadingMenu;
        case kScreenGameLogo:
            return mLoadingMenuGame;
        case kScreenMainMenu:
            return mMainMenu;
        case kScreenOptions:
            return mOptionsMenu;
        case kScreenMap:
            return mMenuMap;
        case kScreenDifficulty:
            return mDiffMenu;
        case kScreenHelp:
            return mHelpMenu;
        case kScreenCredits:
            return mMenuCredits;
        case kScreenPlayer:
            return mPlayerMenu;
        case kScreenGameMenu:
            return mGameMenu;
        case kScreenNextLevel:
            return mMenuNextLevel;
        case kScreenScores:
            return mMenuScore;
        case kScreenStageComplete:
            return mMenuStage;
        case kScreenContinue:
            return mContinueMenu;
        case kScreenGame:
            return mGame;
        default:
            return nullptr;
    }
}

// The meaning of extra depends on the new screen: where to return to for the map and the credits,
// the opener for help, the row for the scores, the kind for a completed stage. When the main menu
// is left, it also decides whether that menu stays alive. The result is always 0.
int32_t GameApp::SwitchScreen(uint8_t direction, int32_t newId, int32_t oldId, int32_t extra)
{
    // Looked up before the new screen opens. A negative id, such as -1, means that no screen is
    // left.
    CBaseMenu* oldScreen = oldId >= 0 && oldId <= kLastScreenId ? GetScreen(oldId) : nullptr;
    // An old screen already closed is passed over: the new one still opens.
    if (!oldScreen)
        oldId = -1;

    if (newId != kScreenGameLogo)
        PlaySample(SOUND_SLIDE);

    switch (newId)
    {
        case kScreenGameLogo:
            ShowLoadingMenuGame(direction);
            break;
        case kScreenMainMenu:
            if (mMainMenu)
            {
                // Kept alive off-screen: it slides back in from where it waits.
                mMainMenu->mSlideDirection = direction;
                mMainMenu->mEntering = 1;
                mMainMenu->mClosing = 1;
            }
            else
            {
                ShowMainMenu(direction);
            }
            break;
        case kScreenOptions:
            ShowOptionsMenu(direction);
            break;
        case kScreenMap:
            ShowMenuMap(direction, extra);
            break;
        case kScreenDifficulty:
            ShowDiffMenu(direction);
            break;
        case kScreenHelp:
            ShowHelpMenu(direction, extra);
            break;
        case kScreenCredits:
            ShowMenuCredits(direction, extra);
            break;
        case kScreenPlayer:
            ShowPlayerMenu(direction);
            break;
        case kScreenGameMenu:
            ShowGameMenu(direction, extra);
            break;
        case kScreenNextLevel:
            ShowMenuNextLevel(direction);
            break;
        case kScreenScores:
            ShowMenuScore(direction, GameMode, extra);
            break;
        case kScreenStageComplete:
            ShowMenuStage(direction, extra);
            break;
        case kScreenContinue:
            ShowContinueMenu(direction);
            break;
        case kScreenGame:
            // The loading dialog closes the old screen once the level has started.
            ShowGame(direction, oldId);
            // Returns before the closing steps below, so the old screen stays open under the
            // loading dialog and the background does not slide.
            return 0;
        default:
            break;
    }

    if (!oldScreen)
        return 0;
    // A main menu kept alive was built before the player screen opened, so its greeting may name
    // the previous player.
    if (oldId == kScreenPlayer && mMainMenu)
        mMainMenu->UpdateWelcomeText();
    // The old screen is only marked here and slides out in its own updates. A slide direction
    // other than 0 means a screen is moving; OpenDirectLevelWhenReady waits for the main menu's to
    // be 0.
    oldScreen->mClosing = 1;
    oldScreen->mSlideDirection = direction;

    // A slide or stage switch already running is not interrupted; the old screen still leaves.
    if (mDecorParallax && !mDecorParallax->IsBusy())
    {
        // Leaving the main menu with extra 100 (kKeepMainMenu) passes -1 to the slide, so the menu
        // is not named as the screen to close; with extra -1 its id, 2, is passed. Another value
        // of extra keeps the menu as well.
        const bool keepMainMenu = oldId == kScreenMainMenu && extra != -1;
        mDecorParallax->BeginSlide(direction, keepMainMenu ? -1 : oldId);
    }
    return 0;
}

// Removes the screen at once, without a slide. An id that is not a screen's is ignored.
void GameApp::CloseScreen(int32_t id)
{
    switch (id)
    {
        case kScreenStartup:
        case kScreenGameLogo:
            KillLoadingMenu();
            break;
        case kScreenMainMenu:
            KillMainMenu();
            break;
        case kScreenOptions:
            KillOptionsMenu();
            break;
        case kScreenMap:
            KillMenuMap();
            break;
        case kScreenDifficulty:
            KillDiffMenu();
            break;
        case kScreenHelp:
            KillHelpMenu();
            break;
        case kScreenCredits:
            KillMenuCredits();
            break;
        case kScreenPlayer:
            KillPlayerMenu();
            break;
        case kScreenGameMenu:
            KillGameMenu();
            break;
        case kScreenNextLevel:
            KillMenuNextLevel();
            break;
        case kScreenScores:
            KillMenuScore();
            break;
        case kScreenStageComplete:
            KillMenuStage();
            break;
        case kScreenContinue:
            KillContinueMenu();
            break;
        case kScreenGame:
            KillGame();
            break;
        default:
            break;
    }
}

// Works from any state because each Kill passes over a closed screen. A new screen member must be
// added here, or it would outlive the others.
void GameApp::CloseAllScreens()
{
    KillDecorParallax();
    KillMainMenu();
    KillOptionsMenu();
    KillMenuCredits();
    KillLoadingMenu();
    KillLoadingMenuGame();
    KillPlayerMenu();
    KillGameMenu();
    KillMenuNextLevel();
    KillMenuMap();
    KillMenuScore();
    KillMenuStage();
    KillHelpMenu();
    KillDiffMenu();
    KillContinueMenu();
    KillGame();
}

void GameApp::FadeInMenuMusic()
{
    if (mMusicInterface)
        mMusicInterface->FadeIn(0, 0, 0.001, false);
}

// Acts only when a play track is running, so going between menus does not restart the menu track.
void GameApp::ChangeToMenuMusic()
{
    if (!mMusicInterface)
        return;
    // Stops at the first track found. With track 3 playing, 1 and 2 are passed over, 3 fades out,
    // track 0 fades in, and 4 and 5 are not looked at.
    for (int32_t track = 1; track <= kPlayTracks; ++track)
    {
        if (mMusicInterface->IsPlaying(track))
        {
            mMusicInterface->FadeOut(track, true, 0.004);
            FadeInMenuMusic();
            return;
        }
    }
}

} // namespace Vela
