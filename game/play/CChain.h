#pragma once

#include "game/play/CBird.h"

#include <cstdint>
#include <list>

namespace Vela
{

class CGame;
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

    using BirdRef = std::list<CBird>::iterator;

    // Passes the bird's speed forward to the birds in contact ahead of it.
    static void PushAhead(BirdRef bird);
    // The same backward, to the birds in contact behind it.
    static void PullBehind(BirdRef bird);

    // The ends of the run of the bird's colour, counting its other birds into count.
    BirdRef RunEndAhead(BirdRef bird, int32_t& count);
    BirdRef RunEndBehind(BirdRef bird, int32_t& count) const;
    // The run test of a bird on the path: removes its run of three or more and returns
    // the number of other birds in the run.
    int32_t RemoveMatchAt(CGame& game, BirdRef bird);

    // Tests a flying shot (or, with kAimProbe, the aim guide's bird) against the birds and
    // applies a real shot's hit: true when it touched a bird.
    static constexpr int32_t kAimProbe = -100;
    bool HitByShot(CGame& game, int32_t shotIndex);

    // The chain's part of a saved game (CChainSave.cpp): its fields, then its linked birds
    // from the last bird toward the head. The play screen rebuilds it (RestoreChain).
    static constexpr int32_t kSavedHeadSize = 24;
    int32_t SavedBirdCount() const;
    int32_t SavedSize() const;
    void Save(uint8_t* bytes) const;
};

} // namespace Vela
