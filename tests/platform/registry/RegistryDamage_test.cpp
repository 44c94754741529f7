/*
 * Feeds the registry store files built byte by byte and checks that broken ones are refused,
 * reported on stderr and kept as a copy beside the store. Number and Text spell out the file's
 * encoding. LoadFrom writes such bytes, reloads and returns the report, and HasValue then asks
 * through the normal calls whether the one known value exists. The loaded store is shared by the
 * whole process, so a test loads its own bytes before it looks.
 */
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStorage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// Four bytes, lowest first: 0x80000001 becomes 01 00 00 80. Shifting instead of copying memory
// gives the same order on any machine.
std::string Number(uint32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    return bytes;
}

// A byte count, then the bytes with no terminator: "K" becomes 01 00 00 00 4B.
std::string Text(const std::string& text)
{
    return Number(static_cast<uint32_t>(text.size())) + text;
}

class RegistryDamageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before any load, since the store's path follows this variable.
        setenv("XDG_CONFIG_HOME", mFolder.Path().c_str(), 1);
        std::filesystem::create_directory(mFolder / "vela");
    }

    // Loads the store from the given bytes; the text it wrote on stderr.
    std::string LoadFrom(const std::string& bytes)
    {
        // A copy left by an earlier call would otherwise pass for the one this load has to make.
        std::filesystem::remove(mFolder / "vela/registry.dat.damaged");
        mFolder.Write("vela/registry.dat", bytes);
        testing::internal::CaptureStderr();
        PlatformRegistryReload();
        return testing::internal::GetCapturedStderr();
    }

    bool HasValue()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "K", 0, KEY_READ, &key) != 0)
        {
            return false;
        }
        DWORD size = 0;
        // Without a buffer the query asks only for the size, so this tells that the value exists,
        // not what it holds.
        const bool found = RegQueryValueExA(key, "V", nullptr, nullptr, nullptr, &size) == 0;
        RegCloseKey(key);
        return found;
    }

    TempFolder mFolder;
};

// A store with the key "K" holding the REG_DWORD value "V" under HKEY_CURRENT_USER.
const std::string kGood = "VREG" + Number(1) + Number(1) + Number(0x80000001u) + Text("") +
                          Number(0) + Number(1) + Text("K") + Number(1) + Text("V") + Number(4) +
                          Text("\1\0\0\0") + Number(0);
} // namespace

TEST_F(RegistryDamageTest, AGoodStoreLoadsQuietly)
{
    EXPECT_EQ(LoadFrom(kGood), "");
    EXPECT_TRUE(HasValue());
}

TEST_F(RegistryDamageTest, EveryCutOfAGoodStoreIsReportedOnceAndKept)
{
    // Runs from 0 to one byte short of the whole, so an empty file counts as damaged too.
    for (size_t length = 0; length < kGood.size(); ++length)
    {
        const std::string report = LoadFrom(kGood.substr(0, length));
        EXPECT_NE(report.find("damaged"), std::string::npos) << length;
        // The first line break is also the last character, which means exactly one line. The
        // search for "damaged" above is needed as well, since for an empty report both sides here
        // would be equal.
        EXPECT_EQ(report.find('\n'), report.size() - 1) << length;
        EXPECT_FALSE(HasValue()) << length;
        EXPECT_EQ(mFolder.Read("vela/registry.dat.damaged"), kGood.substr(0, length));
    }
}

TEST_F(RegistryDamageTest, ImpossibleCountsAndLengthsAreRefused)
{
    // A valid start up to the root key's name. The cases built on it go wrong later, such as
    // 4294967280 claimed name bytes with none following, or "K" and "k" side by side.
    const std::string header = "VREG" + Number(1) + Number(1) + Number(0x80000001u);
    const std::string cases[] = {
        "VREX" + kGood.substr(4),
        "VREG" + Number(2) + kGood.substr(8),
        kGood + "x",
        "VREG" + Number(1) + Number(0xFFFFFFFFu),
        header + Number(0xFFFFFFF0u),
        header + Text("") + Number(0x40000000u),
        header + Text("") + Number(1) + Number(0xFFFFFFFFu) + "V" + Number(4) + Number(0),
        header + Text("") + Number(0) + Number(2) + Text("K") + Number(0) + Number(0) + Text("k") +
            Number(0) + Number(0),
        header + Text("") + Number(0) + Number(1) + Text("a\\b") + Number(0) + Number(0),
        "VREG" + Number(1) + Number(1) + Number(7) + Text("") + Number(0) + Number(0),
    };
    for (const std::string& bytes : cases)
    {
        EXPECT_NE(LoadFrom(bytes).find("damaged"), std::string::npos);
        EXPECT_FALSE(HasValue());
    }
}

TEST_F(RegistryDamageTest, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    std::string bytes = "VREG" + Number(1) + Number(1) + Number(0x80000001u) + Text("");
    const int depth = 100000;
    // Each turn opens a key with no values and one subkey, so a reader calling itself once per
    // level would go 100000 calls deep.
    for (int i = 0; i < depth; ++i)
    {
        bytes += Number(0) + Number(1) + Text("k");
    }
    for (int i = 0; i < depth + 1; ++i)
    {
        bytes += Number(0) + Number(0);
    }
    EXPECT_NE(LoadFrom(bytes).find("damaged"), std::string::npos);
}

TEST_F(RegistryDamageTest, WritingAfterDamageStartsAFreshStore)
{
    LoadFrom("garbage");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              0);
    EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4),
              0);
    RegCloseKey(key);
    EXPECT_EQ(mFolder.Read("vela/registry.dat.damaged"), "garbage");
    // A quiet reload that finds the value shows that the new file was written whole.
    testing::internal::CaptureStderr();
    PlatformRegistryReload();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(HasValue());
}

TEST_F(RegistryDamageTest, AStoreThatCannotBeWrittenSaysSoOnce)
{
    // An ordinary file stands where the folder should be, so no folder can be created below it.
    mFolder.Write("not-a-folder", "x");
    setenv("XDG_CONFIG_HOME", (mFolder / "not-a-folder").c_str(), 1);
    PlatformRegistryReload();
    HKEY key = nullptr;
    testing::internal::CaptureStderr();
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              0);
    const BYTE one[4] = {1, 0, 0, 0};
    EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_DWORD, one, 4), 1013); // ERROR_CANTWRITE
    EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_DWORD, one, 4), 1013);
    RegCloseKey(key);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("cannot write"), std::string::npos);
    EXPECT_EQ(report.find('\n'), report.size() - 1);
    // The value stays for this run.
    EXPECT_TRUE(HasValue());
}
