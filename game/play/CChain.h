#pragma once

#include "game/play/CBird.h"

#include <cstdint>
#include <list>

namespace Vela
{

class Graphics;

// One chain of birds on one path, pushed from behind by its black last bird: the first
// element of the list is the last bird (lowest position), the last element the head.
class CChain
{
public:
    int32_t mPathIndex = 0;
    // Adventure: the chain has yet to launch the chain that follows it.
    uint8_t mSuccessorPending = 0;
    // Chains not in use are skipped by everything.
    uint8_t mInUse = 0;
    std::list<CBird> mBirds;
    std::list<CBird>::iterator mLastBird{};
    std::list<CBird>::iterator mHead{};
    // Set once the head has passed the path's second mark.
    uint8_t mRolledIn = 0;
    uint8_t mEntrySounded = 0;
    int32_t mReactionCount = 0;
    CChain* mChainAhead = nullptr;
    CChain* mChainBehind = nullptr;
    // 1-based place in the play screen's chains (adventure); 0 in action.
    int32_t mSlotNumber = 0;

    // Every bird from the last bird to the head, through transforms or plainly.
    void Draw(Graphics* g) const;
    void DrawPlain(Graphics* g) const;

    // Later: the chain rules (building, movement, contacts, hits and insertion, merging,
    // dying) land here and in the play screen (UpdateChains, HitByShot, PushAhead,
    // PullBehind, BuildChain, BuildVariantChain, AppendChain, MergeSegment, RestoreChain).
};

} // namespace Vela
