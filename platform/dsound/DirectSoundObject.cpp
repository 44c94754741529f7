/*
 * Implements the sound device: it checks arguments, asks the test hooks whether to fail, makes the
 * buffer and logs the outcome. CreateSoundBuffer makes primary buffers itself and hands the rest
 * to CreateSecondary, while DuplicateSoundBuffer leaves the copying to the source buffer. New
 * primary and secondary buffers are given the same DirectSoundDevice, whose lock is held while the
 * level and window are set. Out pointers are set to null before the other checks, so a failed call
 * leaves null in them.
 */
#include "platform/dsound/DirectSoundObject.h"

#include "platform/audio/AudioOutput.h"
#include "platform/dsound/DirectSoundHooks.h"
#include "platform/window/WindowApi.h"

#include <new>

namespace Platform
{

DirectSoundObject::DirectSoundObject() : mDevice(std::make_shared<DirectSoundDevice>()) {}

DirectSoundObject::~DirectSoundObject()
{
    LogDirectSoundCall("device Release");
    // The constructor takes no hold itself: whoever makes the object must have called Acquire
    // first, as DirectSoundCreate does.
    AudioOutput::Instance().Release();
}

HRESULT DirectSoundObject::SetCooperativeLevel(HWND window, DWORD level)
{
    // The null test comes before IsWindow, and a refusal leaves the stored level and window as
    // they were.
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY || window == nullptr ||
        !IsWindow(window))
    {
        LogDirectSoundCall("device SetCooperativeLevel %u failed %08x", level,
                           static_cast<uint32_t>(DSERR_INVALIDPARAM));
        return DSERR_INVALIDPARAM;
    }
    if (level >= DSSCL_PRIORITY)
    {
        const HRESULT hooked = GetDirectSoundHooks().priorityLevelResult;
        if (FAILED(hooked))
        {
            LogDirectSoundCall("device SetCooperativeLevel %u failed %08x", level,
                               static_cast<uint32_t>(hooked));
            return hooked;
        }
    }
    // LogDirectSoundCall takes the hooks lock while this one is held, so code holding the hooks
    // lock must not take a device lock.
    std::lock_guard<std::mutex> lock(mDevice->lock);
    mDevice->level = level;
    mDevice->window = window;
    LogDirectSoundCall("device SetCooperativeLevel %u", level);
    return DS_OK;
}

HRESULT DirectSoundObject::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                                             IUnknown* outer)
{
    if (buffer == nullptr)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer != nullptr)
        return DSERR_NOAGGREGATION;
    if (desc == nullptr || desc->dwSize < DSBUFFERDESC_MINSIZE)
        return DSERR_INVALIDPARAM;
    if (!(desc->dwFlags & DSBCAPS_PRIMARYBUFFER))
        return CreateSecondary(*desc, buffer);

    HRESULT result = DS_OK;
    // A primary buffer must come with no size and no format; the hook is asked only when both are
    // absent.
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat != nullptr)
        result = DSERR_INVALIDPARAM;
    else
        result = GetDirectSoundHooks().primaryBufferResult;
    if (FAILED(result))
    {
        LogDirectSoundCall("device CreateSoundBuffer primary failed %08x",
                           static_cast<uint32_t>(result));
        return result;
    }
    auto* primary = new DirectSoundBufferObject(mDevice);
    LogDirectSoundCall("device CreateSoundBuffer primary = buffer %u", primary->Number());
    *buffer = primary;
    return DS_OK;
}

HRESULT DirectSoundObject::CreateSecondary(const DSBUFFERDESC& desc, LPDIRECTSOUNDBUFFER* buffer)
{
    // The order matters: the format is read only once it is known not to be null, and the hook
    // sees only descriptions that passed both checks. Sizes equal to DSBSIZE_MIN or DSBSIZE_MAX
    // are accepted.
    HRESULT result = DS_OK;
    if (desc.lpwfxFormat == nullptr || desc.dwBufferBytes < DSBSIZE_MIN ||
        desc.dwBufferBytes > DSBSIZE_MAX)
        result = DSERR_INVALIDPARAM;
    else if (!DirectSoundBufferObject::IsPlayableFormat(*desc.lpwfxFormat))
        result = DSERR_BADFORMAT;
    else if (const auto hook = GetDirectSoundHooks().bufferResult)
        result = hook(desc);
    const WAVEFORMATEX* format = desc.lpwfxFormat;
    // Zeros stand in for a missing format, so its refusal is logged with "format 0/0/0 failed
    // 80070057".
    const unsigned channels = format ? format->nChannels : 0;
    const unsigned rate = format ? format->nSamplesPerSec : 0;
    const unsigned bits = format ? format->wBitsPerSample : 0;
    if (FAILED(result))
    {
        LogDirectSoundCall("device CreateSoundBuffer flags %x bytes %u format %u/%u/%u failed %08x",
                           desc.dwFlags, desc.dwBufferBytes, channels, rate, bits,
                           static_cast<uint32_t>(result));
        return result;
    }
    // A null format has already been refused above.
    AudioFormat sampleFormat;
    sampleFormat.channels = format->nChannels;
    sampleFormat.bitsPerSample = format->wBitsPerSample;
    sampleFormat.sampleRate = format->nSamplesPerSec;
    DirectSoundBufferObject* created = nullptr;
    try
    {
        auto samples = std::make_shared<AudioSamples>(sampleFormat, desc.dwBufferBytes);
        created = new DirectSoundBufferObject(mDevice, desc.dwFlags, std::move(samples));
    }
    catch (const std::bad_alloc&)
    {
        // CreateSoundBuffer has already stored null in *buffer, and this failure adds no log line.
        return DSERR_OUTOFMEMORY;
    }
    LogDirectSoundCall("device CreateSoundBuffer flags %x bytes %u format %u/%u/%u = buffer %u",
                       desc.dwFlags, desc.dwBufferBytes, channels, rate, bits, created->Number());
    *buffer = created;
    return DS_OK;
}

HRESULT DirectSoundObject::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original,
                                                LPDIRECTSOUNDBUFFER* duplicate)
{
    if (duplicate == nullptr)
        return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    // Gives null both for a null pointer and for a buffer of another class, so both are refused.
    auto* source = dynamic_cast<DirectSoundBufferObject*>(original);
    if (source == nullptr)
        return DSERR_INVALIDPARAM;
    // A primary buffer is refused before the hook is asked, and logs "failed 88780032".
    HRESULT result =
        source->IsPrimary() ? DSERR_INVALIDCALL : GetDirectSoundHooks().duplicateResult;
    if (FAILED(result))
    {
        LogDirectSoundCall("device DuplicateSoundBuffer buffer %u failed %08x", source->Number(),
                           static_cast<uint32_t>(result));
        return result;
    }
    DirectSoundBufferObject* copy = nullptr;
    try
    {
        copy = source->Duplicate();
    }
    catch (const std::bad_alloc&)
    {
        return DSERR_OUTOFMEMORY;
    }
    LogDirectSoundCall("device DuplicateSoundBuffer buffer %u = buffer %u", source->Number(),
                       copy->Number());
    *duplicate = copy;
    return DS_OK;
}

} // namespace Platform
