#pragma once

#include "platform/dsound/DirectSoundTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform
{

// Failures of the sound interface that tests choose, and a log of the calls made on it.
// DS_OK means "works".
struct DirectSoundHooks
{
    HRESULT createResult = DS_OK;
    // Setting the priority level (the normal level always works).
    HRESULT priorityLevelResult = DS_OK;
    HRESULT primaryBufferResult = DS_OK;
    // Asked before each secondary buffer is made; a failure code is returned in its place.
    std::function<HRESULT(const DSBUFFERDESC&)> bufferResult;
    HRESULT duplicateResult = DS_OK;
    HRESULT lockResult = DS_OK;
    HRESULT unlockResult = DS_OK;
    HRESULT playResult = DS_OK;
    HRESULT statusResult = DS_OK;
    // Record the calls for TakeDirectSoundCalls.
    bool logCalls = false;
};

void SetDirectSoundHooks(const DirectSoundHooks& hooks);
DirectSoundHooks GetDirectSoundHooks();
void ResetDirectSoundHooks();

// The calls made since the last take, one line each: "buffer 3 SetVolume -605", with
// " failed 80070057" added to a refused one. Buffers are numbered from 1 as made.
std::vector<std::string> TakeDirectSoundCalls();
// Records a call when logging is on.
[[gnu::format(printf, 1, 2)]] void LogDirectSoundCall(const char* format, ...);

} // namespace Platform
