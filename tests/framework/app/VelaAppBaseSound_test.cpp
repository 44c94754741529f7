/*
 * Checks volume, muting and sample playing with a music interface and a sound manager that record
 * what they are told. The fixture puts both into the application, and the tests compare the level
 * the application stores with the level it passes on. While the mute count is above 0 the level
 * passed on is 0 and the stored one is kept for the last Unmute.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"
#include "platform/mixer/MixerHooks.h"

#include <gtest/gtest.h>

using namespace Vela;

namespace
{

// Remembers the levels it is given.
class RecordingMusic : public MusicInterface
{
public:
    // No test sets a negative level, so -1 means "never called" and cannot be taken for the 0 of
    // muting.
    double mVolume = -1.0;
    void SetVolume(double volume) override { mVolume = volume; }
};

// A silent manager that can pretend one id is sounding.
class RecordingSoundManager : public DSoundManager
{
public:
    RecordingSoundManager() : DSoundManager(nullptr, false) {}
    double mAppliedVolume = -1.0;
    int mInstancesTaken = 0;
    // An id that no test plays, so nothing seems to sound until a test changes it.
    unsigned int mPlayingId = 1000;

    void SetVolume(double volume) override { mAppliedVolume = volume; }
    SoundInstance* GetSoundInstance(unsigned int id) override
    {
        ++mInstancesTaken;
        return DSoundManager::GetSoundInstance(id);
    }
    bool IsSoundPlaying(unsigned int id) override { return id == mPlayingId; }
};

class AppSoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mApp.mSoundManager = mSound = new RecordingSoundManager();
        mApp.mMusicInterface = mMusic = new RecordingMusic();
    }

    VelaAppBase mApp;
    RecordingSoundManager* mSound;
    RecordingMusic* mMusic;
};

} // namespace

TEST_F(AppSoundTest, MuteIsCountedAndAppliedToBothVolumes)
{
    mApp.SetMusicVolume(0.6);
    mApp.SetSfxVolume(0.7);
    EXPECT_EQ(mMusic->mVolume, 0.6);
    EXPECT_EQ(mSound->mAppliedVolume, 0.7);

    mApp.Mute();
    mApp.Mute(true);
    // The count goes 1, 2 and back to 1, so one Unmute does not end two mutes.
    mApp.Unmute();
    EXPECT_TRUE(mApp.IsMuted());
    EXPECT_EQ(mMusic->mVolume, 0.0);
    EXPECT_EQ(mSound->mAppliedVolume, 0.0);
    mApp.SetMusicVolume(0.5);
    EXPECT_EQ(mMusic->mVolume, 0.0) << "a change while muted is only stored";
    EXPECT_EQ(mApp.GetMusicVolume(), 0.5);

    mApp.Unmute(true);
    EXPECT_FALSE(mApp.IsMuted());
    EXPECT_EQ(mApp.mAutoMuteCount, 0);
    EXPECT_EQ(mMusic->mVolume, 0.5);
    EXPECT_EQ(mSound->mAppliedVolume, 0.7);

    mApp.Unmute();
    EXPECT_EQ(mApp.mMuteCount, 0) << "unmuting at 0 only applies the volumes again";
    // Had the Unmute above taken the count to -1, this Mute would only reach 0 and the sound would
    // stay on.
    mApp.Mute();
    EXPECT_TRUE(mApp.IsMuted());
}

TEST_F(AppSoundTest, MasterVolumeReplacesTheStoredEffectsVolumeWithoutApplyingIt)
{
    mApp.SetSfxVolume(0.7);
    // 0.3 x 65535 is 19660.5, and the mixer keeps 19660, so the level read back is slightly below
    // 0.3.
    mApp.SetMasterVolume(0.3);
    EXPECT_EQ(mApp.GetSfxVolume(), 0.3);
    EXPECT_EQ(mSound->mAppliedVolume, 0.7);
    // The system mixer keeps whole steps of 1/65535.
    EXPECT_EQ(mApp.GetMasterVolume(), 19660 / 65535.0);
    // The mixer level outlives the application object and would carry over into later tests.
    Platform::ResetMixer();
}

TEST_F(AppSoundTest, PlayingTakesAnInstanceOnlyWhenItWillPlay)
{
    mApp.PlaySample(4);
    mApp.PlaySamplePanned(4, -2000);
    EXPECT_EQ(mSound->mInstancesTaken, 2);

    mSound->mPlayingId = 4;
    // With true, a sample that already sounds is left alone; the calls above took an instance each
    // time.
    mApp.PlaySample(4, true);
    EXPECT_EQ(mSound->mInstancesTaken, 2) << "already sounding";
    mApp.PlaySample(5, true);
    EXPECT_EQ(mSound->mInstancesTaken, 3);
    EXPECT_TRUE(mApp.IsSamplePlaying(4));
    EXPECT_FALSE(mApp.IsSamplePlaying(5));
}

TEST(AppSound, AskingWhetherASampleSoundsHoldsNoChannel)
{
    VelaAppBase app;
    auto* sound = new DSoundManager(nullptr, false);
    app.mSoundManager = sound;
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(app.IsSamplePlaying(7));
    // These instances use up every channel. If the questions above had each taken one, the manager
    // would have run out and returned null here.
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        EXPECT_NE(sound->GetSoundInstance(7), nullptr) << i;

    VelaAppBase silent; // no sound manager yet: nothing plays, nothing fails
    silent.PlaySample(1);
    silent.PlaySamplePanned(1, 0);
    EXPECT_FALSE(silent.IsSamplePlaying(1));
}
