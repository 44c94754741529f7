/*
 * Exercises the sound manager with a null window, so no device is opened and its silent answers
 * are what gets checked. The fixture switches the platform to a fake clock for the length of a
 * test and back again afterwards. The tests go from id ranges and name lookup, through single
 * instances, to how a full set of channels gives slots back. The last test stands apart from the
 * fixture and covers the plain MusicInterface.
 */
#include "framework/sound/DSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"
#include "platform/time/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vela;

namespace
{

class SilentSoundManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Members are constructed before SetUp runs, so mManager already exists when the fake
        // clock takes over; what the test bodies call then runs under fake time.
        PlatformUseFakeClock(true);
        PlatformSetFakeTime(50000);
    }
    void TearDown() override { PlatformUseFakeClock(false); }

    // No window: no device.
    DSoundManager mManager{nullptr, false};
};

} // namespace

TEST_F(SilentSoundManagerTest, WithoutAWindowLoadsNothingButAnswers)
{
    EXPECT_FALSE(mManager.Initialized());
    EXPECT_TRUE(mManager.LoadSound(0, "sounds/click"));
    EXPECT_TRUE(mManager.LoadSound(255, "sounds/click"));
    // Ids run from 0 to 255, so 256 is the first one refused, and -1 cast to unsigned int lies far
    // above that.
    EXPECT_FALSE(mManager.LoadSound(256, "sounds/click"));
    EXPECT_FALSE(mManager.LoadSound(static_cast<unsigned int>(-1), "sounds/click"));
    // Nothing is remembered, so every new name lands on the highest id.
    EXPECT_EQ(mManager.FindOrLoadSound("a"), 255);
    EXPECT_EQ(mManager.FindOrLoadSound("b"), 255);
    // An empty name matches the first id whose name is empty.
    EXPECT_EQ(mManager.FindOrLoadSound(""), 0);
    EXPECT_TRUE(mManager.SetBaseVolume(255, 0.5));
    EXPECT_FALSE(mManager.SetBaseVolume(256, 0.5));
    EXPECT_TRUE(mManager.SetBasePan(0, -300));
    EXPECT_FALSE(mManager.SetBasePan(256, 0));
    EXPECT_EQ(mManager.GetSoundInstance(256), nullptr);
}

TEST_F(SilentSoundManagerTest, InstancesAreSilentAndDistinct)
{
    SoundInstance* first = mManager.GetSoundInstance(3);
    SoundInstance* second = mManager.GetSoundInstance(3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(first->Play(false, false));
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(mManager.IsSoundPlaying(3));
    first->SetBaseVolume(0.5);
    // The base volume is kept apart from what GetVolume reports, which still reads 1.0 after 0.5
    // was set.
    EXPECT_EQ(first->GetVolume(), 1.0);
    // Never played with auto release: not released until the holder says so.
    EXPECT_FALSE(second->IsReleased());
    second->Release();
    EXPECT_TRUE(second->IsReleased());
}

TEST_F(SilentSoundManagerTest, ChannelsFillUpAndFinishedAutoReleaseInstancesAreRecycled)
{
    std::vector<SoundInstance*> held;
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        held.push_back(mManager.GetSoundInstance(1));
    EXPECT_EQ(mManager.GetSoundInstance(1), nullptr);
    PlatformAdvanceFakeTime(5000);
    EXPECT_EQ(mManager.GetSoundInstance(1), nullptr) << "taken and never played keeps its channel";

    // A silent instance played with auto release is free at the next query.
    held[0]->Play(false, true);
    // Only held[0] was played with auto release, so one channel opens: this call takes it and the
    // next finds none.
    EXPECT_NE(mManager.GetSoundInstance(2), nullptr);
    EXPECT_EQ(mManager.GetSoundInstance(2), nullptr);

    // StopAllSounds leaves an auto-release instance recyclable.
    held[5]->Play(false, true);
    mManager.StopAllSounds();
    EXPECT_NE(mManager.GetSoundInstance(2), nullptr);
}

TEST(MusicInterface, TheSilentPlayerLoadsAndPlaysNothing)
{
    MusicInterface music;
    EXPECT_FALSE(music.LoadMusic(0, "data/sound/menu_sample.ogg"));
    music.FadeIn(0, 0, 0.02, false);
    music.PlayMusic(1, -1, true);
    music.SetVolume(0.5);
    music.Update();
    for (int id = -1; id <= 5; ++id)
        EXPECT_FALSE(music.IsPlaying(id));
}
