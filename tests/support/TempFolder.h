/*
 * Gives a test a folder with a unique name and small helpers to write, read and look for files by
 * names relative to it. The object owns the folder: the constructor makes it and the destructor
 * deletes it with its content.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = testing::TempDir() + "vela_XXXXXX";
        // mkdtemp replaces the X characters in the string itself, so pattern holds the real name
        // afterwards. On failure mPath stays empty and the destructor deletes nothing.
        if (mkdtemp(pattern.data()) != nullptr)
            mPath = pattern;
        EXPECT_FALSE(mPath.empty()) << "no temporary folder";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return mPath; }
    // A path inside the folder.
    std::string Path(const std::string& name) const { return mPath + "/" + name; }
    std::string operator/(const std::string& name) const { return Path(name); }

    // Writes the bytes as they stand (no line-end conversion), making the
    // folders on the way; returns the file's path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = Path(name);
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        // The temporary stream closes at the end of this statement, so the file can be read as
        // soon as Write returns.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        return Write(name, std::string(bytes.begin(), bytes.end()));
    }
    void MakeFolder(const std::string& name) const
    {
        std::error_code ignored;
        std::filesystem::create_directories(Path(name), ignored);
    }
    std::vector<uint8_t> ReadBytes(const std::string& name) const
    {
        const std::string bytes = Read(name);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    std::string Read(const std::string& name) const
    {
        // A missing file reads as an empty string; Exists tells the two apart.
        std::ifstream file(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const
    {
        std::error_code ignored;
        // symlink_status does not follow links, so a link whose target is gone still counts as
        // existing.
        return std::filesystem::symlink_status(Path(name), ignored).type() !=
               std::filesystem::file_type::not_found;
    }

private:
    std::string mPath;
};
