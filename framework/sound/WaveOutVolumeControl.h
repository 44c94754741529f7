#pragma once

#include "platform/mixer/MixerApi.h"

namespace Vela
{

// The wave-out line's volume control on mixer device 0, open while the object lives.
class WaveOutVolumeControl
{
public:
    WaveOutVolumeControl();
    ~WaveOutVolumeControl();
    WaveOutVolumeControl(const WaveOutVolumeControl&) = delete;
    WaveOutVolumeControl& operator=(const WaveOutVolumeControl&) = delete;

    // One value for all channels; false when the control is not there.
    bool Read(DWORD& value) { return Transfer(&value, false); }
    bool Write(DWORD value) { return Transfer(&value, true); }

private:
    HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(mMixer); }
    bool Transfer(DWORD* value, bool write);

    HMIXER mMixer = nullptr;
    DWORD mControlId = 0;
    bool mFound = false;
};

} // namespace Vela
