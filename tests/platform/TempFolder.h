/*
 * Makes a uniquely named folder on construction and deletes it on destruction, with helpers that
 * join a name to its path to write, read or look for a file.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = testing::TempDir() + "vela_XXXXXX";
        // mkdtemp fills in the X characters in place; on failure mPath stays empty and the
        // destructor removes nothing.
        if (mkdtemp(pattern.data()) != nullptr)
        {
            mPath = pattern;
        }
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!mPath.empty())
        {
            std::filesystem::remove_all(mPath, ignored);
        }
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(*this / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream file(*this / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const
    {
        std::error_code ignored;
        // symlink_status does not follow links, so a dangling link counts as existing.
        return std::filesystem::symlink_status(*this / name, ignored).type() !=
               std::filesystem::file_type::not_found;
    }

private:
    std::string mPath;
};
