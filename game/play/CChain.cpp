/*
 * Draws front birds after rear ones, so where two overlap the front shows.
 */
#include "game/play/CChain.h"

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

} // namespace Vela
