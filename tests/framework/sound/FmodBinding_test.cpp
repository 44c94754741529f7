/*
 * Runs the library binding and the sound manager against a fake "fmod.dll", whose table of
 * functions is installed in the module registry by name. The fakes note their set-up, close and
 * free calls in gCalls, so a test can check which were made and in what order, while one static
 * buffer plays the part of a loaded sample. FmodTest puts the fakes in place after the base
 * fixture is up and takes them out before it goes down. The tests cover a library that can't be
 * used, the counting of its users, and an MP3's way through a decode into a cached WAV.
 */
#include "framework/sound/FmodInstance.h"
#include "platform/module/ModuleRegistry.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <cstdio>

using namespace Vela;
using namespace Vela::Test;

namespace
{

// A stand-in library: MP3 files that exist load as a sample of 25 stereo 16-bit frames.
struct FakeSample
{
    uint8_t data[100];
};
// Shared by all loads: a second load refills it and hands out the same pointer, and SampleFree
// only notes the call.
FakeSample gSample;
std::vector<std::string> gCalls;

signed char SetBufferSize(int size)
{
    gCalls.push_back("SetBufferSize " + std::to_string(size));
    return 1;
}
signed char SetHWND(void*)
{
    gCalls.push_back("SetHWND");
    return 1;
}
signed char Init(int rate, int channels, unsigned int flags)
{
    gCalls.push_back("Init " + std::to_string(rate) + " " + std::to_string(channels) + " " +
                     std::to_string(flags));
    return 1;
}
void Close()
{
    gCalls.push_back("Close");
}
// The file is opened only to learn whether it exists; its content is ignored. Byte i of the sample
// is set to i, so a test can tell from a value such as data[99] == 99 that the bytes came from
// here.
FSOUND_SAMPLE* SampleLoad(int, const char* name, unsigned int, int)
{
    FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return nullptr;
    std::fclose(file);
    for (int i = 0; i < 100; ++i)
        gSample.data[i] = static_cast<uint8_t>(i);
    return reinterpret_cast<FSOUND_SAMPLE*>(&gSample);
}
void SampleFree(FSOUND_SAMPLE*)
{
    gCalls.push_back("Free");
}
// The whole range comes back as the first part and the second part is empty. The offset is ignored
// and the length is returned as asked, so a caller must not ask for more than the 100 bytes held.
signed char SampleLock(FSOUND_SAMPLE* sample, int, int length, void** first, void** second,
                       unsigned int* firstLength, unsigned int* secondLength)
{
    *first = reinterpret_cast<FakeSample*>(sample)->data;
    *second = nullptr;
    *firstLength = static_cast<unsigned int>(length);
    *secondLength = 0;
    return 1;
}
signed char SampleUnlock(FSOUND_SAMPLE*, void*, void*, unsigned int, unsigned int)
{
    return 1;
}
// In frames, not bytes: 25 frames of 2 channels of 2 bytes fill the 100 bytes of FakeSample.
unsigned int SampleGetLength(FSOUND_SAMPLE*)
{
    return 25;
}
// Only the frequency is written; the other outputs keep what the caller had in them.
signed char SampleGetDefaults(FSOUND_SAMPLE*, int* frequency, int*, int*, int*)
{
    *frequency = 11025;
    return 1;
}
unsigned int SampleGetMode(FSOUND_SAMPLE*)
{
    return 0x02;
}
// Fills table entries that need no behaviour. The result is value-initialised: null for a pointer,
// 0 for a number.
template <typename Result, typename... Args> Result Unused(Args...)
{
    return Result{};
}

// The names carry the stdcall suffix, the bytes of arguments: Init takes three of 4 bytes, hence
// @12. Order matters at the end, since one test drops the last entry and expects its name in the
// error message.
std::vector<PlatformExport> FakeExports()
{
    return {
        {"_FSOUND_SetBufferSize@4", PlatformExportOf(&SetBufferSize)},
        {"_FSOUND_SetHWND@4", PlatformExportOf(&SetHWND)},
        {"_FSOUND_Init@12", PlatformExportOf(&Init)},
        {"_FSOUND_Close@0", PlatformExportOf(&Close)},
        {"_FSOUND_Sample_Load@16", PlatformExportOf(&SampleLoad)},
        {"_FSOUND_Sample_Alloc@28", PlatformExportOf(&Unused<FSOUND_SAMPLE*>)},
        {"_FSOUND_Sample_Free@4", PlatformExportOf(&SampleFree)},
        {"_FSOUND_Sample_Lock@28", PlatformExportOf(&SampleLock)},
        {"_FSOUND_Sample_Unlock@20", PlatformExportOf(&SampleUnlock)},
        {"_FSOUND_Sample_SetLoopPoints@12", PlatformExportOf(&Unused<signed char>)},
        {"_FSOUND_Sample_GetLength@4", PlatformExportOf(&SampleGetLength)},
        {"_FSOUND_Sample_GetDefaults@20", PlatformExportOf(&SampleGetDefaults)},
        {"_FSOUND_Sample_GetMode@4", PlatformExportOf(&SampleGetMode)},
        {"_FSOUND_PlaySound@8", PlatformExportOf(&Unused<int>)},
        {"_FSOUND_StopSound@4", PlatformExportOf(&Unused<signed char>)},
        {"_FSOUND_SetVolume@8", PlatformExportOf(&Unused<signed char>)},
        {"_FSOUND_SetPaused@8", PlatformExportOf(&Unused<signed char>)},
        {"_FSOUND_SetLoopMode@8", PlatformExportOf(&Unused<signed char>)},
        {"_FSOUND_IsPlaying@4", PlatformExportOf(&Unused<signed char>)},
        {"_FSOUND_Stream_OpenFile@12", PlatformExportOf(&Unused<FSOUND_STREAM*>)},
        {"_FSOUND_Stream_Close@4", PlatformExportOf(&Unused<signed char>)},
        {"_FSOUND_Stream_Play@8", PlatformExportOf(&Unused<int>)},
        {"_FMUSIC_LoadSong@4", PlatformExportOf(&Unused<FMUSIC_MODULE*>)},
        {"_FMUSIC_PlaySong@4", PlatformExportOf(&Unused<signed char>)},
        {"_FMUSIC_StopSong@4", PlatformExportOf(&Unused<signed char>)},
        {"_FMUSIC_SetLooping@8", PlatformExportOf(&Unused<signed char>)},
        {"_FMUSIC_SetOrder@8", PlatformExportOf(&Unused<signed char>)},
        {"_FMUSIC_SetPaused@8", PlatformExportOf(&Unused<signed char>)},
        {"_FMUSIC_SetMasterVolume@8", PlatformExportOf(&Unused<signed char>)},
        {"_FMUSIC_IsPlaying@4", PlatformExportOf(&Unused<signed char>)},
    };
}

class FmodTest : public SoundDeviceTest
{
protected:
    void SetUp() override
    {
        SoundDeviceTest::SetUp();
        gCalls.clear();
        // Installed after the base set-up, whose own manager is made with the library setting off.
        PlatformFakeModule("fmod.dll", FakeExports());
    }
    void TearDown() override
    {
        PlatformRestoreModule("fmod.dll");
        SoundDeviceTest::TearDown();
    }
};

} // namespace

TEST(FmodBinding, AMissingLibraryOrEntryPointEndsTheProgram)
{
    // This style starts the test program afresh for each death test, so the child doesn't inherit
    // the state of a process already running other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the hidden module does not affect later tests.
    // Exit code 5 is reached only if LoadFmod returns, and it then fails the check for code 0.
    EXPECT_EXIT(
        {
            PlatformHideModule("fmod.dll");
            LoadFmod();
            std::exit(5);
        },
        testing::ExitedWithCode(0), "\\[Error\\] Can't find fmod.dll\\.");
    std::vector<PlatformExport> exports = FakeExports();
    // Takes out "_FMUSIC_IsPlaying@4", so that everything but the last entry point is found.
    exports.pop_back();
    EXPECT_EXIT(
        {
            PlatformFakeModule("fmod.dll", exports);
            LoadFmod();
            std::exit(5);
        },
        testing::ExitedWithCode(0),
        "\\[Error\\] \"_FMUSIC_IsPlaying@4\" function not found in fmod.dll");
}

// Two loads need two frees: the record stays at one address until the second free clears gFMod. A
// further free with no user left changes nothing.
TEST_F(FmodTest, TheSharedRecordLivesFromTheFirstUserToTheLast)
{
    LoadFmod();
    FMOD_INSTANCE* first = gFMod;
    LoadFmod();
    EXPECT_EQ(gFMod, first);
    EXPECT_EQ(gFMod->FSOUND_Sample_GetLength(nullptr), 25u);
    FreeFmod();
    EXPECT_EQ(gFMod, first);
    FreeFmod();
    EXPECT_EQ(gFMod, nullptr);
    FreeFmod();
    EXPECT_EQ(gFMod, nullptr);
}

TEST_F(FmodTest, Mp3FilesDecodeThroughTheLibraryAndTheirCacheServesLaterRuns)
{
    const HWND window = CreateWindowExA(0, "MainWindow", "Fmod", WS_POPUP, 0, 0, 8, 8, nullptr,
                                        nullptr, nullptr, nullptr);
    // Not real MP3 data; the fake loader only needs the file to exist.
    Write("song.mp3", Bytes(16, 1));
    {
        DSoundManager withFmod(window, true);
        // The log holds the start-up calls alone, in the order the manager must make them.
        EXPECT_EQ(gCalls,
                  (std::vector<std::string>{"SetHWND", "SetBufferSize 200", "Init 44100 64 2"}));
        ASSERT_TRUE(withFmod.LoadSound(0, "song"));
        EXPECT_EQ(withFmod.GetSoundSize(0), 100u);
        EXPECT_TRUE(mFolder.Exists("cached/song.wav"));
    }
    // The manager was destroyed at the end of the block, and closing the library was the last call
    // it made.
    EXPECT_EQ(gCalls.back(), "Close");
    EXPECT_EQ(gFMod, nullptr) << "the manager let go of the library";

    // Without the setting no MP3 is tried, but the cache made from one is used.
    ASSERT_TRUE(mManager->LoadSound(0, "song"));
    WAVEFORMATEX format = {};
    const Bytes data = SourceData(0, &format);
    ASSERT_EQ(data.size(), 100u);
    // The last byte of the fake's 0 to 99 pattern, read back through the cached WAV.
    EXPECT_EQ(data[99], 99);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 11025u);
    // With the cache gone only song.mp3 is left, which this manager does not try, so the load must
    // fail.
    std::filesystem::remove(mFolder.Path("cached/song.wav"));
    EXPECT_FALSE(mManager->LoadSound(0, "song"));
}
