/*
 * Table-driven checks of the path helpers, which work on text alone and take both slash and
 * backslash as separators. The first tests split a path into name and folder, the next add or
 * remove a closing separator, and the last joins a relative path to a base folder.
 */
#include "framework/app/PathUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The flag means something different in each test: drop the extension for GetFileName, keep the
// closing separator for GetFileDir, and add a backslash instead of a slash for AddTrailingSlash.
// RemoveTrailingSlash takes no flag.
struct PathCase
{
    const char* path;
    bool flag;
    const char* expected;
};

TEST(PathUtils, FileName)
{
    // The extension starts at the last dot of the name itself, so a dot in a folder name does not
    // count, and .hidden is nothing but extension and leaves an empty name.
    const PathCase cases[] = {
        {"dir\\file.txt", false, "file.txt"},
        {"a/b\\c.txt", false, "c.txt"},
        {"a\\b/c.txt", false, "c.txt"},
        {"plain.txt", false, "plain.txt"},
        {"dir/", false, ""},
        {"", false, ""},
        {"old.dir\\file", true, "file"},
        {"archive.tar.gz", true, "archive.tar"},
        {"dir/name.png", true, "name"},
        {"dir/.hidden", true, ""},
        {"noext", true, "noext"},
    };
    for (const PathCase& c : cases)
    {
        EXPECT_EQ(Vela::GetFileName(c.path, c.flag), c.expected) << c.path;
        // FileNameOfPath cannot drop an extension, so it is compared just for the rows that keep
        // it.
        if (!c.flag)
        {
            EXPECT_EQ(Vela::FileNameOfPath(c.path), c.expected) << c.path;
        }
    }
}

TEST(PathUtils, FileDir)
{
    const PathCase cases[] = {
        {"a/b\\c.txt", true, "a/b\\"}, {"a/b\\c.txt", false, "a/b"},
        {"c.txt", true, ""},           {"c.txt", false, ""},
        {"\\root.txt", false, ""},     {"\\root.txt", true, "\\"},
        {"dir/", false, "dir"},        {"", true, ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(Vela::GetFileDir(c.path, c.flag), c.expected) << c.path << " " << c.flag;
}

TEST(PathUtils, TrailingSlash)
{
    // An empty path stays empty, as adding a separator would turn it into the root. A separator of
    // either kind already there is kept as it is.
    const PathCase added[] = {
        {"", true, ""},         {"", false, ""},        {"dir", true, "dir\\"},
        {"dir", false, "dir/"}, {"dir/", true, "dir/"}, {"dir\\", false, "dir\\"},
    };
    for (const PathCase& c : added)
        EXPECT_EQ(Vela::AddTrailingSlash(c.path, c.flag), c.expected) << c.path << " " << c.flag;

    // One separator is removed per call, so "dir//" keeps its first.
    const PathCase removed[] = {
        {"", false, ""},       {"dir\\", false, "dir"},  {"dir/", false, "dir"},
        {"dir", false, "dir"}, {"dir//", false, "dir/"}, {"/", false, ""},
    };
    for (const PathCase& c : removed)
        EXPECT_EQ(Vela::RemoveTrailingSlash(c.path), c.expected) << c.path;
}

TEST(PathUtils, ResolvePathFrom)
{
    struct Case
    {
        const char* relative;
        const char* base;
        const char* expected;
    };
    // A backslash in either input turns the separators of a joined result into backslashes. Each
    // leading ".." takes one folder off the base: for "../../up.txt" from "fonts/" the first
    // removes fonts and the second, with nothing left to remove, stays in the result.
    const Case cases[] = {
        {"..\\images\\a.png", "data\\fonts\\", "data\\images\\a.png"},
        {"/x.txt", "C:\\game", "C:\\x.txt"},
        {"../../up.txt", "fonts/", "../up.txt"},
        {"D:\\abs\\a.txt", "data\\", "D:\\abs\\a.txt"},
        {"a.png", "data/fonts", "data/fonts/a.png"},
        {"a.png", "data\\fonts", "data\\fonts\\a.png"},
        {"sub/a.png", "data\\fonts", "data\\fonts\\sub\\a.png"},
        {"sub\\a.png", "data/fonts", "data\\fonts\\sub\\a.png"},
        {"./a.png", "data/", "data/a.png"},
        {"./../a.png", "data/fonts/", "data/a.png"},
        {"sub/../a.png", "data/", "data/sub/../a.png"}, // the walk ends at the first name
        {"../a.png", "../data/", "../a.png"},
        {"../../a.png", "../data/", "../../a.png"},
        {"../a.png", "C:\\data\\fonts", "C:\\data\\a.png"},
        {"a/b.png", "", "a/b.png"},
        {"a\\b.png", "", "a\\b.png"},
        {"a/b.png", "C:", "C:a/b.png"},
        {"x.txt", "", "x.txt"},
        // Going above the root of a drive stays at the root.
        {"..\\a.txt", "C:\\", "C:\\a.txt"},
        {"../../a.txt", "/", "/a.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vela::ResolvePathFrom(c.relative, c.base), c.expected)
            << c.relative << " from " << c.base;
}

} // namespace
