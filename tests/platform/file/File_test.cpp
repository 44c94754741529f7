/*
 * Exercises opening, reading, writing, seeking and closing files through Windows handles on a
 * POSIX file system. Tests prepare files with the temporary folder helper, open them by backslash
 * paths, and compare results, last error codes and the contents on disk. A handle is used until
 * CloseHandle, after which further calls with it must fail cleanly. Besides the Windows code, the
 * last error also carries the system's own reason as text, which one test checks against strerror.
 */
#include "platform/file/File.h"
#include "platform/file/FileAttributes.h"
#include "platform/file/StdioFile.h"
#include "platform/process/Handle.h"
#include "platform/process/LastError.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace
{
DWORD ErrorOf(LONG code)
{
    return static_cast<DWORD>(code);
}

class FileTest : public ::testing::Test
{
protected:
    // The folder named with Windows separators, as the program writes paths.
    std::string Win(const std::string& name) const { return mFolder.Path() + "\\" + name; }

    TempFolder mFolder;
};
} // namespace

TEST_F(FileTest, BothSeparatorsReachTheSameFile)
{
    std::filesystem::create_directory(mFolder / "data");
    HANDLE file = CreateFileA(Win("data\\a.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Success is recorded too: creating a file that was not there sets the last error to zero.
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_SUCCESS));
    DWORD written = 0;
    // Seven bytes are passed with a zero in the middle, so the length argument and not the text's
    // end must decide how much is written.
    EXPECT_TRUE(WriteFile(file, "abc\0def", 7, &written, nullptr));
    EXPECT_EQ(written, 7u);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_TRUE(CloseHandle(file));
    // Closing twice returns false, so a stale handle has to be recognised and not used again.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_FALSE(FlushFileBuffers(file));

    EXPECT_EQ(mFolder.Read("data/a.bin"), std::string("abc\0def", 7));
    EXPECT_EQ(GetFileAttributesA(Win("data\\a.bin").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA(Win("data/").c_str()), FILE_ATTRIBUTE_DIRECTORY);

    FILE* stream = PlatformOpenFile(Win("data\\a.bin").c_str(), "rt");
    ASSERT_NE(stream, nullptr);
    char text[8] = {};
    // Eight bytes are asked for and seven arrive: the "t" mode is accepted and the content comes
    // through at full length.
    EXPECT_EQ(std::fread(text, 1, 8, stream), 7u);
    std::fclose(stream);
    EXPECT_EQ(PlatformOpenFile(Win("data\\none.bin").c_str(), "rb"), nullptr);
    // Names match exactly: the file system tells cases apart.
    EXPECT_EQ(GetFileAttributesA(Win("DATA\\a.bin").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileTest, CreationDispositionsAndTheirErrors)
{
    mFolder.Write("old.txt", "12345");
    std::filesystem::create_directory(mFolder / "folder");
    // One row for each attempt to open. The rows for old.txt share one file and run in order, so
    // the row with CREATE_ALWAYS comes last: it empties the file, while the ones before it expect
    // "12345" to survive.
    struct Case
    {
        const char* name;
        DWORD creation;
        bool opens;
        LONG error;
        // Null means the content is not checked, as for names that must not exist or are folders.
        const char* contentAfter;
    } cases[] = {
        {"old.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "12345"},
        {"old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "12345"},
        {"old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "12345"},
        {"old.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {"new1.txt", CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
        {"new2.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
        {"new3.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"nodir\\x.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
        {"nodir\\x.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
        {"folder", OPEN_EXISTING, false, ERROR_ACCESS_DENIED, nullptr},
        {"new4.txt", 99, false, ERROR_INVALID_PARAMETER, nullptr},
    };
    for (const Case& c : cases)
    {
        // A leftover value that no row expects, so that a call that leaves the last error alone is
        // caught, even where the expected result is ERROR_SUCCESS.
        SetLastError(12345);
        HANDLE file = CreateFileA(Win(c.name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  c.creation, 0, nullptr);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.name << " " << c.creation;
        // OPEN_ALWAYS and CREATE_ALWAYS succeed on an existing file and still report
        // ERROR_ALREADY_EXISTS, which is how a caller tells reuse from creation.
        EXPECT_EQ(GetLastError(), ErrorOf(c.error)) << c.name << " " << c.creation;
        if (file != INVALID_HANDLE_VALUE)
        {
            CloseHandle(file);
        }
        if (c.contentAfter != nullptr)
        {
            EXPECT_EQ(mFolder.Read(c.name), c.contentAfter) << c.name;
        }
    }
}

TEST_F(FileTest, TheLastErrorKeepsTheSystemsReason)
{
    mFolder.Write("plain", "a file where a folder must be");
    std::filesystem::create_directory(mFolder / "folder");
    // On Linux this device can be opened, yet every write to it fails with ENOSPC, so a full disk
    // can be tested without filling one.
    std::filesystem::create_symlink("/dev/full", mFolder / "full");
    const struct
    {
        const char* name;
        DWORD creation;
        // The errno value whose strerror text is expected. The first two rows could share one
        // Windows error, but ENOTDIR and ENOENT must stay distinct in the text.
        int reason;
    } cases[] = {
        {"plain\\x.txt", CREATE_ALWAYS, ENOTDIR},
        {"nodir\\x.txt", CREATE_ALWAYS, ENOENT},
        {"folder", OPEN_EXISTING, EISDIR},
        // Opens; the write fails as on a full disk.
        {"full", OPEN_EXISTING, ENOSPC},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HANDLE file =
            CreateFileA(Win(c.name).c_str(), GENERIC_WRITE, 0, nullptr, c.creation, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE)
        {
            DWORD written = 0;
            EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr));
            // The text is taken before CloseHandle, which could replace the last error, and
            // compared only afterwards.
            const std::string reason = PlatformLastErrorText();
            CloseHandle(file);
            EXPECT_EQ(reason, std::strerror(c.reason));
            continue;
        }
        EXPECT_EQ(PlatformLastErrorText(), std::strerror(c.reason));
    }
    // A code set without a reason from the system is described by itself.
    SetLastError(static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(PlatformLastErrorText(), "Access is denied");
    SetLastError(static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(PlatformLastErrorText(), "");
}

TEST_F(FileTest, ReadSeekAndSize)
{
    mFolder.Write("data.bin", "0123456789");
    HANDLE file = CreateFileA(Win("data.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Starts at a wrong value so that the zero expected below must have been written by the call.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);

    // All rows use one handle, and each one-byte read moves the position on. After the first row
    // it is 4, so 2 from the current position gives 6; -1 from the end of ten bytes gives 9, the
    // read there moves to 10, and -4 leads back to 6. Seeking to 15, past the end, is allowed.
    struct Case
    {
        LONG distance;
        DWORD method;
        DWORD position;
        char next; // 0: end of file
    } cases[] = {
        {3, FILE_BEGIN, 3, '3'},    {2, FILE_CURRENT, 6, '6'}, {-1, FILE_END, 9, '9'},
        {-4, FILE_CURRENT, 6, '6'}, {0, FILE_END, 10, 0},      {15, FILE_BEGIN, 15, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SetFilePointer(file, c.distance, nullptr, c.method), c.position);
        char got = 0;
        DWORD read = 99;
        // Reading at or past the end is a success with a count of 0, not an error, and leaves the
        // buffer as it was.
        EXPECT_TRUE(ReadFile(file, &got, 1, &read, nullptr));
        EXPECT_EQ(read, c.next == 0 ? 0u : 1u);
        EXPECT_EQ(got, c.next);
    }
    // The failure value can also be the low half of a real position, so the last error is what
    // tells them apart and is cleared first. Here 10 - 11 gives -1, before the start of the file.
    SetLastError(0);
    EXPECT_EQ(SetFilePointer(file, -11, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_NEGATIVE_SEEK));

    // With this pointer the distance is 64 bits wide, and its upper half must be 0 for a small
    // forward seek. From position 4 only six of the sixteen bytes asked for remain.
    LONG distanceHigh = 0;
    EXPECT_EQ(SetFilePointer(file, 4, &distanceHigh, FILE_BEGIN), 4u);
    char rest[16] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, rest, sizeof(rest), &read, nullptr));
    EXPECT_EQ(std::string(rest, read), "456789");
    // The handle was opened for reading only.
    EXPECT_FALSE(WriteFile(file, "x", 1, &read, nullptr));

    FILETIME written{};
    EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
    // FILETIME counts steps of 100 ns from 1601, so Unix time 0 is 11644473600 seconds times
    // 10000000, split into two 32-bit halves.
    const FILETIME expected = PlatformFileTimeFrom(timespec{0, 0});
    EXPECT_EQ(expected.dwHighDateTime, 0x019DB1DEu); // 116444736000000000, the 1970 epoch
    EXPECT_EQ(expected.dwLowDateTime, 0xD53E8000u);
    // Comparing the high halves is enough: one step of it is about seven minutes, and the file was
    // written long after 1970.
    EXPECT_GT(written.dwHighDateTime, expected.dwHighDateTime);
    CloseHandle(file);

    // The handle is closed by now, so both calls must refuse it, each with its own failure value.
    EXPECT_FALSE(ReadFile(file, rest, 1, &read, nullptr));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
}
