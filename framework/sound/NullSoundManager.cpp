#include "framework/sound/NullSoundManager.h"

#include "framework/sound/NullSoundInstance.h"
#include "platform/time/Clock.h"

namespace Vela
{

NullSoundManager::NullSoundManager()
{
    for (double& volume : mBaseVolumes)
        volume = 1.0;
}

NullSoundManager::~NullSoundManager()
{
    ReleaseChannels();
}

int NullSoundManager::FindOrLoadSound(const std::string& name)
{
    for (int id = 0; id < kMaxSounds; ++id)
    {
        if (mNames[id] == name)
            return id;
    }
    // No id ever holds a sound, so the search for a free one lands on the highest.
    const int id = kMaxSounds - 1;
    return LoadSound(id, name) ? id : -1;
}

bool NullSoundManager::LoadSound(unsigned int id, const std::string&)
{
    if (id >= static_cast<unsigned int>(kMaxSounds))
        return false;
    ReleaseSound(id);
    return true;
}

void NullSoundManager::ReleaseSound(unsigned int id)
{
    if (id < static_cast<unsigned int>(kMaxSounds))
        mNames[id].clear();
}

bool NullSoundManager::SetBaseVolume(unsigned int id, double volume)
{
    if (id >= static_cast<unsigned int>(kMaxSounds))
        return false;
    mBaseVolumes[id] = volume;
    return true;
}

bool NullSoundManager::SetBasePan(unsigned int id, int pan)
{
    if (id >= static_cast<unsigned int>(kMaxSounds))
        return false;
    mBasePans[id] = pan;
    return true;
}

SoundInstance* NullSoundManager::GetSoundInstance(unsigned int id)
{
    if (id >= static_cast<unsigned int>(kMaxSounds))
        return nullptr;
    CritSectGuard guard(mChannelLock);
    const int channel = FindFreeChannel();
    if (channel < 0)
        return nullptr;
    auto* instance = new NullSoundInstance();
    mChannels[channel] = instance;
    mChannelIds[channel] = id;
    instance->SetBasePan(mBasePans[id]);
    instance->SetBaseVolume(mBaseVolumes[id]);
    return instance;
}

void NullSoundManager::ReleaseChannels()
{
    CritSectGuard guard(mChannelLock);
    for (NullSoundInstance*& instance : mChannels)
    {
        delete instance;
        instance = nullptr;
    }
}

void NullSoundManager::StopAllSounds()
{
    // Silent instances have nothing to stop; an auto-release one stays auto-release.
    CritSectGuard guard(mChannelLock);
    for (NullSoundInstance* instance : mChannels)
    {
        if (instance)
            instance->Stop();
    }
}

bool NullSoundManager::IsSoundPlaying(unsigned int id)
{
    CritSectGuard guard(mChannelLock);
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        if (mChannels[channel] && mChannelIds[channel] == id && mChannels[channel]->IsPlaying())
            return true;
    }
    return false;
}

int NullSoundManager::FindFreeChannel()
{
    const uint32_t now = GetTickCount();
    if (now - mLastSweepTime > kSweepInterval)
    {
        ReleaseFreeChannels();
        mLastSweepTime = now;
    }
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        if (!mChannels[channel])
            return channel;
        if (mChannels[channel]->IsReleased())
        {
            delete mChannels[channel];
            mChannels[channel] = nullptr;
            return channel;
        }
    }
    return -1;
}

void NullSoundManager::ReleaseFreeChannels()
{
    for (NullSoundInstance*& instance : mChannels)
    {
        if (instance && instance->IsReleased())
        {
            delete instance;
            instance = nullptr;
        }
    }
}

} // namespace Vela
