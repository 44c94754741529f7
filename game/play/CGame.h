#pragma once

#include "framework/graphics/KeptRecord.h"
#include "game/play/CBird.h"
#include "game/play/CChain.h"
#include "game/play/CFadingText.h"
#include "game/play/CGun.h"
#include "game/play/CSavedGame.h"
#include "game/play/CScorePopupList.h"
#include "game/play/PlayRecords.h"
#include "game/screens/CBaseMenu.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Vela
{

class ButtonWidget;
struct CDataFile;
class CLevelVariant;
struct CPlayerProfile;
class Graphics;
class MemoryImage;
struct StageImages;
class WidgetManager;

// The play screen: one level of any mode, with the gun, the chains or the grid rows, the
// birds in flight, the HUD, the timers and the score, driven once per update step.
class CGame : public CBaseMenu
{
public:
    static constexpr int32_t kMenuButton = 0;
    static constexpr int32_t kTrailPoints = 6;
    static constexpr int32_t kMaxPathSlots = 20;
    static constexpr int32_t kDropListSize = 160;
    static constexpr int32_t kGridMatchListSize = 60;
    static constexpr int32_t kTitleSize = 16;
    static constexpr int32_t kHudTextSize = 8;
    // The introduction's update at which play begins.
    static constexpr int32_t kPlayStart = 250;

    enum Mode
    {
        kAdventure = 0,
        kArcade = 1,
        kAction = 2,
    };

    // The timers, in member order.
    enum Timer
    {
        kTimerBack,
        kTimerSlow,
        kTimerStop,
        kTimerHelp,
        kTimerAlcoSway,
        kTimerIntro,
        kTimerNext,
        kTimerLoss,
        kTimerCoinShow,
        kTimerCoinWait,
        kTimerIdleMark,
        kTimerWinSound,
        kTimerCount
    };

    // The HUD rectangles (x, width, y, height), in member order.
    enum HudRect
    {
        kRectProgress,
        kRectProgressFinal,
        kRectStatLeft,
        kRectStatRight,
        kRectMenu,
        kRectFadingText,
        kRectGold,
        kRectStage,
        kRectLives,
        kRectScores,
        kHudRectCount
    };

    enum HudImage
    {
        kImageStatLeft,
        kImageStatRight,
        kImageProgress,
        kImageProgressFinal,
        kImageFinalTarget,
        kImageFinalEye,
        kImageEyeAlarm,
        kImageMenuButton,
        kHudImageCount
    };

    // A spark of the end runner's trail: point k runs 4 k units behind the runner.
    struct TrailPoint
    {
        float x = 0;
        float y = 0;
        float pathPos = 0;
        float pathSpeed = 0;
    };

    ButtonWidget* mMenuButton = nullptr;
    CGun mGun;
    CBird mEndRunner;
    // Per path of the level: where the end runner's run on that path ends.
    std::vector<float> mEndRunnerTargets;
    TrailPoint mEndRunnerTrail[kTrailPoints];
    uint8_t mEndRunsLeft = 0;
    CBird* mDropList[kDropListSize] = {};
    CBird* GridMatchList[kGridMatchListSize] = {};
    CChain* mLastChainOfPath[kMaxPathSlots] = {};
    char mLevelTitle[kTitleSize] = {};
    CFadingText mFadingText;
    std::vector<int32_t> levelColors;
    std::vector<int32_t> colorsInPlay;
    std::vector<int32_t> preferredColors;
    std::vector<int32_t> levelKinds;
    int32_t mMode = kAdventure;
    // The place whose level file is played; developer words may move the profile's place
    // during the level.
    int32_t mPlayedMap = 0;
    int32_t mPlayedStage = 0;
    int32_t mPlayedLevel = 0;
    TimerPair mTimers[kTimerCount];
    int32_t mHudRects[kHudRectCount][4] = {};
    int32_t mDeadlineRunnerX = 0;
    int32_t mDeadlineRunnerY = 0;
    std::vector<CChain> mChains;
    std::vector<CBird> mFlyingBirds;
    std::vector<std::list<CBird>::iterator> mPendingPositions;
    std::vector<CChain*> mPendingChains;
    std::vector<std::vector<CBird>> mGridRows;
    int32_t mLastColumn = 0;
    int32_t mRowCounter = 0;
    int32_t mRowLimit = 0;
    int32_t mReservedWord = 0;
    std::vector<CBird> mReverseBirds;
    CChain* mLeadingChain = nullptr;
    int32_t mEatenCount = 0;
    int32_t mDeflectorFrame = 0;
    MemoryImage* mHudImages[kHudImageCount] = {};
    float mShownProgress = 0;
    float mTargetProgress = 0;
    float mProgressFill = 0;
    float mScore = 0;
    std::string mPauseText;
    char mLivesText[kHudTextSize] = {};
    char mCoinsText[kHudTextSize] = {};
    std::vector<Diamond> mDiamonds;
    // The board laid out at level start: connector marks, track tiles, tube parts drawn
    // over the birds and tube caps drawn under them.
    std::vector<CTrackTile> mConnectorMarks;
    std::vector<CTrackTile> mTrackTiles;
    std::vector<CTrackTile> mTubeParts;
    std::vector<CTrackTile> mTubeCaps;
    std::vector<DangerWatcher> mWatchers;
    // 0..128: the dim over the screen while the application is inactive.
    int32_t mPauseDim = 0;
    int32_t mAlarmFrame = 0;
    int32_t mRunnerAlpha = 0;
    CScorePopupList mScorePopups;
    std::list<CBird> mHitAnchors;
    int32_t mCombo = 0;
    std::string mScoreText;
    // What the panels showed last frame, and the scratch for this frame's.
    std::vector<int64_t> mHudShown;
    std::vector<int64_t> mHudNow;
    // What the panels' draw took down while they stood still (laid out once, not every frame).
    KeptRecord mHudRecord;
    bool mLosing = false;
    // The loss timer and texts have started since losing was set.
    bool mLossStarted = false;
    bool mRunning = false;
    bool mRunnerAlphaFalling = false;
    bool mInactive = false;
    bool mFinished = false;
    bool mWinSoundPlayed = false;

    CGame(GameApp* app, int32_t direction, const char* layout);
    ~CGame() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    // The screen base's pictures and, in the list modes, the board under the birds.
    bool AddStillUnderlayState(StillPicture::State& state, bool* whole) const override;
    void DrawStillUnderlay(Graphics* g, bool moving) override;
    void KeyChar(char character) override;
    void MouseMove(int32_t x, int32_t y) override;
    void MouseDown(int32_t x, int32_t y, int32_t clickCode) override;
    void MouseUp(int32_t x, int32_t y, int32_t clickCode) override;
    void MouseDrag(int32_t x, int32_t y) override;
    void MouseWheel(int32_t delta) override;
    void ButtonDepress(int32_t id) override;

    void SetInactive(bool inactive) { mInactive = inactive; }
    // Leaves a won level for the level result screen.
    void OpenNextLevelScreen();

    // Level start (CGameStart.cpp): false when the level file cannot be read or is not
    // playable in the mode.
    bool StartLevel(int32_t mode, bool retry);
    // The level file of the profile's place in a mode.
    static std::string LevelFileName(int32_t mode, const CPlayerProfile& profile);

    // Board (CGameBoard.cpp).
    void LayOutPathTrack(int32_t pathIndex);
    void RenderBoardDecor();
    // The same into any two images: under the birds and over them.
    void RenderBoardDecor(MemoryImage* under, MemoryImage* over);

    // Scoring (CGameScore.cpp).
    void AddScore(int32_t points);
    void CollectGold(int32_t x, int32_t y);
    void FormatScoreText();
    void FormatLivesText();
    void FormatCoinsText();
    int32_t PickLevelColor();
    int32_t PickBonusType();

    // Chains (CGameChains.cpp).
    using BirdRef = std::list<CBird>::iterator;
    void BuildChain(int32_t pathIndex);
    void BuildVariantChain(int32_t pathIndex, bool keepPathCursor);
    void AppendChain(int32_t pathIndex);
    void UpdateChains(CChain& chain);
    void MergeSegment(CChain& chain);
    // Empties a chain's bird list, forgetting its pending removals.
    void EmptyChain(CChain& chain);
    // Erases the birds removed from the chains in this update.
    void ErasePendingBirds();

    // Runs, chain reactions and bonuses (CGameMatch.cpp).
    // Takes the birds from first to last out of the chain (erased after the chain step),
    // never the chain's black last bird; the number of birds newly taken.
    int32_t RemoveChainBirds(CChain& chain, BirdRef first, BirdRef last);
    // A bird inserted by a shot has settled: its run is tested.
    void SettleBird(CChain& chain, BirdRef bird);
    // A part pulled back has met the part behind it.
    void ReactChain(CChain& chain, BirdRef bird);
    void ApplyBirdBonus(const CBird& bird);
    void MarkRandomChainBird(int32_t bonusType);
    void SpawnReverseBird(int32_t kind);
    // Sends the first reverse bird from the end of the leading chain's path.
    void LaunchReverseBird();
    // The working reverse bird is done; the next one waiting starts.
    void EndReverseBird();
    void BurstIntoRockets(size_t flyingIndex);
    void SpawnDiamond(int32_t x, int32_t y);
    void LoadAlcoBird();
    void RebuildModeLists();

    // Area effects (CGameExplode.cpp): the number of birds taken.
    int32_t ExplodeAt(const CBird& centre);
    int32_t RemoveColorEverywhere(int32_t colour);

    // The hexagonal grid of the arcade mode (CGameGrid*.cpp). Row 0 is the bottom row; a
    // row's type (2 unshifted, 1 shifted right by half a bird) is kept in its birds' pathIndex.
    enum GridCell : uint8_t
    {
        kCellOutside = 0,
        kCellPlaced = 1,
        kCellEmpty = 2,
    };
    uint8_t GridCellState(int32_t row, int32_t column) const;
    int32_t FindConnectedGrid(int32_t row, int32_t column, int32_t rowType);
    void FloodFillGrid(int32_t row, int32_t column, int32_t rowType);
    // 1 left, 4 right, 2 below left, 3 below right, 0 undecided.
    int32_t GridSideOf(int32_t row, int32_t column, const CBird& shot) const;
    // True when the shot is used up, false when it flies on.
    bool InsertShotBird(int32_t row, int32_t column, CBird& shot);
    int32_t DropLooseGridBirds();
    void AddGridRows(bool initial);
    // The anchor search from every placed bird of the top row.
    void FloodFillTop();

    // The arcade step (CGameArcadeStep.cpp): true when the update ends.
    bool ArcadeStep();
    // The greyed copy of the screen laid over the board after an arcade loss.
    void TakeLossSnapshot();

    // The list-mode step (CGameListStep.cpp). The parts return true when the update ends.
    bool ListModeStep();
    bool StepListFlight();
    bool StepReverseBird(bool busy);
    void StepEndRunner();
    void StepWatchers(bool busy);

    // Developer words (CGameDeveloperWords.cpp): every typed character but the Escape that
    // opens the in-game menu.
    void TypeDeveloperChar(char character);
    void MarkFirstChainBird();
    // Loses the level at once, shrinking the gun's birds away.
    void LoseAtOnce();

    // Level end (CGameLevelEnd.cpp).
    void StartWin();
    // The stage's music stops as a level is won or lost.
    void StopStageMusic();
    // The loss timer and the texts for the lives left.
    void StartLoss();
    // After a loss: a life less and the level again, or the end of the game.
    void ShowLevelResult();
    // Adds a line to LevelEndNotes: what happened, the update, the points, score and lives.
    void NoteLevelEnd(const char* what);

    // Saving (CGameSaveWrite.cpp): the level in progress into the saved game of its place,
    // which becomes the profile's again; recorded in the profile only once the file is
    // written.
    bool SaveGame();
    bool WriteSavedGame(const char* fileName);
    // The whole file after its magic: header, sections, pad and check word.
    std::vector<uint8_t> SavedGamePayload();
    // The board's size; fills the header's words 4 to 31.
    int32_t MeasureBoardSection(int32_t* header) const;
    void WriteSettingsSection(uint8_t* bytes) const;
    void WriteBoardSection(uint8_t* bytes, const int32_t* header);

    // Loading (CGameSaveRead.cpp), onto a level just started at the same place: false,
    // with nothing changed, for a file that is missing, damaged or not of this level.
    bool ResumeSavedGame();
    bool LoadSavedGame(const uint8_t* bytes, size_t size);
    // Logs why Continue could not take up the saved game, and tells the player.
    void TellSavedGameRefused(const CPlayerProfile& profile, int32_t mode, const CDataFile& file,
                              bool checked);
    // What the level start built, that a saved game must fit.
    SavedGameShape SavedShape() const;
    void ReadSettingsSection(const CSavedGame& saved);
    void RestoreBoardSection(const CSavedGame& saved);
    void RestoreChain(CChain& chain, const CSavedGame::Chain& saved);

    // The level variant of the profile's map, and the profile.
    const CLevelVariant& CurrentVariant() const;
    static CPlayerProfile* CurrentProfile();
    // The images of the stage being played; null without an application or a stage.
    const StageImages* CurrentStageImages() const;
    // Whether play runs: the level runs, is not being lost, past its introduction.
    bool PlayRuns() const;
    // The pointer, held inside the window.
    void StorePointer(int32_t x, int32_t y);

private:
    void PlaceMenuButton();
    void TurnWatcherEyes();
    void StepAimGuideBird();
    void StepLossSnapshot();
    void StepDiamonds();
    void StepCoin();
    void StepProgress();
    void StepRandomMarks();
    // The birds in flight: they move, bounce off the side walls and leave the field.
    void StepFlyingBirds();
    // True when the update ends with the mode's step.
    bool ModeStep();

    // Chain step helpers (CGameChains.cpp).
    void FillChain(CChain& chain, int32_t pathIndex, int32_t count);
    bool KillChain(CChain& chain);
    void StepChainBirds(CChain& chain, bool& gap);
    void DriveChain(CChain& chain, bool gap);
    void MoveChainBirds(CChain& chain);
    bool CheckChainEnd(CChain& chain);
    void StartEndRunner(const CChain& chain);

    // Arcade step helpers (CGameArcadeStep.cpp).
    // Shots against the grid birds, and the grid's sinking; true when the update ends.
    bool StepGrid(float speed, bool& bottomBusy);
    void StartArcadeLoss();
    void StepDeadlineRunner(DangerWatcher& watcher);
    // distance: whole pixels from the bottom row to the deadline, 0 without one.
    void StepArcadeWatcher(DangerWatcher& watcher, int32_t distance);

    void SetUpWatchers();
    void SetUpListMode(bool retry);
    void SetUpArcade(bool retry);
    void FillDecorLists();

    // The board under the birds with the track's connectors.
    void DrawBoardUnder(Graphics* g);
    // The rest of the list modes' board, over the board under the birds.
    void DrawListBoard(Graphics* g);
    void DrawArcadeBoard(Graphics* g);
    void DrawListWatcher(Graphics* g, const DangerWatcher& watcher);
    void DrawHud(Graphics* g);
    // Whether the panels show what they showed the frame before (kept from then on: while the
    // score counts up they change every frame, and keeping them would only cost).
    bool HudStill();
    // Everything the panels' draw reads apart from the context: what HudStill found, the
    // rectangles, the pictures, the fonts and the count of pictures changed anywhere.
    std::vector<int64_t> HudInputs() const;
    void DrawAimGuide(Graphics* g);
};

} // namespace Vela
