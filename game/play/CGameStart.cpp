/*
 * Loads a level and sets up its board, or sets up the loaded one again. StartLevel clears the play
 * state, reads the level file, hands over to SetUpArcade for the grid or SetUpListMode for chains
 * on paths, and then prepares gun, timers and texts. A retry skips the reading and keeps PlayLevel
 * with its changed speeds and deflector places, since applying those changes twice would add them
 * up. The helpers use the current profile without a null check, relying on the one StartLevel
 * makes first.
 */
#include "game/play/CGame.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/CLevelData.h"
#include "game/play/LevelFileNumbers.h"
#include "game/play/PathDirections.h"
#include "game/play/PlayState.h"
#include "game/screens/StageDecorLists.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace Vela
{

namespace
{

// Used for both the intro timer and the fading title, which keeps the two the same length.
constexpr int32_t kIntroDuration = 500;
constexpr int32_t kDeadlineY = 470;
constexpr int32_t kGridCellWidth = 32;
constexpr int32_t kRowLimit = 19;
constexpr int32_t kAdventureSlots = 20;
constexpr float kSpecialSpeed = 0.1f;

// Adventure levels (file number, level) that run slowly on every map but the first.
constexpr int32_t kSlowLevels[][2] = {{1, 4}, {1, 10}, {2, 5}, {2, 10}, {3, 6}, {3, 10}};

// The map counts from 0 and is used directly as an index; stage and level count from 1.
struct Place
{
    int32_t map;
    int32_t stage;
    int32_t level;
    int32_t fileNumber;
};

// Clamps the profile's numbers so that they can index the tables: a stored stage of 0 becomes 1
// and reads column 0. The mode itself is not clamped and must already be a valid index.
Place PlaceOf(int32_t mode, const CPlayerProfile& profile)
{
    Place place;
    place.map = std::clamp(profile.mCurrentMap[mode], 0, CPlayerProfile::kMaps - 1);
    place.stage = std::clamp(profile.mCurrentStage[mode], 1, CPlayerProfile::kStages);
    place.level = std::clamp(profile.mCurrentLevel[mode], 1, CPlayerProfile::kLevels);
    // Arcade levels are the same on every map.
    place.fileNumber = LevelFileNumbers[mode == CGame::kArcade ? 0 : place.map][place.stage - 1];
    return place;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture, and their number
// travels as the second argument.
void ForEachPath(void (*change)(CLevelPath&, float), float amount)
{
    for (CLevelPath& path : PlayLevel.mPaths)
        change(path, amount);
}

// The difficulty's effect on every path's speed: beginner slows down, expert speeds up.
void ApplyDifficulty(int32_t difficulty, float beginnerStep, bool expertDoubles, float expertStep)
{
    // Difficulty 1 changes nothing. With the steps used in this file, a base speed of 0.10 becomes
    // 0.07 for a beginner, and for an expert 0.20 on paths or 0.12 in arcade.
    if (difficulty == 0)
        ForEachPath([](CLevelPath& path, float step) { path.mBaseSpeed -= step; }, beginnerStep);
    else if (difficulty == 2 && expertDoubles)
        ForEachPath([](CLevelPath& path, float) { path.mBaseSpeed *= 2.0f; }, 0);
    else if (difficulty == 2)
        ForEachPath([](CLevelPath& path, float step) { path.mBaseSpeed += step; }, expertStep);
}

// The current decor becomes the decor being left, when there is any.
void RetireDecor(StageDecorList& current, StageDecorList& leaving)
{
    // With nothing in the current list, the leaving list keeps what it held. After a swap the
    // current list holds the older leaving decor, which the Clear below drops.
    if (!current.Empty())
        std::swap(current, leaving);
    current.Clear();
}

bool IsDriftingDecor(const char* name)
{
    for (const char* drifting : {"dekor1_2", "dekor2_2", "dekor3_2", "dekor4_2"})
    {
        if (std::strcmp(name, drifting) == 0)
            return true;
    }
    return false;
}

} // namespace

// The mode is clamped because it indexes both the formats and the profile. File number 2 and level
// 5 in mode 0 give data/levels/adventure/level2-5.lev.
std::string CGame::LevelFileName(int32_t mode, const CPlayerProfile& profile)
{
    static const char* const kFormats[3] = {"data/levels/adventure/level%d-%d.lev",
                                            "data/levels/arcade/level%d-%d.lev",
                                            "data/levels/action/level%d-%d.lev"};
    const Place place = PlaceOf(std::clamp(mode, 0, 2), profile);
    char name[128];
    std::snprintf(name, sizeof(name), kFormats[std::clamp(mode, 0, 2)], place.fileNumber,
                  place.level);
    return name;
}

// Reads PlayLevel and mMode, so both must already belong to the new level. The old decor is
// retired first, as that step empties the lists filled here.
void CGame::FillDecorLists()
{
    const CPlayerProfile* profile = CurrentProfile();
    const Place place = PlaceOf(mMode, *profile);
    const CLevelVariant& variant = PlayLevel.mVariants[place.map];
    RetireDecor(DecorBackList, DecorBackLeaving);
    RetireDecor(DecorFrontList, DecorFrontLeaving);
    for (const CDecorItem& item : variant.mDecor)
    {
        MemoryImage* image = GetAppImage(item.mName);
        if (item.mBack)
            DecorBackList.Add(image, item, &DecorOffsetFast);
        else if (place.stage == 3 && IsDriftingDecor(item.mName))
            DecorFrontList.Add(image, item, &DecorOffsetSlow);
        else
            DecorFrontList.Add(image, item, &DecorOffsetFast);
    }
}

// Arcade has one watcher for the deadline between the poles; the other modes have one for each
// path.
void CGame::SetUpWatchers()
{
    mWatchers.clear();
    if (mMode == kArcade)
    {
        const MemoryImage* deadline =
            mApp ? mApp->mStageImages[mApp->mCurrentStage].mDeadline : nullptr;
        const int32_t eyeWidth =
            mHudImages[kImageEyeAlarm] ? mHudImages[kImageEyeAlarm]->mWidth : 0;
        DangerWatcher watcher;
        // Index 0 of a pole is its x and index 1 its width. A left pole at 100, 40 wide, and a
        // right one at 500 give 500 - 20 - 100 + 7 = 387, which holds 6 tiles of width 64.
        // SetUpArcade therefore places the poles before it calls this.
        const int32_t reach = mRightPole[0] - mLeftPole[1] / 2 - mLeftPole[0] + 7;
        // Without a deadline picture, or with the poles crossed, the deadline has no tiles.
        watcher.mIndex = deadline && deadline->mWidth > 0 && reach > 0
                             ? static_cast<int32_t>(static_cast<uint32_t>(reach) /
                                                    static_cast<uint32_t>(deadline->mWidth))
                             : 0;
        // Centres the eye on the pole: 20 wide on a pole of 40, it starts 10 in.
        watcher.mEye1X = mLeftPole[0] + (mLeftPole[1] - eyeWidth) / 2;
        watcher.mEye1Y = kDeadlineY;
        watcher.mEye2X = mRightPole[0] + (mRightPole[1] - eyeWidth) / 2 + 3;
        watcher.mEye2Y = kDeadlineY;
        watcher.mFrameB = 5;
        mWatchers.push_back(watcher);
        return;
    }
    for (size_t i = 0; i < PlayLevel.mPaths.size(); ++i)
    {
        const CLevelPath& path = PlayLevel.mPaths[i];
        DangerWatcher watcher;
        watcher.mX = path.mEndFigureX;
        watcher.mY = path.mEndFigureY;
        // Here mIndex is the number of the path, whereas for the arcade watcher it is the number
        // of deadline tiles.
        watcher.mIndex = static_cast<int32_t>(i);
        watcher.mEye1X = path.mEndFigureX + 53;
        watcher.mEye1Y = path.mEndFigureY + 22;
        watcher.mEye2X = path.mEndFigureX + 75;
        watcher.mEye2Y = path.mEndFigureY + 22;
        watcher.mFrameB = 5;
        mWatchers.push_back(watcher);
    }
}

// Sets up adventure and action levels, where chains move along paths. On a retry the path speeds,
// tracks and board decor of the first start stay in use.
void CGame::SetUpListMode(bool retry)
{
    const CPlayerProfile* profile = CurrentProfile();
    const Place place = PlaceOf(mMode, *profile);
    const int32_t difficulty = profile->mDifficulty[mMode];
    const CLevelVariant& variant = PlayLevel.mVariants[place.map];
    const uint32_t pathCount = variant.mPathCount;

    if (!retry)
    {
        // The slow speed replaces the one from the file before the difficulty is applied, so 0.1
        // still becomes 0.07 for a beginner and 0.2 for an expert.
        if (mMode == kAdventure && place.map != 0)
        {
            for (const auto& slow : kSlowLevels)
            {
                if (slow[0] == place.fileNumber && slow[1] == place.level)
                    ForEachPath([](CLevelPath& path, float speed) { path.mBaseSpeed = speed; },
                                kSpecialSpeed);
            }
        }
        ApplyDifficulty(difficulty, 0.03f, true, 0);
    }
    BonusIconOffset = 0;
    mChains.clear();
    if (mMode == kAdventure)
    {
        ChainSlotCursor = 0;
        // The vector gets its full size before chains are built, because MostDangerousChain and
        // mLastChainOfPath point at chains and growing the vector could move its elements.
        mChains.resize(kAdventureSlots);
        for (int32_t slot = 0; slot < kAdventureSlots; ++slot)
            mChains[static_cast<size_t>(slot)].mSlotNumber = slot + 1;
    }
    else
    {
        mChains.resize(PlayLevel.mPaths.size());
        MostDangerousChain = nullptr;
    }

    mEndRunnerTargets.assign(PlayLevel.mPaths.size(), 0.0f);
    BuildPathDirections(PlayLevel);
    SetUpWatchers();
    if (!retry)
    {
        for (size_t i = 0; i < PlayLevel.mPaths.size(); ++i)
        {
            // StartLevel has emptied TubeSpans on a fresh start, so after this line entry i exists
            // for path i.
            TubeSpans.emplace_back();
            LayOutPathTrack(static_cast<int32_t>(i));
        }
        RenderBoardDecor();
    }

    if (mMode == kAdventure)
    {
        // One path gives 1, two give 2, and three or more give 1 again. Beyond two paths only the
        // path at PathCursor gets a chain at the start, and StartLevel has set that cursor to 0.
        mEndRunsLeft = static_cast<uint8_t>(pathCount <= 2 ? pathCount : 1);
        if (pathCount > 2)
        {
            BuildVariantChain(PathCursor, false);
        }
        else
        {
            for (uint32_t path = 0; path < pathCount; ++path)
                BuildVariantChain(static_cast<int32_t>(path), false);
        }
        mTimers[kTimerBack].Set(150, 0);
        mTimers[kTimerStop].Set(600, 0);
        mTimers[kTimerHelp].Set(2000, 0);
        mTimers[kTimerSlow].Set(420, 0);
        // Read after the chains are built, since StartLevel has set the entry to null.
        MostDangerousChain = mLastChainOfPath[0];
    }
    else
    {
        mEndRunsLeft = static_cast<uint8_t>(pathCount > 2 ? 1 : pathCount);
        // Unlike adventure, this mode builds a chain on every path at once, however many there
        // are.
        for (size_t path = 0; path < PlayLevel.mPaths.size(); ++path)
            BuildChain(static_cast<int32_t>(path));
        mTimers[kTimerBack].Set(150, 0);
        mTimers[kTimerStop].Set(600, 0);
        mTimers[kTimerHelp].Set(2000, 0);
        mTimers[kTimerSlow].Set(420, 0);
    }
}

// Sets up the grid mode. The poles must be placed before SetUpWatchers, and the runner comes after
// it because it takes its height from the watcher.
void CGame::SetUpArcade(bool retry)
{
    const CPlayerProfile* profile = CurrentProfile();
    const Place place = PlaceOf(mMode, *profile);
    const CLevelVariant& variant = PlayLevel.mVariants[place.map];
    if (!retry)
        ApplyDifficulty(profile->mDifficulty[mMode], 0.03f, false, 0.02f);
    BonusIconOffset = 6;
    std::fill(std::begin(mDropList), std::end(mDropList), nullptr);
    mGridRows.clear();
    // In arcade levels mChainLength is the number of grid columns, so the last column is one less.
    mLastColumn = variant.mChainLength - 1;

    // The poles frame the grid.
    const int32_t width = mApp ? mApp->mWidth : mWidth;
    const int32_t columns = variant.mChainLength;
    // With a width of 800 and 16 columns the margin is (800 - 512) / 2 = 144. A left pole 40 wide
    // then stands at 144 - 20 - 36 = 88 and the right one at 800 - 144 - 22 = 634.
    const int32_t margin = (width - kGridCellWidth * columns) / 2;
    mLeftPole[0] = margin - mLeftPole[1] / 2 - 36;
    mRightPole[0] = width - margin - 22;
    mRowLimit = kRowLimit;
    AddGridRows(true);

    // Stop, help and slow last longer here than in the path modes: 1200, 4000 and 600 against 600,
    // 2000 and 420.
    mTimers[kTimerBack].Set(150, 0);
    mTimers[kTimerStop].Set(1200, 0);
    mTimers[kTimerHelp].Set(4000, 0);
    mTimers[kTimerSlow].Set(600, 0);
    SetUpWatchers();
    mDeadlineRunnerX = mLeftPole[0] + mLeftPole[1] / 2 + 8;
    // The list has an entry here because SetUpWatchers adds one whenever mMode is kArcade.
    mDeadlineRunnerY = mWatchers.front().mEye1Y + 5;
    mAlarmFrame = 0;
    mRunnerAlpha = 128;
    mRunnerAlphaFalling = false;
}

// Returns false without a player, for a mode out of range, or when the level cannot be read or
// played. A retry must use the mode of the last fresh start, because mMode is set only on a fresh
// start and the helpers go by it.
bool CGame::StartLevel(int32_t mode, bool retry)
{
    CPlayerProfile* profile = CurrentProfile();
    // A level is chosen by the player's place; without a player there is none to start.
    if (!profile || mode < kAdventure || mode > kAction)
        return false;

    mShownProgress = 0;
    mTargetProgress = 0;
    mProgressFill = 0;
    mScore = 0;
    mFinished = false;
    mWinSoundPlayed = false;
    mTimers[kTimerWinSound].Set(50, 0);
    GoldPointIndex = -1;
    PendingColorBomb = -1;
    LastPickIndex = 0;
    PathCursor = 0;
    GoldFrame = 0;
    GridMatchCount = 0;
    LevelSpareWords[0] = LevelSpareWords[1] = 0;
    mDeflectorFrame = 0;
    mEndRunnerTargets.clear();
    if (!retry)
    {
        ++BoardImageSerial;
        if (BoardImage1)
            BoardImage1->Clear();
        if (BoardImage2)
            BoardImage2->Clear();
    }
    // The trail is parked outside the board at -100, and its points get speeds of 0, 4, 8 and so
    // on.
    for (int32_t k = 0; k < kTrailPoints; ++k)
    {
        mEndRunnerTrail[k].x = -100;
        mEndRunnerTrail[k].y = -100;
        mEndRunnerTrail[k].pathSpeed = 4.0f * static_cast<float>(k);
    }
    // Holds until the level has loaded, when it becomes 3; after a failed load it stays 255.
    if (!retry)
        DecorMode = 255;
    mLosing = false;
    mLossStarted = false;
    mFlyingBirds.clear();
    mReverseBirds.clear();
    mLeadingChain = nullptr;
    mEatenCount = 0;
    mEndRunner = CBird();
    mHitAnchors.clear();
    mCombo = 0;
    PlayFlyingBirds.mBirds.clear();
    mPendingPositions.clear();
    mPendingChains.clear();
    // The chain pointers are dropped before SetUpListMode clears mChains, so none is left pointing
    // at a destroyed chain.
    MostDangerousChain = nullptr;
    std::fill(std::begin(mLastChainOfPath), std::end(mLastChainOfPath), nullptr);

    const Place place = PlaceOf(mode, *profile);
    if (!retry)
    {
        mConnectorMarks.clear();
        mTrackTiles.clear();
        mTubeParts.clear();
        mTubeCaps.clear();
        TubeSpans.clear();
        CurrentGame = this;
        if (mWidgetManager)
            mWidgetManager->SetFocus(this);
        // Set ahead of FillDecorLists and the set-up methods, which take the mode from here and
        // not from the argument.
        mMode = mode;
        const char* stageText = GetText("stage");
        std::snprintf(mLevelTitle, sizeof(mLevelTitle), "%s %d-%d", stageText ? stageText : "",
                      place.stage, place.level);

        const std::string name = LevelFileName(mode, *profile);
        const int32_t width = mApp ? mApp->mWidth : mWidth;
        const int32_t height = mApp ? mApp->mHeight : mHeight;
        // Read aside: a file that cannot be read or played leaves the level as it was.
        CLevelData level;
        std::string error;
        // The reader's error names the file; the check's is about its contents.
        const bool read = CLevelData::Read(name, level, place.map, width, height, false, &error);
        if (!read || !level.CheckPlayable(mode, place.map, &error))
        {
            if (mApp)
                mApp->LogErrorToFile("Cannot play level " + (read ? name + ": " : "") + error);
            // PlayLevel and the played place keep their earlier values, but the play state has
            // been cleared by now, and mMode and the title already name the requested level.
            return false;
        }
        PlayLevel = std::move(level);
        // End-to-end scripts aim their shots from here: the level starts a varying
        // number of updates after loading.
        if (mApp)
            mApp->MarkInputScript("level");
        // SaveGame copies this place back into the profile, which is why it is recorded only once
        // the level has been accepted.
        mPlayedMap = place.map;
        mPlayedStage = place.stage;
        mPlayedLevel = place.level;
        FillDecorLists();
        DecorMode = 3;
    }

    CLevelVariant& variant = PlayLevel.mVariants[place.map];
    // Turns flags into a list of colour numbers: flags 1, 0, 1 give colours 0 and 2.
    levelColors.clear();
    for (int32_t colour = 0; colour < CLevelVariant::kColorCount; ++colour)
    {
        if (variant.mColorFlags[colour] != 0)
            levelColors.push_back(colour);
    }
    preferredColors.clear();
    levelKinds.clear();
    levelKinds.push_back(CBird::kPlain);
    if (mode == kArcade)
        levelKinds.push_back(CBird::kCoin);
    // Bonus flags count from 0 but kinds are one higher, so flags 0 and 3 add kinds 1 and 4 after
    // the plain one.
    for (int32_t bonus = 0; bonus < CLevelVariant::kBonusCount; ++bonus)
    {
        if (variant.mBonusFlags[bonus] != 0)
            levelKinds.push_back(bonus + 1);
    }

    mWatchers.clear();
    if (mode == kArcade)
        SetUpArcade(retry);
    else
        SetUpListMode(retry);

    if (!retry)
    {
        // The shift is stored in PlayLevel itself, so a retry must not repeat it: a deflector at
        // 100 moves to 82 once, not to 64.
        for (CDeflector& deflector : variant.mDeflectors)
        {
            deflector.mX -= 18;
            deflector.mY -= 16;
        }
    }
    mGun.Setup(variant.mGunQueueLength);
    RebuildModeLists();

    mTimers[kTimerAlcoSway].Set(40, 0);
    mTimers[kTimerCoinWait].Set(2500, 0);
    mTimers[kTimerCoinShow].Set(700, 0);
    mTimers[kTimerIdleMark].Set(100, 100);
    mTimers[kTimerIntro].Set(kIntroDuration, 0);
    mTimers[kTimerNext].Set(500, 0);
    mTimers[kTimerLoss].Set(400, 0);

    // Ordered x, width, y, height like the other rectangles, and covering the whole screen.
    int32_t* intro = mHudRects[kRectFadingText];
    intro[0] = 0;
    intro[1] = mApp ? mApp->mWidth : mWidth;
    intro[2] = 0;
    intro[3] = mApp ? mApp->mHeight : mHeight;
    mFadingText.Set(intro, mLevelTitle, GetText(variant.mLevelNameKey), true, kIntroDuration);
    FormatScoreText();
    FormatLivesText();
    FormatCoinsText();
    // The saved game is laid over a level that is already set up, so this has to follow the set-up
    // of chains, gun and timers. The request is cleared first, so a refused save is not tried
    // again at the next start.
    if (ContinueRequested)
    {
        ContinueRequested = 0;
        if (!ResumeSavedGame() && mApp)
            mApp->NoteSavedGameRefused();
    }
    mRunning = true;
    // Started after the resume, so a continued game gets its intro too.
    mTimers[kTimerIntro].Start();
    MarkCounter = -variant.mBonusInterval;
    mGun.Aim();
    return true;
}

} // namespace Vela
