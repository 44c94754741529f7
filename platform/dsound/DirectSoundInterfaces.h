#pragma once

#include "platform/dsound/DirectSoundTypes.h"

// The sound interfaces: the device and its sound buffers.

struct IDirectSoundBuffer : IUnknown
{
    virtual HRESULT GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) = 0;
    // With no format, only the size a format needs is written.
    virtual HRESULT GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) = 0;
    virtual HRESULT GetVolume(LPLONG volume) = 0;
    virtual HRESULT GetPan(LPLONG pan) = 0;
    virtual HRESULT GetFrequency(LPDWORD frequency) = 0;
    virtual HRESULT GetStatus(LPDWORD status) = 0;
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2,
                         LPDWORD bytes2, DWORD flags) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD newPosition) = 0;
    virtual HRESULT SetFormat(LPCWAVEFORMATEX format) = 0;
    // Hundredths of a decibel of attenuation, DSBVOLUME_MIN (silence) to DSBVOLUME_MAX.
    virtual HRESULT SetVolume(LONG volume) = 0;
    // Hundredths of a decibel taken off the other side, DSBPAN_LEFT to DSBPAN_RIGHT.
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) = 0;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

struct IDirectSound : IUnknown
{
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                                      IUnknown* outer) = 0;
    // A new buffer over the same sample memory, stopped at the start, with the original's
    // volume, pan and frequency.
    virtual HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original,
                                         LPDIRECTSOUNDBUFFER* duplicate) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
};
typedef IDirectSound* LPDIRECTSOUND;

// The entry point of the "dsound.dll" module.
HRESULT DirectSoundCreate(GUID* device, LPDIRECTSOUND* directSound, IUnknown* outer);
typedef HRESULT (*LPDIRECTSOUNDCREATE)(GUID*, LPDIRECTSOUND*, IUnknown*);
