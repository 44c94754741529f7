/*
 * Drives the mixer calls in the order sound code needs: open a mixer, find the wave-out line, find
 * its volume control, then read or write the value. The fixture opens mixer 0 for each test and
 * resets the mixer on both sides, so a volume or hook set by one test does not reach the next. The
 * tests also follow the volume into the AudioMixer's master gain and check the error codes for bad
 * handles, devices, lines and controls.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/mixer/MixerApi.h"
#include "platform/mixer/MixerHooks.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace
{

class MixerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetMixer();
        ASSERT_EQ(mixerOpen(&mMixer, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    }
    void TearDown() override
    {
        // A test that closes the mixer itself must set mMixer to null, or it would be closed a
        // second time here.
        if (mMixer)
            mixerClose(mMixer);
        ResetMixer();
    }

    // The mixer calls accept either a device number or a handle in this argument;
    // MIXER_OBJECTF_HMIXER in the flags says that it is a handle.
    HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(mMixer); }
    // The wave-out line's volume control, as the sound code finds it.
    MIXERCONTROLA VolumeControl()
    {
        // Two lookups are chained: the component type finds the line, and the line's id then finds
        // the control. Each structure must state its own size before the call.
        MIXERLINEA line = {};
        line.cbStruct = sizeof(line);
        line.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
        EXPECT_EQ(mixerGetLineInfo(Object(), &line,
                                   MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
                  MMSYSERR_NOERROR);
        EXPECT_EQ(line.cControls, 1u);
        MIXERCONTROLA control = {};
        MIXERLINECONTROLSA controls = {};
        controls.cbStruct = sizeof(controls);
        controls.dwLineID = line.dwLineID;
        controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
        controls.cControls = 1;
        controls.cbmxctrl = sizeof(control);
        controls.pamxctrl = &control;
        EXPECT_EQ(mixerGetLineControls(Object(), &controls,
                                       MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE),
                  MMSYSERR_NOERROR);
        return control;
    }
    // `values` must hold one DWORD per channel, since MIXERCONTROLDETAILS_UNSIGNED is a single
    // DWORD. The same block serves both directions.
    MMRESULT Transfer(DWORD controlId, DWORD* values, DWORD channels, bool write)
    {
        MIXERCONTROLDETAILS details = {};
        details.cbStruct = sizeof(details);
        details.dwControlID = controlId;
        details.cChannels = channels;
        details.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
        details.paDetails = values;
        const DWORD flags = MIXER_OBJECTF_HMIXER;
        return write ? mixerSetControlDetails(Object(), &details, flags)
                     : mixerGetControlDetails(Object(), &details, flags);
    }

    HMIXER mMixer = nullptr;
};

} // namespace

TEST_F(MixerTest, TheWaveOutVolumeIsKeptAndScalesTheMix)
{
    const MIXERCONTROLA control = VolumeControl();
    EXPECT_EQ(control.Bounds.dwMinimum, 0u);
    EXPECT_EQ(control.Bounds.dwMaximum, 65535u);
    DWORD value = 0;
    ASSERT_EQ(Transfer(control.dwControlID, &value, 1, false), MMSYSERR_NOERROR);
    EXPECT_EQ(value, 65535u) << "full volume at start";

    // A value written for one channel applies to both, so reading two channels gives 32767 twice.
    // The gain is the share of the maximum: 32767 / 65535 is about 0.49999, within the tolerance
    // of 0.5.
    value = 32767;
    ASSERT_EQ(Transfer(control.dwControlID, &value, 1, true), MMSYSERR_NOERROR);
    DWORD both[2] = {};
    ASSERT_EQ(Transfer(control.dwControlID, both, 2, false), MMSYSERR_NOERROR);
    EXPECT_EQ(both[0], 32767u);
    EXPECT_EQ(both[1], 32767u);
    EXPECT_NEAR(AudioMixer::Instance().MasterGain(), 0.5, 1e-4);

    value = 70000;
    ASSERT_EQ(Transfer(control.dwControlID, &value, 1, true), MMSYSERR_NOERROR);
    EXPECT_EQ(WaveOutVolume(), 65535u) << "above the maximum is the maximum";
    EXPECT_EQ(Transfer(control.dwControlID + 1, &value, 1, true), MIXERR_INVALCONTROL);
}

TEST_F(MixerTest, HandlesDevicesAndLinesAreChecked)
{
    HMIXER other = nullptr;
    EXPECT_EQ(mixerOpen(&other, 1, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    MIXERCAPSA caps = {};
    ASSERT_EQ(mixerGetDevCaps(0, &caps, sizeof(caps)), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.cDestinations, 1u);

    MIXERLINEA line = {};
    line.cbStruct = sizeof(line);
    line.dwComponentType = 0x1234;
    EXPECT_EQ(
        mixerGetLineInfo(Object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
        MIXERR_INVALLINE);

    ASSERT_EQ(mixerClose(mMixer), MMSYSERR_NOERROR);
    // The type is valid this time, so the closed handle must be what makes the call fail.
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
    EXPECT_EQ(
        mixerGetLineInfo(Object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
        MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mixerClose(mMixer), MMSYSERR_INVALHANDLE);
    mMixer = nullptr;

    MixerHooks hooks;
    hooks.openResult = MMSYSERR_NODRIVER;
    SetMixerHooks(hooks);
    EXPECT_EQ(mixerOpen(&other, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    EXPECT_EQ(other, nullptr);
    // Starting from fresh hooks drops the forced open error; the mixer then opens normally and
    // only the line lookup fails, although `line` still asks for the wave-out type.
    hooks = MixerHooks();
    hooks.noWaveOutLine = true;
    SetMixerHooks(hooks);
    ASSERT_EQ(mixerOpen(&mMixer, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(
        mixerGetLineInfo(Object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
        MIXERR_INVALLINE);
}
