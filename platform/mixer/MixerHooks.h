#pragma once

#include "platform/mixer/MixerApi.h"

namespace Platform
{

// Failures of the system mixer that tests choose, and its kept level.
struct MixerHooks
{
    MMRESULT openResult = MMSYSERR_NOERROR;
    // The device has no wave-out source line.
    bool noWaveOutLine = false;
};

void SetMixerHooks(const MixerHooks& hooks);
// Back to a working mixer at full wave-out volume.
void ResetMixer();
// The wave-out volume control's value, 0..65535.
DWORD WaveOutVolume();

} // namespace Platform
