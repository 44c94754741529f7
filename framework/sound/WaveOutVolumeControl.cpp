/*
 * Finds the volume control of the wave-out source line through the Windows mixer API and reads or
 * writes its value. The constructor goes from device to line to control and sets mFound after the
 * last step has succeeded. Until then Transfer refuses both directions, so a machine without the
 * control just gets false.
 */
#include "framework/sound/WaveOutVolumeControl.h"

namespace Vela
{

WaveOutVolumeControl::WaveOutVolumeControl()
{
    if (mixerOpen(&mMixer, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
    {
        // The destructor closes a handle that is not null, so a failed open has to leave null
        // here.
        mMixer = nullptr;
        return;
    }
    MIXERCAPSA caps = {};
    if (mixerGetDevCaps(0, &caps, sizeof(caps)) != MMSYSERR_NOERROR)
        return;
    MIXERLINEA line = {};
    line.cbStruct = sizeof(line);
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
    if (mixerGetLineInfo(Object(), &line,
                         MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) !=
        MMSYSERR_NOERROR)
        return;
    MIXERCONTROLA control = {};
    MIXERLINECONTROLSA controls = {};
    controls.cbStruct = sizeof(controls);
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    // Room for a single control: the query by type writes its answer into the local control.
    controls.cControls = 1;
    controls.cbmxctrl = sizeof(control);
    controls.pamxctrl = &control;
    if (mixerGetLineControls(Object(), &controls,
                             MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) !=
        MMSYSERR_NOERROR)
        return;
    mControlId = control.dwControlID;
    mFound = true;
}

WaveOutVolumeControl::~WaveOutVolumeControl()
{
    if (mMixer != nullptr)
        mixerClose(mMixer);
}

bool WaveOutVolumeControl::Transfer(DWORD* value, bool write)
{
    if (!mFound)
        return false;
    // The mixer works on a local copy, so the caller's value stays as it was when the call fails.
    MIXERCONTROLDETAILS_UNSIGNED detail = {*value};
    MIXERCONTROLDETAILS details = {};
    details.cbStruct = sizeof(details);
    details.dwControlID = mControlId;
    details.cChannels = 1;
    details.cbDetails = sizeof(detail);
    details.paDetails = &detail;
    const DWORD flags = MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE;
    const MMRESULT result = write ? mixerSetControlDetails(Object(), &details, flags)
                                  : mixerGetControlDetails(Object(), &details, flags);
    if (result != MMSYSERR_NOERROR)
        return false;
    *value = detail.dwValue;
    return true;
}

} // namespace Vela
