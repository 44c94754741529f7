/*
 * Checks the BassMusicInterface player mostly by comparing text: a fake of the BASS library logs
 * its calls as strings. A test installs the fake, builds the player on it, makes some player calls
 * and compares the log, which TakeBassFakeCalls hands over and empties. A comparison therefore
 * covers what happened since the last take, order included. The library state in gBass is shared
 * by the players and goes away with the last of them, so the tests drop one player before
 * installing the next fake. The last test installs no fake: it renders samples through the mixer
 * and compares them with the decoded track.
 */
#include "framework/sound/BassInstance.h"
#include "framework/sound/BassMusicInterface.h"
#include "framework/sound/WaveOutVolumeControl.h"
#include "platform/audio/AudioFileBytes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioStreamSource.h"
#include "platform/bass/BassFake.h"
#include "platform/mixer/MixerHooks.h"
#include "platform/module/ModuleRegistry.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

using namespace Vela;
using namespace Vela::Test;
using Platform::TakeBassFakeCalls;
using Calls = std::vector<std::string>;

namespace
{

HWND TestWindow()
{
    return reinterpret_cast<HWND>(uintptr_t{0x1234});
}

// The player over the recording library of one version.
class BassMusicTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The player goes first because its destructor still calls BASS_Stop and BASS_Free; those
        // calls have to reach the fake before the next line takes it away.
        mMusic.reset();
        Platform::PlatformRestoreBass();
        Platform::ResetMixer();
    }

    // Installs the fake, builds a player on it and drops the start-up calls from the log, so a
    // test sees just what it causes itself. The new player is built before the assignment releases
    // an old one, which would keep gBass in use, so tests that call this in a loop reset mMusic at
    // the end of each round.
    void Make(int version, std::set<std::string> missing = {})
    {
        Platform::BassFakeOptions options;
        options.version = version;
        options.missing = std::move(missing);
        options.failingFiles = {"missing.ogg"};
        Platform::PlatformFakeBass(options);
        mMusic = std::make_unique<BassMusicInterface>(TestWindow());
        TakeBassFakeCalls();
    }
    // A stream in id 0 (handle 1) and a module in id 1 (handle 2).
    void LoadBoth()
    {
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with
        // songs missing. The load order matters: the fake numbers its handles upwards from 1, and
        // the expected strings rely on id + 1 being the handle.
        ASSERT_TRUE(mMusic->LoadMusic(0, "music.ogg"));
        ASSERT_TRUE(mMusic->LoadMusic(1, "music.xm"));
        TakeBassFakeCalls();
    }
    BassMusicInfo Song(int id)
    {
        BassMusicInfo info;
        // A missing song is reported here with its id, but the test goes on and gets a default
        // BassMusicInfo back.
        EXPECT_TRUE(mMusic->GetSongInfo(id, info)) << id;
        return info;
    }

    std::unique_ptr<BassMusicInterface> mMusic;
};

} // namespace

TEST_F(BassMusicTest, StartAndEndCallsFollowTheLibraryVersion)
{
    const struct
    {
        int version;
        Calls startUp;
    } cases[] = {
        {2, {"BASS_Init 1 44100 0x0 window null", "BASS_SetConfig 0 2000", "BASS_Start"}},
        {1, {"BASS_Init -1 44100 0x0 window", "BASS_Start"}},
    };
    for (const auto& test : cases)
    {
        Platform::BassFakeOptions options;
        options.version = test.version;
        Platform::PlatformFakeBass(options);
        // The player is built by hand instead of through Make, because Make would throw away the
        // start-up calls that are compared here.
        auto music = std::make_unique<BassMusicInterface>(TestWindow());
        EXPECT_EQ(TakeBassFakeCalls(), test.startUp) << test.version;
        EXPECT_EQ(gBass->mVersion2, test.version == 2 ? 1u : 0u);
        music.reset();
        EXPECT_EQ(TakeBassFakeCalls(), (Calls{"BASS_Stop", "BASS_Free"}));
        EXPECT_EQ(gBass, nullptr) << "the last user let go of the library";
    }
}

TEST_F(BassMusicTest, StartingTheLibraryLeavesTheWaveOutVolumeAsItWas)
{
    WaveOutVolumeControl().Write(40000);
    Platform::BassFakeOptions options;
    // Stands in for a library start that changes the system volume. The constructor has to read
    // the volume before BASS_Init and write it back afterwards; otherwise the 0 written here would
    // remain instead of 40000.
    options.onInit = [] { WaveOutVolumeControl().Write(0); };
    Platform::PlatformFakeBass(options);
    mMusic = std::make_unique<BassMusicInterface>(TestWindow());
    EXPECT_EQ(Platform::WaveOutVolume(), 40000u);
    // The first player has to be gone before the second is built. While it lives the library stays
    // in use, and the start-up calls counted below would not be made afresh.
    mMusic.reset();

    // Without a mixer nothing is read, so nothing is written back; the library still starts.
    Platform::MixerHooks hooks;
    hooks.openResult = MMSYSERR_NODRIVER;
    Platform::SetMixerHooks(hooks);
    TakeBassFakeCalls();
    mMusic = std::make_unique<BassMusicInterface>(TestWindow());
    EXPECT_EQ(TakeBassFakeCalls().size(), 3u);
}

TEST(BassMusicFatal, AMissingLibraryOrEntryPointEndsTheProgram)
{
    // In this style the child process starts the test program anew and runs this test up to the
    // death statement, instead of carrying on from a copy of the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* name;
        int version; // 0: no library at all
        // Entry points the fake withholds. The volume row has to remove two of them, since either
        // is enough to start: the test of the overall volume builds a version 1 player with
        // BASS_SetGlobalVolumes alone missing.
        std::set<std::string> missing;
        const char* text;
    } cases[] = {
        {"no library", 0, {}, "Can't find bass\\.dll\\."},
        {"no channel stop",
         2,
         {"BASS_ChannelStop"},
         "BASS_ChannelStop function not found in bass\\.dll"},
        {"no init", 1, {"BASS_Init"}, "BASS_Init function not found in bass\\.dll"},
        {"no volume entry",
         1,
         {"BASS_SetGlobalVolumes", "BASS_SetVolume"},
         "Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass\\.dll"},
    };
    for (const auto& test : cases)
    {
        // The statement runs in a child process, so neither the hidden module nor the fake reaches
        // the parent. The fatal path shows its message and exits with 0; a constructor that
        // returned would reach exit code 5 and fail the check. The texts are regular expressions,
        // hence the escaped dots and brackets.
        EXPECT_EXIT(
            {
                if (test.version == 0)
                {
                    PlatformHideModule("bass.dll");
                }
                else
                {
                    Platform::BassFakeOptions options;
                    options.version = test.version;
                    options.missing = test.missing;
                    Platform::PlatformFakeBass(options);
                }
                BassMusicInterface music(TestWindow());
                std::exit(5);
            },
            testing::ExitedWithCode(0), std::string("\\[Error\\] ") + test.text)
            << test.name;
    }
}

TEST_F(BassMusicTest, TheExtensionChoosesStreamOrModule)
{
    // The names ending in ogg, wav and mp3 open as streams whatever their letter case; xm, no
    // extension at all and a dot that belongs to a folder lead to the module loader. The version
    // changes the module call too: version 2 passes flags 0x204 and one more argument, version 1
    // passes 0x4.
    const struct
    {
        int version;
        const char* name;
        const char* call;
    } cases[] = {
        {2, "a.OGG", "BASS_StreamCreateFile 0 a.OGG 0 0 0x0"},
        {2, "b.wav", "BASS_StreamCreateFile 0 b.wav 0 0 0x0"},
        {2, "c.Mp3", "BASS_StreamCreateFile 0 c.Mp3 0 0 0x0"},
        {2, "song.xm", "BASS_MusicLoad 0 song.xm 0 0 0x204 0"},
        {2, "noext", "BASS_MusicLoad 0 noext 0 0 0x204 0"},
        {2, "data.new/theme", "BASS_MusicLoad 0 data.new/theme 0 0 0x204 0"},
        {1, "song.xm", "BASS_MusicLoad 0 song.xm 0 0 0x4"},
        {1, "a.ogg", "BASS_StreamCreateFile 0 a.ogg 0 0 0x0"},
    };
    for (const auto& test : cases)
    {
        Make(test.version);
        EXPECT_TRUE(mMusic->LoadMusic(3, test.name));
        EXPECT_EQ(TakeBassFakeCalls(), Calls{test.call}) << test.name;
        mMusic.reset();
    }
}

TEST_F(BassMusicTest, AnIdKeepsItsFirstSongAndAFailedLoadAddsNone)
{
    Make(2);
    EXPECT_FALSE(mMusic->LoadMusic(0, "missing.ogg"));
    BassMusicInfo info;
    EXPECT_FALSE(mMusic->GetSongInfo(0, info));
    ASSERT_TRUE(mMusic->LoadMusic(0, "first.ogg"));
    // The id is already taken, yet the new file is opened first and then freed again, and the call
    // still reports success. So true means that the id has a song, not that this file is the one
    // it holds.
    EXPECT_TRUE(mMusic->LoadMusic(0, "second.ogg"));
    EXPECT_TRUE(mMusic->LoadMusic(0, "third.xm"));
    // The handles show the path: the failed load used up no number, first.ogg got 1 and stays,
    // second.ogg got 2 and third.xm got 3, and these two are freed at once, each by the call that
    // fits its kind.
    EXPECT_EQ(TakeBassFakeCalls(),
              (Calls{"BASS_StreamCreateFile 0 missing.ogg 0 0 0x0",
                     "BASS_StreamCreateFile 0 first.ogg 0 0 0x0",
                     "BASS_StreamCreateFile 0 second.ogg 0 0 0x0", "BASS_StreamFree 2",
                     "BASS_MusicLoad 0 third.xm 0 0 0x204 0", "BASS_MusicFree 3"}));
    const BassMusicInfo song = Song(0);
    EXPECT_EQ(song.mHStream, 1u);
    EXPECT_EQ(song.mHMusic, 0u);
    // A loaded song starts silent under a full cap. PlayMusic and FadeIn raise the volume, and the
    // fade tests depend on this starting value.
    EXPECT_EQ(song.mVolume, 0.0);
    EXPECT_EQ(song.mVolumeCap, 1.0);
}

TEST_F(BassMusicTest, PlayMusicStartsAtTheCapWithTheFlagsOfTheSong)
{
    const struct
    {
        int version;
        int id;
        // A negative offset means going on from the current place: the stream gets restart flag 0
        // and no position call. Zero restarts the stream, and 4410 restarts it and then sets the
        // position. A module takes the offset, -1 included, directly in BASS_MusicPlayEx.
        int offset;
        // Without looping the 0x4 bit is left out of the play flags, so 0x4 becomes 0x0 for a
        // stream and 0x204 becomes 0x200 for a version 2 module.
        bool noLoop;
        Calls start; // after the volume and the stop
    } cases[] = {
        {2, 0, 0, false, {"BASS_StreamPlay 1 1 0x4"}},
        {2, 0, 4410, true, {"BASS_StreamPlay 1 1 0x0", "BASS_ChannelSetPosition 1 4410"}},
        {2, 0, -1, false, {"BASS_StreamPlay 1 0 0x4"}},
        {2, 1, 3, false, {"BASS_MusicPlayEx 2 3 0x204 1"}},
        {2, 1, -1, true, {"BASS_MusicPlayEx 2 -1 0x200 1"}},
        {1, 1, 0, false, {"BASS_MusicPlayEx 2 0 0x4 1"}},
    };
    for (const auto& test : cases)
    {
        Make(test.version);
        LoadBoth();
        mMusic->SetSongMaxVolume(test.id, 0.7);
        TakeBassFakeCalls();
        mMusic->PlayMusic(test.id, test.offset, test.noLoop);
        const std::string channel = std::to_string(test.id + 1);
        // The volume is set to the cap before the channel is stopped and started, so the first
        // sound already has the right level. A cap of 0.7 reaches the library as 70.
        Calls expected = {"BASS_ChannelSetAttributes " + channel + " -1 70 -101",
                          "BASS_ChannelStop " + channel};
        expected.insert(expected.end(), test.start.begin(), test.start.end());
        EXPECT_EQ(TakeBassFakeCalls(), expected) << test.id << " " << test.offset;
        EXPECT_EQ(Song(test.id).mVolume, 0.7);
        // The same argument that turns looping off is kept as mStopOnFade.
        EXPECT_EQ(Song(test.id).mStopOnFade, test.noLoop);
        EXPECT_TRUE(mMusic->IsPlaying(test.id));
        mMusic.reset();
    }
}

TEST_F(BassMusicTest, AFadeInRestartsSilentAndReachesTheCapOnTheFiftiethUpdate)
{
    Make(2);
    LoadBoth();
    // The step is added once per Update, not per second, so the length of a fade depends on how
    // often Update runs. With 0.02 it takes 50 updates to get from 0 to the cap of 1.0.
    mMusic->FadeIn(0, 0, 0.02, false);
    // Unlike PlayMusic, a fade-in stops the channel first and sets the volume to 0 before playing,
    // so nothing is heard at the old level.
    EXPECT_EQ(TakeBassFakeCalls(),
              (Calls{"BASS_ChannelStop 1", "BASS_ChannelSetAttributes 1 -1 0 -101",
                     "BASS_StreamPlay 1 1 0x4"}));
    for (int update = 1; update < 50; ++update)
        mMusic->Update();
    // After 49 updates the volume is about 49 * 0.02 = 0.98, sent as 98. The next update brings it
    // to exactly 1.0 and clears the step, which ends the fade.
    EXPECT_LT(Song(0).mVolume, 1.0);
    EXPECT_EQ(TakeBassFakeCalls().back(), "BASS_ChannelSetAttributes 1 -1 98 -101");
    mMusic->Update();
    EXPECT_EQ(Song(0).mVolume, 1.0);
    EXPECT_EQ(Song(0).mVolumeAdd, 0.0);
    EXPECT_EQ(TakeBassFakeCalls(), Calls{"BASS_ChannelSetAttributes 1 -1 100 -101"});
    mMusic->Update();
    EXPECT_TRUE(TakeBassFakeCalls().empty()) << "no fade, no call";

    // A module without an offset goes on from where it was.
    mMusic->FadeIn(1, -1, 0.001, true);
    EXPECT_EQ(
        TakeBassFakeCalls(),
        (Calls{"BASS_ChannelStop 2", "BASS_ChannelSetAttributes 2 -1 0 -101", "BASS_MusicPlay 2"}));
    EXPECT_TRUE(Song(1).mStopOnFade);
}

TEST_F(BassMusicTest, AFadeOutStopsOnTheUpdateThatGoesBelowZero)
{
    Make(2);
    LoadBoth();
    mMusic->PlayMusic(0, 0, false);
    mMusic->FadeOut(0, true, 0.004);
    TakeBassFakeCalls();
    // From 1.0 in steps of 0.004 the arithmetic ends at 0 after 250 updates. 0.004 has no exact
    // binary form, and the rounding leaves the sum just below zero on the 250th, so the stop comes
    // then. Another step size can shift it by one update.
    for (int update = 1; update < 250; ++update)
        mMusic->Update();
    for (const std::string& call : TakeBassFakeCalls())
        ASSERT_NE(call, "BASS_ChannelStop 1");
    EXPECT_TRUE(mMusic->IsPlaying(0));
    mMusic->Update();
    // The channel is stopped before its volume is set to 0, and the volume is held at 0 instead of
    // going negative.
    EXPECT_EQ(TakeBassFakeCalls(),
              (Calls{"BASS_ChannelStop 1", "BASS_ChannelSetAttributes 1 -1 0 -101"}));
    EXPECT_FALSE(mMusic->IsPlaying(0));
    EXPECT_EQ(Song(0).mVolumeAdd, 0.0);

    // Landing exactly on 0 stops one update later.
    mMusic->SetSongVolume(1, 0.5);
    mMusic->FadeOut(1, true, 0.25);
    mMusic->Update();
    // 0.5 and 0.25 are exact in binary, so two updates give exactly 0.0. The stop needs a value
    // below zero, so the step of -0.25 stays and the next update does the stopping.
    mMusic->Update();
    EXPECT_EQ(Song(1).mVolume, 0.0);
    EXPECT_EQ(Song(1).mVolumeAdd, -0.25);
    TakeBassFakeCalls();
    mMusic->Update();
    EXPECT_EQ(TakeBassFakeCalls().front(), "BASS_ChannelStop 2");
}

TEST_F(BassMusicTest, OnlyFadeOutAllFadesASilentSong)
{
    Make(2);
    LoadBoth();
    // The song has not been played and its volume is 0, so no step is set and the next update has
    // nothing to do. The stop flag is stored all the same.
    mMusic->FadeOut(0, true, 0.02);
    EXPECT_EQ(Song(0).mVolumeAdd, 0.0);
    EXPECT_TRUE(Song(0).mStopOnFade);
    mMusic->Update();
    EXPECT_TRUE(TakeBassFakeCalls().empty());

    // Here the step is set on silent songs too. The next update takes both from 0 to -0.02, which
    // is below zero, so both channels are stopped, id 0 before id 1.
    mMusic->FadeOutAll(true, 0.02);
    EXPECT_EQ(Song(1).mVolumeAdd, -0.02);
    mMusic->Update();
    EXPECT_EQ(TakeBassFakeCalls(),
              (Calls{"BASS_ChannelStop 1", "BASS_ChannelSetAttributes 1 -1 0 -101",
                     "BASS_ChannelStop 2", "BASS_ChannelSetAttributes 2 -1 0 -101"}));
}

TEST_F(BassMusicTest, StopDuringAFadeInKeepsTheStep)
{
    Make(2);
    LoadBoth();
    mMusic->FadeIn(0, 0, 0.25, false);
    mMusic->Update();
    mMusic->Update();
    // Two updates had raised the volume to 0.5. Stopping sets it to 0 but leaves the step of 0.25
    // in place, so the next update sends 25 to the stopped channel, and no play call is made.
    mMusic->StopMusic(0);
    EXPECT_EQ(Song(0).mVolume, 0.0);
    TakeBassFakeCalls();
    mMusic->Update();
    EXPECT_EQ(TakeBassFakeCalls(), Calls{"BASS_ChannelSetAttributes 1 -1 25 -101"});
}

TEST_F(BassMusicTest, TheCapLowersOnlyALouderVolume)
{
    Make(2);
    LoadBoth();
    for (const auto& [volume, expected] : {std::pair{0.8, 0.5}, std::pair{0.3, 0.3}})
    {
        // Opening the cap again makes both rounds start alike, so that it is the lowering to 0.5
        // that gets tested: 0.8 comes down to 0.5, while 0.3 is already under it and stays.
        mMusic->SetSongMaxVolume(0, 1.0);
        mMusic->SetSongVolume(0, volume);
        mMusic->SetSongMaxVolume(0, 0.5);
        EXPECT_EQ(Song(0).mVolume, expected);
        EXPECT_EQ(Song(0).mVolumeCap, 0.5);
    }
    mMusic->SetSongVolume(0, 1.5);
    EXPECT_EQ(TakeBassFakeCalls().back(), "BASS_ChannelSetAttributes 1 -1 150 -101")
        << "a song's own volume is not held to the cap";
}

TEST_F(BassMusicTest, TheOverallVolumeGoesToTheLibraryByVersion)
{
    const struct
    {
        int version;
        std::set<std::string> missing;
        double volume;
        // Version 2 takes the volume as a percentage through two settings; version 1 has a full
        // level of 40, so 0.5 becomes 20 for all three values. The last row lacks
        // BASS_SetGlobalVolumes: the player still starts, but setting the volume makes no library
        // call.
        Calls calls;
    } cases[] = {
        {2, {}, 0.5, {"BASS_SetConfig 6 50", "BASS_SetConfig 5 50"}},
        {2, {}, 1.0, {"BASS_SetConfig 6 100", "BASS_SetConfig 5 100"}},
        {1, {}, 0.5, {"BASS_SetGlobalVolumes 20 20 20"}},
        {1, {}, 1.0, {"BASS_SetGlobalVolumes 40 40 40"}},
        {1, {"BASS_SetGlobalVolumes"}, 0.5, {}},
    };
    for (const auto& test : cases)
    {
        Make(test.version, test.missing);
        LoadBoth();
        mMusic->SetVolume(test.volume);
        EXPECT_EQ(TakeBassFakeCalls(), test.calls) << test.version << " " << test.volume;
        EXPECT_EQ(Song(0).mVolume, 0.0) << "songs keep their own volume";
        mMusic.reset();
    }
}

TEST_F(BassMusicTest, PausingUnloadingAndAmplifying)
{
    Make(2);
    LoadBoth();
    EXPECT_FALSE(mMusic->IsPlaying(0));
    mMusic->PlayMusic(0, 0, false);
    mMusic->PauseMusic(0);
    EXPECT_FALSE(mMusic->IsPlaying(0)) << "paused";
    mMusic->ResumeMusic(0);
    EXPECT_TRUE(mMusic->IsPlaying(0));
    // Changes the state in the fake behind the player's back, as when a song runs out. IsPlaying
    // notices, so it goes by the library's channel state and not by what the player last asked
    // for.
    Platform::SetBassFakeChannelState(1, BASS_CHANNEL_STOPPED);
    EXPECT_FALSE(mMusic->IsPlaying(0)) << "ended";
    mMusic->PauseAllMusic();
    mMusic->ResumeAllMusic();
    mMusic->SetMusicAmplify(1, 1.5);
    TakeBassFakeCalls();

    mMusic->UnloadMusic(0);
    EXPECT_EQ(TakeBassFakeCalls(), (Calls{"BASS_ChannelStop 1", "BASS_StreamFree 1"}));
    BassMusicInfo info;
    EXPECT_FALSE(mMusic->GetSongInfo(0, info));
    ASSERT_TRUE(mMusic->LoadMusic(0, "again.wav"));
    TakeBassFakeCalls();
    mMusic->UnloadAllMusic();
    // All channels are stopped before anything is freed, each pass going by id. The reloaded id 0
    // now has handle 3, since the freed handle 1 is not given out again, and id 1 still has module
    // handle 2.
    EXPECT_EQ(TakeBassFakeCalls(), (Calls{"BASS_ChannelStop 3", "BASS_ChannelStop 2",
                                          "BASS_StreamFree 3", "BASS_MusicFree 2"}));
    EXPECT_FALSE(mMusic->GetSongInfo(1, info));
}

TEST_F(BassMusicTest, AnIdWithoutASongIsLeftAlone)
{
    Make(2);
    LoadBoth();
    mMusic->PlayMusic(7, 0, false);
    mMusic->StopMusic(7);
    mMusic->PauseMusic(7);
    mMusic->ResumeMusic(7);
    mMusic->UnloadMusic(7);
    mMusic->FadeIn(7, 0, 0.1, false);
    mMusic->FadeOut(7, true, 0.1);
    mMusic->SetSongVolume(7, 0.5);
    mMusic->SetSongMaxVolume(7, 0.5);
    mMusic->SetMusicAmplify(7, 1.0);
    EXPECT_FALSE(mMusic->IsPlaying(7));
    mMusic->Update();
    // LoadBoth left the log empty, so an empty log here shows that no call for id 7 reached the
    // library and that none of them touched songs 0 and 1.
    EXPECT_TRUE(TakeBassFakeCalls().empty());
    BassMusicInfo info;
    EXPECT_FALSE(mMusic->GetSongInfo(7, info));
}

TEST_F(BassMusicTest, SongsLoadOnOneThreadWhileFadesRunOnAnother)
{
    Make(2);
    // Adds songs while the loop below looks them up and changes their fades, so the player has to
    // guard its songs against both threads. A fade on an id that is not loaded yet simply does
    // nothing.
    std::thread loader(
        [this]
        {
            for (int id = 0; id < 300; ++id)
                mMusic->LoadMusic(id, "track.ogg");
        });
    for (int step = 0; step < 2000; ++step)
    {
        mMusic->FadeIn(step % 300, 0, 0.01, false);
        mMusic->FadeOutAll(false, 0.001);
        mMusic->Update();
        (void)mMusic->IsPlaying(step % 7);
    }
    // The results can be read once the loader has finished. Nothing is checked about the fades
    // themselves, because which songs existed at a given step depends on timing.
    loader.join();
    BassMusicInfo info;
    for (int id = 0; id < 300; ++id)
        ASSERT_TRUE(mMusic->GetSongInfo(id, info)) << id;
}

namespace
{

int PeakOf(const std::vector<int16_t>& samples)
{
    int peak = 0;
    // The samples are widened to int before the sign is dropped, because 32768, the magnitude of
    // the lowest value, does not fit in 16 bits. No samples at all give 0.
    for (int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

} // namespace

TEST(BassMusicPlaying, OurLibraryPlaysFadesAndLoopsAnOggTrack)
{
    Platform::AudioOutput::Instance().SetOffline(true);
    Platform::ResetMixer();
    TempFolder folder;
    const std::string path = folder.Write("music.ogg", ReadFixture("tone_stereo_44100.ogg"));
    std::vector<int16_t> whole;
    {
        Platform::AudioStreamError error = Platform::AudioStreamError::None;
        auto source =
            Platform::OpenAudioStreamSource(Platform::AudioFileBytes::Open(path.c_str()), error);
        ASSERT_NE(source, nullptr);
        // Two interleaved samples per frame, left then right; this buffer is the reference for
        // every exact comparison below.
        whole.resize(source->FrameCount() * 2);
        ASSERT_EQ(source->Read(whole.data(), static_cast<uint32_t>(source->FrameCount())),
                  source->FrameCount());
    }
    const size_t frames = whole.size() / 2;
    // The sample at an output frame of a track looping from the start.
    auto expected = [&](size_t frame, int channel)
    { return whole[(frame % frames) * 2 + channel]; };

    auto music = std::make_unique<BassMusicInterface>(TestWindow());
    EXPECT_FALSE(music->LoadMusic(1, folder.Path("song.xm"))) << "no module player";
    EXPECT_FALSE(music->LoadMusic(2, folder.Path("missing.ogg")));
    ASSERT_TRUE(music->LoadMusic(0, path));
    EXPECT_FALSE(music->IsPlaying(0));

    music->FadeIn(0, 0, 0.02, false);
    size_t rendered = 0;
    std::vector<int> peaks;
    // Fifty updates of 0.02 bring the song to full volume while 50 * 441 = 22050 frames are
    // rendered. That count is kept in rendered, since the later comparisons need the position in
    // the looping track.
    for (int update = 0; update < 50; ++update)
    {
        music->Update();
        peaks.push_back(PeakOf(Render(441)));
        rendered += 441;
    }
    // The third block is played at about 0.06 and the forty-first at about 0.82, far enough apart
    // for the peaks to tell them apart.
    EXPECT_LT(peaks[2], peaks[40]) << "louder as it fades in";
    EXPECT_TRUE(music->IsPlaying(0));

    // At full volume the output is the decoded track, round and round.
    const std::vector<int16_t> full = Render(static_cast<uint32_t>(2 * frames + 100));
    for (size_t i = 0; i < full.size(); ++i)
        ASSERT_EQ(full[i], expected(rendered + i / 2, i % 2)) << i;
    rendered += full.size() / 2;

    music->SetVolume(0.5);
    const std::vector<int16_t> half = Render(1000);
    // The mixer has to scale in float and round to nearest, with halves going to the even number
    // by default: 1001 becomes 500 and 1003 becomes 502. Cutting off the fraction would fail on
    // odd samples.
    for (size_t i = 0; i < half.size(); ++i)
        ASSERT_EQ(half[i], std::nearbyint(expected(rendered + i / 2, i % 2) * 0.5f)) << i;

    music->FadeOut(0, true, 0.02);
    // From full volume, 50 steps of 0.02 come to about 0 and the stop needs a value below it, so
    // rounding decides between the 50th and the 51st update. The limit of 52 leaves room for both
    // and keeps a fade that never stops from hanging the test.
    for (int update = 0; update < 52 && music->IsPlaying(0); ++update)
    {
        music->Update();
        Render(441);
    }
    EXPECT_FALSE(music->IsPlaying(0));
    EXPECT_EQ(PeakOf(Render(441)), 0);
    music.reset();
    // One more frame is mixed before the inputs are counted, so the check is about the mixer after
    // its next pass, not at the instant the player is destroyed.
    Render(1);
    EXPECT_EQ(Platform::AudioMixer::Instance().InputCount(), 0u);
}
