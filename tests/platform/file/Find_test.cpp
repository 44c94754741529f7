/*
 * Checks file searches by wildcard: which names a pattern lists, which error a failed search
 * gives, and what each entry tells about its file. Every test starts from the same six files and
 * one folder. Most searches go through one helper, which runs a search from first entry to close
 * and returns the names, so the tests only compare lists or errors.
 */
#include "platform/file/File.h"
#include "platform/file/FindFile.h"
#include "platform/process/Handle.h"
#include "platform/process/LastError.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
class FindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The names are picked to tell patterns apart: an upper-case extension, a name without a
        // dot, numbers of one and two digits, and a second extension after .dmo.
        for (const char* name : {"a.txt", "b.TXT", "readme", "x1.dmo", "x12.dmo", "y.dmo.bak"})
        {
            mFolder.Write(name, "12345");
        }
        std::filesystem::create_directory(mFolder / "sub");
    }

    // Every name the pattern lists, in order; empty when the search fails.
    std::vector<std::string> List(const std::string& pattern, DWORD* error = nullptr)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data{};
        HANDLE search = FindFirstFileA(pattern.c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
        {
            // The error is read straight after the failed call, before anything else can change
            // it.
            if (error != nullptr)
            {
                *error = GetLastError();
            }
            return names;
        }
        // FindFirstFileA has already filled in the first entry, so it is stored before asking for
        // the next one.
        do
        {
            names.push_back(data.cFileName);
        } while (FindNextFileA(search, &data));
        // The loop ends on any false result; this makes sure the cause was the end of the list and
        // not a failure.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(search));
        return names;
    }

    TempFolder mFolder;
};

using Names = std::vector<std::string>;
} // namespace

TEST_F(FindTest, PatternsMatchLikeTheSystemTheProgramWasWrittenFor)
{
    // Lists are compared in order, so the search has to return sorted names and not whatever order
    // the disk gives.
    const Names all = {".",   "..",     "a.txt",   "b.TXT",    "readme",
                       "sub", "x1.dmo", "x12.dmo", "y.dmo.bak"};
    struct Case
    {
        const char* pattern;
        Names names;
    } cases[] = {
        {"\\*.*", all},
        {"/*", all},
        {"\\*.txt", {"a.txt"}},
        {"\\x?.dmo", {"x1.dmo"}},
        {"\\x*.dmo", {"x1.dmo", "x12.dmo"}},
        {"\\*.dmo", {"x1.dmo", "x12.dmo"}},
        {"\\readme.*", {"readme"}},
        {"\\readme", {"readme"}},
        {"\\*dmo*", {"x1.dmo", "x12.dmo", "y.dmo.bak"}},
        {"\\???", {"sub"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(List(mFolder.Path() + c.pattern), c.names) << c.pattern;
    }
}

TEST_F(FindTest, FailuresTellMissingNamesFromMissingFolders)
{
    // A last part that matches nothing is a missing file; an absent folder, or a file such as
    // readme used as one, is a missing path. README fails because case counts, and "sub\" because
    // no name follows the separator.
    struct Case
    {
        const char* pattern;
        LONG error;
    } cases[] = {
        {"\\nomatch*", ERROR_FILE_NOT_FOUND},     {"\\README", ERROR_FILE_NOT_FOUND},
        {"\\missing\\*.*", ERROR_PATH_NOT_FOUND}, {"\\readme\\*.*", ERROR_PATH_NOT_FOUND},
        {"\\sub\\", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        DWORD error = 0;
        EXPECT_TRUE(List(mFolder.Path() + c.pattern, &error).empty()) << c.pattern;
        EXPECT_EQ(error, static_cast<DWORD>(c.error)) << c.pattern;
    }
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST_F(FindTest, EntriesCarryAttributesSizesAndTimes)
{
    WIN32_FIND_DATAA data{};
    // Without a wildcard the search finds the folder's own entry, not what is inside it.
    HANDLE search = FindFirstFileA((mFolder.Path() + "\\sub").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(search);

    search = FindFirstFileA((mFolder.Path() + "\\a.txt").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    FindClose(search);

    HANDLE file = CreateFileA((mFolder.Path() + "\\a.txt").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    FILETIME written{};
    GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    // Both halves must agree, so a search and an open handle report the same write time down to
    // the last step.
    EXPECT_EQ(written.dwLowDateTime, data.ftLastWriteTime.dwLowDateTime);
    EXPECT_EQ(written.dwHighDateTime, data.ftLastWriteTime.dwHighDateTime);
}
