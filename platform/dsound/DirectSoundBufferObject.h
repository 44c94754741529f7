#pragma once

#include "platform/audio/AudioVoice.h"
#include "platform/com/CountedObject.h"
#include "platform/dsound/DirectSoundInterfaces.h"

#include <memory>
#include <mutex>

namespace Platform
{

// What a device's buffers share with it.
struct DirectSoundDevice
{
    std::mutex lock;
    DWORD level = 0; // no cooperative level set yet
    HWND window = nullptr;
};

// A sound buffer: the primary buffer (its format only; the mixer's output is always
// 44100 Hz 16-bit stereo) or a secondary buffer whose samples play through one voice of
// the mixer. Duplicates share the sample memory.
class DirectSoundBufferObject : public CountedObject<IDirectSoundBuffer>
{
public:
    // The primary buffer.
    explicit DirectSoundBufferObject(std::shared_ptr<DirectSoundDevice> device);
    // A secondary buffer over the samples, stopped at the start.
    DirectSoundBufferObject(std::shared_ptr<DirectSoundDevice> device, DWORD flags,
                            std::shared_ptr<AudioSamples> samples);
    ~DirectSoundBufferObject() override;

    // A new stopped buffer over the same samples with this one's settings.
    DirectSoundBufferObject* Duplicate();
    bool IsPrimary() const { return mPrimary; }
    uint32_t Number() const { return mNumber; }

    HRESULT GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) override;
    HRESULT GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) override;
    HRESULT GetVolume(LPLONG volume) override;
    HRESULT GetPan(LPLONG pan) override;
    HRESULT GetFrequency(LPDWORD frequency) override;
    HRESULT GetStatus(LPDWORD status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2,
                 LPDWORD bytes2, DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD newPosition) override;
    HRESULT SetFormat(LPCWAVEFORMATEX format) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) override;

    // Whether the format is one a buffer can hold (PCM, 1 or 2 channels of 8 or 16 bits).
    static bool IsPlayableFormat(const WAVEFORMATEX& format);

private:
    // Under mLock: the voice's gains from the volume and pan.
    void ApplyGains();
    uint32_t ByteSize() const;
    // Logs the call with its result and returns the result.
    HRESULT Logged(HRESULT result, const char* call, long long argument) const;

    const std::shared_ptr<DirectSoundDevice> mDevice;
    const bool mPrimary;
    const DWORD mFlags;
    const uint32_t mNumber;
    std::shared_ptr<AudioSamples> mSamples;
    std::shared_ptr<AudioVoice> mVoice;

    std::mutex mLock;
    WAVEFORMATEX mFormat = {};
    LONG mVolume = DSBVOLUME_MAX;
    LONG mPan = DSBPAN_CENTER;
    DWORD mFrequency = 0;
    bool mPrimaryPlaying = false;
};

} // namespace Platform
