/*
 * Drives the sound manager over the platform layer's DirectSound, whose calls can be logged and
 * whose results can be set through hooks. Most tests write a short WAVE file, load it under an id,
 * take instances and then call Render, because a sound that does not loop ends only when its
 * frames have been mixed. When released channels are swept depends on the fake clock, which the
 * tests advance by hand. The last test builds its own managers on a second window to check how
 * start-up falls back.
 */
#include "framework/sound/SoundInstance.h"
#include "platform/module/ModuleRegistry.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <atomic>
#include <thread>

using namespace Vela;
using namespace Vela::Test;

namespace
{

class ManagerTest : public SoundDeviceTest
{
protected:
    // Writes a mono file in which every sample has the same value, so mixed output can be compared
    // with that value directly. The ASSERT leaves only this helper: a failed load marks the test
    // as failed, but the test body carries on.
    void LoadTone(unsigned int id, size_t frames = 100, int16_t value = 1000)
    {
        Write("tone.wav", Wave(1, 44100, 16, Samples16(std::vector<int16_t>(frames, value))));
        ASSERT_TRUE(mManager->LoadSound(id, "tone"));
    }
};

// A window for managers made outside the fixture's.
HWND MakeWindow()
{
    // The window class "MainWindow" must already be registered when this runs, or CreateWindowExA
    // returns null.
    return CreateWindowExA(0, "MainWindow", "Other", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr,
                           nullptr, nullptr);
}

} // namespace

TEST_F(ManagerTest, ThirtyTwoChannelsFillUpAndFreedOnesAreReused)
{
    LoadTone(0);
    std::vector<SoundInstance*> held;
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        held.push_back(mManager->GetSoundInstance(0));
    EXPECT_EQ(std::count(held.begin(), held.end(), nullptr), 0);
    EXPECT_EQ(mManager->GetSoundInstance(0), nullptr);
    PlatformAdvanceFakeTime(5000);
    EXPECT_EQ(mManager->GetSoundInstance(0), nullptr) << "taken and never played keeps its channel";

    // One release opens one channel: the next call gets it and the call after that is refused
    // again.
    held[7]->Release();
    SoundInstance* reused = mManager->GetSoundInstance(0);
    EXPECT_NE(reused, nullptr);
    EXPECT_EQ(mManager->GetSoundInstance(0), nullptr);

    // Every one played with auto release and finished: the search recycles at once,
    // whether or not a sweep is due.
    for (SoundInstance* instance : held)
    {
        // The channel of held[7] now belongs to reused, so the old pointer must not be played;
        // reused is played on its own below.
        if (instance != held[7])
            instance->Play(false, true);
    }
    reused->Play(false, true);
    // 200 frames outlast the 100 of the tone, so every instance has ended by the time the channels
    // are asked for again.
    Render(200);
    EXPECT_FALSE(mManager->IsSoundPlaying(0));
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        EXPECT_NE(mManager->GetSoundInstance(0), nullptr) << i;
}

TEST_F(ManagerTest, ReleasedChannelsAreSweptAtMostOncePerSecond)
{
    LoadTone(0);
    LogCalls();
    std::vector<SoundInstance*> held;
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        held.push_back(mManager->GetSoundInstance(0));
    // Taking the log also empties it, so each call counts only the releases made since the
    // previous one.
    auto releases = []
    {
        int count = 0;
        for (const std::string& call : Platform::TakeDirectSoundCalls())
            count += call.find(" Release") != std::string::npos;
        return count;
    };
    // Drops what was logged while the channels were being filled.
    releases();
    held[30]->Release();
    held[31]->Release();
    // 500 is still within the second, so the next request frees only the channel it reuses. With
    // the 600 added below, 1100 have passed and a sweep is due.
    PlatformAdvanceFakeTime(500);
    ASSERT_NE(mManager->GetSoundInstance(0), nullptr);
    EXPECT_EQ(releases(), 1) << "no sweep yet: only the channel taken is freed";
    PlatformAdvanceFakeTime(600);
    ASSERT_NE(mManager->GetSoundInstance(0), nullptr);
    EXPECT_EQ(releases(), 1) << "the sweep frees the other, which is then taken";
}

TEST_F(ManagerTest, SoundsPlayedFromAnotherThreadLiveThroughTheMainThreadsSweeps)
{
    // Four frames: every sound ends in the next mix.
    LoadTone(0, 4);
    // Both variables are atomic because the loading thread writes them; the main thread polls done
    // in its loop while that thread is still running.
    std::atomic<bool> done{false};
    std::atomic<int32_t> played{0};
    // The loading thread plays as the application does: an instance, played once, released
    // by the manager when it has ended.
    std::thread loading(
        [&]
        {
            for (int32_t i = 0; i < 2000; ++i)
            {
                // Null is a normal answer here when all channels are busy, and that round simply
                // plays nothing. The test can therefore only expect played to be above zero, not
                // 2000.
                if (SoundInstance* instance = mManager->GetSoundInstance(0))
                    played += instance->Play(false, true) ? 1 : 0;
            }
            done = true;
        });
    // Meanwhile the main thread plays, mixes and sweeps the ended sounds every round.
    while (!done)
    {
        // One past the interval makes a sweep due in every round, which gives the two threads the
        // most chances to meet.
        PlatformAdvanceFakeTime(DSoundManager::kSweepInterval + 1);
        if (SoundInstance* instance = mManager->GetSoundInstance(0))
            instance->Play(false, true);
        mManager->IsSoundPlaying(0);
        mManager->SetVolume(0.5);
        Render(8);
    }
    // After the join no other thread can take a channel. The last Render then ends whatever is
    // still playing, so every channel must be available.
    loading.join();
    EXPECT_GT(played, 0);
    Render(8);
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        EXPECT_NE(mManager->GetSoundInstance(0), nullptr) << i;
}

TEST_F(ManagerTest, IdsAndNames)
{
    EXPECT_EQ(mManager->GetSoundInstance(5), nullptr) << "an id without a sound";
    EXPECT_EQ(mManager->GetSoundInstance(256), nullptr);
    EXPECT_FALSE(mManager->SetBaseVolume(256, 0.5));
    EXPECT_FALSE(mManager->SetBasePan(256, 100));
    EXPECT_FALSE(mManager->LoadSound(256, "tone"));

    // 0x80 is the zero level of unsigned 8-bit samples, so both files hold silence; only their
    // names matter here.
    Write("a.wav", Wave(1, 22050, 8, Bytes(8, 0x80)));
    Write("b.wav", Wave(1, 22050, 8, Bytes(8, 0x80)));
    // New names are placed from the highest free id downwards, so "a" gets 255 and "b" gets 254.
    EXPECT_EQ(mManager->FindOrLoadSound("a"), 255);
    EXPECT_EQ(mManager->FindOrLoadSound("b"), 254);
    LogCalls();
    EXPECT_EQ(mManager->FindOrLoadSound("a"), 255);
    EXPECT_TRUE(Platform::TakeDirectSoundCalls().empty()) << "found without loading";
    EXPECT_EQ(mManager->FindOrLoadSound(""), 0) << "the first id whose name is empty";
    EXPECT_EQ(mManager->FindOrLoadSound("missing"), -1);

    // Since "b" still holds 254, the freed 255 is again the highest free id when "a" is loaded
    // once more.
    mManager->ReleaseSound(255);
    EXPECT_EQ(mManager->GetSoundInstance(255), nullptr);
    EXPECT_EQ(mManager->FindOrLoadSound("a"), 255) << "its name went with the sound";
}

TEST_F(ManagerTest, SoundsPlayThroughTheMixWithTheirBaseSettings)
{
    LoadTone(3, 100, 1000);
    // DirectSound pans in hundredths of a decibel, and -10000 is the far left end of its range.
    ASSERT_TRUE(mManager->SetBasePan(3, -10000));
    SoundInstance* instance = mManager->GetSoundInstance(3);
    ASSERT_TRUE(instance->Play(false, true));
    EXPECT_TRUE(mManager->IsSoundPlaying(3));
    EXPECT_FALSE(mManager->IsSoundPlaying(4));
    // The output interleaves left and right, so index 2 * n is the left sample of frame n. Frame
    // 99 is the last one of the tone and frame 100 the first after it.
    const std::vector<int16_t> out = Render(120);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], 0) << "panned fully left";
    EXPECT_EQ(out[2 * 99], 1000);
    EXPECT_EQ(out[2 * 100], 0);
    EXPECT_FALSE(mManager->IsSoundPlaying(3));
}

TEST_F(ManagerTest, StopAllSoundsKeepsAutoReleaseInstancesRecyclable)
{
    LoadTone(0, 1000);
    SoundInstance* played = mManager->GetSoundInstance(0);
    SoundInstance* kept = mManager->GetSoundInstance(0);
    played->Play(true, true);
    kept->Play(true, false);
    // Starts at 2 because played and kept already hold two channels. These instances are never
    // played, so they keep theirs.
    for (int i = 2; i < SoundManager::kMaxChannels; ++i)
        mManager->GetSoundInstance(0);
    mManager->StopAllSounds();
    EXPECT_FALSE(mManager->IsSoundPlaying(0));
    EXPECT_TRUE(played->IsReleased());
    EXPECT_FALSE(kept->IsReleased());
    // Only the channel of played can come back: kept was not played with auto release, and the
    // others were never played. Hence one success and then null.
    EXPECT_NE(mManager->GetSoundInstance(0), nullptr);
    EXPECT_EQ(mManager->GetSoundInstance(0), nullptr);
}

TEST_F(ManagerTest, TheMasterVolumeIsTheWaveOutMixerLevel)
{
    mManager->SetMasterVolume(0.5);
    // 0.5 * 65535 is 32767.5, which is cut to 32767. Reading it back therefore gives slightly less
    // than 0.5, and the mixer gain is compared with a tolerance.
    EXPECT_EQ(Platform::WaveOutVolume(), 32767u);
    EXPECT_EQ(mManager->GetMasterVolume(), 32767 / 65535.0);
    EXPECT_NEAR(Platform::AudioMixer::Instance().MasterGain(), 0.5, 1e-4);

    Platform::MixerHooks hooks;
    hooks.openResult = MMSYSERR_NODRIVER;
    Platform::SetMixerHooks(hooks);
    EXPECT_EQ(mManager->GetMasterVolume(), 1.0) << "no mixer reads as full volume";
    // The mixer cannot be opened while the hook is set, so this call changes nothing and the level
    // from the first call remains.
    mManager->SetMasterVolume(0.1);
    Platform::SetMixerHooks(Platform::MixerHooks());
    EXPECT_EQ(Platform::WaveOutVolume(), 32767u) << "and takes nothing";
}

TEST_F(ManagerTest, WithoutADeviceTheManagerRunsSilent)
{
    const HWND window = MakeWindow();
    // The module is present but exports nothing, so looking up DirectSoundCreate fails. It has to
    // be restored before the next manager, which tests a failing creation call instead.
    PlatformFakeModule("dsound.dll", {});
    EXPECT_FALSE(DSoundManager(window, false).Initialized()) << "no DirectSoundCreate";
    PlatformRestoreModule("dsound.dll");

    Platform::DirectSoundHooks hooks;
    hooks.createResult = DSERR_NODRIVER;
    Platform::SetDirectSoundHooks(hooks);
    DSoundManager failed(window, false);
    EXPECT_FALSE(failed.Initialized());
    EXPECT_TRUE(failed.LoadSound(4, "tone")) << "loads succeed without loading";
    SoundInstance* silent = failed.GetSoundInstance(4);
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->Play(false, true));

    // The priority level refused: the normal level and no primary buffer.
    hooks = Platform::DirectSoundHooks();
    // Level 2 is DSSCL_PRIORITY and level 1 is DSSCL_NORMAL; 8878000a in the log is
    // DSERR_ALLOCATED.
    hooks.priorityLevelResult = DSERR_ALLOCATED;
    hooks.logCalls = true;
    Platform::SetDirectSoundHooks(hooks);
    {
        DSoundManager normal(window, false);
        EXPECT_TRUE(normal.Initialized());
        const std::vector<std::string> calls = Platform::TakeDirectSoundCalls();
        EXPECT_EQ(calls, (std::vector<std::string>{"DirectSoundCreate",
                                                   "device SetCooperativeLevel 2 failed 8878000a",
                                                   "device SetCooperativeLevel 1"}));
    }
    // The manager above is destroyed at its closing brace. Whatever it logged on the way out is
    // dropped here, so that the next list starts with DirectSoundCreate.
    Platform::TakeDirectSoundCalls();
    hooks.priorityLevelResult = DS_OK;
    Platform::SetDirectSoundHooks(hooks);
    {
        DSoundManager priority(window, false);
        const std::vector<std::string> calls = Platform::TakeDirectSoundCalls();
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[1], "device SetCooperativeLevel 2");
        EXPECT_EQ(calls[2].find("device CreateSoundBuffer primary = buffer"), 0u);
        EXPECT_NE(calls[3].find("SetFormat 44100"), std::string::npos);
        // Passing true asks for level 1, although this manager had obtained level 2 when it
        // started.
        priority.SetCooperativeWindow(window, true);
        EXPECT_EQ(Platform::TakeDirectSoundCalls(),
                  (std::vector<std::string>{"device SetCooperativeLevel 1"}));
    }
}
