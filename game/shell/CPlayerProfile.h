#pragma once

#include <cstdint>

namespace Vela
{

// One player's options and, per game mode (0 adventure, 1 arcade, 2 action), progress.
struct CPlayerProfile
{
    static constexpr int32_t kModes = 3;
    static constexpr int32_t kNameSize = 12;
    static constexpr int32_t kSavedGameSize = 64;

    static constexpr int32_t kNameOffset = 0;
    static constexpr int32_t kFullScreenOffset = 12;
    static constexpr int32_t kOwnCursorOffset = 13;
    static constexpr int32_t kAccelerationOffset = 14;
    static constexpr int32_t kReserved15Offset = 15;
    static constexpr int32_t kMusicVolumeOffset = 16;
    static constexpr int32_t kSoundVolumeOffset = 20;
    static constexpr int32_t kCurrentMapOffset = 24;
    static constexpr int32_t kHighestMapOffset = kCurrentMapOffset + 4 * kModes;
    static constexpr int32_t kCurrentStageOffset = kHighestMapOffset + 4 * kModes;
    static constexpr int32_t kCurrentLevelOffset = kCurrentStageOffset + 4 * kModes;
    static constexpr int32_t kFurthestStageOffset = kCurrentLevelOffset + 4 * kModes;
    static constexpr int32_t kFurthestLevelOffset = kFurthestStageOffset + 4 * kModes;
    static constexpr int32_t kScoreOffset = kFurthestLevelOffset + 4 * kModes;
    static constexpr int32_t kLivesOffset = kScoreOffset + 4 * kModes;
    static constexpr int32_t kGoldOffset = kLivesOffset + 4 * kModes;
    static constexpr int32_t kHelpOffOffset = kGoldOffset + 4 * kModes;
    static constexpr int32_t kRunUnderWayOffset = kHelpOffOffset + kModes;
    static constexpr int32_t kSavedGameOffset = kRunUnderWayOffset + kModes;
    static constexpr int32_t kReserved330Offset = kSavedGameOffset + kSavedGameSize * kModes;
    static constexpr int32_t kDifficultyOffset = kReserved330Offset + 2;
    static constexpr int32_t kSize = 344;
    static_assert(kHighestMapOffset == 36 && kFurthestStageOffset == 72 && kGoldOffset == 120);
    static_assert(kHelpOffOffset == 132 && kSavedGameOffset == 138 && kDifficultyOffset == 332);
    static_assert(kDifficultyOffset + 4 * kModes == kSize);

    // Ranges the screens index tables with.
    static constexpr int32_t kMaps = 5;
    static constexpr int32_t kStages = 5;
    static constexpr int32_t kLevels = 10;
    static constexpr int32_t kDifficulties = 3;
    // What play reaches, with room to spare; a file beyond them is no player of ours, and
    // the game's sums on them stay far from the int32 limit.
    static constexpr int32_t kMaxScore = 1000000000;
    static constexpr int32_t kMaxLives = 1000000;
    // A life comes with the twentieth gold piece, which starts the count again.
    static constexpr int32_t kGoldForALife = 20;

    char mName[kNameSize] = {};
    uint8_t mFullScreen = 0;
    uint8_t mOwnCursor = 0;
    uint8_t mAcceleration = 0;
    uint8_t mReserved15 = 0;
    float mMusicVolume = 0.0f;
    float mSoundVolume = 0.0f;
    int32_t mCurrentMap[kModes] = {};
    int32_t mHighestMap[kModes] = {};
    int32_t mCurrentStage[kModes] = {};
    int32_t mCurrentLevel[kModes] = {};
    int32_t mFurthestStage[kModes] = {};
    int32_t mFurthestLevel[kModes] = {};
    int32_t mScore[kModes] = {};
    int32_t mLives[kModes] = {};
    int32_t mGold[kModes] = {};
    uint8_t mHelpOff[kModes] = {};
    uint8_t mRunUnderWay[kModes] = {};
    char mSavedGame[kModes][kSavedGameSize] = {};
    uint8_t mReserved330[2] = {};
    int32_t mDifficulty[kModes] = {};

    // Values the game relies on: volumes 0..1; maps, stages, levels and difficulties
    // inside the ranges its screens index tables with; score, lives and gold that play
    // can reach.
    bool IsValid() const;

    void Decode(const uint8_t* bytes);
    void Encode(uint8_t* bytes) const;
};

} // namespace Vela
