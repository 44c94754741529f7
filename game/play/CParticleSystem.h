#pragma once

#include "game/play/CParticleEmitter.h"

#include <cstdint>
#include <list>

namespace Vela
{

class Graphics;

// The running particle emitters, in the order they were added. An emitter that has
// finished is dropped by the update that reaches it, at most one per update.
class CParticleSystem
{
public:
    std::list<CParticleEmitter> mEmitters;

    // A new emitter at the end, for the caller to fill and start.
    CParticleEmitter* AddEmitter();
    void Update(int32_t updateCount);
    void Draw(Graphics* g);
    void Clear() { mEmitters.clear(); }
};

// The one particle system of the game: feathers, gold dust, sparks and fireworks.
extern CParticleSystem GlobalParticles;

} // namespace Vela
