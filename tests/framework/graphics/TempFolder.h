/*
 * Gives a test its own folder under the test temporary directory, with helpers that build paths in
 * it and write and read whole files as bytes.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder removed with its contents at the end of the test.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = testing::TempDir() + "vela-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable copy with its own
        // terminating zero.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr)
            mPath = name.data();
        EXPECT_FALSE(mPath.empty());
    }
    ~TempFolder()
    {
        // With the error code given, a failed removal is not thrown out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // A path inside the folder.
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

    void MakeFolder(const std::string& name) const
    {
        std::filesystem::create_directories(*this / name);
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
        FILE* file = std::fopen((*this / name).c_str(), "wb");
        ASSERT_NE(file, nullptr) << name;
        // An empty vector may have a null data pointer; the file is still created, with no bytes.
        if (!bytes.empty())
        {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        }
        std::fclose(file);
    }

    // A missing file and an empty one both give an empty result.
    std::vector<uint8_t> Read(const std::string& name) const
    {
        std::vector<uint8_t> bytes;
        FILE* file = std::fopen((*this / name).c_str(), "rb");
        if (file == nullptr)
            return bytes;
        // An int keeps EOF apart from the byte 0xFF.
        int c;
        while ((c = std::fgetc(file)) != EOF)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(file);
        return bytes;
    }

private:
    std::string mPath;
};
