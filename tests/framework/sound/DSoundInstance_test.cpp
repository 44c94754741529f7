/*
 * Checks single sound instances over a logged DirectSound device. A test loads a short constant
 * tone into id 0, turns on the call log, gets an instance from the manager and changes its pitch,
 * volume or pan. It then compares the buffer calls as text and, where the audible result matters,
 * renders output frames. Taking the log empties it, so each comparison covers the calls since the
 * one before.
 */
#include "framework/sound/DSoundInstance.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <cmath>
#include <limits>

using namespace Vela;
using namespace Vela::Test;

namespace
{

class InstanceTest : public SoundDeviceTest
{
protected:
    // Loads a one-shot sound of 16-bit mono frames at the rate into id 0.
    void LoadTone(uint32_t rate, size_t frames = 100)
    {
        // Each sample is 1000, so a rendered 1000 means the sound is playing at full level and a 0
        // means it has ended.
        Write("tone.wav", Wave(1, rate, 16, Samples16(std::vector<int16_t>(frames, 1000))));
        ASSERT_TRUE(mManager->LoadSound(0, "tone"));
    }
    // The buffer calls logged since the last take that contain the text.
    static std::vector<std::string> Calls(const std::string& text)
    {
        std::vector<std::string> found;
        // Taking the calls empties the whole log, so entries without the text are lost as well and
        // a second search cannot find them. The part before the text is cut off, which keeps
        // object names out of the comparisons.
        for (const std::string& call : Platform::TakeDirectSoundCalls())
        {
            if (call.find(text) != std::string::npos)
                found.push_back(call.substr(call.find(text)));
        }
        return found;
    }
};

} // namespace

TEST(VolumeLaw, AttenuationFollowsTheLogarithmicLaw)
{
    // The curve ends in a jump: 0.04309 still gives -2000, but slightly less gives -10000, the
    // DirectSound value for silence. Negative volumes and NaN end there too. Above full volume the
    // result turns positive, 650 for 2.0; it is not limited here, and the buffer refuses it later.
    const struct
    {
        double volume;
        int32_t attenuation;
    } cases[] = {
        {1.0, 0},          {0.85, -146},
        {0.5, -605},       {0.25, -1138},
        {0.1, -1682},      {0.05, -1956},
        {0.0432, -2000},   {0.04309, -2000},
        {0.04306, -10000}, {0.04, -10000},
        {0.0, -10000},     {-1.0, -10000},
        {2.0, 650},        {std::numeric_limits<double>::quiet_NaN(), -10000},
    };
    for (const auto& test : cases)
        EXPECT_EQ(VolumeToAttenuation(test.volume), test.attenuation) << test.volume;
}

TEST_F(InstanceTest, PitchIsSetFromTheDefaultFrequencyAndClamped)
{
    LoadTone(22050);
    SoundInstance* instance = mManager->GetSoundInstance(0);
    ASSERT_NE(instance, nullptr);
    LogCalls();
    // Twelve semitones double the default 22050 to 44100. 100 and -120 would leave the range
    // DirectSound takes and stop at 100000 and 100. The final 12.0 gives 44100 again, because the
    // pitch is worked out from the default frequency and not from the current one.
    for (double semitones : {12.0, 0.0, 100.0, -120.0, 12.0})
        instance->AdjustPitch(semitones);
    EXPECT_EQ(
        Calls("SetFrequency"),
        (std::vector<std::string>{"SetFrequency 44100", "SetFrequency 22050", "SetFrequency 100000",
                                  "SetFrequency 100", "SetFrequency 44100"}));
    // Played an octave up, the sound lasts half as long.
    instance->Play(false, false);
    const std::vector<int16_t> out = Render(300);
    // The 100 frames now pass at 44100 per second, one for each output frame, so frame 99 is the
    // last to sound. At its own rate the tone would have lasted 200 output frames.
    EXPECT_EQ(out[2 * 99], 1000);
    EXPECT_EQ(out[2 * 100], 0);

    LoadTone(44100);
    // Loading id 0 again replaces its sound, so a new instance is fetched instead of using the old
    // pointer.
    instance = mManager->GetSoundInstance(0);
    Platform::TakeDirectSoundCalls();
    instance->AdjustPitch(-12);
    // One less than half of 44100: the computed factor ends up just under 0.5 and the fraction is
    // dropped.
    EXPECT_EQ(Calls("SetFrequency"), (std::vector<std::string>{"SetFrequency 22049"}));
}

TEST_F(InstanceTest, TheVolumeProductReachesTheBuffer)
{
    LoadTone(44100);
    mManager->SetVolume(0.5);
    LogCalls();
    SoundInstance* instance = mManager->GetSoundInstance(0);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Calls("SetVolume").back(), "SetVolume -605") << "the manager's volume at once";

    // The buffer gets the product of manager, base and own volume: 0.5 * 0.5 * 1.0 = 0.25 gives
    // -1138. An own volume of 4.0 then makes 1.0, or 0, and 8.0 makes 2.0, or 650.
    instance->SetBaseVolume(0.5);
    EXPECT_EQ(Calls("SetVolume"), (std::vector<std::string>{"SetVolume -1138"}));
    EXPECT_EQ(instance->GetVolume(), 1.0) << "only the instance's own volume";
    instance->SetVolume(4.0);
    EXPECT_EQ(Calls("SetVolume"), (std::vector<std::string>{"SetVolume 0"}));
    // Louder than full is refused by the buffer, which keeps its level.
    instance->SetVolume(8.0);
    EXPECT_EQ(Calls("SetVolume"), (std::vector<std::string>{"SetVolume 650 failed 80070057"}));
    EXPECT_EQ(instance->GetVolume(), 8.0);

    // 0.25 * 0.5 * 8.0 = 1.0, so the refused own volume of 8.0 was kept and counts again as soon
    // as the product fits.
    mManager->SetVolume(0.25);
    EXPECT_EQ(Calls("SetVolume"), (std::vector<std::string>{"SetVolume 0"}))
        << "the manager re-applies every instance";
}

TEST_F(InstanceTest, PanIsTheSumOfBaseAndOwnPanUnclamped)
{
    LoadTone(44100);
    ASSERT_TRUE(mManager->SetBasePan(0, -3000));
    LogCalls();
    SoundInstance* instance = mManager->GetSoundInstance(0);
    EXPECT_EQ(Calls("SetPan"), (std::vector<std::string>{"SetPan -3000"}));
    // The sums are -3000 + 1000 = -2000, then 8000 + 1000 = 9000, then 8000 + 4000 = 12000. The
    // last is past the DirectSound limit of 10000 and is passed on as it is, so the buffer refuses
    // it.
    instance->SetPan(1000);
    instance->SetBasePan(8000);
    instance->SetPan(4000);
    EXPECT_EQ(Calls("SetPan"), (std::vector<std::string>{"SetPan -2000", "SetPan 9000",
                                                         "SetPan 12000 failed 80070057"}));
    instance->Play(false, false);
    const std::vector<int16_t> out = Render(1);
    // 9000 hundredths of a decibel to the right cut the left side to about 0.03 of 1000, while the
    // right side stays whole.
    EXPECT_NEAR(out[0], 1000 * std::pow(10.0, -9000 / 2000.0), 1.0) << "the pan before stays";
    EXPECT_EQ(out[1], 1000);
}

TEST_F(InstanceTest, AutoReleaseWaitsForTheEndAndStopByTheHolderCancelsIt)
{
    LoadTone(44100, 100);
    SoundInstance* once = mManager->GetSoundInstance(0);
    SoundInstance* loop = mManager->GetSoundInstance(0);
    EXPECT_FALSE(once->IsPlaying()) << "fresh";
    ASSERT_TRUE(once->Play(false, true));
    ASSERT_TRUE(loop->Play(true, true));
    Render(60);
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_FALSE(once->IsReleased());
    // The first pass is at frame 60 of 100. Had playing merely gone on, the next 60 frames would
    // have ended it; starting over leaves it at 60, and the 60 after that run past the end and
    // release it.
    ASSERT_TRUE(once->Play(false, true));
    Render(60);
    EXPECT_TRUE(once->IsPlaying()) << "playing again started from the beginning";
    Render(60);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(once->IsReleased());

    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_FALSE(loop->IsReleased()) << "a loop never ends by itself";
    loop->Stop();
    EXPECT_FALSE(loop->IsReleased()) << "stopped by its holder it is no longer auto-release";
    loop->Release();
    EXPECT_TRUE(loop->IsReleased());
    EXPECT_TRUE(loop->IsReleased()) << "stays released";
}

TEST_F(InstanceTest, FailedDuplicationShowsTheErrorsNameAndEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LoadTone(44100);
    const struct
    {
        HRESULT code;
        const char* shown;
    } cases[] = {
        {DSERR_ALLOCATED, "\\[Hey\\] DSERR_ALLOCATED"},
        {E_OUTOFMEMORY, "\\[Hey\\] DSERR_OUTOFMEMORY"},
        {DSERR_BUFFERLOST, "\\[Hey\\] DSERR_BUFFERLOST"},
        {static_cast<HRESULT>(0x80001234u), "\\[Hey\\] 80001234"},
    };
    for (const auto& test : cases)
    {
        // The failing hook is set in the child process, so the next row starts with a device that
        // still duplicates. A code without a known name is shown as eight hex digits. Exit code 5
        // would mean that GetSoundInstance returned.
        EXPECT_EXIT(
            {
                Platform::DirectSoundHooks hooks;
                hooks.duplicateResult = test.code;
                Platform::SetDirectSoundHooks(hooks);
                mManager->GetSoundInstance(0);
                std::exit(5);
            },
            testing::ExitedWithCode(0), test.shown);
    }
}
