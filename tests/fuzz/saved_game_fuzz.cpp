// A saved game from memory. Input: one byte for the level it is loaded onto (its value
// modulo 3: the mode; divided by 3, modulo 3, plus 1: the paths), one byte for the tube
// stretches of every path (modulo 4) and the coin points (divided by 4, modulo 4), then
// the file, magic included. An arcade level has 15 columns. A file read is checked against
// the level as the play screen relies on it.

#include "game/play/BirdColorTable.h"
#include "game/play/CSavedGame.h"
#include "game/play/SavedGameBytes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Vela;
    if (size < 2)
        return 0;
    SavedGameShape shape;
    shape.mMode = data[0] % 3;
    const int32_t paths = 1 + (data[0] / 3) % 3;
    shape.mTubeSpanCounts.assign(static_cast<size_t>(paths), data[1] % 4);
    shape.mCoinPointCount = (data[1] / 4) % 4;
    if (shape.mMode == 0)
    {
        for (int32_t slot = 1; slot <= 20; ++slot)
            shape.mChainSlots.push_back(slot);
    }
    else if (shape.mMode == 2)
    {
        shape.mChainSlots.assign(static_cast<size_t>(paths), 0);
    }
    shape.mWatcherCount = shape.mMode == 1 ? 1 : paths;
    shape.mGridColumns = shape.mMode == 1 ? 15 : 0;

    CSavedGame saved;
    if (!saved.Read(data + 2, size - 2, shape))
        return 0;

    // What the play screen takes from an accepted file must stand inside the level.
    const auto isSlot = [&shape](int32_t slot)
    { return slot >= 0 && static_cast<size_t>(slot) <= shape.mChainSlots.size(); };
    if (saved.mChains.size() != shape.mChainSlots.size() ||
        saved.mWatchers.size() != static_cast<size_t>(shape.mWatcherCount) ||
        !isSlot(saved.mDangerousSlot) || saved.mGun.queue.size() < 2 || saved.mGun.selected < 0 ||
        static_cast<size_t>(saved.mGun.selected) >= saved.mGun.queue.size())
        std::abort();
    for (const CSavedGame::Chain& chain : saved.mChains)
    {
        if (chain.mPathIndex < 0 || chain.mPathIndex >= paths || !isSlot(chain.mAheadSlot) ||
            !isSlot(chain.mBehindSlot))
            std::abort();
        for (size_t i = 0; i < chain.mBirds.size(); ++i)
        {
            const CBird& bird = chain.mBirds[i];
            const bool colourFits = i == 0 ? bird.color == CBird::kLastBirdColor
                                           : bird.color >= 0 && bird.color < kBirdColorCount;
            if (bird.hasAhead != (i + 1 < chain.mBirds.size()) || !IsPlayableFloat(bird.pathPos) ||
                !colourFits)
                std::abort();
        }
    }
    for (int32_t slot : saved.mLastChainOfPath)
    {
        if (!isSlot(slot))
            std::abort();
    }
    for (const DangerWatcher& watcher : saved.mWatchers)
    {
        if (!isSlot(watcher.mSlotWord) || watcher.mPeriod < 1)
            std::abort();
    }
    for (const Diamond& diamond : saved.mDiamonds)
    {
        if (diamond.mKind > 3)
            std::abort();
    }
    for (const std::vector<CBird>& row : saved.mGridRows)
    {
        if (static_cast<int32_t>(row.size()) != shape.mGridColumns)
            std::abort();
    }
    if (saved.mHasReverseBird &&
        (saved.mReverseBird.pathIndex < 0 || saved.mReverseBird.pathIndex >= paths))
        std::abort();
    return 0;
}
