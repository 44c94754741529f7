/*
 * Checks the mixer's 16-bit stereo output against values worked out by hand, for voices that play
 * small buffers made in memory. The tests share one mixer instance: the fixture adds the voices it
 * makes, and its teardown takes them out again so that nothing sounds in the next test. Render
 * pulls frames out of the mixer and so is what moves the voices on. A typical test sets up a
 * voice, renders, then compares samples and reads the voice's state.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioVoice.h"
#include "tests/support/MixerOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace Platform;
using Vela::Testing::MixerOutput::Left;
using Vela::Testing::MixerOutput::Render;

namespace
{

// Frames of one value per channel; 8-bit values are the stored unsigned bytes.
std::shared_ptr<AudioSamples> Constant(uint16_t channels, uint16_t bits, uint32_t rate,
                                       std::vector<int> frame, uint32_t frames)
{
    AudioFormat format;
    format.channels = channels;
    format.bitsPerSample = bits;
    format.sampleRate = rate;
    auto samples = std::make_shared<AudioSamples>(format, frames * format.BlockAlign());
    // i counts samples, not frames, so i % channels picks the channel. For 16 bits the two bytes
    // copied are the low half of the int, given a little-endian machine.
    for (uint32_t i = 0; i < frames * channels; ++i)
    {
        const int value = frame[i % channels];
        if (bits == 8)
            samples->bytes[i] = static_cast<uint8_t>(value);
        else
            std::memcpy(&samples->bytes[i * 2], &value, 2);
    }
    return samples;
}

std::shared_ptr<AudioSamples> Mono16(uint32_t rate, const std::vector<int16_t>& values)
{
    // bitsPerSample keeps its default, which has to be 16 to match the two bytes copied per value.
    AudioFormat format;
    format.channels = 1;
    format.sampleRate = rate;
    auto samples = std::make_shared<AudioSamples>(format, static_cast<uint32_t>(values.size() * 2));
    std::memcpy(samples->bytes.data(), values.data(), values.size() * 2);
    return samples;
}

class AudioMixerTest : public testing::Test
{
protected:
    std::shared_ptr<AudioVoice> Voice(std::shared_ptr<AudioSamples> samples)
    {
        auto voice = std::make_shared<AudioVoice>(std::move(samples));
        AudioMixer::Instance().Add(voice);
        mVoices.push_back(voice);
        return voice;
    }
    void TearDown() override
    {
        for (auto& voice : mVoices)
            AudioMixer::Instance().Remove(voice);
        // The count is read after one more render, which gives the mixer a pass in which to let go
        // of the removed voices.
        Render(1);
        // A failed ASSERT leaves the test body at once, so the master gain is reset here too.
        AudioMixer::Instance().SetMasterGain(1.0f);
        EXPECT_EQ(AudioMixer::Instance().InputCount(), 0u);
    }

    std::vector<std::shared_ptr<AudioVoice>> mVoices;
};

struct LayoutCase
{
    uint16_t channels;
    uint16_t bits;
    std::vector<int> frame;
    float left;
    float right;
    float master;
    int16_t expectLeft;
    int16_t expectRight;
};

} // namespace

TEST_F(AudioMixerTest, LayoutsGainsAndMasterGainMakeTheOutput)
{
    // 8-bit data is centred on 128 and scaled by 256: 0xC0 gives (192 - 128) * 256 = 16384, and
    // 0xFF gives 127 * 256 = 32512.
    const LayoutCase cases[] = {
        {1, 16, {1000}, 1.0f, 1.0f, 1.0f, 1000, 1000},
        {1, 16, {1000}, 0.5f, 0.25f, 1.0f, 500, 250},
        {2, 16, {1000, -2000}, 1.0f, 1.0f, 1.0f, 1000, -2000},
        {2, 16, {1000, -2000}, 0.0f, 1.0f, 1.0f, 0, -2000},
        {1, 8, {0xC0}, 1.0f, 1.0f, 1.0f, 16384, 16384},
        {2, 8, {0x00, 0xFF}, 1.0f, 1.0f, 1.0f, -32768, 32512},
        {1, 16, {1000}, 1.0f, 1.0f, 0.5f, 500, 500},
    };
    for (const LayoutCase& test : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << test.channels << "x" << test.bits << " gains " << test.left << "/"
                     << test.right << " master " << test.master);
        auto voice = Voice(Constant(test.channels, test.bits, 44100, test.frame, 64));
        voice->SetGains(test.left, test.right);
        AudioMixer::Instance().SetMasterGain(test.master);
        voice->Play(true);
        const std::vector<int16_t> out = Render(200);
        for (size_t i = 0; i < out.size(); i += 2)
        {
            ASSERT_EQ(out[i], test.expectLeft) << i / 2;
            ASSERT_EQ(out[i + 1], test.expectRight) << i / 2;
        }
        // The voice stays in the mixer until TearDown, so unless stopped it would add to the next
        // case's output.
        voice->Stop();
        AudioMixer::Instance().SetMasterGain(1.0f);
    }
}

TEST_F(AudioMixerTest, VoicesAddUpAndTheSumIsClipped)
{
    auto a = Voice(Constant(1, 16, 44100, {30000}, 16));
    auto b = Voice(Constant(1, 16, 44100, {-10000}, 16));
    a->Play(true);
    b->Play(true);
    EXPECT_EQ(Render(1)[0], 20000);
    auto c = Voice(Constant(1, 16, 44100, {20000}, 16));
    c->Play(true);
    b->Stop();
    // 30000 + 20000 is 50000, clipped to 32767. With both gains at -1 the sum is -50000, clipped
    // to -32768.
    EXPECT_EQ(Render(1)[0], 32767);
    a->SetGains(-1.0f, -1.0f);
    c->SetGains(-1.0f, -1.0f);
    EXPECT_EQ(Render(1)[0], -32768);
}

TEST_F(AudioMixerTest, TheFrequencySetsHowLongAOneShotVoiceLasts)
{
    // 441 frames last 441 * 44100 / frequency output frames: 882 at 22050. At 88200 that is 220.5,
    // which comes out as 221 because frame 440, reached after 220 steps of two, still sounds.
    const struct
    {
        uint32_t frequency;
        size_t outputFrames;
    } cases[] = {{22050, 882}, {44100, 441}, {11025, 1764}, {88200, 221}};
    auto voice = Voice(Constant(1, 16, 22050, {1000}, 441));
    for (const auto& test : cases)
    {
        voice->SetFrequency(test.frequency);
        voice->Play(false);
        const std::vector<int16_t> left = Left(Render(2000));
        const size_t sounding = std::count(left.begin(), left.end(), 1000);
        EXPECT_EQ(sounding, test.outputFrames) << test.frequency;
        EXPECT_EQ(std::count(left.begin(), left.end(), 0), 2000 - static_cast<long>(sounding));
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_EQ(voice->Position(), 0u) << "a finished one-shot voice is rewound";
    }
}

TEST_F(AudioMixerTest, FramesBetweenSamplesAreInterpolatedAndLoopsWrap)
{
    auto once = Voice(Mono16(22050, {0, 1000}));
    once->Play(false);
    // Two output frames fall on each source frame. The last one has no successor to blend into, so
    // it is held: 1000, 1000, then silence.
    EXPECT_EQ(Left(Render(6)), (std::vector<int16_t>{0, 500, 1000, 1000, 0, 0}));

    once->Play(true);
    // Looped, the last frame blends into the first instead: halfway between 1000 and 0 is 500.
    EXPECT_EQ(Left(Render(6)), (std::vector<int16_t>{0, 500, 1000, 500, 0, 500}));
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_TRUE(once->IsLooping());
}

TEST_F(AudioMixerTest, ALoopRegionPlaysTheIntroOnceThenRepeats)
{
    std::vector<int16_t> ramp(10);
    for (int i = 0; i < 10; ++i)
        ramp[i] = static_cast<int16_t>(i * 100);
    auto voice = Voice(Mono16(44100, ramp));
    // The end is exclusive: frames 0 to 7 play, then 4 to 7 repeat.
    voice->SetLoopRegion(4, 8);
    voice->Play(true);
    EXPECT_EQ(Left(Render(14)), (std::vector<int16_t>{0, 100, 200, 300, 400, 500, 600, 700, 400,
                                                      500, 600, 700, 400, 500}));
    voice->Stop();
    // Between frames, the loop's last frame leads into its first.
    auto slow = Voice(Mono16(22050, {0, 1000, 2000}));
    slow->SetLoopRegion(1, 3);
    slow->Play(true);
    EXPECT_EQ(Left(Render(8)), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 1500, 1000, 1500}));
    slow->Stop();
    voice->Play(true);
    // A region outside the data loops all of it; a one-shot voice ignores the region.
    voice->SetLoopRegion(4, 11);
    voice->SetPosition(8);
    EXPECT_EQ(Left(Render(3)), (std::vector<int16_t>{800, 900, 0}));
    voice->SetLoopRegion(4, 8);
    voice->SetPosition(6);
    // Play(false) keeps the position and turns looping off, so playback runs from frame 6 past the
    // region's end to the last frame.
    voice->Play(false);
    EXPECT_EQ(Left(Render(5)), (std::vector<int16_t>{600, 700, 800, 900, 0}));
}

TEST_F(AudioMixerTest, StopKeepsThePlaceAndPositionsMoveIt)
{
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; ++i)
        ramp[i] = static_cast<int16_t>(i * 10);
    auto voice = Voice(Mono16(44100, ramp));
    voice->Play(false);
    Render(10);
    voice->Stop();
    EXPECT_EQ(voice->Position(), 10u);
    EXPECT_EQ(Left(Render(2)), (std::vector<int16_t>{0, 0})) << "stopped";
    // The silent frames rendered while stopped must not move the voice: it resumes at frame 10,
    // worth 100.
    voice->Play(false);
    EXPECT_EQ(Left(Render(2)), (std::vector<int16_t>{100, 110})) << "goes on where it stopped";
    voice->SetPosition(50);
    EXPECT_EQ(voice->Position(), 50u);
    EXPECT_EQ(Left(Render(1))[0], 500);
}

TEST_F(AudioMixerTest, RemovedInputsAreDroppedAndSilent)
{
    auto kept = Voice(Constant(1, 16, 44100, {100}, 8));
    auto dropped = Voice(Constant(1, 16, 44100, {1000}, 8));
    kept->Play(true);
    dropped->Play(true);
    EXPECT_EQ(Render(1)[0], 1100);
    EXPECT_EQ(AudioMixer::Instance().InputCount(), 2u);
    // The voice is still playing when removed, so the drop from 1100 to 100 is due to Remove
    // alone.
    AudioMixer::Instance().Remove(dropped);
    EXPECT_EQ(Render(1)[0], 100);
    EXPECT_EQ(AudioMixer::Instance().InputCount(), 1u);
}

// Calls the voice's controls while another thread renders. The sound depends on timing and is not
// compared; the test asks that both threads get through and that the position ends inside the 300
// frames.
TEST_F(AudioMixerTest, ControlFromAnotherThreadWhileRendering)
{
    auto voice = Voice(Constant(2, 16, 22050, {1000, 1000}, 300));
    std::atomic<bool> done{false};
    std::thread renderer(
        [&]
        {
            while (!done)
                Render(256);
        });
    for (int i = 0; i < 3000; ++i)
    {
        voice->Play(i % 3 == 0);
        voice->SetGains(0.5f, 1.0f);
        voice->SetFrequency(11025 + (i % 7) * 1000);
        if (i % 5 == 0)
            voice->SetPosition(i % 300);
        if (i % 2 == 0)
            voice->Stop();
        (void)voice->IsPlaying();
        (void)voice->Position();
    }
    done = true;
    // Joined before the last check, so Position is read with no render running.
    renderer.join();
    EXPECT_LT(voice->Position(), 300u);
}
