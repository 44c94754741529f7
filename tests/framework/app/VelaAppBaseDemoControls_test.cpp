/*
 * Drives the playback controls of a demo through single key presses and headless prompts, then
 * checks the fields they change. The fixture gives the app a demo of 10000 updates and a registry
 * in a temporary folder. Jumps are worked out backwards from the demo's length, at 100 updates a
 * second, and take effect only as a target update number that lies ahead of the current one.
 */
#include "framework/app/VelaAppBase.h"
#include "platform/process/LastError.h"
#include "platform/prompt/headless/HeadlessPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStorage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Vela;

namespace
{

class DemoControlsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the reload, so that the registry is looked up under the temporary folder.
        setenv("XDG_CONFIG_HOME", mFolder.Path().c_str(), 1);
        PlatformRegistryReload();
        HeadlessPrompt::Instance().Reset();
        mApp.mRegKey = "Vela\\Controls";
        mApp.mPlayingDemoBuffer = true;
        mApp.mDemoLength = 10000;
    }
    void TearDown() override { HeadlessPrompt::Instance().Reset(); }

    void Keys(const std::string& keys)
    {
        for (char key : keys)
            mApp.HandleDemoPlaybackKey(key);
    }

    TempFolder mFolder;
    VelaAppBase mApp;
};

} // namespace

TEST_F(DemoControlsTest, SpeedKeys)
{
    // Each plus multiplies by 1.5, so two give 2.25, and a minus divides by the same factor.
    Keys("++");
    EXPECT_DOUBLE_EQ(mApp.mUpdateMultiplier, 2.25);
    Keys("-");
    EXPECT_DOUBLE_EQ(mApp.mUpdateMultiplier, 1.5);
    Keys("=");
    EXPECT_EQ(mApp.mUpdateMultiplier, 1.0);
    // Thirty steps of 1.5 would give about 190000, far beyond the cap of 64.
    Keys(std::string(30, '+'));
    EXPECT_EQ(mApp.mUpdateMultiplier, 64.0) << "capped";
    Keys(std::string(30, '-'));
    EXPECT_EQ(mApp.mUpdateMultiplier, 1.0 / 64.0) << "and floored";
}

TEST_F(DemoControlsTest, DigitsJumpToTimesBeforeTheEndButNeverBack)
{
    struct Case
    {
        char key;
        int32_t target;
    };
    // The digits 4 to 9 stand for 12000, 9000, 6000, 3000, 1000 and 500 updates before the end.
    // For 4 that is 10000 - 12000 = -2000, which is behind update 0, so the target stays 0.
    for (const Case& c : {Case{'0', 10000}, Case{'4', -2000}, Case{'5', 1000}, Case{'6', 4000},
                          Case{'7', 7000}, Case{'8', 9000}, Case{'9', 9500}})
    {
        mApp.mUpdateCount = 0;
        mApp.mFastForwardToUpdateNum = 0;
        Keys(std::string(1, c.key));
        EXPECT_EQ(mApp.mFastForwardToUpdateNum, c.target > 0 ? c.target : 0) << c.key;
    }
    // Past the point already: nothing changes.
    mApp.mUpdateCount = 9700;
    mApp.mFastForwardToUpdateNum = 0;
    // The 9 would aim at 9500, which update 9700 has passed, and the other three digits set no
    // target either.
    Keys("9123");
    EXPECT_EQ(mApp.mFastForwardToUpdateNum, 0);
    // The length comes from the demo file: the lowest one is behind every update.
    mApp.mDemoLength = INT32_MIN;
    mApp.mUpdateCount = 0;
    // INT32_MIN - 12000 does not fit in 32 bits. If it wrapped round, it would become a large
    // positive target and start a jump.
    Keys("4");
    EXPECT_EQ(mApp.mFastForwardToUpdateNum, 0);
}

TEST_F(DemoControlsTest, StepPauseRunToEndAndSound)
{
    mApp.mUpdateCount = 300;
    Keys("n");
    EXPECT_EQ(mApp.mFastForwardToUpdateNum, 301);
    EXPECT_TRUE(mApp.mFastForwardStep);
    Keys("P");
    EXPECT_TRUE(mApp.mPlaybackPaused);
    Keys("p");
    EXPECT_FALSE(mApp.mPlaybackPaused);
    Keys("m");
    EXPECT_TRUE(mApp.mFastForwardToEnd);

    mApp.mMusicVolume = 0.6;
    mApp.mSfxVolume = 0.0;
    // Each volume is swapped with its remembered value: 0.6 is put away for the music here and
    // comes back at the second press.
    Keys("s");
    EXPECT_EQ(mApp.mMusicVolume, 0.0);
    EXPECT_EQ(mApp.mSfxVolume, 0.0) << "already silent: back to the remembered 0";
    Keys("S");
    EXPECT_EQ(mApp.mMusicVolume, 0.6);
    EXPECT_EQ(mApp.mSfxVolume, 0.0);
}

TEST_F(DemoControlsTest, JumpToTime)
{
    HeadlessPrompt& prompt = HeadlessPrompt::Instance();
    // The settings made the key at start.
    mApp.mPlayingDemoBuffer = false;
    // Playback is switched off for this write, because a write made during playback does not reach
    // the store.
    mApp.RegistryWriteInteger("InProgress", 1);
    mApp.mPlayingDemoBuffer = true;
    struct Case
    {
        const char* typed;
        int32_t target;
    };
    // (seconds + 1) x 100 updates before the end.
    for (const Case& c : {Case{"1:30", 10000 - 9100}, Case{"abc", 9900}, Case{" 5", 9400},
                          Case{"0:1:0", 10000 - 6100}, Case{"::12", 8700}})
    {
        // "1:30" is 90 seconds, so the target is 91 x 100 = 9100 updates before the end, or 900.
        // Text without a number counts as 0 seconds and still goes back 100 updates, to 9900.
        mApp.mFastForwardToUpdateNum = 0;
        prompt.SetTextAnswer(std::string(c.typed));
        mApp.JumpToTimeDialog();
        EXPECT_EQ(prompt.LastCaption(), "Jump To Time");
        EXPECT_EQ(mApp.mFastForwardToUpdateNum, c.target) << c.typed;
    }
    // The last text typed comes back in the next prompt; a cancel changes nothing.
    prompt.SetTextAnswer(std::nullopt);
    mApp.mFastForwardToUpdateNum = 5;
    mApp.JumpToTimeDialog();
    EXPECT_EQ(prompt.LastStartingText(), "::12");
    EXPECT_EQ(mApp.mFastForwardToUpdateNum, 5);

    // The stored text is read up to its stored length only.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela\\Controls", 0, KEY_WRITE, &key),
              ERROR_SUCCESS);
    RegSetValueExA(key, "DemoJumpTime", 0, REG_SZ, reinterpret_cast<const BYTE*>("2:00junk"), 4);
    RegCloseKey(key);
    mApp.JumpToTimeDialog();
    EXPECT_EQ(prompt.LastStartingText(), "2:00");
}

TEST_F(DemoControlsTest, MarkerListOffersTheMarkersAhead)
{
    mApp.mDemoMarkerList = {{"Start", 500}, {"Boss", 2000}, {"End", 9000}};
    mApp.mUpdateCount = 1000;
    HeadlessPrompt& prompt = HeadlessPrompt::Instance();
    // The answer is an index into the lines offered, not into the marker list. "Start" at 500 is
    // behind update 1000 and is left out, so 1 means "End".
    prompt.SetListAnswer(1);
    mApp.MarkerListDialog();
    EXPECT_EQ(prompt.LastCaption(), "Marker List");
    // Times before the end: (10000 - 2000) x 10 ms and (10000 - 9000) x 10 ms.
    EXPECT_EQ(prompt.LastLines(), (std::vector<std::string>{"Boss (00:01:20)", "End (00:00:10)"}));
    EXPECT_EQ(mApp.mFastForwardToUpdateNum, 9000);

    mApp.mFastForwardToUpdateNum = 0;
    prompt.SetListAnswer(-1);
    mApp.MarkerListDialog();
    EXPECT_EQ(mApp.mFastForwardToUpdateNum, 0);
}
