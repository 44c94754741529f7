#pragma once

#include <cstdint>
#include <string>

namespace Vela
{

class CLevelData;

// What a won level leaves for the level result screen: its counters, the level record it
// was played from and that record's file.
struct LevelResult
{
    int32_t mPoints = 0;
    int32_t mShots = 0;
    // List modes: the best chain reaction; arcade: the birds dropped.
    int32_t mBestChain = 0;
    int32_t mBestCombo = 0;
    int32_t mCoins = 0;
    int32_t mLostShots = 0;
    int32_t mDiamonds = 0;
    // Its variants give the level's name and tip keys, and it holds the best result so far;
    // null when no level was read.
    const CLevelData* mLevel = nullptr;
    std::string mLevelFile;
};

// Filled by the play screen when a won level opens the level result screen.
extern LevelResult LastLevelResult;

} // namespace Vela
