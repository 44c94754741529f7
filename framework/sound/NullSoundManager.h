#pragma once

#include "framework/app/CriticalSection.h"
#include "framework/sound/SoundManager.h"

#include <cstdint>
#include <string>

namespace Vela
{

class NullSoundInstance;

// A sound manager without a sound device: loads succeed without loading, and
// the channels hand out silent instances that are recycled like real ones.
class NullSoundManager : public SoundManager
{
public:
    static constexpr uint32_t kSweepInterval = 1000;

    NullSoundManager();
    ~NullSoundManager() override;

    bool Initialized() override { return false; }
    int FindOrLoadSound(const std::string& name) override;
    bool LoadSound(unsigned int id, const std::string& name) override;
    void ReleaseSound(unsigned int id) override;
    void SetVolume(double volume) override { mVolume = volume; }
    bool SetBaseVolume(unsigned int id, double volume) override;
    bool SetBasePan(unsigned int id, int pan) override;
    SoundInstance* GetSoundInstance(unsigned int id) override;
    void ReleaseSounds() override {}
    void ReleaseChannels() override;
    double GetMasterVolume() override { return mMasterVolume; }
    void SetMasterVolume(double volume) override { mMasterVolume = volume; }
    void NoOpHook() override {}
    void SetCooperativeWindow(HWND, bool) override {}
    void StopAllSounds() override;
    bool IsSoundPlaying(unsigned int id) override;

    double GetVolume() const { return mVolume; }

private:
    // A free channel, after deleting released instances; -1 when all are busy.
    int FindFreeChannel();
    void ReleaseFreeChannels();

    // The main thread plays while the loading thread may play its last sound.
    CriticalSection mChannelLock;
    NullSoundInstance* mChannels[kMaxChannels] = {};
    unsigned int mChannelIds[kMaxChannels] = {};
    std::string mNames[kMaxSounds];
    double mBaseVolumes[kMaxSounds];
    int mBasePans[kMaxSounds] = {};
    double mVolume = 1.0;
    // No system mixer is reachable without a device; the level is kept here.
    double mMasterVolume = 1.0;
    uint32_t mLastSweepTime = 0;
};

} // namespace Vela
