#include "game/play/CChain.h"

#include "game/play/CGame.h"

namespace Vela
{

void CChain::Draw(Graphics* g) const
{
    for (const CBird& bird : mBirds)
        bird.Draw(g);
}

void CChain::DrawPlain(Graphics* g) const
{
    for (const CBird& bird : mBirds)
        bird.DrawPlain(g);
}

void CChain::PushAhead(BirdRef bird)
{
    while (bird->hasAhead)
    {
        const int32_t contact = bird->ContactAhead();
        if (contact != 1 && contact != 2)
            break;
        bird->touchAhead = true;
        bird->ahead->pathSpeed = bird->pathSpeed;
        bird = bird->ahead;
    }
}

void CChain::PullBehind(BirdRef bird)
{
    while (bird->hasBehind)
    {
        const int32_t contact = bird->ContactBehind();
        if (contact != 1 && contact != 2)
            break;
        bird->behind->touchAhead = true;
        bird->behind->pathSpeed = bird->pathSpeed;
        bird = bird->behind;
    }
}

CChain::BirdRef CChain::RunEndAhead(BirdRef bird, int32_t& count)
{
    while (bird->hasAhead && bird->ahead->color == bird->color && bird->TouchesAhead() > 0)
    {
        ++count;
        bird = bird->ahead;
    }
    if (!bird->hasAhead)
        mHead = bird;
    return bird;
}

CChain::BirdRef CChain::RunEndBehind(BirdRef bird, int32_t& count) const
{
    while (bird->hasBehind && bird->behind->color == bird->color && bird->TouchesBehind() > 0 &&
           bird->behind != mLastBird)
    {
        ++count;
        bird = bird->behind;
    }
    return bird;
}

int32_t CChain::RemoveMatchAt(CGame& game, BirdRef bird)
{
    if (bird->state != CBird::kOnBoard && bird->state != CBird::kSettling)
        return 0;
    int32_t count = 0;
    const BirdRef last = RunEndAhead(bird, count);
    const BirdRef first = RunEndBehind(bird, count);
    if (count >= 2)
    {
        game.RemoveChainBirds(*this, first, last);
        game.RebuildModeLists();
    }
    return count;
}

} // namespace Vela
