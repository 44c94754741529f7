/*
 * Checks the FMOD music player through a faked fmod.dll. Its FSOUND functions log the calls of
 * interest and pass them on to the project's own FmodLibrary, while its FMUSIC functions only log
 * and keep a playing flag in gModules. The fixture installs the exports, then builds a sound
 * manager with FMOD switched on, then the player, and takes them down in the reverse order. Tests
 * compare the text from TakeCalls with an expected list, so the order of calls is checked as well
 * as their arguments. Sample songs are also rendered, which checks the mixed output itself.
 */
#include "framework/sound/FModMusicInterface.h"
#include "platform/audio/AudioFileBytes.h"
#include "platform/fmod/FmodLibrary.h"
#include "platform/module/ModuleRegistry.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <cmath>
#include <cstdio>

using namespace Vela;
using namespace Vela::Test;
using Platform::FmodLibrary;
using Calls = std::vector<std::string>;

namespace
{

// Our library with every call that matters logged on the way, and modules faked: a song
// loads unless its name holds "missing" and plays as the calls say.
std::vector<std::string> gCalls;
// Its address is handed out as an opaque FMUSIC_MODULE pointer and cast back only by the functions
// here. PlaySong sets the flag, StopSong clears it and ModuleIsPlaying reports it.
struct FakeModule
{
    bool playing = false;
};
// The slots are handed out in order and not taken back within a test. The limit of 4 in LoadSong
// must match this size.
FakeModule gModules[4];
int gModulesLoaded = 0;

// Builds the log name from the slot's position, so the first loaded module is "M1". The pointer
// must be one that LoadSong returned, or the subtraction has no meaning.
std::string Name(FMUSIC_MODULE* module)
{
    return "M" + std::to_string(reinterpret_cast<FakeModule*>(module) - gModules + 1);
}
void Log(const std::string& call)
{
    gCalls.push_back(call);
}

// This and the next three functions pass through without logging, so the expected lists need not
// mention start-up and shutdown.
signed char SetBufferSize(int size)
{
    return FmodLibrary::Instance().SetBufferSize(size);
}
signed char SetHWND(void* window)
{
    return FmodLibrary::Instance().SetHWND(window);
}
signed char Init(int rate, int channels, unsigned int flags)
{
    return FmodLibrary::Instance().Init(rate, channels, flags);
}
void Close()
{
    FmodLibrary::Instance().Close();
}
FSOUND_SAMPLE* SampleLoad(int index, const char* name, unsigned int mode, int length)
{
    Log(std::string("Sample_Load ") + name);
    return FmodLibrary::Instance().SampleLoad(index, name, mode, length);
}
FSOUND_SAMPLE* SampleAlloc(int index, int length, unsigned int mode, int frequency, int volume,
                           int pan, int priority)
{
    char text[96];
    // Only the length, the mode in hexadecimal and the frequency are logged, as in "Sample_Alloc
    // 150 0x33 44100".
    std::snprintf(text, sizeof(text), "Sample_Alloc %d 0x%x %d", length, mode, frequency);
    Log(text);
    return FmodLibrary::Instance().SampleAlloc(index, length, mode, frequency, volume, pan,
                                               priority);
}
void SampleFree(FSOUND_SAMPLE* sample)
{
    Log("Sample_Free");
    FmodLibrary::Instance().SampleFree(sample);
}
signed char SampleLock(FSOUND_SAMPLE* sample, int offset, int length, void** first, void** second,
                       unsigned int* firstLength, unsigned int* secondLength)
{
    return FmodLibrary::Instance().SampleLock(sample, offset, length, first, second, firstLength,
                                              secondLength);
}
// The pointers and lengths belong to the exported signature, but the library's own SampleUnlock
// needs only the sample.
signed char SampleUnlock(FSOUND_SAMPLE* sample, void*, void*, unsigned int, unsigned int)
{
    return FmodLibrary::Instance().SampleUnlock(sample);
}
signed char SetLoopPoints(FSOUND_SAMPLE* sample, int start, int end)
{
    Log("Sample_SetLoopPoints " + std::to_string(start) + " " + std::to_string(end));
    return FmodLibrary::Instance().SampleSetLoopPoints(sample, start, end);
}
unsigned int GetLength(FSOUND_SAMPLE* sample)
{
    return FmodLibrary::Instance().SampleGetLength(sample);
}
signed char GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority)
{
    return FmodLibrary::Instance().SampleGetDefaults(sample, frequency, volume, pan, priority);
}
unsigned int GetMode(FSOUND_SAMPLE* sample)
{
    return FmodLibrary::Instance().SampleGetMode(sample);
}
int PlaySound(int channel, FSOUND_SAMPLE* sample)
{
    Log("PlaySound " + std::to_string(channel));
    return FmodLibrary::Instance().PlaySound(channel, sample);
}
signed char StopSound(int channel)
{
    Log("StopSound " + std::to_string(channel));
    return FmodLibrary::Instance().StopSound(channel);
}
signed char SetVolume(int channel, int volume)
{
    Log("SetVolume " + std::to_string(channel) + " " + std::to_string(volume));
    return FmodLibrary::Instance().SetVolume(channel, volume);
}
signed char SetPaused(int channel, signed char paused)
{
    // std::to_string turns the signed char into an int, so a flag of 1 is logged as the digit "1"
    // and not as a control character.
    Log("SetPaused " + std::to_string(channel) + " " + std::to_string(paused));
    return FmodLibrary::Instance().SetPaused(channel, paused);
}
signed char SetLoopMode(int channel, unsigned int mode)
{
    Log("SetLoopMode " + std::to_string(channel) + " " + std::to_string(mode));
    return FmodLibrary::Instance().SetLoopMode(channel, mode);
}
signed char IsPlaying(int channel)
{
    Log("IsPlaying " + std::to_string(channel));
    return FmodLibrary::Instance().IsPlaying(channel);
}
FSOUND_STREAM* StreamOpenFile(const char* name, unsigned int mode, int length)
{
    return FmodLibrary::Instance().StreamOpenFile(name, mode, length);
}
signed char StreamClose(FSOUND_STREAM* stream)
{
    return FmodLibrary::Instance().StreamClose(stream);
}
int StreamPlay(int channel, FSOUND_STREAM* stream)
{
    return FmodLibrary::Instance().StreamPlay(channel, stream);
}
FMUSIC_MODULE* LoadSong(const char* name)
{
    Log(std::string("LoadSong ") + name);
    // Refuses names holding "missing" and any song after the fourth. A refused load uses no slot,
    // so the next song that loads still gets the next number.
    if (std::string(name).find("missing") != std::string::npos || gModulesLoaded == 4)
        return nullptr;
    return reinterpret_cast<FMUSIC_MODULE*>(&gModules[gModulesLoaded++]);
}
FakeModule& Module(FMUSIC_MODULE* module)
{
    return *reinterpret_cast<FakeModule*>(module);
}
signed char PlaySong(FMUSIC_MODULE* module)
{
    Log("PlaySong " + Name(module));
    Module(module).playing = true;
    return 1;
}
signed char StopSong(FMUSIC_MODULE* module)
{
    Log("StopSong " + Name(module));
    Module(module).playing = false;
    return 1;
}
signed char SetLooping(FMUSIC_MODULE* module, signed char looping)
{
    Log("SetLooping " + Name(module) + " " + std::to_string(looping));
    return 1;
}
signed char SetOrder(FMUSIC_MODULE* module, int order)
{
    Log("SetOrder " + Name(module) + " " + std::to_string(order));
    return 1;
}
// Has a name of its own because taking the address of an overloaded SetPaused in Exports would be
// ambiguous. It logs the same word as the channel call, and "M1" in place of a channel number
// tells the two apart.
signed char SetModulePaused(FMUSIC_MODULE* module, signed char paused)
{
    Log("SetPaused " + Name(module) + " " + std::to_string(paused));
    return 1;
}
signed char SetMasterVolume(FMUSIC_MODULE* module, int volume)
{
    Log("SetMasterVolume " + Name(module) + " " + std::to_string(volume));
    return 1;
}
signed char ModuleIsPlaying(FMUSIC_MODULE* module)
{
    Log("IsPlaying " + Name(module));
    return Module(module).playing ? 1 : 0;
}

std::vector<PlatformExport> Exports()
{
    // The names carry the 32-bit stdcall decoration, where the number after @ is the size of the
    // arguments in bytes: Init takes three of 4 bytes, hence @12, and Sample_Lock takes seven,
    // hence @28. A changed parameter list needs a changed name.
    return {
        {"_FSOUND_SetBufferSize@4", PlatformExportOf(&SetBufferSize)},
        {"_FSOUND_SetHWND@4", PlatformExportOf(&SetHWND)},
        {"_FSOUND_Init@12", PlatformExportOf(&Init)},
        {"_FSOUND_Close@0", PlatformExportOf(&Close)},
        {"_FSOUND_Sample_Load@16", PlatformExportOf(&SampleLoad)},
        {"_FSOUND_Sample_Alloc@28", PlatformExportOf(&SampleAlloc)},
        {"_FSOUND_Sample_Free@4", PlatformExportOf(&SampleFree)},
        {"_FSOUND_Sample_Lock@28", PlatformExportOf(&SampleLock)},
        {"_FSOUND_Sample_Unlock@20", PlatformExportOf(&SampleUnlock)},
        {"_FSOUND_Sample_SetLoopPoints@12", PlatformExportOf(&SetLoopPoints)},
        {"_FSOUND_Sample_GetLength@4", PlatformExportOf(&GetLength)},
        {"_FSOUND_Sample_GetDefaults@20", PlatformExportOf(&GetDefaults)},
        {"_FSOUND_Sample_GetMode@4", PlatformExportOf(&GetMode)},
        {"_FSOUND_PlaySound@8", PlatformExportOf(&PlaySound)},
        {"_FSOUND_StopSound@4", PlatformExportOf(&StopSound)},
        {"_FSOUND_SetVolume@8", PlatformExportOf(&SetVolume)},
        {"_FSOUND_SetPaused@8", PlatformExportOf(&SetPaused)},
        {"_FSOUND_SetLoopMode@8", PlatformExportOf(&SetLoopMode)},
        {"_FSOUND_IsPlaying@4", PlatformExportOf(&IsPlaying)},
        {"_FSOUND_Stream_OpenFile@12", PlatformExportOf(&StreamOpenFile)},
        {"_FSOUND_Stream_Close@4", PlatformExportOf(&StreamClose)},
        {"_FSOUND_Stream_Play@8", PlatformExportOf(&StreamPlay)},
        {"_FMUSIC_LoadSong@4", PlatformExportOf(&LoadSong)},
        {"_FMUSIC_PlaySong@4", PlatformExportOf(&PlaySong)},
        {"_FMUSIC_StopSong@4", PlatformExportOf(&StopSong)},
        {"_FMUSIC_SetLooping@8", PlatformExportOf(&SetLooping)},
        {"_FMUSIC_SetOrder@8", PlatformExportOf(&SetOrder)},
        {"_FMUSIC_SetPaused@8", PlatformExportOf(&SetModulePaused)},
        {"_FMUSIC_SetMasterVolume@8", PlatformExportOf(&SetMasterVolume)},
        {"_FMUSIC_IsPlaying@4", PlatformExportOf(&ModuleIsPlaying)},
    };
}

// Swapping with an empty list hands over the log and clears it in one step, so each comparison
// covers only the calls since the last one.
Calls TakeCalls()
{
    Calls calls;
    calls.swap(gCalls);
    return calls;
}

// A mono 16-bit WAVE file of the values.
Bytes MonoWave(const std::vector<int16_t>& values, uint32_t rate = 44100, uint16_t bits = 16)
{
    // For 8 bits only the number of values counts: every byte is 0x90, whatever the values were.
    // That is enough where just the format matters.
    if (bits == 8)
        return Wave(1, rate, 8, Bytes(values.size(), 0x90));
    return Wave(1, rate, 16, Samples16(values));
}

// Makes an evenly spaced row: Values(3, 100, 100) gives 100, 200, 300, and a step of 0 gives a
// constant tone.
std::vector<int16_t> Values(size_t count, int first, int step)
{
    std::vector<int16_t> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = static_cast<int16_t>(first + static_cast<int>(i) * step);
    return values;
}

// Reads four bytes with the lowest first, as WAVE files store them. Each char goes through uint8_t
// so that bytes above 0x7f are not sign-extended, and the top byte is widened to uint32_t so that
// shifting it by 24 cannot run into an int's sign bit.
uint32_t U32At(const std::string& bytes, size_t offset)
{
    return static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8 |
           static_cast<uint8_t>(bytes[offset + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + 3])) << 24;
}

// The player over the library that the sound manager with its FMOD setting started.
class FModMusicTest : public SoundDeviceTest
{
protected:
    void SetUp() override
    {
        SoundDeviceTest::SetUp();
        // The log and the module slots are globals that outlive a test; without this reset, the
        // first song of a later test would not be "M1".
        gCalls.clear();
        for (FakeModule& module : gModules)
            module = FakeModule();
        gModulesLoaded = 0;
        // The exports must be in place before the manager is constructed, since that is when it
        // starts the library.
        PlatformFakeModule("fmod.dll", Exports());
        mFmodSound = std::make_unique<DSoundManager>(mWindow, true);
        mMusic = std::make_unique<FModMusicInterface>(nullptr);
        // Drops anything logged during start-up, so tests begin with an empty log.
        TakeCalls();
    }
    void TearDown() override
    {
        // The player goes before the manager whose library it uses. Once both are gone gFMod must
        // be null, and only then is the faked module taken away.
        mMusic.reset();
        mFmodSound.reset();
        EXPECT_EQ(gFMod, nullptr);
        PlatformRestoreModule("fmod.dll");
        SoundDeviceTest::TearDown();
    }
    // Returns the player's record for the id. An unknown id fails the test but still returns a
    // default record, so the caller carries on.
    FModMusicInfo Song(int id)
    {
        FModMusicInfo info;
        EXPECT_TRUE(mMusic->GetSongInfo(id, info)) << id;
        return info;
    }

    std::unique_ptr<DSoundManager> mFmodSound;
    std::unique_ptr<FModMusicInterface> mMusic;
};

} // namespace

TEST_F(FModMusicTest, AnOggSampleIsDecodedOnceIntoACacheBesideIt)
{
    Write("music/theme.ogg", ReadFixture("tone_mono_22050.ogg"));
    ASSERT_TRUE(mMusic->LoadSample(0, "music/theme", true));
    // The cache name is tried first. It does not exist yet, so the source is loaded and the cache
    // is written from it.
    EXPECT_EQ(TakeCalls(),
              (Calls{"Sample_Load music/cached_theme.wav", "Sample_Load music/theme.ogg"}));
    EXPECT_TRUE(Song(0).mRepeats);
    EXPECT_NE(Song(0).mHSample, nullptr);

    // The cache holds the decoded data behind a 44-byte header.
    std::vector<int16_t> decoded;
    {
        Platform::AudioStreamError error;
        auto source = Platform::OpenAudioStreamSource(
            Platform::AudioFileBytes::Open(mFolder.Path("music/theme.ogg").c_str()), error);
        ASSERT_NE(source, nullptr);
        // The file is mono, so the frame count is also the number of 16-bit values; two channels
        // would need twice the room.
        decoded.resize(source->FrameCount());
        source->Read(decoded.data(), static_cast<uint32_t>(decoded.size()));
    }
    const std::string cache = mFolder.Read("music/cached_theme.wav");
    const uint32_t dataSize = static_cast<uint32_t>(decoded.size() * 2);
    ASSERT_EQ(cache.size(), 44 + dataSize);
    EXPECT_EQ(cache.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file, so it is the data plus 44 - 8 = 36.
    EXPECT_EQ(U32At(cache, 4), dataSize + 36);
    EXPECT_EQ(cache.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32At(cache, 16), 16u);
    // Two 16-bit fields are read as one number: the format tag 1 in the low half and the channel
    // count 1 in the high half.
    EXPECT_EQ(U32At(cache, 20), 1u | 1u << 16) << "PCM, one channel";
    EXPECT_EQ(U32At(cache, 24), 22050u);
    // Bytes per second: 22050 frames of 2 bytes each make 44100.
    EXPECT_EQ(U32At(cache, 28), 44100u);
    EXPECT_EQ(U32At(cache, 32), 2u | 16u << 16) << "block align, bits";
    EXPECT_EQ(cache.substr(36, 4), "data");
    EXPECT_EQ(U32At(cache, 40), dataSize);
    EXPECT_EQ(std::memcmp(cache.data() + 44, decoded.data(), dataSize), 0);
    // No temporary file may be left beside the cache once the load has returned.
    EXPECT_FALSE(mFolder.Exists("music/cached_theme.wav.tmp"));

    // Later loads read the cache, never looking at the source.
    std::filesystem::remove(mFolder.Path("music/theme.ogg"));
    ASSERT_TRUE(mMusic->LoadSample(1, "music/theme", false));
    EXPECT_EQ(TakeCalls(), Calls{"Sample_Load music/cached_theme.wav"});
    EXPECT_FALSE(Song(1).mRepeats);
}

TEST_F(FModMusicTest, TheCacheNameSplitsAtTheLaterSeparator)
{
    const struct
    {
        const char* name;
        const char* cache;
    } cases[] = {
        {"data\\music/theme", "data\\music/cached_theme.wav"},
        {"data/music\\theme", "data/music\\cached_theme.wav"},
        {"theme", "cached_theme.wav"},
    };
    for (const auto& test : cases)
    {
        // None of these files exist, so each load fails after trying the cache and then the
        // source, and the log shows both names.
        EXPECT_FALSE(mMusic->LoadSample(0, test.name, true));
        EXPECT_EQ(TakeCalls(), (Calls{std::string("Sample_Load ") + test.cache,
                                      std::string("Sample_Load ") + test.name + ".ogg"}));
    }
    Write("theme.ogg", ReadFixture("tone_mono_22050.ogg"));
    ASSERT_TRUE(mMusic->LoadSample(0, "theme", true));
    EXPECT_TRUE(mFolder.Exists("cached_theme.wav"));
}

TEST_F(FModMusicTest, AnOldCacheIsUsedAndABrokenOneIsMadeAgain)
{
    Write("theme.ogg", ReadFixture("tone_mono_22050.ogg"));
    // Ten frames are far fewer than the source decodes to, so the length tells which of the two
    // files was loaded.
    Write("cached_theme.wav", MonoWave(Values(10, 0, 1)));
    ASSERT_TRUE(mMusic->LoadSample(0, "theme", false));
    EXPECT_EQ(FmodLibrary::Instance().SampleGetLength(Song(0).mHSample), 10u)
        << "the cache is never compared with its source";

    // Six bytes cannot hold a WAVE header, so the load falls back to the source and writes the
    // cache again. It uses id 1 because id 0 keeps the song it already has.
    Write("cached_theme.wav", Bytes{'b', 'r', 'o', 'k', 'e', 'n'});
    ASSERT_TRUE(mMusic->LoadSample(1, "theme", false));
    EXPECT_GT(FmodLibrary::Instance().SampleGetLength(Song(1).mHSample), 1000u);
    EXPECT_EQ(mFolder.Read("cached_theme.wav").substr(0, 4), "RIFF");
}

TEST_F(FModMusicTest, AnIntroAndALoopJoinIntoOneLoopingSample)
{
    const std::vector<int16_t> intro = Values(100, 100, 100);
    // The intro rises above zero and the loop falls below it, so a frame taken from the wrong part
    // shows up in the comparison.
    const std::vector<int16_t> loop = Values(50, -100, -100);
    Write("cached_intro.wav", MonoWave(intro));
    Write("cached_loop.wav", MonoWave(loop));
    ASSERT_TRUE(mMusic->LoadIntroLoopSample(3, "intro", "loop", true));
    // The joined sample has 100 + 50 = 150 frames. Both parts are freed once it exists, and the
    // loop points are inclusive, so the loop covers frames 100 to 149.
    EXPECT_EQ(TakeCalls(), (Calls{"Sample_Load cached_intro.wav", "Sample_Load cached_loop.wav",
                                  "Sample_Alloc 150 0x33 44100", "Sample_Free", "Sample_Free",
                                  "Sample_SetLoopPoints 100 149"}));

    mMusic->PlayMusic(3, 0, true);
    EXPECT_EQ(TakeCalls(), (Calls{"PlaySound 3", "SetLoopMode 3 2", "SetVolume 3 100"}));
    // The library scales channel volumes out of 255.
    const float gain = 100.0f / 255.0f;
    const std::vector<int16_t> out = Render(260);
    // 260 frames play the intro once and return to the start of the loop at frames 150, 200 and
    // 250. At frame 150, (150 - 100) % 50 is 0, the first value of the loop.
    for (size_t frame = 0; frame < 260; ++frame)
    {
        const int16_t value = frame < 100 ? intro[frame] : loop[(frame - 100) % 50];
        ASSERT_EQ(out[frame * 2], std::nearbyint(value * gain)) << frame;
    }

    // Parts that do not match register nothing and are freed.
    Write("cached_slow.wav", MonoWave(loop, 22050));
    Write("cached_bytes.wav", MonoWave(loop, 44100, 8));
    // "slow" differs from the intro in rate and "bytes" in sample size; both load, so two samples
    // must be freed. "missing" does not load, which leaves only the intro to free.
    for (const char* part : {"slow", "bytes", "missing"})
    {
        EXPECT_FALSE(mMusic->LoadIntroLoopSample(4, "intro", part, true)) << part;
        const Calls calls = TakeCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Sample_Free"),
                  std::string(part) == "missing" ? 1 : 2)
            << part;
        FModMusicInfo info;
        EXPECT_FALSE(mMusic->GetSongInfo(4, info));
    }
}

TEST_F(FModMusicTest, SamplesPlayOnTheChannelOfTheirIdWithTheOverallVolumeFoldedIn)
{
    Write("cached_a.wav", MonoWave(Values(4000, 1000, 0)));
    ASSERT_TRUE(mMusic->LoadSample(2, "a", false));
    // Loading into a used id reports success but changes nothing, so mRepeats stays false below
    // although true is passed here.
    EXPECT_TRUE(mMusic->LoadSample(2, "a", true)) << "the id keeps its first song";
    EXPECT_FALSE(Song(2).mRepeats);
    TakeCalls();

    mMusic->SetVolume(0.5);
    mMusic->SetSongVolume(2, 1.0);
    // The song's own volume is still 0 when the overall volume changes, so 0 is sent. Afterwards
    // 1.0 * 0.5 on a scale of 100 gives 50.
    EXPECT_EQ(TakeCalls(), (Calls{"SetVolume 2 0", "SetVolume 2 50"}));
    mMusic->PlayMusic(2, 7, false);
    // The offset 7 appears in none of the calls.
    EXPECT_EQ(TakeCalls(), (Calls{"PlaySound 2", "SetLoopMode 2 1", "SetVolume 2 50"}))
        << "a sample loops by its own flag from its start";
    EXPECT_TRUE(mMusic->IsPlaying(2));
    // 1000 * 50 / 255 is about 196.08, so the expected sample is 196.
    EXPECT_EQ(Render(1)[0], std::nearbyint(1000 * (50.0f / 255.0f)));
    TakeCalls();

    mMusic->FadeIn(2, 0, 0.1, false);
    // FadeIn first asks whether the channel is playing. As it is, only the volume is sent, without
    // a new PlaySound.
    EXPECT_EQ(TakeCalls(), (Calls{"IsPlaying 2", "SetVolume 2 50"})) << "not restarted";
    mMusic->PauseMusic(2);
    EXPECT_EQ(Render(1)[0], 0);
    EXPECT_TRUE(mMusic->IsPlaying(2)) << "a paused channel still plays";
    mMusic->ResumeMusic(2);
    mMusic->StopMusic(2);
    EXPECT_FALSE(mMusic->IsPlaying(2));
    EXPECT_EQ(Song(2).mVolume, 0.0);
    EXPECT_EQ(Song(2).mVolumeAdd, 0.1) << "stopping leaves the fade";
    TakeCalls();
    mMusic->FadeIn(2, 0, 0.1, false);
    // StopMusic had set the volume to 0, so this time FadeIn starts the sample again from silence.
    EXPECT_EQ(TakeCalls(),
              (Calls{"IsPlaying 2", "PlaySound 2", "SetLoopMode 2 1", "SetVolume 2 0"}));
}

TEST_F(FModMusicTest, ModulesTakeTheirOrderAndLoopingFromTheCalls)
{
    EXPECT_FALSE(mMusic->LoadMusic(6, "missing.xm"));
    ASSERT_TRUE(mMusic->LoadMusic(5, "song.xm"));
    mMusic->SetVolume(0.5);
    mMusic->SetSongVolume(5, 1.0);
    TakeCalls();
    mMusic->PlayMusic(5, -1, true);
    // PlayMusic hands the offset on even when it is -1. Its last argument decides the looping
    // value: true gives 1, and false, as in the FadeIn calls below, gives 2.
    EXPECT_EQ(TakeCalls(),
              (Calls{"SetMasterVolume M1 50", "SetLooping M1 1", "PlaySong M1", "SetOrder M1 -1"}));
    mMusic->FadeIn(5, 4, 0.1, false);
    // The song is already playing, so there is no PlaySong, but an offset other than -1 still
    // moves it.
    EXPECT_EQ(TakeCalls(),
              (Calls{"SetMasterVolume M1 50", "SetLooping M1 2", "IsPlaying M1", "SetOrder M1 4"}));
    mMusic->FadeIn(5, -1, 0.1, false);
    EXPECT_EQ(TakeCalls().back(), "IsPlaying M1") << "offset -1 keeps the order";
    mMusic->PauseMusic(5);
    mMusic->ResumeMusic(5);
    mMusic->StopMusic(5);
    EXPECT_EQ(TakeCalls(), (Calls{"SetPaused M1 1", "SetPaused M1 0", "StopSong M1"}));
    mMusic->FadeIn(5, 0, 0.1, false);
    // After StopMusic the volume is 0 and the song no longer plays, so FadeIn sends 0 and includes
    // PlaySong.
    EXPECT_EQ(TakeCalls(), (Calls{"SetMasterVolume M1 0", "SetLooping M1 2", "IsPlaying M1",
                                  "PlaySong M1", "SetOrder M1 0"}));

    // These do nothing in this player.
    mMusic->UnloadMusic(5);
    mMusic->UnloadAllMusic();
    mMusic->PauseAllMusic();
    mMusic->ResumeAllMusic();
    mMusic->SetSongMaxVolume(5, 0.1);
    mMusic->SetMusicAmplify(5, 2.0);
    EXPECT_TRUE(TakeCalls().empty());
    // The cap is untouched by SetSongMaxVolume, and the record can still be read, so the unload
    // calls did not remove the song.
    EXPECT_EQ(Song(5).mVolumeCap, 1.0);
}

TEST_F(FModMusicTest, FadesRunInIdOrderAndStopBelowZero)
{
    // Id 1 is loaded before id 0 on purpose: the calls from Update must follow the ids and not the
    // order of loading.
    ASSERT_TRUE(mMusic->LoadMusic(1, "one.xm"));
    Write("cached_a.wav", MonoWave(Values(100, 1000, 0)));
    ASSERT_TRUE(mMusic->LoadSample(0, "a", true));
    mMusic->PlayMusic(0, 0, false);
    mMusic->FadeOut(0, true, 0.004);
    mMusic->FadeOutAll(false, 0.5);
    // FadeOutAll replaced the step of song 0 with 0.5 as well, so its slow fade has to be set
    // again.
    mMusic->FadeOut(0, true, 0.004);
    EXPECT_EQ(Song(1).mVolumeAdd, -0.5) << "a silent song fades out too";
    TakeCalls();
    mMusic->Update();
    // Song 0 goes from 1 to 0.996, and 99.6 is cut to 99. Song 1 would fall to -0.5 and is held at
    // 0; it gets no StopSong, as FadeOutAll was called with false.
    EXPECT_EQ(TakeCalls(), (Calls{"SetVolume 0 99", "SetMasterVolume M1 0"}));
    // Together with the update above this makes 249 steps, which leave 1 - 249 * 0.004 = 0.004, so
    // the song must not have been stopped yet.
    for (int update = 2; update < 250; ++update)
        mMusic->Update();
    for (const std::string& call : TakeCalls())
        ASSERT_NE(call, "StopSound 0");
    // The 250th step uses up the rest of the volume. The channel is stopped first, and then the
    // volume 0 is sent.
    mMusic->Update();
    EXPECT_EQ(TakeCalls(), (Calls{"StopSound 0", "SetVolume 0 0"}));
    EXPECT_FALSE(mMusic->IsPlaying(0));
}
