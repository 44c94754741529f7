#pragma once

#include "framework/app/VelaAppBase.h"
#include "game/shell/GameInvariants.h"
#include "game/shell/StageImages.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Vela
{

struct DataFileFailure;
class CBaseMenu;
class CContinueMenu;
class CDecorParallax;
class CDiffMenu;
class CEngineImageBase;
class CEngineResource;
class CGame;
class CGameDialog;
class CGameMenu;
class CHelpMenu;
class CLoadingMenu;
class CLoadingMenuGame;
class CMainMenu;
class CMenuCredits;
class CMenuMap;
class CMenuNextLevel;
class CMenuScore;
class CMenuStage;
class COptionsMenu;
class CPlayerMenu;

// The game's application object: it sets the window up from the data descriptor, applies
// the current player's options, shows the logo screens while the loading thread loads the
// game, switches the screens by their ids over the stage background, keeps the current
// stage's pictures, and saves the players at exit.
class GameApp : public VelaAppBase
{
public:
    static constexpr int32_t kStageRecords = 6;
    static constexpr int32_t kStages = 5;
    static constexpr int32_t kIconId = 116;
    static constexpr const char* kDescriptorPath = "data/birds.qxm";
    static constexpr const char* kShortcutPath = "play.url";

    // Screen ids.
    enum ScreenId
    {
        kScreenStartup = 0,
        kScreenGameLogo = 1,
        kScreenMainMenu = 2,
        kScreenOptions = 3,
        kScreenMap = 4,
        kScreenDifficulty = 5,
        kScreenHelp = 6,
        kScreenGame = 7,
        kScreenCredits = 8,
        kScreenPlayer = 9,
        kScreenGameMenu = 10,
        kScreenNextLevel = 11,
        kScreenScores = 12,
        kScreenStageComplete = 13,
        kScreenContinue = 14,
    };
    // What a screen opened from the main menu passes so that the main menu stays alive.
    static constexpr int32_t kKeepMainMenu = 100;

    CLoadingMenuGame* mLoadingMenuGame = nullptr;
    COptionsMenu* mOptionsMenu = nullptr;
    CMenuCredits* mMenuCredits = nullptr;
    CHelpMenu* mHelpMenu = nullptr;
    // Index 0..4 of the stage whose background is shown.
    int32_t mCurrentStage = 0;
    StageImages mStageImages[kStageRecords];
    // The application-wide image list "game".
    CEngineImageBase* mAppImages = nullptr;
    CEngineResource* mResource = nullptr;
    CPlayerMenu* mPlayerMenu = nullptr;
    CMainMenu* mMainMenu = nullptr;
    CGameMenu* mGameMenu = nullptr;
    CDecorParallax* mDecorParallax = nullptr;
    CGame* mGame = nullptr;
    CMenuNextLevel* mMenuNextLevel = nullptr;
    CMenuMap* mMenuMap = nullptr;
    CMenuScore* mMenuScore = nullptr;
    CLoadingMenu* mLoadingMenu = nullptr;
    CMenuStage* mMenuStage = nullptr;
    CDiffMenu* mDiffMenu = nullptr;
    CContinueMenu* mContinueMenu = nullptr;

    // The loading thread asks for the start-up logo screen to be drawn again; the screen
    // takes the request on the main thread.
    std::atomic<bool> mStartupRedrawRequested{false};

    // Prints how long start-up took (loading, and the first frame of the main menu).
    bool mReportStartupTime = false;
    DWORD mConstructedTick = 0;
    DWORD mInitDoneTick = 0;
    std::atomic<DWORD> mLoadingDoneTick{0};
    DWORD mMainMenuShownTick = 0;
    // The longest time without a frame of the start-up logo screen while loading ran,
    // counted from the start of the loading thread.
    DWORD mLongestLoadingFrameGap = 0;
    std::atomic<DWORD> mLastLoadingFrameTick{0};

    // The level asked for by RequestDirectLevel; a mode of -1 when none.
    struct DirectLevel
    {
        int32_t mMode = -1;
        int32_t mMap = 0;
        int32_t mStage = 1;
        int32_t mLevel = 1;
        // Set once the player was moved there; the play screen opens when the stage
        // background is still.
        bool mPending = false;
    };
    DirectLevel mDirectLevel;

    // "-invariants" checks the game's invariants after every update (GameAppInvariants.cpp);
    // a broken one ends the program with exit code 3, its demo written when one is recorded.
    static constexpr int32_t kBrokenInvariantExit = 3;
    bool mCheckInvariants = false;
    GameInvariants mInvariants;
    // Saved games that Continue opened and the play screen refused.
    int32_t mSavedGamesRefused = 0;

    GameApp();
    ~GameApp() override;

    void Init() override;
    // Stops before the display is made for a window the display cannot show.
    void PreDisplayHook() override;
    void LoadingThreadProc() override;
    void LoadingThreadCompleted() override {}
    void UpdateCursor() override;
    void GotFocus() override;
    void LostFocus() override;
    void SetGameCursorPos(int32_t x, int32_t y) override;
    void DrawGameCursor(Graphics* g) override;
    // Adds the open screens, the stage and the menu birds (GameAppStateSummary.cpp).
    void GetStateSummary(std::vector<std::string>* lines) override;

    // Minimises and restores the window to take the icon again, in windowed mode.
    void RestoreWindow();

    // Player files a failed save loses (GameAppSaveFailures.cpp); each has its message.
    enum class PlayerFile
    {
        kSavedGame,
        kHighScores,
        kProfiles,
        kLevelRecord,
    };
    // The message box about a failed save, or anything else the player must be told,
    // stands beside the game's other dialogs.
    static constexpr int32_t kSaveFailureDialogId = 4;
    // Tells the player what could not be saved and why: in the game's message box while the
    // game's screens run, else (at exit) in a system message box. The error log and stderr
    // keep it too.
    void ReportSaveFailure(PlayerFile file, const DataFileFailure& failure);
    // Queues a message for the game's message box. It opens at the next update, on top of
    // whatever screen that update left open, and stays on top; messages that come while it
    // is open wait for it to close and open in turn, so none replaces another.
    void TellPlayer(const char* title, const std::string& text);
    // Tells, under the title of damaged files, the text of the key.
    void TellPlayerUnread(const char* key);
    // The box's text, empty while it is closed.
    const std::string& ToldText() const { return mToldText; }
    // The texts waiting for the box to open.
    std::vector<std::string> WaitingToBeTold() const;
    // Only the error log and stderr.
    void LogSaveFailure(const DataFileFailure& failure);
    // After a failed load of the players or the high scores: a damaged or too large file
    // (set aside by the load) goes to the error log with its reason and the name it is
    // kept as, and the player is told. False, and nothing done, for a missing file.
    bool ReportUnreadPlayerFile(PlayerFile file, const char* path);
    // The text of a key, null when the descriptor has none.
    const char* Text(const char* key) const;
    // What was lost and why, in the game's words.
    std::string SaveFailureText(PlayerFile file, const DataFileFailure& failure) const;
    // Asks the main thread to stop at its next update; callable from any thread.
    void RequestShutdown() { mShutdownRequested = true; }
    // The play screen refused the saved game that Continue opened.
    void NoteSavedGameRefused() { ++mSavedGamesRefused; }

    // Screens (GameAppScreens.cpp).
    bool ShowStartupLoading();
    void KillLoadingMenu();
    bool ShowLoadingMenuGame(int32_t direction);
    void KillLoadingMenuGame();
    bool ShowMainMenu(int32_t direction);
    void KillMainMenu();
    bool ShowOptionsMenu(int32_t direction);
    void KillOptionsMenu();
    bool ShowDiffMenu(int32_t direction);
    void KillDiffMenu();
    bool ShowHelpMenu(int32_t direction, int32_t openedFrom);
    void KillHelpMenu();
    bool ShowPlayerMenu(int32_t direction);
    void KillPlayerMenu();
    bool ShowMenuScore(int32_t direction, int32_t mode, int32_t highlightRow);
    void KillMenuScore();
    bool ShowContinueMenu(int32_t direction);
    void KillContinueMenu();
    bool ShowMenuMap(int32_t direction, int32_t returnTo);
    void KillMenuMap();
    bool ShowMenuCredits(int32_t direction, int32_t returnTo);
    void KillMenuCredits();
    bool ShowGameMenu(int32_t direction, int32_t returnMode);
    void KillGameMenu();
    bool ShowMenuNextLevel(int32_t direction);
    void KillMenuNextLevel();
    bool ShowMenuStage(int32_t direction, int32_t kind);
    void KillMenuStage();
    // The play screen, behind the loading dialog that starts its level and then closes
    // the screen it was opened from.
    bool ShowGame(int32_t direction, int32_t oldId);
    void KillGame();
    bool ShowDecorParallax();
    void KillDecorParallax();
    int32_t SwitchScreen(uint8_t direction, int32_t newId, int32_t oldId, int32_t extra);
    void CloseScreen(int32_t id);
    // The screen of an id, or null when it is not open (or not a screen of the base).
    CBaseMenu* GetScreen(int32_t id) const;

    // Stages (GameAppStages.cpp).
    bool LoadStageImages(int32_t stage);
    void FreeStageImages(int32_t stage);
    void ChangeStage(int32_t stage);
    // Moves the background to a profile's stage (1..5), before play opens there, when it
    // shows another.
    void MoveBackgroundToStage(int32_t stage);
    void PreloadAdventureLevel();

    // Called by the main menu the first time it is drawn: the start-up timing.
    void MainMenuShown();
    // Called by the main menu at its first update. What the game does then must not wait
    // for a frame to be drawn: how many frames are drawn depends on the machine, and a
    // demo's replay must take the same turns as its recording.
    void MainMenuStarted();
    // Starts the menu track again from its beginning, fading in (after a level, or a level
    // that did not start).
    void FadeInMenuMusic();

    // A level opened straight from the main menu (GameAppDirectLevel.cpp): the mode, map
    // 0..4, stage 1..5 and level 1..10. The current player (a new one when there is none)
    // is moved there and the play screen opens once the main menu is shown.
    void RequestDirectLevel(int32_t mode, int32_t map, int32_t stage, int32_t level);
    void UpdateFrame() override;
    void HandleCommandLineParam(const std::string& name, const std::string& value) override;
    // Beside the player files.
    std::string FolderLockName() const override { return kFolderLockName; }
    static constexpr const char* kFolderLockName = "birds.lock";

private:
    // The destructor runs: no screen shows anything any more.
    bool mClosing = false;
    // A message waiting for the game's message box.
    struct ToldMessage
    {
        std::string mTitle;
        std::string mText;
    };
    std::deque<ToldMessage> mPendingTold;
    std::string mToldText;
    // The open box, to see when the player has closed it.
    CGameDialog* mToldBox = nullptr;

    // Opens the message box with the first waiting message once none is open, and keeps
    // it on top.
    void ShowToldMessages();
    // At exit: what the box never showed goes to a system box.
    void FlushToldMessages();

    // Fades the playing stage track out and the menu track in.
    void ChangeToMenuMusic();
    // Adds a screen sized to the window on top of the others.
    void AddScreen(CBaseMenu* screen);
    void RemoveScreen(CBaseMenu* screen);
    void CloseAllScreens();
    void ApplyProfileOptions();
    void OpenShortcut();
    void ReportStartupTime();
    // Loads a music track, logging a file that cannot be played.
    void LoadMusicTrack(int32_t track, const char* path);
    void BeginDirectLevel();
    void OpenDirectLevelWhenReady();
    // After each update, with "-invariants".
    void CheckInvariants();
    [[noreturn]] void StopOnBrokenInvariant(const std::string& broken);
};

// The game's one application object, set by Init.
extern GameApp* gGameApp;

} // namespace Vela
