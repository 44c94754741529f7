#pragma once

#include "framework/app/CriticalSection.h"
#include "framework/sound/SoundManager.h"
#include "platform/audio/AudioSamples.h"

#include <atomic>
#include <cstdint>
#include <string>

struct IDirectSound;
struct IDirectSoundBuffer;

namespace Vela
{

class DSoundInstance;

// The sound manager over DirectSound: one source buffer per loaded id and 32 channels of
// instances that play duplicates of them. Without a window, or when the device cannot be
// made, it runs without a device: loads succeed without loading and instances are silent.
// With the FMOD setting it also starts fmod.dll, which decodes MP3 files.
//
// The id tables and the channels are shared by the main thread and the loading thread
// and are kept under one lock; files are read outside it.
class DSoundManager : public SoundManager
{
public:
    static constexpr uint32_t kSweepInterval = 1000;

    DSoundManager(HWND window, bool useFMod);
    ~DSoundManager() override;

    bool Initialized() override { return mDirectSound != nullptr; }
    int FindOrLoadSound(const std::string& name) override;
    bool LoadSound(unsigned int id, const std::string& name) override;
    void ReleaseSound(unsigned int id) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(unsigned int id, double volume) override;
    bool SetBasePan(unsigned int id, int pan) override;
    SoundInstance* GetSoundInstance(unsigned int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void NoOpHook() override {}
    void SetCooperativeWindow(HWND window, bool windowed) override;
    void StopAllSounds() override;
    bool IsSoundPlaying(unsigned int id) override;

    // The loaders, each filling the id's source buffer from one file.
    bool LoadWAVSound(unsigned int id, const std::string& fileName);
    bool LoadOGGSound(unsigned int id, const std::string& fileName);
    bool LoadAUSound(unsigned int id, const std::string& fileName);
    bool LoadFModSound(unsigned int id, const std::string& fileName);
    // Writes the id's sound as a cache file naming its source and the source's time.
    bool WriteSoundCache(unsigned int id, const std::string& cacheFileName,
                         const std::string& sourceFileName);

    // "cached\" + name + ".wav" for a relative name, else empty (never cached).
    static std::string CachePath(const std::string& name);

    IDirectSound* GetDevice() const { return mDirectSound; }
    // Also held by every operation of an instance: the sweep of either thread reads the
    // instances of both and deletes the ones that have ended.
    CriticalSection& GetLock() { return mLock; }
    double GetVolume() const { return mVolume.load(std::memory_order_relaxed); }
    uint32_t GetSoundSize(unsigned int id);
    // The id's source buffer with a reference added, or null; the caller releases it.
    IDirectSoundBuffer* TakeSourceSound(unsigned int id);

    // Makes the id's source buffer in place of any buffer a failed attempt left, and sets
    // the id's size; returns it with a reference for the caller, or null.
    IDirectSoundBuffer* CreateSourceBuffer(unsigned int id, const Platform::AudioFormat& format,
                                           uint32_t byteSize);

private:
    // Under mLock.
    int FindFreeChannel();
    void ReleaseFreeChannels();
    void ReleaseSourceSound(unsigned int id);

    CriticalSection mLock;
    IDirectSoundBuffer* mSourceSounds[kMaxSounds] = {};
    std::string mNames[kMaxSounds];
    IDirectSoundBuffer* mPrimaryBuffer = nullptr;
    uint32_t mSizes[kMaxSounds] = {};
    double mBaseVolumes[kMaxSounds];
    int32_t mBasePans[kMaxSounds] = {};
    DSoundInstance* mChannels[kMaxChannels] = {};
    unsigned int mChannelIds[kMaxChannels] = {};
    std::atomic<double> mVolume{1.0};
    uint32_t mLastSweepTime = 0;
    IDirectSound* mDirectSound = nullptr;
    bool mUseFMod = false;
    // "dsound.dll" when this manager loaded it itself (no application had).
    HMODULE mOwnModule = nullptr;
};

} // namespace Vela
