/*
 * Imitates a mixer device with one volume control, kept in process memory. A single MixerState,
 * reached through State() and guarded by its lock, holds the open handles, the volume and the
 * hooks. Callers open a handle or name device 0 directly, find a line, ask for its control, then
 * read or set the volume by the control's id; the line and control calls check the object through
 * IsDevice first. Setting the volume also passes a gain to the audio mixer. With the noWaveOutLine
 * hook set, the wave line and its control are reported as absent.
 */
#include "platform/mixer/MixerApi.h"

#include "platform/audio/AudioMixer.h"
#include "platform/mixer/MixerHooks.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace
{

constexpr DWORD kSpeakerLineId = 0xFFFF0000;
constexpr DWORD kWaveOutLineId = 0x00000000;
constexpr DWORD kVolumeControlId = 1;
constexpr DWORD kVolumeMaximum = 0xFFFF;

struct MixerState
{
    // Not recursive: IsDevice and CheckDetails expect it to be held already and must not lock it
    // again.
    std::mutex lock;
    Platform::MixerHooks hooks;
    DWORD volume = kVolumeMaximum;
    std::set<uintptr_t> open;
    // Handles are plain numbers, not pointers to follow. Counting from 1 keeps 0 free for the
    // device id and for a failed open.
    uintptr_t nextHandle = 1;
};

MixerState& State()
{
    static auto* state = new MixerState();
    return *state;
}

void CopyName(CHAR* target, size_t size, const char* name)
{
    // Clearing first and copying at most size - 1 bytes leaves a closing zero even when the name
    // is cut; a 16-byte field takes 15 characters.
    std::memset(target, 0, size);
    std::strncpy(target, name, size - 1);
}

// Under the state lock: whether the object names the one device.
bool IsDevice(const MixerState& state, HMIXEROBJ mixer, DWORD flags)
{
    // The type bits of the flags say how to read the value: as a handle that must be open now, or
    // as a device id that must be 0. Other types are refused.
    const uintptr_t value = reinterpret_cast<uintptr_t>(mixer);
    if ((flags & MIXER_OBJECTF_TYPEMASK) == MIXER_OBJECTF_HMIXER)
        return state.open.count(value) != 0;
    return (flags & MIXER_OBJECTF_TYPEMASK) == MIXER_OBJECTF_MIXER && value == 0;
}

// Maps 0..0xFFFF to a gain of 0..1: 0xFFFF gives 1.0 and 0x8000 about 0.5. The cast to float comes
// before the division, which in integers would give 0 for everything below the maximum.
void ApplyGain(DWORD volume)
{
    Platform::AudioMixer::Instance().SetMasterGain(static_cast<float>(volume) / kVolumeMaximum);
}

void FillSpeakerLine(MIXERLINEA* line)
{
    line->dwDestination = 0;
    line->dwSource = 0;
    line->dwLineID = kSpeakerLineId;
    line->fdwLine = MIXERLINE_LINEF_ACTIVE;
    line->dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    line->cChannels = 2;
    line->cConnections = 1;
    // No control of its own, which is why mixerGetLineControlsA answers MIXERR_INVALCONTROL when
    // asked for all controls of this line.
    line->cControls = 0;
    CopyName(line->szShortName, sizeof(line->szShortName), "Speakers");
    CopyName(line->szName, sizeof(line->szName), "Speakers");
}

void FillWaveOutLine(MIXERLINEA* line)
{
    line->dwDestination = 0;
    line->dwSource = 0;
    line->dwLineID = kWaveOutLineId;
    line->fdwLine = MIXERLINE_LINEF_ACTIVE | MIXERLINE_LINEF_SOURCE;
    line->dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
    line->cChannels = 2;
    line->cConnections = 0;
    line->cControls = 1;
    CopyName(line->szShortName, sizeof(line->szShortName), "Wave");
    CopyName(line->szName, sizeof(line->szName), "Wave");
}

void FillVolumeControl(MIXERCONTROLA* control)
{
    std::memset(control, 0, sizeof(*control));
    control->cbStruct = sizeof(*control);
    control->dwControlID = kVolumeControlId;
    control->dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    // Uniform means that the channels share one value, which matches the single volume in
    // MixerState.
    control->fdwControl = MIXERCONTROL_CONTROLF_UNIFORM;
    CopyName(control->szShortName, sizeof(control->szShortName), "Volume");
    CopyName(control->szName, sizeof(control->szName), "Wave Volume");
    control->Bounds.dwMinimum = 0;
    control->Bounds.dwMaximum = kVolumeMaximum;
    control->Metrics.cSteps = kVolumeMaximum + 1;
}

// Shared by the get and set calls. The order of the checks decides which error a caller sees when
// several things are wrong, and details is tested for null before its fields are read.
MMRESULT CheckDetails(const MixerState& state, HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details,
                      DWORD flags)
{
    if (!IsDevice(state, mixer, flags))
        return MMSYSERR_INVALHANDLE;
    if (details == nullptr || details->cbStruct < sizeof(MIXERCONTROLDETAILS))
        return MMSYSERR_INVALPARAM;
    if ((flags & MIXER_GETCONTROLDETAILSF_QUERYMASK) != MIXER_GETCONTROLDETAILSF_VALUE)
        return MMSYSERR_INVALFLAG;
    if (details->dwControlID != kVolumeControlId || state.hooks.noWaveOutLine)
        return MIXERR_INVALCONTROL;
    // cbDetails is the size of one entry, not of the array, so the caller must provide cChannels
    // entries at paDetails: two channels need two.
    if (details->cChannels == 0 || details->cChannels > 2 ||
        details->cbDetails != sizeof(MIXERCONTROLDETAILS_UNSIGNED) || details->paDetails == nullptr)
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

} // namespace

UINT mixerGetNumDevs()
{
    return 1;
}

// Clears *mixer before the later checks, so a refused open leaves a null handle rather than an old
// one. Callbacks are not offered: asking for one fails with MMSYSERR_INVALFLAG.
MMRESULT mixerOpen(LPHMIXER mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR, DWORD flags)
{
    if (mixer == nullptr)
        return MMSYSERR_INVALPARAM;
    *mixer = nullptr;
    if (deviceId != 0)
        return MMSYSERR_BADDEVICEID;
    if (callback != 0 || flags != CALLBACK_NULL)
        return MMSYSERR_INVALFLAG;
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    if (state.hooks.openResult != MMSYSERR_NOERROR)
        return state.hooks.openResult;
    const uintptr_t handle = state.nextHandle++;
    state.open.insert(handle);
    *mixer = reinterpret_cast<HMIXER>(handle);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER mixer)
{
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    // erase returns the number removed, so closing a handle twice, or one that was never opened,
    // gives MMSYSERR_INVALHANDLE.
    return state.open.erase(reinterpret_cast<uintptr_t>(mixer)) != 0 ? MMSYSERR_NOERROR
                                                                     : MMSYSERR_INVALHANDLE;
}

MMRESULT mixerGetDevCapsA(UINT_PTR deviceId, LPMIXERCAPSA caps, UINT size)
{
    if (caps == nullptr || size < sizeof(MIXERCAPSA))
        return MMSYSERR_INVALPARAM;
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    // The value of an open handle is accepted too: with handle 3 open, both 0 and 3 describe the
    // device.
    if (deviceId != 0 && state.open.count(deviceId) == 0)
        return MMSYSERR_BADDEVICEID;
    std::memset(caps, 0, sizeof(*caps));
    caps->vDriverVersion = 0x0100;
    CopyName(caps->szPname, sizeof(caps->szPname), "Wave Mixer");
    caps->cDestinations = 1;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineInfoA(HMIXEROBJ mixer, LPMIXERLINEA line, DWORD flags)
{
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    if (!IsDevice(state, mixer, flags))
        return MMSYSERR_INVALHANDLE;
    if (line == nullptr || line->cbStruct < sizeof(MIXERLINEA))
        return MMSYSERR_INVALPARAM;
    const bool waveOut = !state.hooks.noWaveOutLine;
    // The query type picks which fields of line are input. They must be read before a Fill
    // function runs, because it overwrites the same struct.
    switch (flags & MIXER_GETLINEINFOF_QUERYMASK)
    {
        case MIXER_GETLINEINFOF_DESTINATION:
            if (line->dwDestination != 0)
                return MMSYSERR_INVALPARAM;
            FillSpeakerLine(line);
            return MMSYSERR_NOERROR;
        case MIXER_GETLINEINFOF_SOURCE:
            // Destination 0 has one source, number 0. When the hook hides it, that index is out of
            // range like any other, hence MMSYSERR_INVALPARAM rather than MIXERR_INVALLINE.
            if (line->dwDestination != 0 || line->dwSource != 0 || !waveOut)
                return MMSYSERR_INVALPARAM;
            FillWaveOutLine(line);
            return MMSYSERR_NOERROR;
        case MIXER_GETLINEINFOF_LINEID:
            if (line->dwLineID == kSpeakerLineId)
                FillSpeakerLine(line);
            else if (line->dwLineID == kWaveOutLineId && waveOut)
                FillWaveOutLine(line);
            else
                return MIXERR_INVALLINE;
            return MMSYSERR_NOERROR;
        case MIXER_GETLINEINFOF_COMPONENTTYPE:
            if (line->dwComponentType == MIXERLINE_COMPONENTTYPE_DST_SPEAKERS)
                FillSpeakerLine(line);
            else if (line->dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT && waveOut)
                FillWaveOutLine(line);
            else
                return MIXERR_INVALLINE;
            return MMSYSERR_NOERROR;
        default:
            return MMSYSERR_INVALFLAG;
    }
}

MMRESULT mixerGetLineControlsA(HMIXEROBJ mixer, LPMIXERLINECONTROLSA controls, DWORD flags)
{
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    if (!IsDevice(state, mixer, flags))
        return MMSYSERR_INVALHANDLE;
    if (controls == nullptr || controls->cbStruct < sizeof(MIXERLINECONTROLSA) ||
        controls->cbmxctrl < sizeof(MIXERCONTROLA) || controls->pamxctrl == nullptr)
        return MMSYSERR_INVALPARAM;
    switch (flags & MIXER_GETLINECONTROLSF_QUERYMASK)
    {
        case MIXER_GETLINECONTROLSF_ALL:
            if (controls->dwLineID == kSpeakerLineId)
                return MIXERR_INVALCONTROL;
            if (controls->dwLineID != kWaveOutLineId || state.hooks.noWaveOutLine)
                return MIXERR_INVALLINE;
            // The caller must ask for exactly as many controls as FillWaveOutLine reports in
            // cControls, which is 1.
            if (controls->cControls != 1)
                return MMSYSERR_INVALPARAM;
            break;
        case MIXER_GETLINECONTROLSF_ONEBYID:
            if (controls->dwControlID != kVolumeControlId || state.hooks.noWaveOutLine)
                return MIXERR_INVALCONTROL;
            // The id alone finds the control, so the line it belongs to is handed back to the
            // caller.
            controls->dwLineID = kWaveOutLineId;
            break;
        case MIXER_GETLINECONTROLSF_ONEBYTYPE:
            if (controls->dwLineID != kWaveOutLineId || state.hooks.noWaveOutLine)
                return MIXERR_INVALLINE;
            if (controls->dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME)
                return MIXERR_INVALCONTROL;
            break;
        default:
            return MMSYSERR_INVALFLAG;
    }
    FillVolumeControl(controls->pamxctrl);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetControlDetailsA(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags)
{
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    const MMRESULT checked = CheckDetails(state, mixer, details, flags);
    if (checked != MMSYSERR_NOERROR)
        return checked;
    auto* values = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    for (DWORD channel = 0; channel < details->cChannels; ++channel)
        values[channel].dwValue = state.volume;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerSetControlDetails(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags)
{
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    const MMRESULT checked = CheckDetails(state, mixer, details, flags);
    if (checked != MMSYSERR_NOERROR)
        return checked;
    const auto* values = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    DWORD value = 0;
    // One volume serves both channels, so the loudest wins: 0x4000 and 0x20000 give 0x20000, cut
    // to 0xFFFF below.
    for (DWORD channel = 0; channel < details->cChannels; ++channel)
        value = std::max(value, values[channel].dwValue);
    state.volume = std::min(value, kVolumeMaximum);
    // Called with the lock held, so that two setters cannot leave the gain of one beside the
    // volume of the other. SetMasterGain must therefore not call back into this API, which would
    // wait on the same lock.
    ApplyGain(state.volume);
    return MMSYSERR_NOERROR;
}

namespace Platform
{

void SetMixerHooks(const MixerHooks& hooks)
{
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    state.hooks = hooks;
}

// Open handles and the handle counter are kept, so handles from before the reset stay valid.
void ResetMixer()
{
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    state.hooks = MixerHooks();
    state.volume = kVolumeMaximum;
    ApplyGain(state.volume);
}

DWORD WaveOutVolume()
{
    MixerState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    return state.volume;
}

} // namespace Platform
