/*
 * Makes the sound device and registers its entry point under the module name "dsound.dll".
 */
#include "platform/audio/AudioOutput.h"
#include "platform/dsound/DirectSoundHooks.h"
#include "platform/dsound/DirectSoundInterfaces.h"
#include "platform/dsound/DirectSoundObject.h"
#include "platform/module/ModuleRegistry.h"

HRESULT DirectSoundCreate(GUID* /*device*/, LPDIRECTSOUND* directSound, IUnknown* outer)
{
    if (directSound == nullptr)
        return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (outer != nullptr)
        return DSERR_NOAGGREGATION;
    // Asked before Acquire, so a chosen failure leaves the output stream without a hold to give
    // back.
    const HRESULT hooked = Platform::GetDirectSoundHooks().createResult;
    if (FAILED(hooked))
        return hooked;
    // One hold is taken per device; the destructor of DirectSoundObject gives it back.
    if (!Platform::AudioOutput::Instance().Acquire())
        return DSERR_NODRIVER;
    *directSound = new Platform::DirectSoundObject();
    Platform::LogDirectSoundCall("DirectSoundCreate");
    return DS_OK;
}

namespace
{
const bool gRegistered = PlatformRegisterModule(
    "dsound.dll", {{"DirectSoundCreate", PlatformExportOf(&DirectSoundCreate)}});
} // namespace
