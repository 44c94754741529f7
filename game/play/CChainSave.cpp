#include "game/play/CChain.h"

#include "game/play/SavedGameBytes.h"

namespace Vela
{

int32_t CChain::SavedBirdCount() const
{
    // The birds reached from the last bird through the links ahead, never more than the list
    // holds: a bird pulled off the links is not part of the chain any more.
    if (mBirds.empty())
        return 0;
    const int32_t limit = static_cast<int32_t>(mBirds.size());
    int32_t count = 1;
    for (BirdRef bird = mLastBird; bird->hasAhead && count < limit; bird = bird->ahead)
        ++count;
    return count;
}

int32_t CChain::SavedSize() const
{
    return kSavedHeadSize + CBird::kSavedSize * SavedBirdCount();
}

void CChain::Save(uint8_t* bytes) const
{
    SavedGameWriter out{bytes};
    out.Int(mPathIndex);
    out.Byte(mSuccessorPending);
    out.Byte(mInUse);
    out.Byte(mRolledIn);
    out.Byte(mEntrySounded);
    out.Int(mReactionCount);
    out.Int(mSlotNumber);
    out.Int(mChainAhead ? mChainAhead->mSlotNumber : 0);
    out.Int(mChainBehind ? mChainBehind->mSlotNumber : 0);
    const int32_t count = SavedBirdCount();
    BirdRef bird = mLastBird;
    for (int32_t i = 0; i < count; ++i)
    {
        bird->Save(out.mAt);
        out.mAt += CBird::kSavedSize;
        if (i + 1 < count)
            bird = bird->ahead;
    }
}

} // namespace Vela
