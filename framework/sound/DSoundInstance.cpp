/*
 * Plays a single sound through its own DirectSound buffer, duplicated from the one the manager
 * loaded. The setters store their value and then send the combined result to the buffer, so base
 * and instance settings can arrive in any order. Methods that take the manager's lock call others
 * that take it again, so that lock has to be re-entrant. IsReleased is more than a query: it is
 * where an ended auto-release sound turns into a released one, after which the manager may delete
 * it.
 */
#include "framework/sound/DSoundInstance.h"

#include "framework/debug/DirectXErrors.h"
#include "framework/sound/DSoundManager.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dsound/DirectSoundInterfaces.h"
#include "platform/process/Process.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace Vela
{
namespace
{

// Twelve of these steps double a frequency.
constexpr double kSemitone = 1.0594630943592953;
constexpr double kLowestFrequency = 100.0;
constexpr double kHighestFrequency = 100000.0;

// The names shown for a failed duplication; other codes go by their usual names.
std::string DuplicationErrorName(HRESULT result)
{
    switch (static_cast<uint32_t>(result))
    {
        case 0x8878000Au:
            return "DSERR_ALLOCATED";
        case 0x8007000Eu:
            return "DSERR_OUTOFMEMORY";
        case 0x80070057u:
            return "DSERR_INVALIDPARAM";
        case 0x88780032u:
            return "DSERR_INVALIDCALL";
        case 0x887800AAu:
            return "DSERR_UNINITIALIZED";
        default:
            return GetDirectXErrorString(result);
    }
}

} // namespace

int32_t VolumeToAttenuation(double volume)
{
    // A volume of 1 gives level 10 and attenuation 0. A volume of 0.5 gives 5.5, whose logarithm
    // is about 0.7404, so about -605.7, returned as -605. A volume of 0 gives -2333, which the
    // last line turns into silence.
    const double level = 9.0 * volume + 1.0;
    // Also no volume at all: zero, negative or not a number.
    if (!(level > 0.0))
        return DSBVOLUME_MIN;
    const double attenuation = (std::log10(level) - 1.0) * 2333.0;
    // Far too loud stays far too loud; the buffer refuses it either way.
    if (attenuation >= 2147483647.0)
        return INT32_MAX;
    const int32_t truncated = static_cast<int32_t>(attenuation);
    // The cut falls at a volume of about 0.043; anything quieter is fully silent.
    return truncated < -2000 ? DSBVOLUME_MIN : truncated;
}

DSoundInstance::DSoundInstance(DSoundManager* manager, IDirectSoundBuffer* sourceSound)
    : mManager(manager), mSourceSound(sourceSound)
{
    if (mSourceSound != nullptr)
    {
        // From here on a null mSoundBuffer means that there was no source, because a failed
        // duplication does not return.
        const HRESULT result =
            mManager->GetDevice()->DuplicateSoundBuffer(mSourceSound, &mSoundBuffer);
        if (FAILED(result))
        {
            MessageBoxA(nullptr, DuplicationErrorName(result).c_str(), "Hey", MB_OK);
            ExitProcess(0);
        }
        // This rate is the reference for AdjustPitch; if the query fails, the member's initial
        // 44100 stays.
        DWORD frequency = 0;
        if (SUCCEEDED(mSoundBuffer->GetFrequency(&frequency)))
            mDefaultFrequency = frequency;
    }
    // Puts the manager's current volume on the buffer before a first Play.
    ApplyVolume();
}

DSoundInstance::~DSoundInstance()
{
    // The source buffer belongs to the manager and is left alone.
    if (mSoundBuffer != nullptr)
        mSoundBuffer->Release();
}

void DSoundInstance::Release()
{
    // Stops and marks, but does not delete: the manager does that when it next looks over its
    // channels, so the caller must drop its pointer after this call.
    const CritSectGuard guard(mManager->GetLock());
    Stop();
    mReleased = true;
}

void DSoundInstance::SetBaseVolume(double volume)
{
    const CritSectGuard guard(mManager->GetLock());
    mBaseVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetBasePan(int pan)
{
    const CritSectGuard guard(mManager->GetLock());
    mBasePan = pan;
    ApplyPan();
}

void DSoundInstance::SetVolume(double volume)
{
    const CritSectGuard guard(mManager->GetLock());
    mVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetPan(int pan)
{
    const CritSectGuard guard(mManager->GetLock());
    mPan = pan;
    ApplyPan();
}

void DSoundInstance::ApplyVolume()
{
    if (mSoundBuffer == nullptr)
        return;
    // The factors are multiplied while still linear and converted once: 0.5 x 0.5 x 1 is 0.25,
    // sent as -1138.
    const double product = mVolume * mBaseVolume * mManager->GetVolume();
    mSoundBuffer->SetVolume(VolumeToAttenuation(product));
}

void DSoundInstance::ApplyPan()
{
    if (mSoundBuffer == nullptr)
        return;
    // Unchecked: a sum the buffer refuses leaves the previous pan.
    const int64_t pan = int64_t{mBasePan} + mPan;
    // The sum of two 32-bit pans may not fit in 32 bits, so it is limited here before the cast.
    const LONG clamped = static_cast<LONG>(pan < INT32_MIN   ? INT32_MIN
                                           : pan > INT32_MAX ? INT32_MAX
                                                             : pan);
    mSoundBuffer->SetPan(clamped);
}

void DSoundInstance::AdjustPitch(double semitones)
{
    const CritSectGuard guard(mManager->GetLock());
    if (mSoundBuffer == nullptr)
        return;
    // Works from the original rate, so repeated calls do not add up. From 44100, +12 semitones
    // gives 88200 and -12 gives 22050, while +15 would be about 104900 and is cut to 100000.
    double frequency = mDefaultFrequency * std::pow(kSemitone, semitones);
    // Written as a negated test so that a frequency that is not a number also lands on the lower
    // limit.
    if (!(frequency >= kLowestFrequency))
        frequency = kLowestFrequency;
    if (frequency > kHighestFrequency)
        frequency = kHighestFrequency;
    mSoundBuffer->SetFrequency(static_cast<DWORD>(frequency));
}

bool DSoundInstance::Play(bool looping, bool autoRelease)
{
    const CritSectGuard guard(mManager->GetLock());
    // Stop rewinds the buffer and clears mAutoRelease, so it has to come before the flag is set.
    // mHasPlayed is set even without a buffer, which lets a silent auto-release instance be
    // reclaimed.
    Stop();
    mHasPlayed = true;
    mAutoRelease = autoRelease;
    if (mSoundBuffer == nullptr)
        return false;
    return mSoundBuffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0) == DS_OK;
}

void DSoundInstance::Stop()
{
    const CritSectGuard guard(mManager->GetLock());
    if (mSoundBuffer == nullptr)
        return;
    mSoundBuffer->Stop();
    // DirectSound keeps the position on a stop, so without this the next Play would resume midway.
    mSoundBuffer->SetCurrentPosition(0);
    // A sound stopped by hand stays with its holder, who can play it again, until Release is
    // called.
    mAutoRelease = false;
}

bool DSoundInstance::IsPlaying()
{
    const CritSectGuard guard(mManager->GetLock());
    if (!mHasPlayed || mSoundBuffer == nullptr)
        return false;
    DWORD status = 0;
    return SUCCEEDED(mSoundBuffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

bool DSoundInstance::IsReleased()
{
    const CritSectGuard guard(mManager->GetLock());
    // mHasPlayed keeps an instance that has not started yet from being taken for one that has
    // ended.
    if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying())
        Release();
    return mReleased;
}

} // namespace Vela
