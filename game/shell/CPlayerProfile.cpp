/*
 * Converts one player between the struct and its 344-byte record, and judges whether the values in
 * it can be used. Decode and Encode go through the same offsets with matching field helpers, so a
 * field changed in one must be changed in the other. Neither checks what it copies:
 * CProfileList::Read decodes a record first and then asks IsValid. The caller supplies a buffer of
 * at least kSize bytes.
 */
#include "game/shell/CPlayerProfile.h"

#include "game/shell/DataFields.h"

namespace Vela
{

namespace
{

// The array is taken by reference, so one of another length does not compile. Modes lie 4 bytes
// apart: the score of mode 2 is at 96 + 8 = 104.
void DecodeModes(const uint8_t* bytes, int32_t (&values)[CPlayerProfile::kModes])
{
    for (int32_t mode = 0; mode < CPlayerProfile::kModes; ++mode)
        values[mode] = ReadFieldInt32(bytes + 4 * mode);
}

void EncodeModes(uint8_t* bytes, const int32_t (&values)[CPlayerProfile::kModes])
{
    for (int32_t mode = 0; mode < CPlayerProfile::kModes; ++mode)
        WriteFieldInt32(bytes + 4 * mode, values[mode]);
}

// Both bounds are inclusive, so values counted from 0 are checked up to their count minus one.
bool InRange(const int32_t (&values)[CPlayerProfile::kModes], int32_t low, int32_t high)
{
    for (int32_t value : values)
    {
        if (value < low || value > high)
            return false;
    }
    return true;
}

// Also false for a NaN.
bool IsVolume(float volume)
{
    return volume >= 0.0f && volume <= 1.0f;
}

} // namespace

bool CPlayerProfile::IsValid() const
{
    // Maps and difficulties count from 0, stages and levels from 1: map 5 is refused, stage 5
    // passes. A default-constructed profile fails here, its stages and levels being 0, until
    // CProfileList::ResetAllProgress sets them to 1.
    return IsVolume(mMusicVolume) && IsVolume(mSoundVolume) && InRange(mCurrentMap, 0, kMaps - 1) &&
           InRange(mHighestMap, 0, kMaps - 1) && InRange(mCurrentStage, 1, kStages) &&
           InRange(mCurrentLevel, 1, kLevels) && InRange(mFurthestStage, 1, kStages) &&
           InRange(mFurthestLevel, 1, kLevels) && InRange(mDifficulty, 0, kDifficulties - 1) &&
           InRange(mScore, 0, kMaxScore) && InRange(mLives, 0, kMaxLives) &&
           InRange(mGold, 0, kGoldForALife - 1);
}

void CPlayerProfile::Decode(const uint8_t* bytes)
{
    ReadFieldText(bytes + kNameOffset, mName, kNameSize);
    mFullScreen = bytes[kFullScreenOffset];
    mOwnCursor = bytes[kOwnCursorOffset];
    mAcceleration = bytes[kAccelerationOffset];
    mReserved15 = bytes[kReserved15Offset];
    // The float's bits are taken as stored, so even a NaN arrives here and is left for IsValid to
    // refuse.
    mMusicVolume = ReadFieldFloat(bytes + kMusicVolumeOffset);
    mSoundVolume = ReadFieldFloat(bytes + kSoundVolumeOffset);
    DecodeModes(bytes + kCurrentMapOffset, mCurrentMap);
    DecodeModes(bytes + kHighestMapOffset, mHighestMap);
    DecodeModes(bytes + kCurrentStageOffset, mCurrentStage);
    DecodeModes(bytes + kCurrentLevelOffset, mCurrentLevel);
    DecodeModes(bytes + kFurthestStageOffset, mFurthestStage);
    DecodeModes(bytes + kFurthestLevelOffset, mFurthestLevel);
    DecodeModes(bytes + kScoreOffset, mScore);
    DecodeModes(bytes + kLivesOffset, mLives);
    DecodeModes(bytes + kGoldOffset, mGold);
    // The two flags take one byte per mode and the saved game 64, so the text of mode 1 starts at
    // 138 + 64 = 202.
    for (int32_t mode = 0; mode < kModes; ++mode)
    {
        mHelpOff[mode] = bytes[kHelpOffOffset + mode];
        mRunUnderWay[mode] = bytes[kRunUnderWayOffset + mode];
        ReadFieldText(bytes + kSavedGameOffset + kSavedGameSize * mode, mSavedGame[mode],
                      kSavedGameSize);
    }
    mReserved330[0] = bytes[kReserved330Offset];
    mReserved330[1] = bytes[kReserved330Offset + 1];
    DecodeModes(bytes + kDifficultyOffset, mDifficulty);
}

// The fields cover the record without a gap, the reserved bytes included, so the buffer need not
// be cleared beforehand.
void CPlayerProfile::Encode(uint8_t* bytes) const
{
    WriteFieldText(bytes + kNameOffset, mName, kNameSize);
    bytes[kFullScreenOffset] = mFullScreen;
    bytes[kOwnCursorOffset] = mOwnCursor;
    bytes[kAccelerationOffset] = mAcceleration;
    bytes[kReserved15Offset] = mReserved15;
    WriteFieldFloat(bytes + kMusicVolumeOffset, mMusicVolume);
    WriteFieldFloat(bytes + kSoundVolumeOffset, mSoundVolume);
    EncodeModes(bytes + kCurrentMapOffset, mCurrentMap);
    EncodeModes(bytes + kHighestMapOffset, mHighestMap);
    EncodeModes(bytes + kCurrentStageOffset, mCurrentStage);
    EncodeModes(bytes + kCurrentLevelOffset, mCurrentLevel);
    EncodeModes(bytes + kFurthestStageOffset, mFurthestStage);
    EncodeModes(bytes + kFurthestLevelOffset, mFurthestLevel);
    EncodeModes(bytes + kScoreOffset, mScore);
    EncodeModes(bytes + kLivesOffset, mLives);
    EncodeModes(bytes + kGoldOffset, mGold);
    for (int32_t mode = 0; mode < kModes; ++mode)
    {
        bytes[kHelpOffOffset + mode] = mHelpOff[mode];
        bytes[kRunUnderWayOffset + mode] = mRunUnderWay[mode];
        WriteFieldText(bytes + kSavedGameOffset + kSavedGameSize * mode, mSavedGame[mode],
                       kSavedGameSize);
    }
    bytes[kReserved330Offset] = mReserved330[0];
    bytes[kReserved330Offset + 1] = mReserved330[1];
    EncodeModes(bytes + kDifficultyOffset, mDifficulty);
}

} // namespace Vela
