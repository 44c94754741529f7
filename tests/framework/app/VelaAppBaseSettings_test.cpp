/*
 * Checks how the application loads its settings from the registry and stores them again. The
 * fixture gives each test an empty registry in a temporary folder. A test then stores raw DWORDs,
 * calls ReadSettings, looks at the members, and reads the raw values once more after
 * WriteSettings. Reading also writes: ReadSettings sets InProgress to 1 and WriteSettings sets it
 * back to 0, so a 1 found at the next start means the last run did not end properly.
 */
#include "framework/app/VelaAppBase.h"
#include "platform/process/LastError.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStorage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Vela;

namespace
{

class AppSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the reload, which then starts from the empty folder and not from values
        // of an earlier test or of the user.
        setenv("XDG_CONFIG_HOME", mFolder.Path().c_str(), 1);
        PlatformRegistryReload();
        // The trailing backslash must not change where values go: RegistryWrappers finds its
        // sub-key at SOFTWARE\Vela\Birds\Test3D.
        mApp.mRegKey = "Vela\\Birds\\";
    }

    void Store(const char* name, DWORD value)
    {
        // Writes the raw bytes, past the integer wrapper. A failing ASSERT here leaves only this
        // helper; the calling test goes on.
        ASSERT_TRUE(mApp.RegistryWrite(name, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                       sizeof(value)));
    }
    // The stored DWORD, or -1000 when the value is missing.
    int32_t Stored(const char* name)
    {
        // A failed read leaves the variable alone, so this start value survives as the sign for
        // "missing".
        int32_t value = -1000;
        mApp.RegistryReadInteger(name, &value);
        return value;
    }

    TempFolder mFolder;
    VelaAppBase mApp;
};

} // namespace

TEST_F(AppSettingsTest, AnEmptyKeyReadsAndStoresNothing)
{
    mApp.mRegKey.clear();
    EXPECT_FALSE(mApp.RegistryWriteInteger("MusicVolume", 40));
    mApp.ReadSettings();
    EXPECT_TRUE(mApp.mReadFromRegistry);
    EXPECT_EQ(mApp.mMusicVolume, 0.85);
    mApp.WriteSettings();
    // With the key still empty these reads would fail anyway, and -1000 would prove nothing about
    // what WriteSettings did.
    mApp.mRegKey = "Vela\\Birds";
    EXPECT_EQ(Stored("InProgress"), -1000);
    EXPECT_EQ(Stored("MusicVolume"), -1000);
}

TEST_F(AppSettingsTest, ValuesAreReadWithTheirConversionsAndWrittenBack)
{
    Store("MusicVolume", 40);
    Store("SfxVolume", 0);
    Store("ScreenMode", 2);
    Store("PreferredX", 120);
    // Stored as the unsigned pattern 0xFFFFFFF9, which has to come back as -7.
    Store("PreferredY", static_cast<DWORD>(-7));
    // Flags are normalised on the way through: 5 reads as true and is written back as 1, just as
    // screen mode 2 returns as 1.
    Store("CustomCursors", 5);
    Store("WaitForVSync", 1);
    Store("Muted", 1);
    mApp.ReadSettings();
    EXPECT_EQ(mApp.mMusicVolume, 0.4);
    EXPECT_EQ(mApp.mSfxVolume, 0.0);
    EXPECT_FALSE(mApp.mIsWindowed);
    EXPECT_EQ(mApp.mPreferredX, 120);
    EXPECT_EQ(mApp.mPreferredY, -7);
    EXPECT_TRUE(mApp.mCustomCursorsEnabled);
    EXPECT_TRUE(mApp.mWaitForVSync);
    EXPECT_TRUE(mApp.IsMuted());
    EXPECT_EQ(Stored("InProgress"), 1);

    mApp.mSfxVolume = 0.85;
    mApp.Mute(true); // an automatic mute is not the player's
    mApp.WriteSettings();
    EXPECT_EQ(Stored("MusicVolume"), 40);
    EXPECT_EQ(Stored("SfxVolume"), 85);
    EXPECT_EQ(Stored("ScreenMode"), 1);
    EXPECT_EQ(Stored("PreferredY"), -7);
    EXPECT_EQ(Stored("CustomCursors"), 1);
    EXPECT_EQ(Stored("WaitForVSync"), 1);
    EXPECT_EQ(Stored("Muted"), 1);
    EXPECT_EQ(Stored("InProgress"), 0);

    // The stored Muted gave a count of 1 and the automatic mute made it 2. This takes the player's
    // one away, so Muted is written as 0 although the application is still muted.
    mApp.Unmute(false);
    mApp.WriteSettings();
    EXPECT_EQ(Stored("Muted"), 0) << "only the automatic mute is left";
}

TEST_F(AppSettingsTest, InProgressTellsWhetherTheLastRunEnded)
{
    struct Case
    {
        int32_t stored; // -1: no value
        bool graceful;
    };
    for (const Case& c : {Case{-1, true}, Case{0, true}, Case{1, false}})
    {
        // Each ReadSettings leaves InProgress at 1, so without the delete the case with no value
        // would depend on being first.
        mApp.RegistryDelete("InProgress");
        if (c.stored >= 0)
            Store("InProgress", static_cast<DWORD>(c.stored));
        mApp.mLastShutdownWasGraceful = true;
        mApp.ReadSettings();
        EXPECT_EQ(mApp.mLastShutdownWasGraceful, c.graceful) << c.stored;
    }
    mApp.mIsScreenSaver = true;
    // The loop left a 1 behind; starting from 0 makes a mark by the screen saver run visible.
    mApp.RegistryWriteInteger("InProgress", 0);
    mApp.ReadSettings();
    EXPECT_EQ(Stored("InProgress"), 0) << "a screen saver run does not mark itself";
}

TEST_F(AppSettingsTest, RegistryWrappers)
{
    // A sub-key in the value name goes below the application key.
    EXPECT_TRUE(mApp.RegistryWriteString("Test3D\\RuntimeError", "lost device"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela\\Birds\\Test3D", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    char text[32] = {};
    DWORD type = REG_NONE;
    // Holds the buffer size going in and the stored size coming out, here 11 bytes.
    DWORD length = sizeof(text);
    ASSERT_TRUE(
        mApp.RegistryRead("Test3D\\RuntimeError", &type, reinterpret_cast<BYTE*>(text), &length));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(text, length), "lost device") << "stored without a terminating zero";

    // Integers only from REG_DWORD values; the out value is untouched otherwise.
    mApp.RegistryWriteString("Name", "ab");
    int32_t value = 77;
    EXPECT_FALSE(mApp.RegistryReadInteger("Name", &value));
    EXPECT_FALSE(mApp.RegistryReadInteger("Missing", &value));
    EXPECT_EQ(value, 77);
    bool flag = false;
    EXPECT_TRUE(mApp.RegistryWriteBoolean("Flag", true));
    EXPECT_TRUE(mApp.RegistryReadBoolean("Flag", &flag));
    EXPECT_TRUE(flag);
    mApp.RegistryDelete("Flag");
    EXPECT_FALSE(mApp.RegistryReadBoolean("Flag", &flag));
}

TEST_F(AppSettingsTest, TheRegistryKeyStringOverridesTheKey)
{
    mApp.SetString("RegistryKey", "Other");
    mApp.ReadSettings();
    EXPECT_EQ(mApp.mRegKey, "Other");
    HKEY key = nullptr;
    // The test stores nothing itself, so the key can exist only if ReadSettings took the new name
    // before writing its InProgress mark.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(AppSettingsTest, VolumesRoundTripWithoutLosingAPercentAndMutedIsZeroOrOne)
{
    // 0.29 x 100 is 28.999...: truncating would store one percent less each run.
    for (int32_t percent : {29, 57, 85})
    {
        Store("MusicVolume", static_cast<DWORD>(percent));
        mApp.ReadSettings();
        mApp.WriteSettings();
        EXPECT_EQ(Stored("MusicVolume"), percent);
    }
    struct Case
    {
        int32_t stored;
        int32_t muteCount;
    };
    // A positive value counts as one mute however large it is, so 7 gives 1 and a single Unmute is
    // enough; negative values count as none.
    for (const Case& c : {Case{-3, 0}, Case{0, 0}, Case{1, 1}, Case{7, 1}})
    {
        Store("Muted", static_cast<DWORD>(c.stored));
        mApp.mMuteCount = 0;
        mApp.ReadSettings();
        EXPECT_EQ(mApp.mMuteCount, c.muteCount) << c.stored;
    }
}
