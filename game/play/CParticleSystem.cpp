/*
 * Keeps the emitters in a list, whose elements do not move, so a pointer from AddEmitter holds
 * until that emitter is dropped or the list cleared.
 */
#include "game/play/CParticleSystem.h"

namespace Vela
{

CParticleSystem GlobalParticles;

CParticleEmitter* CParticleSystem::AddEmitter()
{
    mEmitters.emplace_back();
    return &mEmitters.back();
}

void CParticleSystem::Update(int32_t updateCount)
{
    for (auto it = mEmitters.begin(); it != mEmitters.end(); ++it)
    {
        it->Update(updateCount);
        // Erasing invalidates the iterator, so the loop cannot go on from it.
        if (it->mState == CParticleEmitter::kFinished)
        {
            // The emitters behind it wait for the next update.
            mEmitters.erase(it);
            return;
        }
    }
}

void CParticleSystem::Draw(Graphics* g)
{
    for (CParticleEmitter& emitter : mEmitters)
        emitter.Draw(g);
}

} // namespace Vela
