/*
 * Exercises tree deletion and folder creation on a real file system inside a temporary folder.
 * MakeTree builds a folder to delete, beside a second folder that links inside the tree point to,
 * and ExpectOutsideUntouched then shows that deletion took the links away without following them.
 * Paths are given with both kinds of separator, since the functions accept either on this
 * platform.
 */
#include "framework/app/DirectoryUtils.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace Vela;

namespace
{
class DirectoryUtilsTest : public ::testing::Test
{
protected:
    // A tree holding files, folders and links to things outside it.
    void MakeTree()
    {
        for (const char* folder : {"tree", "tree/sub", "tree/sub/deeper", "tree/empty", "outside"})
        {
            std::filesystem::create_directory(mFolder / folder);
        }
        mFolder.Write("tree/a.txt", "a");
        mFolder.Write("tree/sub/b", "b");
        mFolder.Write("tree/sub/deeper/.hidden", "c");
        mFolder.Write("outside/keep.txt", "keep");
        // Following this link while deleting would empty the outside folder, which is what
        // ExpectOutsideUntouched detects.
        std::filesystem::create_directory_symlink(mFolder / "outside", mFolder / "tree/sub/link");
        std::filesystem::create_symlink(mFolder / "outside/keep.txt", mFolder / "tree/filelink");
    }

    void ExpectOutsideUntouched() { EXPECT_EQ(mFolder.Read("outside/keep.txt"), "keep"); }

    TempFolder mFolder;
};
} // namespace

TEST_F(DirectoryUtilsTest, DeletesTheSameTreeWithOrWithoutATrailingSeparator)
{
    for (const char* ending : {"", "\\", "/"})
    {
        // Every round needs the tree afresh. The outside folder is still there from the round
        // before, which create_directory accepts, but a leftover link would make create_symlink
        // throw.
        MakeTree();
        EXPECT_TRUE(DeleteDirectoryTree(mFolder.Path() + "\\tree" + ending)) << ending;
        EXPECT_FALSE(mFolder.Exists("tree")) << ending;
        ExpectOutsideUntouched();
    }
}

TEST_F(DirectoryUtilsTest, ALinkAsTheTreeItselfIsRemovedAsALink)
{
    MakeTree();
    EXPECT_TRUE(DeleteDirectoryTree(mFolder / "tree/sub/link"));
    EXPECT_FALSE(mFolder.Exists("tree/sub/link"));
    ExpectOutsideUntouched();
}

TEST_F(DirectoryUtilsTest, RefusesShortAndMissingPaths)
{
    MakeTree();
    // The last entry exists but is a plain file: it must be refused as a tree and left in place,
    // as checked after the loop.
    for (const std::string& path : {std::string(""), std::string("/"), std::string("."),
                                    mFolder / "missing", mFolder / "tree/a.txt"})
    {
        EXPECT_FALSE(DeleteDirectoryTree(path)) << path;
    }
    EXPECT_TRUE(mFolder.Exists("tree/a.txt"));
}

TEST_F(DirectoryUtilsTest, AFailureStillDeletesTheRest)
{
    if (geteuid() == 0)
    {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    MakeTree();
    // Without write permission on the folder its entries cannot be unlinked, so .hidden and the
    // folders above it stay.
    chmod((mFolder / "tree/sub/deeper").c_str(), 0500);
    EXPECT_FALSE(DeleteDirectoryTree(mFolder / "tree"));
    // Write permission is given back so that the leftover tree can be removed afterwards.
    chmod((mFolder / "tree/sub/deeper").c_str(), 0700);
    EXPECT_TRUE(mFolder.Exists("tree/sub/deeper/.hidden"));
    EXPECT_FALSE(mFolder.Exists("tree/a.txt"));
    EXPECT_FALSE(mFolder.Exists("tree/empty"));
    EXPECT_FALSE(mFolder.Exists("tree/sub/link"));
    ExpectOutsideUntouched();
}

TEST_F(DirectoryUtilsTest, MakeDirectoriesSplitsAtBothSeparators)
{
    MakeDirectories(mFolder.Path() + "\\cached\\sounds/music\\");
    EXPECT_TRUE(std::filesystem::is_directory(mFolder / "cached/sounds/music"));
    // Existing folders are passed over.
    MakeDirectories(mFolder.Path() + "/cached/sounds/more");
    EXPECT_TRUE(std::filesystem::is_directory(mFolder / "cached/sounds/more"));
    // A file in the way stops nothing but itself.
    mFolder.Write("file", "x");
    MakeDirectories(mFolder.Path() + "/file/below");
    EXPECT_EQ(mFolder.Read("file"), "x");
}
