/*
 * Drives the audio library through its exported C entries and checks return values, error codes
 * and the samples that come out of the mixer. The fixture loads the module, looks up its entries
 * and initializes it before a test body runs. Tests then write small WAVE files, open them as
 * streams and pull frames with Render, so playback moves on by the number of frames asked for. The
 * mixer and the output are process-wide instances, which is why the teardown checks that neither
 * an input nor an open output is left for the next test.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/bass/BassApi.h"
#include "platform/module/Module.h"
#include "tests/framework/sound/SoundFileBytes.h"
#include "tests/support/MixerOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Platform;
using Vela::Test::Bytes;
using Vela::Testing::MixerOutput::Left;
using Vela::Testing::MixerOutput::Render;

namespace
{

// Derived from __FILE__, so the tests need the source tree at run time and not just the built
// program.
const std::string gOggFixture = (std::filesystem::path(__FILE__).parent_path() /
                                 "../../framework/sound/data/tone_mono_22050.ogg")
                                    .string();

// Neighbouring samples differ by 7, so a sample's value tells its frame: frame 0 is -12000, frame
// 100 is -11300, frame 1000 is -5000. No sample is 0, since 12000 is not a multiple of 7, and so
// silence can't be mistaken for ramp data. Values fit 16 bits up to 6396 frames; a longer ramp
// would wrap and lose this property.
std::vector<int16_t> Ramp(size_t frames)
{
    std::vector<int16_t> values(frames);
    for (size_t i = 0; i < frames; ++i)
        values[i] = static_cast<int16_t>(static_cast<int>(i) * 7 - 12000);
    return values;
}

// Our library as callers see it: loaded by name, its entries looked up one by one.
class BassTest : public testing::Test
{
protected:
    // Init comes last because it is itself one of the looked-up entries. A fatal failure here
    // makes the test framework skip the test body.
    void SetUp() override
    {
        // Set before Init, which opens the output: the mode has to be in place by then.
        AudioOutput::Instance().SetOffline(true);
        mModule = LoadLibraryA("bass.dll");
        ASSERT_NE(mModule, nullptr);
        Init = Entry<BASS_InitV2Function>("BASS_Init");
        Free = Entry<BASS_ControlFunction>("BASS_Free");
        Start = Entry<BASS_ControlFunction>("BASS_Start");
        Stop = Entry<BASS_ControlFunction>("BASS_Stop");
        SetConfig = Entry<BASS_SetConfigFunction>("BASS_SetConfig");
        SetVolume = Entry<BASS_SetVolumeFunction>("BASS_SetVolume");
        StreamCreateFile = Entry<BASS_StreamCreateFileFunction>("BASS_StreamCreateFile");
        StreamFree = Entry<BASS_FreeHandleFunction>("BASS_StreamFree");
        StreamPlay = Entry<BASS_StreamPlayFunction>("BASS_StreamPlay");
        ChannelStop = Entry<BASS_ChannelFunction>("BASS_ChannelStop");
        ChannelPause = Entry<BASS_ChannelFunction>("BASS_ChannelPause");
        ChannelResume = Entry<BASS_ChannelFunction>("BASS_ChannelResume");
        SetAttributes = Entry<BASS_ChannelSetAttributesFunction>("BASS_ChannelSetAttributes");
        SetPosition = Entry<BASS_ChannelSetPositionFunction>("BASS_ChannelSetPosition");
        IsActive = Entry<BASS_ChannelIsActiveFunction>("BASS_ChannelIsActive");
        MusicLoad = Entry<BASS_MusicLoadV2Function>("BASS_MusicLoad");
        MusicPlay = Entry<BASS_MusicPlayFunction>("BASS_MusicPlay");
        ErrorGetCode = Entry<BASS_ErrorGetCodeFunction>("BASS_ErrorGetCode");
        ASSERT_TRUE(Init(BASS_DEVICE_FIRST, 44100, 0, nullptr, nullptr));
    }
    // Free must run before FreeLibrary, because the entry pointers lead into the module. Its
    // result is not checked. One frame is rendered before the inputs are counted, the same step
    // AFreedStreamLeavesTheMixer takes between freeing a stream and counting.
    void TearDown() override
    {
        Free();
        FreeLibrary(mModule);
        Render(1);
        EXPECT_EQ(AudioMixer::Instance().InputCount(), 0u);
        EXPECT_FALSE(AudioOutput::Instance().IsOpen());
    }

    // Casts the address found by name to the given function type; nothing checks that the type
    // matches the export. It uses EXPECT because the ASSERT macros can't be used in a function
    // that returns a value, so a missing entry is reported by name and the lookup of the others
    // goes on.
    template <typename Function> Function Entry(const char* name)
    {
        auto entry = reinterpret_cast<Function>(GetProcAddress(mModule, name));
        EXPECT_NE(entry, nullptr) << name;
        return entry;
    }
    // A stream of a mono 44100 Hz WAVE file of the values.
    HSTREAM Stream(const std::vector<int16_t>& values, DWORD flags = 0)
    {
        // The counter gives every file of a test its own name, so a second stream never overwrites
        // the file of the first. One mono 16-bit frame takes 2 bytes, which the byte positions in
        // the tests rely on.
        const std::string path =
            mFolder.Write(std::to_string(mFiles++) + ".wav",
                          Vela::Test::Wave(1, 44100, 16, Vela::Test::Samples16(values)));
        const HSTREAM stream = StreamCreateFile(FALSE, path.c_str(), 0, 0, flags);
        EXPECT_NE(stream, 0u) << ErrorGetCode();
        return stream;
    }

    HMODULE mModule = nullptr;
    TempFolder mFolder;
    // Number of WAVE files written so far, used as the next file name.
    int mFiles = 0;
    BASS_InitV2Function Init = nullptr;
    BASS_ControlFunction Free = nullptr;
    BASS_ControlFunction Start = nullptr;
    BASS_ControlFunction Stop = nullptr;
    BASS_SetConfigFunction SetConfig = nullptr;
    BASS_SetVolumeFunction SetVolume = nullptr;
    BASS_StreamCreateFileFunction StreamCreateFile = nullptr;
    BASS_FreeHandleFunction StreamFree = nullptr;
    BASS_StreamPlayFunction StreamPlay = nullptr;
    BASS_ChannelFunction ChannelStop = nullptr;
    BASS_ChannelFunction ChannelPause = nullptr;
    BASS_ChannelFunction ChannelResume = nullptr;
    BASS_ChannelSetAttributesFunction SetAttributes = nullptr;
    BASS_ChannelSetPositionFunction SetPosition = nullptr;
    BASS_ChannelIsActiveFunction IsActive = nullptr;
    BASS_MusicLoadV2Function MusicLoad = nullptr;
    BASS_MusicPlayFunction MusicPlay = nullptr;
    BASS_ErrorGetCodeFunction ErrorGetCode = nullptr;
};

} // namespace

TEST_F(BassTest, InitHoldsTheOutputUntilFree)
{
    EXPECT_TRUE(AudioOutput::Instance().IsOpen());
    // A second Init without a Free in between is refused and leaves the first one in force.
    EXPECT_FALSE(Init(BASS_DEVICE_FIRST, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_ALREADY);
    const HSTREAM stream = Stream(Ramp(100));
    ASSERT_TRUE(Free());
    EXPECT_FALSE(AudioOutput::Instance().IsOpen());
    EXPECT_EQ(IsActive(stream), BASS_CHANNEL_STOPPED) << "freed with the library";
    // The file itself is good, so the failure can come from the missing Init alone.
    EXPECT_EQ(StreamCreateFile(FALSE, gOggFixture.c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_INIT);
    EXPECT_FALSE(Free());
    // A failed Init must not count as initialized, or the Init below would report
    // BASS_ERROR_ALREADY.
    EXPECT_FALSE(Init(5, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_DEVICE);
    // Leaves the library initialized again, the state in which the teardown normally finds it.
    ASSERT_TRUE(Init(BASS_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr));
}

TEST_F(BassTest, StreamsComeFromWaveAndOggFilesOnly)
{
    const Bytes wave = Vela::Test::Wave(2, 22050, 8, Bytes(64, 0x90));
    // Ten bytes of filler put the WAVE header at offset 10, so the data opens only if the offset
    // is honoured.
    Bytes embedded(10, 'x');
    embedded.insert(embedded.end(), wave.begin(), wave.end());
    const struct
    {
        const char* name;
        Bytes bytes;
        int error;
    } cases[] = {
        {"a.wav", wave, BASS_OK},
        {"a.mp3", Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}, BASS_ERROR_NO_DECODER},
        {"a.ogg", Bytes{'n', 'o', 't', ' ', 'o', 'g', 'g'}, BASS_ERROR_FILE_FORMAT},
    };
    for (const auto& test : cases)
    {
        const std::string path = mFolder.Write(test.name, test.bytes);
        const HSTREAM stream = StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
        // The code is read straight after the call it belongs to, since it reports on the latest
        // call; a successful one leaves BASS_OK.
        EXPECT_EQ(ErrorGetCode(), test.error) << test.name;
        EXPECT_EQ(stream != 0, test.error == BASS_OK) << test.name;
    }
    EXPECT_NE(StreamCreateFile(FALSE, gOggFixture.c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(StreamCreateFile(FALSE, mFolder.Path("none.ogg").c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_FILE_OPEN);

    // A stretch of a file, and bytes in memory.
    const std::string path = mFolder.Write("embedded.bin", embedded);
    // The offset skips the filler and the length covers exactly the WAVE bytes. The .bin name
    // shows that the contents decide, not the extension. From offset 0 the same file starts with
    // filler and is refused.
    EXPECT_NE(StreamCreateFile(FALSE, path.c_str(), 10, static_cast<DWORD>(wave.size()), 0), 0u);
    EXPECT_EQ(StreamCreateFile(FALSE, path.c_str(), 0, 0, 0), 0u);
    // With TRUE the second argument is the data itself instead of a path, and the offset applies
    // there as well.
    EXPECT_NE(StreamCreateFile(TRUE, embedded.data(), 10, static_cast<DWORD>(wave.size()), 0), 0u);

    // No module player: modules never load, and no handle is a module.
    EXPECT_EQ(MusicLoad(FALSE, path.c_str(), 0, 0, BASS_LOOP | BASS_MUSIC_RAMPING, 0), 0u);
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_NO_DECODER);
    EXPECT_FALSE(MusicPlay(1));
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(BassTest, ChannelStatesFollowTheCallsAndTheEnd)
{
    const HSTREAM stream = Stream(Ramp(500));
    EXPECT_EQ(IsActive(stream), BASS_CHANNEL_STOPPED);
    ASSERT_TRUE(StreamPlay(stream, TRUE, 0));
    EXPECT_EQ(IsActive(stream), BASS_CHANNEL_PLAYING);
    EXPECT_TRUE(ChannelPause(stream));
    EXPECT_EQ(IsActive(stream), BASS_CHANNEL_PAUSED);
    EXPECT_FALSE(ChannelPause(stream));
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_NOT_PLAYING);
    // Ten frames give twenty values because the output is stereo, with left and right interleaved.
    EXPECT_EQ(Render(10), std::vector<int16_t>(20, 0)) << "paused";
    EXPECT_TRUE(ChannelResume(stream));
    EXPECT_EQ(IsActive(stream), BASS_CHANNEL_PLAYING);
    EXPECT_FALSE(ChannelResume(stream));
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_NOT_PAUSED);
    EXPECT_TRUE(ChannelStop(stream));
    EXPECT_EQ(IsActive(stream), BASS_CHANNEL_STOPPED);

    StreamPlay(stream, TRUE, 0);
    // The stream has 500 frames. After 499 one is still to come, so it counts as playing; the next
    // two frames run past the end and stop it.
    Render(499);
    EXPECT_EQ(IsActive(stream), BASS_CHANNEL_PLAYING);
    Render(2);
    EXPECT_EQ(IsActive(stream), BASS_CHANNEL_STOPPED) << "played to its end";

    // Just one stream was created, so this number is no live handle. ChannelStop reports the bad
    // handle, while IsActive simply answers stopped.
    EXPECT_FALSE(ChannelStop(stream + 100));
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(IsActive(stream + 100), BASS_CHANNEL_STOPPED);
}

TEST_F(BassTest, PlayRestartsOrGoesOnAndPositionsAreBytes)
{
    const std::vector<int16_t> ramp = Ramp(3000);
    const HSTREAM stream = Stream(ramp);
    StreamPlay(stream, TRUE, 0);
    const std::vector<int16_t> first = Left(Render(100));
    EXPECT_TRUE(std::equal(first.begin(), first.end(), ramp.begin()));
    // Stopping keeps the position: 100 frames were rendered, so playing on with FALSE gives
    // ramp[100], which is -11300, while TRUE goes back to ramp[0], -12000.
    ChannelStop(stream);
    StreamPlay(stream, FALSE, 0);
    EXPECT_EQ(Left(Render(1))[0], ramp[100]) << "goes on";
    StreamPlay(stream, TRUE, 0);
    EXPECT_EQ(Left(Render(1))[0], ramp[0]) << "restarts";
    EXPECT_TRUE(SetPosition(stream, 2000));
    EXPECT_EQ(Left(Render(1))[0], ramp[1000]) << "2000 bytes of mono 16-bit data";
    // 3000 frames of 2 bytes make 6000 bytes, so a position equal to the length is already out of
    // range.
    EXPECT_FALSE(SetPosition(stream, 6000));
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_POSITION);
}

TEST_F(BassTest, TheLoopFlagLoopsWithoutAGap)
{
    const std::vector<int16_t> ramp = Ramp(2500);
    const HSTREAM stream = Stream(ramp);
    StreamPlay(stream, TRUE, BASS_LOOP);
    // 6000 frames are two rounds of 2500 and 1000 more. Frame 2500 must be ramp[0] again; a single
    // frame of silence at the seam would shift everything after it.
    const std::vector<int16_t> left = Left(Render(6000));
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_EQ(left[i], ramp[i % ramp.size()]) << i;
    EXPECT_EQ(IsActive(stream), BASS_CHANNEL_PLAYING);
    // Played again without the flag, it ends at the end of this round.
    StreamPlay(stream, FALSE, 0);
    // The channel stood at frame 1000 of its third round, so 1500 frames remain and 2500 run past
    // the end. Had the earlier loop flag stayed in force, it would still be playing.
    Render(2500);
    EXPECT_EQ(IsActive(stream), BASS_CHANNEL_STOPPED);
}

TEST_F(BassTest, ChannelAndGlobalVolumesScaleTheOutput)
{
    // A constant level makes each factor readable from one frame, and looping keeps the stream
    // from ending. The factors multiply: 8000 at channel volume 50 gives 4000, stream volume 50
    // makes that 2000 and the overall volume 50 makes it 1000.
    const HSTREAM stream = Stream(std::vector<int16_t>(1000, 8000), BASS_LOOP);
    StreamPlay(stream, TRUE, BASS_LOOP);
    EXPECT_EQ(Render(1)[0], 8000);
    // The KEEP values leave an attribute as it was, so each call changes just the ones given.
    ASSERT_TRUE(SetAttributes(stream, BASS_KEEP_FREQUENCY, 50, BASS_KEEP_PAN));
    EXPECT_EQ(Render(1)[0], 4000);
    ASSERT_TRUE(SetConfig(BASS_CONFIG_STREAM_VOLUME, 50));
    EXPECT_EQ(Render(1)[0], 2000);
    ASSERT_TRUE(SetConfig(BASS_CONFIG_MUSIC_VOLUME, 0));
    EXPECT_EQ(Render(1)[0], 2000) << "the module volume leaves streams alone";
    ASSERT_TRUE(SetVolume(50));
    EXPECT_EQ(Render(1)[0], 1000);
    // Panning fully to one side silences the other and does not raise the near one: right stays at
    // the 1000 it had in the centre.
    ASSERT_TRUE(SetAttributes(stream, BASS_KEEP_FREQUENCY, BASS_KEEP_VOLUME, 100));
    std::vector<int16_t> out = Render(1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1000);
    ASSERT_TRUE(SetAttributes(stream, BASS_KEEP_FREQUENCY, 200, -100));
    // Channel volume goes from 50 to 100, which doubles the 1000 to 2000; taken literally, 200
    // would give 4000.
    out = Render(1);
    EXPECT_EQ(out[0], 2000) << "a volume above 100 is 100";
    EXPECT_EQ(out[1], 0);

    EXPECT_FALSE(SetAttributes(stream, 50, BASS_KEEP_VOLUME, BASS_KEEP_PAN));
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_PARAMETER);
    EXPECT_FALSE(SetConfig(99, 1));
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_OPTION);
    // Unlike a channel volume, these two settings refuse a value above 100 instead of lowering it
    // to 100.
    EXPECT_FALSE(SetConfig(BASS_CONFIG_STREAM_VOLUME, 101));
    EXPECT_FALSE(SetVolume(101));
    SetConfig(BASS_CONFIG_STREAM_VOLUME, 100);
}

TEST_F(BassTest, StopHoldsEveryChannelUntilStart)
{
    const std::vector<int16_t> ramp = Ramp(1000);
    const HSTREAM stream = Stream(ramp);
    StreamPlay(stream, TRUE, 0);
    Render(10);
    ASSERT_TRUE(Stop());
    // The five silent frames must not use up the stream: after Start it goes on at ramp[10], right
    // behind the ten frames rendered before Stop.
    EXPECT_EQ(Render(5), std::vector<int16_t>(10, 0));
    EXPECT_EQ(IsActive(stream), BASS_CHANNEL_PLAYING) << "still playing as far as it knows";
    ASSERT_TRUE(Start());
    EXPECT_EQ(Left(Render(1))[0], ramp[10]);
}

TEST_F(BassTest, AFreedStreamLeavesTheMixer)
{
    // Counted as a difference, so the test does not depend on what else feeds the mixer. A stream
    // joins when it is created, before it is played.
    const size_t before = AudioMixer::Instance().InputCount();
    const HSTREAM stream = Stream(Ramp(100));
    EXPECT_EQ(AudioMixer::Instance().InputCount(), before + 1);
    // Looping rules out that the stream leaves the mixer because it reached its end.
    StreamPlay(stream, TRUE, BASS_LOOP);
    Render(10);
    StreamFree(stream);
    Render(1);
    EXPECT_EQ(AudioMixer::Instance().InputCount(), before);
    EXPECT_FALSE(StreamPlay(stream, TRUE, 0));
    EXPECT_EQ(ErrorGetCode(), BASS_ERROR_HANDLE);
}
