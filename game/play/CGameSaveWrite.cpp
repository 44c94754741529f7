/*
 * Turns the running game into one run of bytes and stores it under a name kept in the current
 * player's profile. SaveGame settles the place and the name, WriteSavedGame hands the bytes to a
 * data file, and SavedGamePayload joins header, settings, flying bonuses, gun and board. The
 * header ties measuring to writing: the buffer is allocated from its sizes, while the section
 * writers get a bare pointer with no end to check against. A field added to a writer therefore
 * needs the same bytes in the measured size.
 */
#include "game/play/CGame.h"

#include "game/play/CFlyingBonusList.h"
#include "game/play/PlayState.h"
#include "game/play/SavedGameBytes.h"
#include "game/screens/StageDecorLists.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/DataFields.h"
#include "game/shell/GameState.h"
#include "game/shell/SavedGameName.h"
#include "platform/file/FileSystem.h"

#include <cstring>

// The saved game's writer: the sizes are measured first, then every section is written at
// its place of one buffer, which goes to the file behind the magic with its check word.

namespace Vela
{

namespace
{

constexpr const char* kSaveFolder = "save";

// Chains are saved by slot number because an address means nothing in a later run. Adventure slots
// are numbered from 1, which leaves 0 free for "no chain".
int32_t SlotOf(const CChain* chain)
{
    return chain ? chain->mSlotNumber : 0;
}

} // namespace

// Returns false without a player, or when the name, the file or the profile's copy of the name
// fails.
bool CGame::SaveGame()
{
    CPlayerProfile* profile = CurrentProfile();
    const int32_t mode = GameMode;
    char name[kSavedGameNameSize];
    if (!profile)
        return false;
    // A developer word may have moved the player during the level: the save is of the level
    // played, and continuing resumes it there.
    if (mode == mMode && mPlayedStage > 0)
    {
        // StartLevel fills the played place from clamped values, so a stage above 0 shows that a
        // level has been loaded. The profile is updated before the name is formatted from it.
        profile->mCurrentMap[mode] = mPlayedMap;
        profile->mCurrentStage[mode] = mPlayedStage;
        profile->mCurrentLevel[mode] = mPlayedLevel;
    }
    if (!FormatSavedGameName(*profile, mode, name, sizeof(name)))
        return false;
    // An existing folder is no failure; a folder that cannot be made fails the write.
    CreateDirectoryA(kSaveFolder, nullptr);
    if (!WriteSavedGame(name))
        return false;
    // The name goes into the profile only after the file has been written, so a failed write
    // leaves the profile's earlier name in place.
    return SetFieldText(profile->mSavedGame[mode], CPlayerProfile::kSavedGameSize, name);
}

// The path is checked before the payload is built, because building it also refreshes the slot
// words of the watchers and the path index of the reverse bird.
bool CGame::WriteSavedGame(const char* fileName)
{
    CDataFile file;
    if (!file.SetPath(fileName))
        return false;
    // Kept in a local until Save returns, so the pointer given to Assign stays valid for the whole
    // write.
    const std::vector<uint8_t> payload = SavedGamePayload();
    file.Assign(payload.data(), static_cast<int32_t>(payload.size()));
    return file.Save(true);
}

std::vector<uint8_t> CGame::SavedGamePayload()
{
    // Starts at zero so that the words of chains that do not exist, and of an empty grid, read as
    // nothing stored.
    int32_t header[CSavedGame::kHeaderWords] = {};
    header[CSavedGame::kSettingsWord] = CSavedGame::kSettingsSize;
    header[CSavedGame::kFlyingBonusWord] = PlayFlyingBirds.SavedSize();
    header[CSavedGame::kGunWord] = mGun.SavedSize();
    // This call also fills the header words for chains, watchers, birds, rows and colours, so it
    // has to come before the header is copied into the buffer.
    header[CSavedGame::kBoardWord] = MeasureBoardSection(header);

    // Words 0 to 3 are used by number here and below. They must stay the settings, flying bonus,
    // gun and board sizes, in the order the sections are written.
    const size_t sections = static_cast<size_t>(CSavedGame::kHeaderSize) +
                            static_cast<size_t>(header[0]) + static_cast<size_t>(header[1]) +
                            static_cast<size_t>(header[2]) + static_cast<size_t>(header[3]);
    // Rounds up to a multiple of four: 1001 becomes 1004, and 1004 stays. The four bytes added to
    // the buffer after that hold the check word.
    const size_t padded = (sections + 3) & ~static_cast<size_t>(3);
    std::vector<uint8_t> bytes(padded + 4, 0);
    for (int32_t word = 0; word < CSavedGame::kHeaderWords; ++word)
        WriteFieldInt32(bytes.data() + 4 * word, header[word]);
    size_t place = CSavedGame::kHeaderSize;
    WriteSettingsSection(bytes.data() + place);
    place += static_cast<size_t>(header[0]);
    if (header[1] != 0)
        PlayFlyingBirds.Save(bytes.data() + place);
    place += static_cast<size_t>(header[1]);
    mGun.Save(bytes.data() + place);
    place += static_cast<size_t>(header[2]);
    WriteBoardSection(bytes.data() + place, header);
    // Comes last because the checksum runs over the header, all four sections and the zero
    // padding, but not over its own word.
    WriteFieldInt32(bytes.data() + padded, static_cast<int32_t>(XorChecksum(bytes.data(), padded)));
    return bytes;
}

// Returns the size of the whole board section and notes its parts in the header. It must mirror
// WriteBoardSection item by item, including the stop at kMaxChains.
int32_t CGame::MeasureBoardSection(int32_t* header) const
{
    int32_t total = CSavedGame::kBoardHeadSize;
    for (size_t i = 0; i < mChains.size() && i < CSavedGame::kMaxChains; ++i)
    {
        header[CSavedGame::kFirstChainWord + i] = mChains[i].SavedSize();
        total += header[CSavedGame::kFirstChainWord + i];
    }
    // Watchers, diamonds and flying birds are recorded as byte sizes, whereas the grid is recorded
    // as a row count and a row length.
    header[CSavedGame::kWatchersWord] =
        DangerWatcher::kSavedSize * static_cast<int32_t>(mWatchers.size());
    header[CSavedGame::kDiamondsWord] =
        Diamond::kSavedSize * static_cast<int32_t>(mDiamonds.size());
    header[CSavedGame::kFlyingBirdsWord] =
        CBird::kSavedSize * static_cast<int32_t>(mFlyingBirds.size());
    header[CSavedGame::kRowsWord] = static_cast<int32_t>(mGridRows.size());
    total += header[CSavedGame::kWatchersWord] + header[CSavedGame::kDiamondsWord] +
             header[CSavedGame::kFlyingBirdsWord] + 4 * CSavedGame::kPathSlots;
    if (!mGridRows.empty())
    {
        // The first row stands for all: 3 rows whose first holds 10 birds are measured as 30
        // birds.
        header[CSavedGame::kRowLengthWord] = static_cast<int32_t>(mGridRows.front().size());
        total +=
            CBird::kSavedSize * header[CSavedGame::kRowsWord] * header[CSavedGame::kRowLengthWord];
    }
    header[CSavedGame::kColorsWord] = 4 * static_cast<int32_t>(colorsInPlay.size());
    header[CSavedGame::kPreferredWord] = 4 * static_cast<int32_t>(preferredColors.size());
    // The word covers the bird alone. The four bytes for the slot of its chain appear only in the
    // total.
    header[CSavedGame::kReverseWord] = mReverseBirds.empty() ? 0 : CBird::kSavedSize;
    total += header[CSavedGame::kColorsWord] + header[CSavedGame::kPreferredWord];
    if (!mReverseBirds.empty())
        total += CBird::kSavedSize + 4;
    return total;
}

// The section has the fixed size kSettingsSize, so what is written here has to add up to it. The
// order of the values is the layout of the file.
void CGame::WriteSettingsSection(uint8_t* bytes) const
{
    SavedGameWriter out{bytes};
    AimGuideBird.SaveWhole(out.mAt);
    out.mAt += CBird::kWholeSavedSize;
    out.Int(static_cast<int32_t>(FieldLeft));
    out.Int(static_cast<int32_t>(FieldRight));
    out.Zeros(8);
    for (int32_t value :
         {LevelStats.mPoints, LevelStats.mShots, LevelStats.mCoins, LevelStats.mDiamonds,
          LevelStats.mBestCombo, LevelStats.mBestChain, LevelStats.mLostShots})
        out.Int(value);
    out.Zeros(8);
    for (int32_t value :
         {NinjaTargetY, ChainSlotCursor, LevelSpareWords[0], LevelSpareWords[1], PathCursor,
          GridMatchCount, MarkCounter, PendingColorBomb, GoldFrame, GoldPointIndex})
        out.Int(value);
    out.Byte(DecorMode);
    for (int32_t value : {PendingColorBombX, PendingColorBombY, LossSnapshotAlpha})
        out.Int(value);
    out.Byte(LossSnapshotShown);
}

// Everything up to the slot of MostDangerousChain makes up the fixed head counted as
// kBoardHeadSize; the parts of varying length follow. Not const, because watchers and the reverse
// bird are brought up to date before they are saved.
void CGame::WriteBoardSection(uint8_t* bytes, const int32_t* header)
{
    SavedGameWriter out{bytes};
    out.Bytes(mLevelTitle, sizeof(mLevelTitle));
    out.Int(mMode);
    for (int32_t timer = 0; timer < CSavedGame::kSavedTimers; ++timer)
    {
        out.Int(mTimers[timer].mDuration);
        out.Int(mTimers[timer].mRemaining);
    }
    for (int32_t rect = 0; rect < CSavedGame::kSavedRects; ++rect)
    {
        for (int32_t value : mHudRects[rect])
            out.Int(value);
    }
    for (int32_t value : {mLastColumn, mRowCounter, mRowLimit, mReservedWord})
        out.Int(value);
    for (int32_t value : mHudRects[kRectScores])
        out.Int(value);
    for (int32_t value :
         {mDeadlineRunnerX, mDeadlineRunnerY, mEatenCount, mPauseDim, mAlarmFrame, mRunnerAlpha})
        out.Int(value);
    for (float value : {mShownProgress, mTargetProgress, mProgressFill, mScore})
        out.Float(value);
    out.Int(mCombo);
    out.Bytes(mLivesText, sizeof(mLivesText));
    out.Bytes(mCoinsText, sizeof(mCoinsText));
    for (bool flag : {mLosing, mRunning, mRunnerAlphaFalling, mInactive, mFinished})
        out.Byte(flag);
    out.Int(SlotOf(MostDangerousChain));

    for (size_t i = 0; i < mChains.size() && i < CSavedGame::kMaxChains; ++i)
    {
        mChains[i].Save(out.mAt);
        // Steps by the size measured earlier, so a chain must not change between measuring and
        // writing.
        out.mAt += header[CSavedGame::kFirstChainWord + i];
    }
    for (const CChain* last : mLastChainOfPath)
        out.Int(SlotOf(last));
    for (DangerWatcher& watcher : mWatchers)
    {
        // Refreshed at the moment of saving, since the chain pointer itself cannot be stored.
        watcher.mSlotWord = SlotOf(watcher.mChain);
        watcher.Save(out.mAt);
        out.mAt += DangerWatcher::kSavedSize;
    }
    for (const Diamond& diamond : mDiamonds)
    {
        diamond.Save(out.mAt);
        out.mAt += Diamond::kSavedSize;
    }
    const auto saveBird = [&out](const CBird& bird)
    {
        bird.Save(out.mAt);
        out.mAt += CBird::kSavedSize;
    };
    for (const CBird& bird : mFlyingBirds)
        saveBird(bird);
    // With a first row of 10, a row of 8 is filled up with two default birds, which keeps the
    // bytes equal to the measured rows times length.
    for (const std::vector<CBird>& row : mGridRows)
    {
        // Every row has the length of the first.
        for (size_t column = 0; column < mGridRows.front().size(); ++column)
            saveBird(column < row.size() ? row[column] : CBird());
    }
    for (int32_t colour : colorsInPlay)
        out.Int(colour);
    for (int32_t colour : preferredColors)
        out.Int(colour);
    // The layout has room for one reverse bird: the one at work, with the chain it works on.
    // A bird waiting behind it is lost; only the developer words send one while another
    // flies (a bonus sends none then), and it has no place on a path yet.
    if (!mReverseBirds.empty())
    {
        CBird& reverse = mReverseBirds.front();
        // The pointer is turned into an index only when it lies inside PlayLevel.mPaths; one to
        // the third path gives 2. Otherwise pathIndex keeps the value it had.
        if (reverse.path && !PlayLevel.mPaths.empty() &&
            reverse.path >= &PlayLevel.mPaths.front() && reverse.path <= &PlayLevel.mPaths.back())
            reverse.pathIndex = static_cast<int32_t>(reverse.path - &PlayLevel.mPaths.front());
        saveBird(reverse);
        out.Int(SlotOf(mLeadingChain));
    }
}

} // namespace Vela
