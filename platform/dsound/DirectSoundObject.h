#pragma once

#include "platform/com/CountedObject.h"
#include "platform/dsound/DirectSoundBufferObject.h"
#include "platform/dsound/DirectSoundInterfaces.h"

#include <memory>

namespace Platform
{

// The sound device: makes buffers whose voices play through the process's one output
// stream, which stays open while any device exists.
class DirectSoundObject : public CountedObject<IDirectSound>
{
public:
    DirectSoundObject();
    ~DirectSoundObject() override;

    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                              IUnknown* outer) override;
    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original,
                                 LPDIRECTSOUNDBUFFER* duplicate) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;

private:
    HRESULT CreateSecondary(const DSBUFFERDESC& desc, LPDIRECTSOUNDBUFFER* buffer);

    std::shared_ptr<DirectSoundDevice> mDevice;
};

} // namespace Platform
