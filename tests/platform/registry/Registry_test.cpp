/*
 * Drives the registry calls against a store in a temporary folder: values, keys, access rights,
 * handles and what ends up on disk. The fixture points the configuration path at its own folder
 * and reloads, so a test starts without the keys of the one before. Create returns an open handle
 * for writing, while Read opens, queries and closes by itself. A reload between writing and
 * reading makes the result depend on the saved file and not on memory.
 */
#include "platform/process/LastError.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStorage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path has to be set before the reload, or the reload would read whatever store the
        // old path names.
        setenv("XDG_CONFIG_HOME", mFolder.Path().c_str(), 1);
        PlatformRegistryReload();
        // A store at any other path ends the test before it can write there.
        ASSERT_EQ(PlatformRegistryFilePath(), mFolder / "vela/registry.dat");
    }

    // The caller closes the handle. The check is an EXPECT because an ASSERT cannot stand in a
    // function that returns a value; after a failure the caller goes on with what the call left in
    // key.
    HKEY Create(HKEY base, const char* path)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(base, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS)
            << path;
        return key;
    }

    // The stored type and bytes of a value, or "missing".
    std::string Read(HKEY base, const char* path, const char* name, DWORD* type = nullptr)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(base, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        {
            return "missing";
        }
        // The first query yields only the size, and the second fills a string of just that length,
        // so bytes after a NUL are compared too. A value that really holds the text "missing"
        // would look like an absent one.
        DWORD size = 0;
        std::string bytes = "missing";
        if (RegQueryValueExA(key, name, nullptr, type, nullptr, &size) == ERROR_SUCCESS)
        {
            bytes.assign(size, '\0');
            EXPECT_EQ(RegQueryValueExA(key, name, nullptr, type,
                                       reinterpret_cast<BYTE*>(bytes.data()), &size),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);
        return bytes;
    }

    TempFolder mFolder;
};

// The pointer is good only as long as the string. A temporary, as in Bytes("x"), lasts until the
// end of the full call it is passed to.
const BYTE* Bytes(const std::string& text)
{
    return reinterpret_cast<const BYTE*>(text.data());
}
} // namespace

TEST_F(RegistryTest, ValuesKeepTheirExactBytesAcrossAReload)
{
    // The length is given because the text holds a NUL; without it the string would end after
    // "Vol".
    const std::string text("Vol\0ume\xff\r\n", 10);
    const std::string dword("\x55\x00\x00\x00", 4);
    const std::string binary("\x00\x01\x02\xfe\xff", 5);
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela\\Birds");
    EXPECT_EQ(RegSetValueExA(key, "Text", 0, REG_SZ, Bytes(text), 10), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "MusicVolume", 0, REG_DWORD, Bytes(dword), 4), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "DisplayGUID", 0, REG_BINARY, Bytes(binary), 5), ERROR_SUCCESS);
    // No data with size 0 stores an empty value, which is still present and keeps its type.
    EXPECT_EQ(RegSetValueExA(key, "Empty", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
    RegCloseKey(key);
    HKEY user = Create(HKEY_CURRENT_USER, "Control Panel\\Desktop");
    EXPECT_EQ(RegSetValueExA(user, "ScreenSaveUsePassword", 0, REG_DWORD, Bytes(dword), 4),
              ERROR_SUCCESS);
    RegCloseKey(user);

    PlatformRegistryReload();
    struct Case
    {
        HKEY hive;
        const char* path;
        const char* name;
        DWORD type;
        std::string bytes;
    } cases[] = {
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela\\Birds", "Text", REG_SZ, text},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela\\Birds", "MusicVolume", REG_DWORD, dword},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela\\Birds", "DisplayGUID", REG_BINARY, binary},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela\\Birds", "Empty", REG_SZ, ""},
        // Names compare without case, as the program's system does.
        {HKEY_LOCAL_MACHINE, "software\\VELA\\birds", "musicvolume", REG_DWORD, dword},
        {HKEY_CURRENT_USER, "Control Panel\\Desktop", "ScreenSaveUsePassword", REG_DWORD, dword},
    };
    for (const Case& c : cases)
    {
        // Set again for each case, so that a type left from the one before cannot pass for an
        // answer.
        DWORD type = 0;
        EXPECT_EQ(Read(c.hive, c.path, c.name, &type), c.bytes) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    // The hives are apart.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "SOFTWARE\\Vela\\Birds", "Text"), "missing");
}

TEST_F(RegistryTest, QueryTellsSizesAndRefusesSmallBuffers)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela");
    // Five bytes without a terminator; none is added, as the size of 5 below shows.
    RegSetValueExA(key, "DemoJumpTime", 0, REG_SZ, Bytes("12:34"), 5);

    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "DemoJumpTime", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(type, REG_SZ);
    BYTE small[4] = {'x', 'x', 'x', 'x'};
    // The size goes in as the room, 4, and comes back as the need, 5, while the buffer stays
    // untouched.
    size = sizeof(small);
    EXPECT_EQ(RegQueryValueExA(key, "DemoJumpTime", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(small[0], 'x');
    EXPECT_EQ(RegQueryValueExA(key, "DemoJumpTime", nullptr, &type, small, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, nullptr, &size),
              ERROR_FILE_NOT_FOUND);

    // The value is found in another case, and the second try shows that it is gone.
    EXPECT_EQ(RegDeleteValueA(key, "demojumptime"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "DemoJumpTime"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle can be neither closed again nor written through.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_SZ, Bytes("x"), 1), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, KeysOpenCreateDeleteAndHonourAccess)
{
    HKEY key = nullptr;
    // Opening does not create a missing key, even when write access is asked for.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela", 0, KEY_WRITE, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);

    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela\\Test3D", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    // The same key in another case and with a trailing backslash, which does not add an empty key
    // at the end.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\vela\\TEST3D\\", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);

    // Rights belong to the handle and not to the key: one opened through a read-only handle can
    // still write, and a write-only one cannot read.
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela", 0, KEY_READ, &readOnly),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(readOnly, "Is3D", 0, REG_DWORD, Bytes("\1\0\0\0"), 4),
              ERROR_ACCESS_DENIED);
    HKEY writeOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(readOnly, "Test3D", 0, KEY_WRITE, &writeOnly), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(writeOnly, "RuntimeError", 0, REG_SZ, Bytes("x"), 1), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(writeOnly, "RuntimeError", nullptr, nullptr, nullptr, &size),
              ERROR_ACCESS_DENIED);

    // Refused because the key still has Test3D below it.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vela"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(readOnly, "test3d"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(readOnly, "Test3D"), ERROR_FILE_NOT_FOUND);
    // A handle to a deleted key fails rather than reaching another key.
    EXPECT_EQ(RegSetValueExA(writeOnly, "RuntimeError", 0, REG_SZ, Bytes("x"), 1),
              ERROR_KEY_DELETED);
    RegCloseKey(writeOnly);
    RegCloseKey(readOnly);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, NamesThatLookLikePathsAreOnlyNames)
{
    // The first and third names split at their backslashes into nested keys, the first into "..",
    // "..", ".." and "etc"; the others are single keys. The value name below has a backslash too,
    // but value names are not split.
    const char* keyNames[] = {"..\\..\\..\\etc", "/tmp/x", "C:\\Windows", "a/b/../c", "*"};
    for (const char* keyName : keyNames)
    {
        HKEY key = Create(HKEY_CURRENT_USER, keyName);
        EXPECT_EQ(RegSetValueExA(key, "..\\value/with:separators", 0, REG_SZ, Bytes(keyName),
                                 static_cast<DWORD>(std::string(keyName).size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    PlatformRegistryReload();
    for (const char* keyName : keyNames)
    {
        EXPECT_EQ(Read(HKEY_CURRENT_USER, keyName, "..\\value/with:separators"), keyName);
    }
    // Only '\' separates keys: "a/b/../c" is one key, ".." a key named "..".
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "..", "x"), "missing");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "a", "..\\value/with:separators"), "missing");
    // Nothing but the store itself was written.
    std::vector<std::string> files;
    // Lists the whole tree, so a file or folder made from one of the names would show up. With one
    // entry per folder the order is certain, as a folder comes before its contents.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mFolder.Path()))
    {
        files.push_back(entry.path().string());
    }
    EXPECT_EQ(files, (std::vector<std::string>{mFolder / "vela", mFolder / "vela/registry.dat"}));
}

// Of a run killed while saving: the temporary file is removed at the next load once its
// process has gone, and never while it runs.
TEST_F(RegistryTest, TemporaryFilesOfProcessesGoneAreRemovedAtLoad)
{
    // Only the first may go: process 200 is running, the endings "0100", "1x" and "" are not taken
    // for process numbers, and the last name belongs to another file.
    const char* const names[] = {"registry.dat.tmp.100",  "registry.dat.tmp.200",
                                 "registry.dat.tmp.0100", "registry.dat.tmp.1x",
                                 "registry.dat.tmp.",     "other.dat.tmp.100"};
    for (const char* name : names)
    {
        mFolder.Write(std::string("vela/") + name, "partial");
    }
    // Process 200 still runs.
    Platform::SetProcessRunningHook([](int32_t processId) { return processId == 200; });
    PlatformRegistryReload();
    // The hook is global, so it is taken out before other tests run.
    Platform::SetProcessRunningHook(nullptr);
    for (const char* name : names)
    {
        EXPECT_EQ(mFolder.Exists(std::string("vela/") + name),
                  std::string(name) != "registry.dat.tmp.100")
            << name;
    }
}
