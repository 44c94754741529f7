/*
 * A saved game is brought back in two stages: LoadSavedGame has CSavedGame read the bytes against
 * the shape of the level already set up, and only on success are the values copied into the game.
 * Chains, paths, images and bird links cannot be taken over as pointers, so they are rebuilt from
 * slot numbers, path indexes and kinds. The level must therefore have its chains, paths and
 * watchers before ResumeSavedGame runs. On a refusal the player is told and the game state is left
 * alone.
 */
#include "game/play/CGame.h"

#include "game/play/CFlyingBonusList.h"
#include "game/play/CLevelVariant.h"
#include "game/play/PlayState.h"
#include "game/screens/StageDecorLists.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameState.h"
#include "game/shell/SavedGameName.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

// The saved game's reader: the file is read and checked whole (CSavedGame) before the
// play screen takes anything from it.

namespace Vela
{

// Returns true only when the whole game was restored. Without a profile it returns false silently,
// as there is no saved game to name.
bool CGame::ResumeSavedGame()
{
    CPlayerProfile* profile = CurrentProfile();
    const int32_t mode = GameMode;
    CDataFile file;
    if (!profile)
        return false;
    if (!HasSavedGame(*profile, mode, file))
    {
        TellSavedGameRefused(*profile, mode, file, false);
        return false;
    }
    if (LoadSavedGame(file.mBuffer, static_cast<size_t>(file.mSize)))
        return true;
    // Must come before the name is cleared below, because the message takes the file name from the
    // profile.
    TellSavedGameRefused(*profile, mode, file, true);
    // A file that passed the check but is no game of this level is not offered again; the
    // file itself stays as it is.
    std::memset(profile->mSavedGame[mode], 0, CPlayerProfile::kSavedGameSize);
    return false;
}

void CGame::TellSavedGameRefused(const CPlayerProfile& profile, int32_t mode, const CDataFile& file,
                                 bool checked)
{
    // The player asked to continue and the level starts afresh: the game is lost, so the
    // player is told, and the log keeps which file and why.
    if (!mApp)
        return;
    // The length is bounded because a name that fills the whole field has no terminating zero.
    const std::string name(profile.mSavedGame[mode],
                           strnlen(profile.mSavedGame[mode], CPlayerProfile::kSavedGameSize));
    const DataFileFailure& failure = DataFileLastFailure();
    // The order of the tests matters. A checked file also has a buffer, so that case comes first,
    // and the last recorded failure is used only if its path is this file, since it may belong to
    // another one.
    const std::string reason = checked                 ? "it is no game of this level"
                               : file.mBuffer          ? "its check word does not match"
                               : failure.mPath == name ? failure.mReason
                                                       : "it is not the player's game here";
    mApp->LogErrorToFile("Cannot continue the saved game " + name + ": " + reason);
    mApp->TellPlayerUnread("read_fail_game");
}

// Nothing in the game is changed until Read has accepted the data, so a false result leaves the
// current level intact.
bool CGame::LoadSavedGame(const uint8_t* bytes, size_t size)
{
    auto saved = std::make_unique<CSavedGame>();
    if (!saved->Read(bytes, size, SavedShape()))
        return false;
    ReadSettingsSection(*saved);
    if (saved->mHasFlyingBonuses)
        PlayFlyingBirds = saved->mFlyingBonuses;
    mGun = saved->mGun;
    RestoreBoardSection(*saved);
    // The text is made from the score, so it has to follow the board section that restores mScore.
    FormatScoreText();
    return true;
}

// Describes the level as it stands now, before anything is restored, so that Read can compare the
// file with it. It must be called while mMode and the level's lists still belong to the level that
// was set up.
SavedGameShape CGame::SavedShape() const
{
    SavedGameShape shape;
    shape.mMode = mMode;
    for (const CChain& chain : mChains)
        shape.mChainSlots.push_back(chain.mSlotNumber);
    // One count for each path: with 3 paths and span lists for only 2, the third count is 0.
    for (size_t path = 0; path < PlayLevel.mPaths.size(); ++path)
        shape.mTubeSpanCounts.push_back(
            path < TubeSpans.size() ? static_cast<int32_t>(TubeSpans[path].size()) : 0);
    shape.mWatcherCount = static_cast<int32_t>(mWatchers.size());
    shape.mCoinPointCount = static_cast<int32_t>(CurrentVariant().mCoinPoints.size());
    // mLastColumn is an index, so a last column of 11 means 12 columns; the other modes have no
    // grid and report 0.
    shape.mGridColumns = mMode == kArcade ? mLastColumn + 1 : 0;
    return shape;
}

// Restores the state kept outside the game object; the object's own members follow in
// RestoreBoardSection.
void CGame::ReadSettingsSection(const CSavedGame& saved)
{
    AimGuideBird = saved.mAimGuide;
    FieldLeft = saved.mFieldLeft;
    FieldRight = saved.mFieldRight;
    LevelStats = saved.mStats;
    NinjaTargetY = saved.mNinjaTargetY;
    ChainSlotCursor = saved.mChainSlotCursor;
    LevelSpareWords[0] = saved.mSpareWords[0];
    LevelSpareWords[1] = saved.mSpareWords[1];
    PathCursor = saved.mPathCursor;
    // The birds of the last group are not kept, so there is no group to count.
    GridMatchCount = 0;
    MarkCounter = saved.mMarkCounter;
    PendingColorBomb = saved.mPendingColorBomb;
    GoldFrame = saved.mGoldFrame;
    GoldPointIndex = saved.mGoldPointIndex;
    DecorMode = saved.mDecorMode;
    PendingColorBombX = saved.mPendingColorBombX;
    PendingColorBombY = saved.mPendingColorBombY;
    LossSnapshotAlpha = saved.mLossSnapshotAlpha;
    LossSnapshotShown = saved.mLossSnapshotShown;
}

// Refills one chain from its record. The birds are stored from the last bird to the head, and
// their links are set again because iterators from the record do not belong to this list.
void CGame::RestoreChain(CChain& chain, const CSavedGame::Chain& saved)
{
    EmptyChain(chain);
    chain.mPathIndex = saved.mPathIndex;
    chain.mSuccessorPending = saved.mSuccessorPending;
    chain.mInUse = saved.mInUse;
    chain.mRolledIn = saved.mRolledIn;
    chain.mEntrySounded = saved.mEntrySounded;
    chain.mReactionCount = saved.mReactionCount;
    // Slots count from 1 and 0 means no chain, so slot 3 is mChains[2]. The neighbour may not be
    // restored yet, but only its address is taken, so the order of the chains does not matter.
    const auto chainOfSlot = [this](int32_t slot)
    { return slot != 0 ? &mChains[static_cast<size_t>(slot - 1)] : nullptr; };
    chain.mChainAhead = chainOfSlot(saved.mAheadSlot);
    chain.mChainBehind = chainOfSlot(saved.mBehindSlot);
    CLevelPath* path = &PlayLevel.mPaths[static_cast<size_t>(saved.mPathIndex)];
    for (const CBird& record : saved.mBirds)
    {
        chain.mBirds.push_back(record);
        const CChain::BirdRef bird = std::prev(chain.mBirds.end());
        bird->path = path;
        if (bird != chain.mBirds.begin())
        {
            // Both directions are set together. The rear bird gets no behind and the head no
            // ahead, so the flags in the record must say that these links are absent.
            bird->behind = std::prev(bird);
            bird->behind->ahead = bird;
        }
    }
    // For an empty chain both references equal end() and must not be followed.
    chain.mLastBird = chain.mBirds.begin();
    chain.mHead = chain.mBirds.empty() ? chain.mBirds.end() : std::prev(chain.mBirds.end());
}

// Restores plain values first, then the chains, then whatever points at chains or birds. Read has
// already checked the data, so slots and path indexes are used here without further tests.
void CGame::RestoreBoardSection(const CSavedGame& saved)
{
    std::memcpy(mLevelTitle, saved.mTitle, sizeof(mLevelTitle));
    // Set before the slot lookup below, which chooses its way of finding a chain by the mode.
    mMode = saved.mMode;
    for (int32_t timer = 0; timer < CSavedGame::kSavedTimers; ++timer)
        mTimers[timer] = saved.mTimers[timer];
    for (int32_t rect = 0; rect < CSavedGame::kSavedRects; ++rect)
        std::copy(std::begin(saved.mHudRects[rect]), std::end(saved.mHudRects[rect]),
                  mHudRects[rect]);
    mLastColumn = saved.mGridWords[0];
    mRowCounter = saved.mGridWords[1];
    mRowLimit = saved.mGridWords[2];
    mReservedWord = saved.mGridWords[3];
    std::copy(std::begin(saved.mScoresRect), std::end(saved.mScoresRect), mHudRects[kRectScores]);
    mDeadlineRunnerX = saved.mRunnerX;
    mDeadlineRunnerY = saved.mRunnerY;
    mEatenCount = saved.mEatenCount;
    mPauseDim = saved.mPauseDim;
    mAlarmFrame = saved.mAlarmFrame;
    mRunnerAlpha = saved.mRunnerAlpha;
    mShownProgress = saved.mShownProgress;
    mTargetProgress = saved.mTargetProgress;
    mProgressFill = saved.mProgressFill;
    mScore = saved.mScore;
    mCombo = saved.mCombo;
    std::memcpy(mLivesText, saved.mLivesText, sizeof(mLivesText));
    std::memcpy(mCoinsText, saved.mCoinsText, sizeof(mCoinsText));
    mLosing = saved.mLosing != 0;
    mRunning = saved.mRunning != 0;
    mRunnerAlphaFalling = saved.mRunnerAlphaFalling != 0;
    mInactive = saved.mInactive != 0;
    mFinished = saved.mFinished != 0;

    // These lists refer to birds of the chains that are about to be refilled, so they are emptied
    // first.
    mPendingPositions.clear();
    mPendingChains.clear();
    for (size_t i = 0; i < mChains.size(); ++i)
        RestoreChain(mChains[i], saved.mChains[i]);

    // Adventure chains are found by their slot; an action level has its chains by path.
    const auto chainOfSlot = [this](int32_t slot) -> CChain*
    {
        if (slot == 0 || mChains.empty())
            return nullptr;
        return mMode == kAdventure ? &mChains[static_cast<size_t>(slot - 1)] : &mChains.front();
    };
    if (saved.mDangerousSlot != 0 && mMode != kArcade)
        MostDangerousChain = chainOfSlot(saved.mDangerousSlot);
    for (int32_t path = 0; path < kMaxPathSlots; ++path)
    {
        // These slots are turned into chains directly by number, without regard to the mode.
        const int32_t slot = saved.mLastChainOfPath[path];
        mLastChainOfPath[path] = slot != 0 ? &mChains[static_cast<size_t>(slot - 1)] : nullptr;
    }
    mWatchers = saved.mWatchers;
    // The watcher's chain pointer is not usable from a file, so it is found again from the slot
    // word stored with it.
    for (DangerWatcher& watcher : mWatchers)
        watcher.mChain = chainOfSlot(watcher.mSlotWord);
    // Here and for the four lists that follow, an empty list in the file leaves the current one as
    // it is.
    if (!saved.mDiamonds.empty())
    {
        mDiamonds = saved.mDiamonds;
        // The image pointer is looked up again by kind, as only the kind has a meaning outside
        // this run of the program.
        for (Diamond& diamond : mDiamonds)
            diamond.mImage = GameImages.mDiamonds[diamond.mKind];
    }
    if (!saved.mFlyingBirds.empty())
        mFlyingBirds = saved.mFlyingBirds;
    if (!saved.mGridRows.empty())
        mGridRows = saved.mGridRows;
    if (!saved.mColorsInPlay.empty())
        colorsInPlay = saved.mColorsInPlay;
    if (!saved.mPreferredColors.empty())
        preferredColors = saved.mPreferredColors;
    if (saved.mHasReverseBird)
    {
        // Only the working bird is stored, so the list gets one element. LaunchReverseBird is not
        // used, since it would choose a new chain, put the bird back at the path's end and zero
        // mEatenCount.
        mReverseBirds.assign(1, saved.mReverseBird);
        mReverseBirds.front().path =
            &PlayLevel.mPaths[static_cast<size_t>(saved.mReverseBird.pathIndex)];
        mLeadingChain = chainOfSlot(saved.mLeadingSlot);
    }

    // The copies of the birds that rockets and the eater hit last are not kept: their points
    // pop up where the bird itself stands.
    mHitAnchors.clear();
    for (CBird& bird : mFlyingBirds)
    {
        if (CBird::IsRocketKind(bird.kind) && bird.color > 0)
        {
            mHitAnchors.push_back(bird);
            // The bird's behind link is used here to name its anchor in mHitAnchors, not a
            // neighbour in a chain.
            bird.behind = std::prev(mHitAnchors.end());
        }
    }
    if (!mReverseBirds.empty() && mEatenCount > 0)
    {
        // An eater or painter that has counted no bird yet needs no anchor.
        mHitAnchors.push_back(mReverseBirds.front());
        mReverseBirds.front().behind = std::prev(mHitAnchors.end());
    }
    // Both lists hold pointers to birds from before the load, so none may remain.
    std::fill(std::begin(mDropList), std::end(mDropList), nullptr);
    std::fill(std::begin(GridMatchList), std::end(GridMatchList), nullptr);

    // The end runner is not in the file: once every chain has gone, the runs are over and
    // the level is won at the next step; a chain still running starts them anew.
    if (mFinished && mMode != kArcade)
    {
        // A chain in use but without birds counts as gone.
        const bool chainLeft =
            std::any_of(mChains.begin(), mChains.end(),
                        [](const CChain& chain) { return chain.mInUse && !chain.mBirds.empty(); });
        if (!chainLeft)
            mEndRunsLeft = 0;
    }
}

} // namespace Vela
