/*
 * Parses a saved game from raw bytes into CSavedGame and checks it against the level's
 * SavedGameShape on the way. Read tests the magic and checksum, then takes the sections in file
 * order: header, settings, optional flying bonuses, gun and board. The header goes first because
 * its words give the byte sizes that later steps use to find and count records. ReadBoard sizes
 * mChains before it tests any slot number, since the slot range comes from that vector. Members
 * are filled while checking goes on, so after a false result they may hold part of a game.
 */
#include "game/play/CSavedGame.h"

#include "game/play/BirdColorTable.h"
#include "game/play/SavedGameBytes.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CPlayerProfile.h"

#include <cstdlib>
#include <cstring>

namespace Vela
{

namespace
{

constexpr int32_t kMagicSize = CDataFile::kMagicSize;
// Bounds of what play ever reaches; anything beyond is no game of ours.
constexpr int32_t kReach = 1 << 20;

bool Within(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

bool Small(int32_t value)
{
    return std::abs(value) <= kReach;
}

bool IsColour(int32_t colour)
{
    return Within(colour, 0, kBirdColorCount - 1);
}

// A part of the board: size bytes holding whole records of the record size.
bool Records(int32_t size, int32_t recordSize)
{
    // A negative multiple also leaves remainder 0, so the sign needs its own test; an empty part
    // of size 0 passes.
    return size >= 0 && size % recordSize == 0;
}

// Adding 3 and clearing the low two bits takes 401 to 404 and leaves 404 as it is.
size_t RoundUp4(size_t size)
{
    return (size + 3) & ~static_cast<size_t>(3);
}

} // namespace

// The upper bound is the chain count itself, not one less: with three chains, 0 to 3 pass. The
// count comes from mChains, so the answer is meaningful only after ReadBoard has sized that
// vector.
bool CSavedGame::IsSlot(int32_t slot) const
{
    return Within(slot, 0, static_cast<int32_t>(mChains.size()));
}

bool CSavedGame::Read(const uint8_t* data, size_t size, const SavedGameShape& shape)
{
    // The size test comes before memcmp and guarantees that the magic, the header, the settings
    // and one check word are there to be read.
    if (!data || size < static_cast<size_t>(kMagicSize) + kHeaderSize + kSettingsSize + 4 ||
        std::memcmp(data, CDataFile::kMagic, kMagicSize) != 0)
        return false;
    const uint8_t* payload = data + kMagicSize;
    const size_t payloadSize = size - kMagicSize;
    // The check word is part of the checksummed payload, so an intact file comes to 0 rather than
    // to a stored value.
    if (payloadSize % 4 != 0 || XorChecksum(payload, payloadSize) != 0)
        return false;
    if (!ReadHeader(payload, payloadSize, shape) || !ReadSettings(payload + kHeaderSize, shape))
        return false;

    // The first two sections take 128 and 274 bytes, so the variable ones start at payload offset
    // 402. From here place moves on by header sizes, which ReadHeader has matched with the payload
    // size, so the section pointers stay inside the buffer.
    size_t place = kHeaderSize + kSettingsSize;
    mHasFlyingBonuses = mHeader[kFlyingBonusWord] != 0;
    if (mHasFlyingBonuses)
    {
        if (!mFlyingBonuses.Restore(payload + place, mHeader[kFlyingBonusWord]))
            return false;
        for (const CFlyingBonus& bird : mFlyingBonuses.mBirds)
        {
            for (float value : {bird.mX, bird.mY, bird.mSpeedX, bird.mSpeedY, bird.mTargetSpeedY})
            {
                if (!IsPlayableFloat(value))
                    return false;
            }
            if (!Small(bird.mFrame) || !Within(bird.mFrameDelay, 0, kReach) ||
                !Within(bird.mType, CFlyingBonus::kFree, CFlyingBonus::kFlyingOff))
                return false;
        }
        place += static_cast<size_t>(mHeader[kFlyingBonusWord]);
    }
    if (!mGun.Restore(payload + place, mHeader[kGunWord]))
        return false;
    place += static_cast<size_t>(mHeader[kGunWord]);
    // The board gets its exact size instead of the rest of the payload, so the pad and the check
    // word stay out of ReadBoard's final test that no byte is left.
    return ReadBoard(payload + place, static_cast<size_t>(mHeader[kBoardWord]), shape);
}

// Copies the header into mHeader and checks the sizes twice: first that the sections fill the
// payload, then that the board's parts fill the board. The contents of the records are left to the
// later readers.
bool CSavedGame::ReadHeader(const uint8_t* payload, size_t size, const SavedGameShape& shape)
{
    for (int32_t word = 0; word < kHeaderWords; ++word)
        mHeader[word] = ReadFieldInt32(payload + 4 * word);
    const int32_t chains = static_cast<int32_t>(shape.mChainSlots.size());
    const int32_t* h = mHeader;
    // The chain sizes occupy words 4 to 23, right before kWatchersWord, so with more than 20
    // chains other sizes would be read as chain sizes. A flying bonus section that is present
    // holds its state and at least one bird, while the gun may have its head alone.
    if (h[kSettingsWord] != kSettingsSize || chains > kMaxChains ||
        (h[kFlyingBonusWord] != 0 &&
         (h[kFlyingBonusWord] < CFlyingBonusList::kStateSize + CFlyingBonus::kSavedSize ||
          !Records(h[kFlyingBonusWord] - CFlyingBonusList::kStateSize,
                   CFlyingBonus::kSavedSize))) ||
        h[kGunWord] < CGun::kSavedHeadSize ||
        !Records(h[kGunWord] - CGun::kSavedHeadSize, CBird::kWholeSavedSize) ||
        h[kBoardWord] < kBoardHeadSize)
        return false;

    // The sections fill the payload but for the pad and the check word.
    const int64_t sections = static_cast<int64_t>(kHeaderSize) + kSettingsSize +
                             h[kFlyingBonusWord] + h[kGunWord] + h[kBoardWord];
    // Sections of 1001 bytes round up to 1004 and need a payload of 1008. The sum is 64-bit
    // because several large 32-bit sizes could overflow before being refused.
    if (static_cast<int64_t>(RoundUp4(static_cast<size_t>(sections))) + 4 !=
        static_cast<int64_t>(size))
        return false;

    // The board's parts add up to its size.
    int64_t board = kBoardHeadSize + 4 * kPathSlots;
    for (int32_t i = 0; i < chains; ++i)
    {
        const int32_t chainSize = h[kFirstChainWord + i];
        if (chainSize < kChainHeadSize || !Records(chainSize - kChainHeadSize, CBird::kSavedSize))
            return false;
        board += chainSize;
    }
    const bool arcade = shape.mMode == 1;
    const int32_t rows = h[kRowsWord];
    // Without rows the row length counts as 0, whatever its word says, so the grid adds nothing to
    // the board.
    const int32_t rowLength = rows != 0 ? h[kRowLengthWord] : 0;
    // The watcher count must equal the level's. Rows are allowed in arcade alone, the reverse bird
    // only outside it. The two colour words are byte sizes of 4-byte entries: 12 means three
    // colours, and 256 is the most.
    if (!Records(h[kWatchersWord], DangerWatcher::kSavedSize) ||
        h[kWatchersWord] / DangerWatcher::kSavedSize != shape.mWatcherCount ||
        !Records(h[kDiamondsWord], Diamond::kSavedSize) ||
        !Records(h[kFlyingBirdsWord], CBird::kSavedSize) || !Within(rows, 0, kMaxGridRows) ||
        (rows != 0 && (!arcade || rowLength != shape.mGridColumns)) ||
        !Within(h[kColorsWord], 0, 4 * kMaxColors) || h[kColorsWord] % 4 != 0 ||
        !Within(h[kPreferredWord], 0, 4 * kMaxColors) || h[kPreferredWord] % 4 != 0 ||
        (h[kReverseWord] != 0 && (h[kReverseWord] != CBird::kSavedSize || arcade)))
        return false;
    // A reverse bird is followed by one 4-byte word, the leading slot, which its size word leaves
    // out, hence the extra 4.
    board += static_cast<int64_t>(h[kWatchersWord]) + h[kDiamondsWord] + h[kFlyingBirdsWord] +
             static_cast<int64_t>(rows) * rowLength * CBird::kSavedSize + h[kColorsWord] +
             h[kPreferredWord] + (h[kReverseWord] != 0 ? CBird::kSavedSize + 4 : 0);
    return board == h[kBoardWord];
}

// Reads the fixed block strictly in file order and judges the values together at the end; moving
// one read would shift the meaning of those after it.
bool CSavedGame::ReadSettings(const uint8_t* bytes, const SavedGameShape& shape)
{
    SavedGameReader in(bytes, kSettingsSize);
    mAimGuide.LoadWhole(in.Take(CBird::kWholeSavedSize));
    // Held unsigned, a negative stored edge turns into a huge number: -1 becomes 4294967295 and
    // fails the bounds below.
    mFieldLeft = static_cast<uint32_t>(in.Int());
    mFieldRight = static_cast<uint32_t>(in.Int());
    in.Skip(8);
    for (int32_t* value : {&mStats.mPoints, &mStats.mShots, &mStats.mCoins, &mStats.mDiamonds,
                           &mStats.mBestCombo, &mStats.mBestChain, &mStats.mLostShots})
        *value = in.Int();
    in.Skip(8);
    mNinjaTargetY = in.Int();
    mChainSlotCursor = in.Int();
    mSpareWords[0] = in.Int();
    mSpareWords[1] = in.Int();
    mPathCursor = in.Int();
    mGridMatchCount = in.Int();
    mMarkCounter = in.Int();
    mPendingColorBomb = in.Int();
    mGoldFrame = in.Int();
    // With five coin points the accepted range is -1 to 4.
    mGoldPointIndex = in.Int();
    mDecorMode = in.Byte();
    mPendingColorBombX = in.Int();
    mPendingColorBombY = in.Int();
    mLossSnapshotAlpha = in.Int();
    mLossSnapshotShown = in.Byte();

    // The cursors are level-wide values the adventure keeps; the chain builder takes any
    // one within the slots.
    return !in.mFailed && mAimGuide.HasPlayableValues() && mFieldLeft <= mFieldRight &&
           mFieldRight <= static_cast<uint32_t>(kReach) &&
           Within(mChainSlotCursor, 0, kMaxChains - 1) && Within(mPathCursor, 0, kPathSlots - 1) &&
           Within(mGridMatchCount, 0, kReach) &&
           (mPendingColorBomb == -1 || IsColour(mPendingColorBomb)) &&
           Within(mGoldPointIndex, -1, shape.mCoinPointCount - 1) && Small(mGoldFrame) &&
           Small(mMarkCounter) && Small(mNinjaTargetY) && Small(mPendingColorBombX) &&
           Small(mPendingColorBombY) && Within(mLossSnapshotAlpha, 0, 255) &&
           Within(mStats.mPoints, 0, CPlayerProfile::kMaxScore) &&
           Within(mStats.mShots, 0, kReach) && Within(mStats.mCoins, 0, kReach) &&
           Within(mStats.mDiamonds, 0, kReach) && Within(mStats.mBestCombo, 0, kReach) &&
           Within(mStats.mBestChain, 0, kReach) && Within(mStats.mLostShots, 0, kReach);
}

// Fills one chain from its own slice of the board and refuses it if its slot number differs from
// the one the level gave that chain. It needs mChains sized beforehand, as the neighbour slots are
// tested by IsSlot.
bool CSavedGame::ReadChain(const uint8_t* bytes, size_t size, int32_t slot,
                           const SavedGameShape& shape, Chain& chain) const
{
    SavedGameReader in(bytes, size);
    chain.mPathIndex = in.Int();
    chain.mSuccessorPending = in.Byte();
    chain.mInUse = in.Byte();
    chain.mRolledIn = in.Byte();
    chain.mEntrySounded = in.Byte();
    chain.mReactionCount = in.Int();
    chain.mSlotNumber = in.Int();
    chain.mAheadSlot = in.Int();
    chain.mBehindSlot = in.Int();
    const int32_t paths = static_cast<int32_t>(shape.mTubeSpanCounts.size());
    if (!Within(chain.mPathIndex, 0, paths - 1) || chain.mSlotNumber != slot ||
        !IsSlot(chain.mAheadSlot) || !IsSlot(chain.mBehindSlot) ||
        !Within(chain.mReactionCount, 0, kReach))
        return false;
    // The path index has been tested by now, so it can index the span counts.
    const int32_t spans = shape.mTubeSpanCounts[static_cast<size_t>(chain.mPathIndex)];
    const size_t count = in.Left() / CBird::kSavedSize;
    chain.mBirds.assign(count, CBird());
    for (size_t i = 0; i < count; ++i)
    {
        CBird& bird = chain.mBirds[i];
        bird.Load(in.Take(CBird::kSavedSize));
        // The birds are one linked run from the black last bird to the head, all on the
        // chain's path: the chain is pushed by its black bird, which nothing else takes.
        const bool colourFits = i == 0 ? bird.color == CBird::kLastBirdColor : IsColour(bird.color);
        // With three birds the expected behind and ahead flags are false/true, true/true and
        // true/false; a single bird has neither.
        if (!bird.HasPlayableValues() || !colourFits || bird.pathIndex != chain.mPathIndex ||
            bird.tubeSpan >= spans || bird.hasBehind != (i > 0) || bird.hasAhead != (i + 1 < count))
            return false;
    }
    return !in.mFailed;
}

// Walks the board in one pass: the fixed head, the chains, then the remaining lists in file order,
// with record counts taken from mHeader. ReadHeader must have succeeded first, because the sizes
// behind those counts are not tested again here.
bool CSavedGame::ReadBoard(const uint8_t* bytes, size_t size, const SavedGameShape& shape)
{
    SavedGameReader in(bytes, size);
    in.Bytes(mTitle, sizeof(mTitle));
    // The last byte is overwritten, so the text ends within the array even if the file filled all
    // 16 bytes.
    mTitle[sizeof(mTitle) - 1] = '\0';
    mMode = in.Int();
    for (TimerPair& timer : mTimers)
    {
        timer.mDuration = in.Int();
        timer.mRemaining = in.Int();
        if (!Within(timer.mDuration, 0, kReach) || !Within(timer.mRemaining, 0, kReach))
            return false;
    }
    for (auto& rect : mHudRects)
    {
        for (int32_t& value : rect)
            value = in.Int();
    }
    for (int32_t& word : mGridWords)
        word = in.Int();
    for (int32_t& value : mScoresRect)
        value = in.Int();
    mRunnerX = in.Int();
    mRunnerY = in.Int();
    mEatenCount = in.Int();
    mPauseDim = in.Int();
    mAlarmFrame = in.Int();
    mRunnerAlpha = in.Int();
    for (float* value : {&mShownProgress, &mTargetProgress, &mProgressFill, &mScore})
        *value = in.Float();
    mCombo = in.Int();
    in.Bytes(mLivesText, sizeof(mLivesText));
    mLivesText[sizeof(mLivesText) - 1] = '\0';
    in.Bytes(mCoinsText, sizeof(mCoinsText));
    mCoinsText[sizeof(mCoinsText) - 1] = '\0';
    for (uint8_t* flag : {&mLosing, &mRunning, &mRunnerAlphaFalling, &mInactive, &mFinished})
        *flag = in.Byte() != 0;
    mDangerousSlot = in.Int();

    const int32_t chainCount = static_cast<int32_t>(shape.mChainSlots.size());
    // Must come before the first IsSlot call, made for mDangerousSlot below, since that reads the
    // vector's size.
    mChains.assign(static_cast<size_t>(chainCount), Chain());
    bool playable = mMode == shape.mMode;
    for (const auto& rect : mHudRects)
    {
        for (int32_t value : rect)
            playable = playable && Small(value);
    }
    for (int32_t value : mScoresRect)
        playable = playable && Small(value);
    for (int32_t value : {mRunnerX, mRunnerY, mAlarmFrame, mCombo})
        playable = playable && Small(value);
    for (float value : {mShownProgress, mTargetProgress, mProgressFill, mScore})
        playable = playable && IsPlayableFloat(value);
    // The grid's last column and row limit are the level's, which the grid steps divide by.
    const bool arcade = shape.mMode == 1;
    playable = playable && (!arcade || mGridWords[0] == shape.mGridColumns - 1) &&
               Within(mGridWords[1], 0, kReach) &&
               (arcade ? Within(mGridWords[2], 2, kReach) : Within(mGridWords[2], 0, kReach)) &&
               Within(mEatenCount, 0, kReach) && Within(mPauseDim, 0, 128) &&
               Within(mRunnerAlpha, 0, 255) && IsSlot(mDangerousSlot);
    if (in.mFailed || !playable)
        return false;

    for (int32_t i = 0; i < chainCount; ++i)
    {
        const int32_t chainSize = mHeader[kFirstChainWord + i];
        const uint8_t* record = in.Take(static_cast<size_t>(chainSize));
        if (!record || !ReadChain(record, static_cast<size_t>(chainSize),
                                  shape.mChainSlots[static_cast<size_t>(i)], shape,
                                  mChains[static_cast<size_t>(i)]))
            return false;
    }
    for (int32_t& slot : mLastChainOfPath)
    {
        slot = in.Int();
        if (!IsSlot(slot))
            return false;
    }

    const int32_t paths = static_cast<int32_t>(shape.mTubeSpanCounts.size());
    mWatchers.assign(static_cast<size_t>(mHeader[kWatchersWord] / DangerWatcher::kSavedSize),
                     DangerWatcher());
    for (DangerWatcher& watcher : mWatchers)
    {
        const uint8_t* record = in.Take(DangerWatcher::kSavedSize);
        if (!record)
            return false;
        watcher.Load(record);
        // The index is held to the level's paths except in arcade, where it may be anything up to
        // kReach. A period of 0 is refused.
        bool fits = Within(watcher.mState, DangerWatcher::kHidden, DangerWatcher::kDisappearing) &&
                    Within(watcher.mPeriod, 1, kReach) && IsSlot(watcher.mSlotWord) &&
                    (shape.mMode == 1 ? Within(watcher.mIndex, 0, kReach)
                                      : Within(watcher.mIndex, 0, paths - 1));
        for (int32_t value : {watcher.mX, watcher.mY, watcher.mEye1X, watcher.mEye1Y,
                              watcher.mEye2X, watcher.mEye2Y, watcher.mFrameA, watcher.mFrameB,
                              watcher.mDangerLevel, watcher.mAlpha, watcher.mMouth})
            fits = fits && Small(value);
        for (float value : {watcher.mEye1OffsetX, watcher.mEye1OffsetY, watcher.mEye2OffsetX,
                            watcher.mEye2OffsetY, watcher.mTriggerPosition})
            fits = fits && IsPlayableFloat(value);
        if (!fits)
            return false;
    }

    mDiamonds.assign(static_cast<size_t>(mHeader[kDiamondsWord] / Diamond::kSavedSize), Diamond());
    for (Diamond& diamond : mDiamonds)
    {
        const uint8_t* record = in.Take(Diamond::kSavedSize);
        if (!record)
            return false;
        diamond.Load(record);
        bool fits = diamond.mKind <= 3 && Small(diamond.mFrame);
        for (float value : {diamond.mX, diamond.mY, diamond.mSpeedX, diamond.mSpeedY,
                            diamond.mDragX, diamond.mGravityY})
            fits = fits && IsPlayableFloat(value);
        if (!fits)
            return false;
    }

    // Takes the next bird record from the shared reader; capturing it by reference makes each call
    // continue where the last read stopped.
    const auto readBird = [&in](CBird& bird)
    {
        const uint8_t* record = in.Take(CBird::kSavedSize);
        if (!record)
            return false;
        bird.Load(record);
        return bird.HasPlayableValues();
    };
    mFlyingBirds.assign(static_cast<size_t>(mHeader[kFlyingBirdsWord] / CBird::kSavedSize),
                        CBird());
    for (CBird& bird : mFlyingBirds)
    {
        if (!readBird(bird))
            return false;
    }
    const int32_t rows = mHeader[kRowsWord];
    const int32_t rowLength = rows != 0 ? mHeader[kRowLengthWord] : 0;
    mGridRows.assign(static_cast<size_t>(rows),
                     std::vector<CBird>(static_cast<size_t>(rowLength), CBird()));
    for (std::vector<CBird>& row : mGridRows)
    {
        for (CBird& bird : row)
        {
            if (!readBird(bird))
                return false;
        }
    }
    for (auto* list : {&mColorsInPlay, &mPreferredColors})
    {
        // The list's address picks its header word, and dividing the byte size by 4 gives the
        // number of colours.
        const int32_t words =
            (list == &mColorsInPlay ? mHeader[kColorsWord] : mHeader[kPreferredWord]) / 4;
        list->assign(static_cast<size_t>(words), 0);
        for (int32_t& colour : *list)
        {
            colour = in.Int();
            if (!IsColour(colour))
                return false;
        }
    }
    mHasReverseBird = mHeader[kReverseWord] != 0;
    if (mHasReverseBird)
    {
        // The path is tested before it indexes the span counts, so the order of these conditions
        // matters.
        if (!readBird(mReverseBird) || !Within(mReverseBird.pathIndex, 0, paths - 1) ||
            mReverseBird.tubeSpan >=
                shape.mTubeSpanCounts[static_cast<size_t>(mReverseBird.pathIndex)])
            return false;
        // Stored only with a reverse bird; otherwise mLeadingSlot keeps the value it had.
        mLeadingSlot = in.Int();
        if (!IsSlot(mLeadingSlot))
            return false;
    }
    // Leftover bytes would mean that the reads above and the header's sizes disagree, so they
    // refuse the game too.
    return !in.mFailed && in.Left() == 0;
}

} // namespace Vela
