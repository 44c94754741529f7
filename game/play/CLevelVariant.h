#pragma once

#include "game/play/LevelRecords.h"

#include <cstdint>
#include <vector>

namespace Vela
{

// One of the five boards of a level file: one per map of the game, each with
// its own mirroring, rules, decor, deflectors and coin places.
class CLevelVariant
{
public:
    static constexpr int32_t kFileSize = 172;
    static constexpr int32_t kColorCount = 8;
    static constexpr int32_t kBonusCount = 16;
    static constexpr int32_t kKeySize = 32;

    enum MirrorMode : int32_t
    {
        MIRROR_NONE = 0,
        MIRROR_HORIZONTAL = 1, // left and right swapped
        MIRROR_VERTICAL = 2,   // top and bottom swapped
        MIRROR_BOTH = 3,
    };

    uint32_t mTargetScore = 0; // fills the level-progress bar
    uint32_t mPathCount = 0;   // variant 0's is the number of paths in the file
    int32_t mGunQueueLength = 0;
    int32_t mChainLength = 0;   // arcade: the grid's columns
    int32_t mBonusInterval = 0; // arcade: one-in-N bonus birds in a new row
    int32_t mMirrorMode = MIRROR_NONE;
    uint8_t mColorFlags[kColorCount] = {}; // non-zero: bird colour i occurs
    uint8_t mBonusFlags[kBonusCount] = {}; // non-zero: bonus type i + 1 occurs
    char mLevelNameKey[kKeySize] = {};     // always NUL-terminated in memory
    char mTipKey[kKeySize] = {};           // tip picture and tip text at once

    std::vector<CDecorItem> mDecor;
    std::vector<CDeflector> mDeflectors;
    std::vector<CCoinPoint> mCoinPoints;
};

} // namespace Vela
