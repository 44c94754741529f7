/*
 * Owns the DirectSound device, the tables of sounds by id and the fixed set of channels that hold
 * playing instances. The constructor works in stages and stops at the first one that fails; a null
 * mDirectSound afterwards means silent running. A sound goes from name to id in FindOrLoadSound,
 * and from id to a playable object in GetSoundInstance, which copies the id's base pan and volume
 * into it. Ended instances are reclaimed when a new one is asked for, not by a timer, and the
 * manager deletes them, not their users.
 */
#include "framework/sound/DSoundManager.h"

#include "framework/app/VelaAppBase.h"
#include "framework/sound/DSoundInstance.h"
#include "framework/sound/FmodInstance.h"
#include "framework/sound/WaveOutVolumeControl.h"
#include "platform/dsound/DirectSoundInterfaces.h"
#include "platform/module/Module.h"
#include "platform/time/Clock.h"

#include <cmath>

namespace Vela
{
namespace
{

constexpr double kMixerScale = 65535.0;

} // namespace

DSoundManager::DSoundManager(HWND window, bool useFMod) : mUseFMod(useFMod)
{
    // Done before the early returns below, because instances are handed out and given a base
    // volume even without a device.
    for (double& volume : mBaseVolumes)
        volume = 1.0;
    if (window == nullptr)
        return;

    // A library the application has already loaded is borrowed; one loaded here is kept in
    // mOwnModule, which the destructor frees.
    HMODULE module = nullptr;
    if (gVelaApp != nullptr)
        module = gVelaApp->mDSoundDLL;
    else
        module = mOwnModule = LoadLibraryA("dsound.dll");
    const auto create =
        reinterpret_cast<LPDIRECTSOUNDCREATE>(GetProcAddress(module, "DirectSoundCreate"));
    if (create == nullptr)
        return;
    if (FAILED(create(nullptr, &mDirectSound, nullptr)))
    {
        mDirectSound = nullptr;
        return;
    }

    if (mUseFMod)
    {
        // FMOD starts only once the device exists, and the destructor closes it under the same two
        // conditions. The window and buffer size must be set before FSOUND_Init.
        LoadFmod();
        gFMod->FSOUND_SetHWND(window);
        gFMod->FSOUND_SetBufferSize(200);
        gFMod->FSOUND_Init(44100, 64, 2);
    }

    // DirectSound lets the primary buffer's format be changed only from the priority level up, so
    // the fallback to the normal level ends the setup here with a usable device.
    if (FAILED(mDirectSound->SetCooperativeLevel(window, DSSCL_PRIORITY)))
    {
        mDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
        return;
    }
    DSBUFFERDESC desc = {};
    desc.dwSize = DSBUFFERDESC_MINSIZE;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (FAILED(mDirectSound->CreateSoundBuffer(&desc, &mPrimaryBuffer, nullptr)))
    {
        mPrimaryBuffer = nullptr;
        return;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    // 44100 frames of 4 bytes each, a frame being two 16-bit channels.
    format.nAvgBytesPerSec = 176400;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    mPrimaryBuffer->SetFormat(&format);
}

DSoundManager::~DSoundManager()
{
    // The instances go before the source buffers they were duplicated from, and both before the
    // device.
    ReleaseChannels();
    ReleaseSounds();
    if (mPrimaryBuffer != nullptr)
        mPrimaryBuffer->Release();
    if (mDirectSound != nullptr)
    {
        if (mUseFMod)
            gFMod->FSOUND_Close();
        mDirectSound->Release();
        if (mUseFMod)
            FreeFmod();
    }
    // Last, since the releases above run code inside this library.
    if (mOwnModule != nullptr)
        FreeLibrary(mOwnModule);
}

int DSoundManager::FindOrLoadSound(const std::string& name)
{
    int id = -1;
    {
        CritSectGuard guard(mLock);
        // A name already in the table returns its id without touching the disk.
        for (int i = 0; i < kMaxSounds; ++i)
        {
            if (mNames[i] == name)
                return i;
        }
        // Takes the highest free id, so low ids are used last. The lock ends with this block, and
        // the slow file work in LoadSound starts without it.
        for (int i = kMaxSounds - 1; i >= 0 && id < 0; --i)
        {
            if (mSourceSounds[i] == nullptr)
                id = i;
        }
    }
    if (id < 0)
        return -1;
    return LoadSound(static_cast<unsigned int>(id), name) ? id : -1;
}

void DSoundManager::SetVolume(double volume)
{
    // Stored before the loop, because ApplyVolume reads it back through GetVolume.
    mVolume.store(volume, std::memory_order_relaxed);
    CritSectGuard guard(mLock);
    for (DSoundInstance* instance : mChannels)
    {
        if (instance != nullptr)
            instance->ApplyVolume();
    }
}

bool DSoundManager::SetBaseVolume(unsigned int id, double volume)
{
    if (id >= static_cast<unsigned int>(kMaxSounds))
        return false;
    CritSectGuard guard(mLock);
    // Reaches instances made from now on; those already handed out keep the base volume they were
    // given.
    mBaseVolumes[id] = volume;
    return true;
}

bool DSoundManager::SetBasePan(unsigned int id, int pan)
{
    if (id >= static_cast<unsigned int>(kMaxSounds))
        return false;
    CritSectGuard guard(mLock);
    mBasePans[id] = pan;
    return true;
}

SoundInstance* DSoundManager::GetSoundInstance(unsigned int id)
{
    if (id >= static_cast<unsigned int>(kMaxSounds))
        return nullptr;
    CritSectGuard guard(mLock);
    // Looked for first because it may delete ended instances to make room; with every channel in
    // use the caller gets null.
    const int channel = FindFreeChannel();
    if (channel < 0)
        return nullptr;
    // Without a device the source stays null and the caller gets a silent instance, whereas with a
    // device an id that has no buffer gives null.
    IDirectSoundBuffer* source = nullptr;
    if (mDirectSound != nullptr)
    {
        source = mSourceSounds[id];
        if (source == nullptr)
            return nullptr;
    }
    auto* instance = new DSoundInstance(this, source);
    mChannels[channel] = instance;
    // Remembered so that IsSoundPlaying can match channels to ids. The entry is not cleared when
    // the channel empties, so it counts only while the channel's pointer is set.
    mChannelIds[channel] = id;
    instance->SetBasePan(mBasePans[id]);
    instance->SetBaseVolume(mBaseVolumes[id]);
    return instance;
}

void DSoundManager::ReleaseSounds()
{
    CritSectGuard guard(mLock);
    for (unsigned int id = 0; id < static_cast<unsigned int>(kMaxSounds); ++id)
        ReleaseSourceSound(id);
}

void DSoundManager::ReleaseSourceSound(unsigned int id)
{
    if (mSourceSounds[id] != nullptr)
    {
        mSourceSounds[id]->Release();
        mSourceSounds[id] = nullptr;
    }
}

void DSoundManager::ReleaseChannels()
{
    CritSectGuard guard(mLock);
    for (DSoundInstance*& instance : mChannels)
    {
        // Deletes instances whether or not they are still playing, so pointers held by callers are
        // dead after this.
        delete instance;
        instance = nullptr;
    }
}

double DSoundManager::GetMasterVolume()
{
    WaveOutVolumeControl control;
    DWORD value = 0;
    // A system without the control reads as full volume.
    if (!control.Read(value))
        return 1.0;
    return value / kMixerScale;
}

void DSoundManager::SetMasterVolume(double volume)
{
    // A volume of 1 gives 65535, and 0.5 gives 32767.5, written as 32767.
    const double scaled = volume * kMixerScale;
    // Truncated, keeping the low 32 bits; what cannot be a number at all writes 0.
    const int64_t whole =
        std::isfinite(scaled) && std::fabs(scaled) < 9.0e18 ? static_cast<int64_t>(scaled) : 0;
    WaveOutVolumeControl control;
    control.Write(static_cast<DWORD>(whole));
}

void DSoundManager::SetCooperativeWindow(HWND window, bool)
{
    if (mDirectSound != nullptr)
        mDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
}

void DSoundManager::StopAllSounds()
{
    CritSectGuard guard(mLock);
    for (DSoundInstance* instance : mChannels)
    {
        if (instance == nullptr)
            continue;
        // A stopped auto-release instance is still recycled.
        const bool autoRelease = instance->IsAutoRelease();
        // Stop clears the auto-release flag, so it is saved before and put back after; otherwise
        // the channel would stay taken until its holder released it.
        instance->Stop();
        instance->SetAutoRelease(autoRelease);
    }
}

bool DSoundManager::IsSoundPlaying(unsigned int id)
{
    CritSectGuard guard(mLock);
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        if (mChannels[channel] != nullptr && mChannelIds[channel] == id &&
            mChannels[channel]->IsPlaying())
            return true;
    }
    return false;
}

uint32_t DSoundManager::GetSoundSize(unsigned int id)
{
    if (id >= static_cast<unsigned int>(kMaxSounds))
        return 0;
    CritSectGuard guard(mLock);
    return mSizes[id];
}

IDirectSoundBuffer* DSoundManager::TakeSourceSound(unsigned int id)
{
    if (id >= static_cast<unsigned int>(kMaxSounds))
        return nullptr;
    CritSectGuard guard(mLock);
    // The reference is added under the lock, so the buffer outlives a release of the id by the
    // other thread.
    if (mSourceSounds[id] != nullptr)
        mSourceSounds[id]->AddRef();
    return mSourceSounds[id];
}

int DSoundManager::FindFreeChannel()
{
    const uint32_t now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 4294967000 to 500 it gives
    // 796 ms, not yet a sweep.
    if (now - mLastSweepTime > kSweepInterval)
    {
        // The search below stops at the first free channel, so without this sweep ended instances
        // further along would keep their buffers.
        ReleaseFreeChannels();
        mLastSweepTime = now;
    }
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        if (mChannels[channel] == nullptr)
            return channel;
        // This call may itself release an auto-release instance that has finished playing.
        if (mChannels[channel]->IsReleased())
        {
            delete mChannels[channel];
            mChannels[channel] = nullptr;
            return channel;
        }
    }
    return -1;
}

void DSoundManager::ReleaseFreeChannels()
{
    for (DSoundInstance*& instance : mChannels)
    {
        if (instance != nullptr && instance->IsReleased())
        {
            delete instance;
            instance = nullptr;
        }
    }
}

} // namespace Vela
