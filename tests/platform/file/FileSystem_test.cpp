/*
 * Runs the Windows calls that make, remove, copy, move and describe files against a real temporary
 * folder. Each test sets up its files through the folder helper, acts through the Windows-style
 * calls, then looks at both the returned error and what is left on disk. A failing call is
 * followed at once by GetLastError, because a later call may replace the code. The steps inside a
 * test build on each other, so their order matters.
 */
#include "platform/file/FileAttributes.h"
#include "platform/file/FileSystem.h"
#include "platform/process/LastError.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
class FileSystemTest : public ::testing::Test
{
protected:
    // Joins with a backslash although the folder lives on a POSIX file system, so the calls have
    // to translate separators before they can reach the file.
    std::string Win(const std::string& name) const { return mFolder.Path() + "\\" + name; }
    // The error constants go in as LONG while GetLastError returns DWORD; the cast lets the two
    // compare without mixing signs.
    static DWORD ErrorOf(LONG code) { return static_cast<DWORD>(code); }

    TempFolder mFolder;
};
} // namespace

TEST_F(FileSystemTest, FoldersAreMadeAndRemovedWithTheirErrors)
{
    EXPECT_TRUE(CreateDirectoryA(Win("one").c_str(), nullptr));
    // A trailing separator does not make a new name: this is the folder made just above.
    EXPECT_FALSE(CreateDirectoryA(Win("one\\").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_ALREADY_EXISTS));
    // Only the last part of a path is created, so the absent parent "two" makes this fail.
    EXPECT_FALSE(CreateDirectoryA(Win("two\\three").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_PATH_NOT_FOUND));

    mFolder.Write("one/file", "x");
    EXPECT_FALSE(RemoveDirectoryA(Win("one").c_str()));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_DIR_NOT_EMPTY));
    // Each removal call refuses the other kind: deleting a folder as a file is denied access, and
    // removing a file as a folder reports that it is no directory.
    EXPECT_FALSE(DeleteFileA(Win("one").c_str()));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(RemoveDirectoryA(Win("one\\file").c_str()));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_DIRECTORY));
    EXPECT_TRUE(DeleteFileA(Win("one\\file").c_str()));
    EXPECT_FALSE(DeleteFileA(Win("one\\file").c_str()));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(RemoveDirectoryA(Win("one").c_str()));
    EXPECT_EQ(GetFileAttributesA(Win("one").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileSystemTest, CopyAndMoveKeepExistingTargetsUnlessAsked)
{
    // The length is given because the text holds a zero byte; without it the string would end
    // after "data" and the test could not show that copying goes past zeros.
    mFolder.Write("src", std::string("data\0more", 9));
    mFolder.Write("dst", "old");

    EXPECT_FALSE(CopyFileA(Win("src").c_str(), Win("dst").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_FILE_EXISTS));
    EXPECT_EQ(mFolder.Read("dst"), "old");
    EXPECT_TRUE(CopyFileA(Win("src").c_str(), Win("dst").c_str(), FALSE));
    EXPECT_EQ(mFolder.Read("dst"), std::string("data\0more", 9));
    // A copy keeps the write time of its source and does not get the time of copying.
    EXPECT_EQ(std::filesystem::last_write_time(mFolder / "dst"),
              std::filesystem::last_write_time(mFolder / "src"));

    // Copying a file onto itself must not empty it.
    EXPECT_FALSE(CopyFileA(Win("src").c_str(), (mFolder.Path() + "/src").c_str(), FALSE));
    // The two paths name one file with different separators, so comparing their text would not
    // reveal it. Opening the target for truncation first would leave 0 bytes here, not 9.
    EXPECT_EQ(mFolder.Read("src").size(), 9u);
    EXPECT_FALSE(CopyFileA(Win("none").c_str(), Win("other").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_FILE_NOT_FOUND));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(mFolder.Exists("other"));

    // A plain move never replaces, and reports a different code from the one a refused copy gives
    // for the same situation.
    EXPECT_FALSE(MoveFileA(Win("src").c_str(), Win("dst").c_str()));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileA(Win("src").c_str(), Win("moved").c_str()));
    EXPECT_FALSE(mFolder.Exists("src"));
    EXPECT_EQ(mFolder.Read("moved").size(), 9u);
}

TEST_F(FileSystemTest, MoveWithReplaceTakesThePlaceOfAFileButNotOfAFolder)
{
    mFolder.Write("new", "fresh");
    mFolder.Write("old", "stale data");
    mFolder.MakeFolder("folder");

    EXPECT_FALSE(MoveFileExA(Win("new").c_str(), Win("old").c_str(), 0));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_ALREADY_EXISTS));
    // The replace flag covers files only; a folder in the way is refused with access denied.
    EXPECT_FALSE(MoveFileExA(Win("new").c_str(), Win("folder").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(MoveFileExA(Win("gone").c_str(), Win("old").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ErrorOf(ERROR_FILE_NOT_FOUND));
    // None of the three failed moves, not even the one with a missing source, may have touched the
    // target.
    EXPECT_EQ(mFolder.Read("old"), "stale data");

    EXPECT_TRUE(MoveFileExA(Win("new").c_str(), Win("old").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_FALSE(mFolder.Exists("new"));
    EXPECT_EQ(mFolder.Read("old"), "fresh");
    EXPECT_TRUE(MoveFileExA(Win("old").c_str(), Win("moved").c_str(), MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(mFolder.Read("moved"), "fresh");
}

TEST_F(FileSystemTest, SymbolicLinksAreNeverFollowedByRemoval)
{
    std::filesystem::create_directory(mFolder / "target");
    mFolder.Write("target/keep", "k");
    std::filesystem::create_directory_symlink(mFolder / "target", mFolder / "link");
    std::filesystem::create_symlink(mFolder / "target/keep", mFolder / "filelink");

    // Attributes describe the link itself, marked as a reparse point; the directory bit is there
    // because the link leads to a folder.
    EXPECT_EQ(GetFileAttributesA(Win("link").c_str()),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributesA(Win("filelink").c_str()), FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_FALSE(RemoveDirectoryA(Win("filelink").c_str()));
    EXPECT_TRUE(DeleteFileA(Win("filelink").c_str()));
    // Removes the link though the folder behind it is not empty, which a followed link would have
    // reported as an error.
    EXPECT_TRUE(RemoveDirectoryA(Win("link").c_str()));
    EXPECT_FALSE(mFolder.Exists("link"));
    EXPECT_FALSE(mFolder.Exists("filelink"));
    EXPECT_EQ(mFolder.Read("target/keep"), "k");
}
