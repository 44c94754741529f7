#include "framework/sound/NullSoundManager.h"

namespace Vela
{

int NullSoundManager::FindOrLoadSound(const std::string&)
{
    // No id ever holds a sound, so the search lands on the highest id.
    return kMaxSounds - 1;
}

bool NullSoundManager::LoadSound(unsigned int id, const std::string&)
{
    return id < kMaxSounds;
}

} // namespace Vela
