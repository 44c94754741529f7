#include "game/play/CGame.h"

#include "game/play/PlayState.h"
#include "game/shell/GameResources.h"

// The two area effects: a bomb's blast and the removal of one colour from every chain.

namespace Vela
{

namespace
{

// Squared pixels between the top-left corners of the bomb and a bird it takes.
constexpr float kBlastReach = 7168;

} // namespace

int32_t CGame::ExplodeAt(const CBird& centre)
{
    PlayGameSound(SOUND_BOMB);
    int32_t count = 0;
    if (mMode == kAdventure || mMode == kAction)
    {
        for (CChain& chain : mChains)
        {
            if (!chain.mInUse)
                continue;
            for (BirdRef it = chain.mBirds.begin(); it != chain.mBirds.end(); ++it)
            {
                if (it->state != CBird::kDropped && it->color != CBird::kLastBirdColor &&
                    centre.SquaredDistanceTo(*it) < kBlastReach)
                    count += RemoveChainBirds(chain, it, it);
            }
        }
    }
    else if (mMode == kArcade)
    {
        // The grid's shot handling removes and scores what the blast collects.
        for (std::vector<CBird>& cells : mGridRows)
        {
            for (CBird& bird : cells)
            {
                if (bird.state == CBird::kOnBoard && GridMatchCount < kGridMatchListSize &&
                    centre.SquaredDistanceTo(bird) < kBlastReach)
                {
                    GridMatchList[GridMatchCount++] = &bird;
                    ++count;
                }
            }
        }
    }
    if (count != 0)
        RebuildModeLists();
    return count;
}

int32_t CGame::RemoveColorEverywhere(int32_t colour)
{
    int32_t count = 0;
    for (CChain& chain : mChains)
    {
        if (!chain.mInUse)
            continue;
        for (BirdRef it = chain.mBirds.begin(); it != chain.mBirds.end(); ++it)
        {
            if (it->state != CBird::kDropped && it->color == colour)
                count += RemoveChainBirds(chain, it, it);
        }
    }
    if (count != 0)
        RebuildModeLists();
    return count;
}

} // namespace Vela
