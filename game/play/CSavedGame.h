#pragma once

#include "game/play/CBird.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/CGun.h"
#include "game/play/PlayRecords.h"
#include "game/shell/CDataFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vela
{

// What the level start built, which a saved game of that level must fit.
struct SavedGameShape
{
    int32_t mMode = 0;
    // The slot number of each chain of the play screen's vector.
    std::vector<int32_t> mChainSlots;
    // Per path, the number of its stretches inside tubes.
    std::vector<int32_t> mTubeSpanCounts;
    int32_t mWatcherCount = 0;
    int32_t mCoinPointCount = 0;
    // Arcade: the grid's columns; every row has one bird per column.
    int32_t mGridColumns = 0;
};

// A saved game read from its file and checked whole, before anything of it reaches the
// play screen: the header's sizes, every count and every index must fit the file and the
// level, or nothing is taken.
class CSavedGame
{
public:
    static constexpr int32_t kHeaderWords = 32;
    static constexpr int32_t kHeaderSize = 4 * kHeaderWords;
    static constexpr int32_t kSettingsSize = 274;
    static constexpr int32_t kBoardHeadSize = 353;
    static constexpr int32_t kFirstChainWord = 4;
    static constexpr int32_t kMaxChains = 20;
    static constexpr int32_t kPathSlots = 20;
    static constexpr int32_t kSavedTimers = 11;
    static constexpr int32_t kSavedRects = 9;
    static constexpr int32_t kChainHeadSize = 24;
    static constexpr int32_t kMaxGridRows = 4096;
    static constexpr int32_t kMaxColors = 64;
    // The largest file read: far more of each list than play makes. A larger file is
    // refused unread.
    static constexpr int64_t kMaxFlyingBonuses = 1024;
    static constexpr int64_t kMaxGunBirds = 256;
    static constexpr int64_t kMaxChainBirds = 4096;
    static constexpr int64_t kMaxWatchers = 256;
    static constexpr int64_t kMaxDiamonds = 1024;
    static constexpr int64_t kMaxFlyingBirds = 1024;
    static constexpr int64_t kMaxGridColumns = 64;
    static constexpr int64_t kMaxBoardSize =
        kBoardHeadSize + 4 * kPathSlots +
        kMaxChains * (kChainHeadSize + kMaxChainBirds * CBird::kSavedSize) +
        kMaxWatchers * DangerWatcher::kSavedSize + kMaxDiamonds * Diamond::kSavedSize +
        kMaxFlyingBirds * CBird::kSavedSize + kMaxGridRows * kMaxGridColumns * CBird::kSavedSize +
        2 * 4 * kMaxColors + CBird::kSavedSize + 4;
    // The magic, the sections, a pad of up to three bytes and the check word.
    static constexpr int32_t kMaxFileSize = static_cast<int32_t>(
        CDataFile::kMagicSize + kHeaderSize + kSettingsSize + CFlyingBonusList::kStateSize +
        kMaxFlyingBonuses * CFlyingBonus::kSavedSize + CGun::kSavedHeadSize +
        kMaxGunBirds * CBird::kWholeSavedSize + kMaxBoardSize + 3 + 4);
    // Header words.
    enum Word
    {
        kSettingsWord = 0,
        kFlyingBonusWord = 1,
        kGunWord = 2,
        kBoardWord = 3,
        kWatchersWord = 24,
        kDiamondsWord = 25,
        kFlyingBirdsWord = 26,
        kRowsWord = 27,
        kRowLengthWord = 28,
        kColorsWord = 29,
        kPreferredWord = 30,
        kReverseWord = 31,
    };

    struct Chain
    {
        int32_t mPathIndex = 0;
        uint8_t mSuccessorPending = 0;
        uint8_t mInUse = 0;
        uint8_t mRolledIn = 0;
        uint8_t mEntrySounded = 0;
        int32_t mReactionCount = 0;
        int32_t mSlotNumber = 0;
        int32_t mAheadSlot = 0;
        int32_t mBehindSlot = 0;
        // From the black last bird to the head.
        std::vector<CBird> mBirds;
    };

    int32_t mHeader[kHeaderWords] = {};

    // Settings: the level-wide values.
    CBird mAimGuide;
    uint32_t mFieldLeft = 0;
    uint32_t mFieldRight = 0;
    LevelCounters mStats;
    int32_t mNinjaTargetY = 0;
    int32_t mChainSlotCursor = 0;
    int32_t mSpareWords[2] = {};
    int32_t mPathCursor = 0;
    int32_t mGridMatchCount = 0;
    int32_t mMarkCounter = 0;
    int32_t mPendingColorBomb = -1;
    int32_t mGoldFrame = 0;
    int32_t mGoldPointIndex = -1;
    uint8_t mDecorMode = 0;
    int32_t mPendingColorBombX = 0;
    int32_t mPendingColorBombY = 0;
    int32_t mLossSnapshotAlpha = 0;
    uint8_t mLossSnapshotShown = 0;

    bool mHasFlyingBonuses = false;
    CFlyingBonusList mFlyingBonuses;
    CGun mGun;

    // The board's head.
    char mTitle[16] = {};
    int32_t mMode = 0;
    TimerPair mTimers[kSavedTimers];
    int32_t mHudRects[kSavedRects][4] = {};
    int32_t mGridWords[4] = {};
    int32_t mScoresRect[4] = {};
    int32_t mRunnerX = 0;
    int32_t mRunnerY = 0;
    int32_t mEatenCount = 0;
    int32_t mPauseDim = 0;
    int32_t mAlarmFrame = 0;
    int32_t mRunnerAlpha = 0;
    float mShownProgress = 0;
    float mTargetProgress = 0;
    float mProgressFill = 0;
    float mScore = 0;
    int32_t mCombo = 0;
    char mLivesText[8] = {};
    char mCoinsText[8] = {};
    uint8_t mLosing = 0;
    uint8_t mRunning = 0;
    uint8_t mRunnerAlphaFalling = 0;
    uint8_t mInactive = 0;
    uint8_t mFinished = 0;
    int32_t mDangerousSlot = 0;

    // The board's lists.
    std::vector<Chain> mChains;
    int32_t mLastChainOfPath[kPathSlots] = {};
    std::vector<DangerWatcher> mWatchers;
    std::vector<Diamond> mDiamonds;
    std::vector<CBird> mFlyingBirds;
    std::vector<std::vector<CBird>> mGridRows;
    std::vector<int32_t> mColorsInPlay;
    std::vector<int32_t> mPreferredColors;
    bool mHasReverseBird = false;
    CBird mReverseBird;
    int32_t mLeadingSlot = 0;

    // Reads a whole file's bytes, magic included; false for anything that is not an intact
    // saved game of the shape.
    bool Read(const uint8_t* data, size_t size, const SavedGameShape& shape);

private:
    bool ReadHeader(const uint8_t* payload, size_t size, const SavedGameShape& shape);
    bool ReadSettings(const uint8_t* bytes, const SavedGameShape& shape);
    bool ReadBoard(const uint8_t* bytes, size_t size, const SavedGameShape& shape);
    bool ReadChain(const uint8_t* bytes, size_t size, int32_t slot, const SavedGameShape& shape,
                   Chain& chain) const;
    bool IsSlot(int32_t slot) const;
};

} // namespace Vela
