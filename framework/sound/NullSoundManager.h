#pragma once

#include "framework/sound/SoundManager.h"

namespace Vela
{

// A sound manager without a sound device: loads succeed without loading,
// nothing plays. Stands in until the sound device exists.
class NullSoundManager : public SoundManager
{
public:
    bool Initialized() override { return false; }
    int FindOrLoadSound(const std::string& name) override;
    bool LoadSound(unsigned int id, const std::string& name) override;
    void ReleaseSound(unsigned int) override {}
    void SetVolume(double) override {}
    bool SetBaseVolume(unsigned int id, double) override { return id < kMaxSounds; }
    bool SetBasePan(unsigned int id, int) override { return id < kMaxSounds; }
    SoundInstance* GetSoundInstance(unsigned int) override { return nullptr; }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    double GetMasterVolume() override { return mMasterVolume; }
    void SetMasterVolume(double volume) override { mMasterVolume = volume; }
    void NoOpHook() override {}
    void SetCooperativeWindow(HWND, bool) override {}
    void StopAllSounds() override {}

private:
    double mMasterVolume = 1.0;
};

} // namespace Vela
