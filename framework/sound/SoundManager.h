#pragma once

#include "platform/Types.h"

#include <string>

namespace Vela
{

class SoundInstance;

// The application's one sound-effect service: up to 256 loaded sounds by id
// (0..255) and the channels that play instances of them.
class SoundManager
{
public:
    static constexpr int kMaxSounds = 256;

    SoundManager() = default;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    virtual ~SoundManager() = default;

    virtual bool Initialized() = 0;
    virtual int FindOrLoadSound(const std::string& name) = 0;
    // Without a sound device: true, and nothing is loaded.
    virtual bool LoadSound(unsigned int id, const std::string& name) = 0;
    virtual void ReleaseSound(unsigned int id) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual bool SetBaseVolume(unsigned int id, double volume) = 0;
    virtual bool SetBasePan(unsigned int id, int pan) = 0;
    virtual SoundInstance* GetSoundInstance(unsigned int id) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void NoOpHook() = 0;
    virtual void SetCooperativeWindow(HWND window, bool windowed) = 0;
    virtual void StopAllSounds() = 0;
};

} // namespace Vela
