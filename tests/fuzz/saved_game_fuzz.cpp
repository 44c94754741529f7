// A saved game from memory, loaded onto a level and played. Input: one byte for the level
// (its value modulo 3: the mode; divided by 3, modulo 3, plus 1: the paths), one byte for
// the tube stretches of every path (modulo 4) and the coin points (divided by 4, modulo
// 4), one byte n, n bytes of play (PlayHarness::Play), then the file, magic included. An
// arcade level has 15 columns. A file read is checked against the level as the play screen
// relies on it; a file accepted is loaded onto the started level and played a few hundred
// updates.

#include "game/play/BirdColorTable.h"
#include "game/play/CSavedGame.h"
#include "game/play/SavedGameBytes.h"
#include "tests/fuzz/PlayHarness.h"

#include <cstdlib>
#include <cstring>

namespace
{

using namespace Vela;

// A level of the paths, each winding across the board with its tube stretches, and the
// coin points, the same in every variant.
std::vector<uint8_t> ShapedLevel(int32_t paths, int32_t tubes, int32_t coins)
{
    CLevelData level;
    for (CLevelVariant& v : level.mVariants)
    {
        v.mTargetScore = 3000;
        v.mPathCount = static_cast<uint32_t>(paths);
        v.mGunQueueLength = 4;
        v.mChainLength = 15;
        v.mBonusInterval = 200;
        for (int32_t colour = 1; colour <= 4; ++colour)
            v.mColorFlags[colour] = 1;
        for (int32_t bonus = 1; bonus < 16; bonus += 2)
            v.mBonusFlags[bonus] = 1;
        std::strcpy(v.mLevelNameKey, "lev_name");
        for (int32_t c = 0; c < coins; ++c)
            v.mCoinPoints.push_back({200 + 150 * c, 450});
    }
    for (int32_t p = 0; p < paths; ++p)
    {
        CLevelPath path;
        // Rows 140 points long, alternately left and right, one row lower each time.
        for (int32_t i = 0; i < 420; ++i)
        {
            const int32_t row = i / 140;
            const int32_t along = row % 2 == 0 ? i % 140 : 139 - i % 140;
            path.mPoints.push_back({static_cast<float>(120 + 4 * along),
                                    static_cast<float>(60 + 150 * p + 45 * row)});
        }
        path.mFirstMark = 40;
        path.mSecondMark = 80;
        path.mBaseSpeedX100 = 40;
        path.mTrackPieces.push_back({0, CTrackPiece::kDotted, 0, 0, 0});
        for (int32_t t = 0; t < tubes; ++t)
        {
            path.mTrackPieces.push_back(
                {static_cast<float>(60 + 80 * t), CTrackPiece::kTubeHorizontal, 1, 0, 3});
            path.mTrackPieces.push_back(
                {static_cast<float>(100 + 80 * t), CTrackPiece::kDotted, 2, 0, 0});
        }
        level.mPaths.push_back(path);
    }
    return CLevelData::Serialize(level);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size < 3u + data[2])
        return 0;
    const int32_t mode = data[0] % 3;
    const int32_t paths = 1 + (data[0] / 3) % 3;
    const uint8_t* play = data + 3;
    const size_t playSize = data[2];
    const uint8_t* file = play + playSize;
    const size_t fileSize = size - 3 - playSize;

    Fuzz::PlayHarness& harness = Fuzz::PlayHarness::Get();
    CGame* game = harness.Start(mode, 0, ShapedLevel(paths, data[1] % 4, (data[1] / 4) % 4));
    if (!game)
        std::abort();
    const SavedGameShape shape = game->SavedShape();
    CSavedGame saved;
    if (!saved.Read(file, fileSize, shape))
    {
        harness.Finish();
        return 0;
    }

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

    // The play screen takes what the reader took, and plays on from it, in its place.
    if (!game->LoadSavedGame(file, fileSize))
        std::abort();
    game->mSlideOffset = 0;
    Fuzz::PlayHarness::Play(*game, play, playSize);
    harness.Finish();
    return 0;
}
