/*
 * Implements DirectSound buffers on top of the mixer. A secondary buffer registers a voice with
 * the mixer for its whole life and steers it through Play, Stop and the setters, while Lock hands
 * out pointers straight into the sample memory. A primary buffer has no voice or samples, so each
 * method must turn it away or answer from its own fields before touching them. mLock guards the
 * settings, and the hooks can force failures in status, lock, unlock and play calls.
 */
#include "platform/dsound/DirectSoundBufferObject.h"

#include "platform/audio/AudioMixer.h"
#include "platform/dsound/DirectSoundHooks.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace Platform
{
namespace
{

// Primary and secondary buffers draw from the same sequence, so a number identifies one buffer in
// the log.
std::atomic<uint32_t> gNextNumber{1};

WAVEFORMATEX MakeFormat(const AudioFormat& format)
{
    WAVEFORMATEX result = {};
    result.wFormatTag = WAVE_FORMAT_PCM;
    result.nChannels = format.channels;
    result.nSamplesPerSec = format.sampleRate;
    result.nBlockAlign = static_cast<WORD>(format.BlockAlign());
    // 22050 Hz with 2 channels of 8 bits has a block of 2 bytes and 44100 bytes per second.
    result.nAvgBytesPerSec = format.sampleRate * result.nBlockAlign;
    result.wBitsPerSample = format.bitsPerSample;
    return result;
}

// Hundredths of a decibel of attenuation as a linear factor; the lowest is silence.
float Attenuation(LONG hundredths)
{
    if (hundredths <= DSBVOLUME_MIN)
        return 0.0f;
    // A factor of ten in amplitude is 20 decibels, or 2000 hundredths: -2000 gives 0.1 and -600
    // about 0.5.
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

} // namespace

// The flags hold no control bits, so the volume, pan and frequency setters refuse before they
// reach the null voice.
DirectSoundBufferObject::DirectSoundBufferObject(std::shared_ptr<DirectSoundDevice> device)
    : mDevice(std::move(device)), mPrimary(true), mFlags(DSBCAPS_PRIMARYBUFFER),
      mNumber(gNextNumber++)
{
    // The format a primary buffer has until it is set.
    AudioFormat format;
    format.channels = 2;
    format.bitsPerSample = 8;
    format.sampleRate = 22050;
    mFormat = MakeFormat(format);
}

DirectSoundBufferObject::DirectSoundBufferObject(std::shared_ptr<DirectSoundDevice> device,
                                                 DWORD flags, std::shared_ptr<AudioSamples> samples)
    : mDevice(std::move(device)), mPrimary(false), mFlags(flags), mNumber(gNextNumber++),
      mSamples(std::move(samples))
{
    // The samples must not be null: their format sets the block size and the starting frequency.
    mFormat = MakeFormat(mSamples->format);
    mFrequency = mSamples->format.sampleRate;
    mVoice = std::make_shared<AudioVoice>(mSamples);
    // The mixer is given the voice here, and the destructor has to remove it again.
    AudioMixer::Instance().Add(mVoice);
}

DirectSoundBufferObject::~DirectSoundBufferObject()
{
    LogDirectSoundCall("buffer %u Release", mNumber);
    if (mVoice)
        AudioMixer::Instance().Remove(mVoice);
}

DirectSoundBufferObject* DirectSoundBufferObject::Duplicate()
{
    // Valid only for a secondary buffer, since the constructor reads the samples. The caller owns
    // the returned object.
    auto* duplicate = new DirectSoundBufferObject(mDevice, mFlags, mSamples);
    std::lock_guard<std::mutex> lock(mLock);
    // Nobody else knows the new buffer yet, so holding both locks can't deadlock.
    std::lock_guard<std::mutex> copyLock(duplicate->mLock);
    duplicate->mVolume = mVolume;
    duplicate->mPan = mPan;
    duplicate->mFrequency = mFrequency;
    // The constructor knows only the samples' own rate, so a changed frequency and the gains must
    // be passed to the new voice here.
    duplicate->mVoice->SetFrequency(mFrequency);
    duplicate->ApplyGains();
    return duplicate;
}

bool DirectSoundBufferObject::IsPlayableFormat(const WAVEFORMATEX& format)
{
    // The block size must agree with the other fields, as 2 channels of 16 bits give 4, because
    // the byte rate is computed from it.
    return format.wFormatTag == WAVE_FORMAT_PCM &&
           (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

HRESULT DirectSoundBufferObject::Logged(HRESULT result, const char* call, long long argument) const
{
    if (result == DS_OK)
        LogDirectSoundCall("buffer %u %s %lld", mNumber, call, argument);
    else
        LogDirectSoundCall("buffer %u %s %lld failed %08x", mNumber, call, argument,
                           static_cast<uint32_t>(result));
    return result;
}

uint32_t DirectSoundBufferObject::ByteSize() const
{
    return mSamples ? static_cast<uint32_t>(mSamples->bytes.size()) : 0;
}

void DirectSoundBufferObject::ApplyGains()
{
    const float volume = Attenuation(mVolume);
    // Pan only weakens the far side: at full volume, a pan of 600 gives about 0.5 on the left and
    // 1.0 on the right.
    const float left = mPan > 0 ? Attenuation(-mPan) : 1.0f;
    const float right = mPan < 0 ? Attenuation(mPan) : 1.0f;
    mVoice->SetGains(volume * left, volume * right);
}

HRESULT DirectSoundBufferObject::GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor)
{
    if (mPrimary)
    {
        if (playCursor)
            *playCursor = 0;
        if (writeCursor)
            *writeCursor = 0;
        return DS_OK;
    }
    // The voice counts in blocks and callers in bytes: position 100 with 4-byte blocks becomes
    // 400. Both cursors get the same value.
    const DWORD position = mVoice->Position() * mSamples->format.BlockAlign();
    if (playCursor)
        *playCursor = position;
    if (writeCursor)
        *writeCursor = position;
    return DS_OK;
}

HRESULT DirectSoundBufferObject::GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated,
                                           LPDWORD sizeWritten)
{
    // A null format asks only for the size needed.
    if (format == nullptr)
    {
        if (sizeWritten == nullptr)
            return DSERR_INVALIDPARAM;
        *sizeWritten = sizeof(WAVEFORMATEX);
        return DS_OK;
    }
    // A short destination is refused, not filled in part.
    if (sizeAllocated < sizeof(WAVEFORMATEX))
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mLock);
    std::memcpy(format, &mFormat, sizeof(WAVEFORMATEX));
    if (sizeWritten)
        *sizeWritten = sizeof(WAVEFORMATEX);
    return DS_OK;
}

HRESULT DirectSoundBufferObject::GetVolume(LPLONG volume)
{
    if (volume == nullptr)
        return DSERR_INVALIDPARAM;
    // Access depends on the flags given at creation. A primary buffer has no such bit, so it is
    // refused here too.
    if (!(mFlags & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> lock(mLock);
    *volume = mVolume;
    return DS_OK;
}

HRESULT DirectSoundBufferObject::GetPan(LPLONG pan)
{
    if (pan == nullptr)
        return DSERR_INVALIDPARAM;
    if (!(mFlags & DSBCAPS_CTRLPAN))
        return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> lock(mLock);
    *pan = mPan;
    return DS_OK;
}

HRESULT DirectSoundBufferObject::GetFrequency(LPDWORD frequency)
{
    if (frequency == nullptr)
        return DSERR_INVALIDPARAM;
    if (mPrimary || !(mFlags & DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> lock(mLock);
    *frequency = mFrequency;
    return DS_OK;
}

HRESULT DirectSoundBufferObject::GetStatus(LPDWORD status)
{
    if (status == nullptr)
        return DSERR_INVALIDPARAM;
    *status = 0;
    // The status is already 0 at this point, so a forced failure doesn't leave an old value with
    // the caller.
    const HRESULT hooked = GetDirectSoundHooks().statusResult;
    if (FAILED(hooked))
        return hooked;
    if (mPrimary)
    {
        std::lock_guard<std::mutex> lock(mLock);
        *status = mPrimaryPlaying ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
        return DS_OK;
    }
    // Looping is reported only together with playing; a stopped buffer reads 0.
    if (mVoice->IsPlaying())
        *status = DSBSTATUS_PLAYING | (mVoice->IsLooping() ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT DirectSoundBufferObject::Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1,
                                      LPVOID* audio2, LPDWORD bytes2, DWORD flags)
{
    // The outputs are cleared before the remaining checks, so a Lock that fails later leaves null
    // pointers and zero sizes.
    if (audio1 == nullptr || bytes1 == nullptr)
        return Logged(DSERR_INVALIDPARAM, "Lock", bytes);
    *audio1 = nullptr;
    *bytes1 = 0;
    if (audio2)
        *audio2 = nullptr;
    if (bytes2)
        *bytes2 = 0;
    if (mPrimary)
        return Logged(DSERR_PRIOLEVELNEEDED, "Lock", bytes);
    const uint32_t size = ByteSize();
    // Locking the entire buffer takes precedence over the write cursor flag and ignores the
    // caller's offset and size.
    if (flags & DSBLOCK_ENTIREBUFFER)
    {
        offset = 0;
        bytes = size;
    }
    else if (flags & DSBLOCK_FROMWRITECURSOR)
    {
        offset = mVoice->Position() * mSamples->format.BlockAlign();
    }
    // An offset below size keeps the subtraction below from wrapping and also rules out an empty
    // buffer. With bytes no larger than size, the wrapped part can't run into the first.
    if (offset >= size || bytes == 0 || bytes > size)
        return Logged(DSERR_INVALIDPARAM, "Lock", bytes);
    const HRESULT hooked = GetDirectSoundHooks().lockResult;
    if (FAILED(hooked))
        return Logged(hooked, "Lock", bytes);
    uint8_t* data = mSamples->bytes.data();
    // The buffer is circular: with size 1000, offset 800 and 500 bytes, the first part is 200
    // bytes at 800 and the second 300 at the start.
    const DWORD first = std::min<DWORD>(bytes, size - offset);
    *audio1 = data + offset;
    *bytes1 = first;
    // Without both second outputs the wrapped part is left out, and bytes1 shows how much was
    // really granted.
    if (bytes > first && audio2 != nullptr && bytes2 != nullptr)
    {
        *audio2 = data;
        *bytes2 = bytes - first;
    }
    return Logged(DS_OK, "Lock", bytes);
}

// The caller has written directly into the sample memory, so there is nothing to copy back; this
// only checks that the parts could have come from Lock.
HRESULT DirectSoundBufferObject::Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2)
{
    if (mPrimary)
        return Logged(DSERR_INVALIDCALL, "Unlock", bytes1);
    const uint8_t* begin = mSamples->bytes.data();
    const uint8_t* end = begin + mSamples->bytes.size();
    const auto* first = static_cast<const uint8_t*>(audio1);
    const auto* second = static_cast<const uint8_t*>(audio2);
    // The range tests come before the subtraction, so end - first is positive when it is cast to
    // an unsigned size.
    if (first == nullptr || first < begin || first >= end ||
        bytes1 > static_cast<size_t>(end - first))
        return Logged(DSERR_INVALIDPARAM, "Unlock", bytes1);
    // A second part exists only after a wrap, so it must begin at the start of the buffer and end
    // no later than the first part begins. With a null second pointer, bytes2 is ignored.
    if (second != nullptr && (second != begin || bytes2 > static_cast<size_t>(first - begin)))
        return Logged(DSERR_INVALIDPARAM, "Unlock", bytes1);
    const HRESULT hooked = GetDirectSoundHooks().unlockResult;
    return Logged(FAILED(hooked) ? hooked : DS_OK, "Unlock", bytes1);
}

HRESULT DirectSoundBufferObject::Play(DWORD reserved, DWORD priority, DWORD flags)
{
    if (reserved != 0 || priority != 0)
        return Logged(DSERR_INVALIDPARAM, "Play", flags);
    const HRESULT hooked = GetDirectSoundHooks().playResult;
    if (FAILED(hooked))
        return Logged(hooked, "Play", flags);
    if (mPrimary)
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Only remembered for GetStatus; no voice is started.
        mPrimaryPlaying = true;
        return Logged(DS_OK, "Play", flags);
    }
    mVoice->Play((flags & DSBPLAY_LOOPING) != 0);
    return Logged(DS_OK, "Play", flags);
}

HRESULT DirectSoundBufferObject::Stop()
{
    if (mPrimary)
    {
        std::lock_guard<std::mutex> lock(mLock);
        mPrimaryPlaying = false;
    }
    else
    {
        mVoice->Stop();
    }
    return Logged(DS_OK, "Stop", 0);
}

HRESULT DirectSoundBufferObject::SetCurrentPosition(DWORD newPosition)
{
    if (mPrimary)
        return Logged(DSERR_INVALIDCALL, "SetCurrentPosition", newPosition);
    // A position equal to the size is already past the last byte and is refused.
    if (newPosition >= ByteSize())
        return Logged(DSERR_INVALIDPARAM, "SetCurrentPosition", newPosition);
    // The division rounds down to a whole block: byte 402 with 4-byte blocks moves to block 100.
    mVoice->SetPosition(newPosition / mSamples->format.BlockAlign());
    return Logged(DS_OK, "SetCurrentPosition", newPosition);
}

HRESULT DirectSoundBufferObject::SetFormat(LPCWAVEFORMATEX format)
{
    // Read before the checks so that refused calls can log the rate too, with 0 for a null format.
    const long long rate = format ? format->nSamplesPerSec : 0;
    if (!mPrimary)
        return Logged(DSERR_INVALIDCALL, "SetFormat", rate);
    if (format == nullptr)
        return Logged(DSERR_INVALIDPARAM, "SetFormat", rate);
    {
        // This lock ends with its block, so the device lock and mLock are never held together
        // here.
        std::lock_guard<std::mutex> lock(mDevice->lock);
        if (mDevice->level < DSSCL_PRIORITY)
            return Logged(DSERR_PRIOLEVELNEEDED, "SetFormat", rate);
    }
    if (!IsPlayableFormat(*format))
        return Logged(DSERR_BADFORMAT, "SetFormat", rate);
    std::lock_guard<std::mutex> lock(mLock);
    mFormat = *format;
    // The byte rate is recomputed because IsPlayableFormat doesn't check it, and cbSize is cleared
    // because no extra format bytes are kept.
    mFormat.nAvgBytesPerSec = mFormat.nSamplesPerSec * mFormat.nBlockAlign;
    mFormat.cbSize = 0;
    return Logged(DS_OK, "SetFormat", rate);
}

HRESULT DirectSoundBufferObject::SetVolume(LONG volume)
{
    if (!(mFlags & DSBCAPS_CTRLVOLUME))
        return Logged(DSERR_CONTROLUNAVAIL, "SetVolume", volume);
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return Logged(DSERR_INVALIDPARAM, "SetVolume", volume);
    // Held across both steps, so the stored volume and the voice's gains stay in step when SetPan
    // runs on another thread.
    std::lock_guard<std::mutex> lock(mLock);
    mVolume = volume;
    ApplyGains();
    return Logged(DS_OK, "SetVolume", volume);
}

HRESULT DirectSoundBufferObject::SetPan(LONG pan)
{
    if (!(mFlags & DSBCAPS_CTRLPAN))
        return Logged(DSERR_CONTROLUNAVAIL, "SetPan", pan);
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
        return Logged(DSERR_INVALIDPARAM, "SetPan", pan);
    std::lock_guard<std::mutex> lock(mLock);
    mPan = pan;
    ApplyGains();
    return Logged(DS_OK, "SetPan", pan);
}

HRESULT DirectSoundBufferObject::SetFrequency(DWORD frequency)
{
    if (mPrimary || !(mFlags & DSBCAPS_CTRLFREQUENCY))
        return Logged(DSERR_CONTROLUNAVAIL, "SetFrequency", frequency);
    // Replaced before the range check, because the constant is 0 and would be refused as too low.
    if (frequency == DSBFREQUENCY_ORIGINAL)
        frequency = mSamples->format.sampleRate;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)
        return Logged(DSERR_INVALIDPARAM, "SetFrequency", frequency);
    std::lock_guard<std::mutex> lock(mLock);
    mFrequency = frequency;
    mVoice->SetFrequency(frequency);
    return Logged(DS_OK, "SetFrequency", frequency);
}

} // namespace Platform
