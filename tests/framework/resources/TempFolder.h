/*
 * Gives a test a folder of its own under the system's temporary directory and deletes it with its
 * contents when the object goes.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace Vela::Testing
{

// A fresh folder per test, removed again at the end of the test.
class TempFolder
{
public:
    TempFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "vela_";
        if (info != nullptr)
            name += std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterised tests contain slashes, which would otherwise create nested
        // folders.
        for (char& c : name)
        {
            if (c == '/')
                c = '_';
        }
        // The process id keeps parallel runs apart, the counter several folders within one test.
        mPath = std::filesystem::temp_directory_path() /
                (name + "_" + std::to_string(::getpid()) + "_" + std::to_string(sCounter++));
        // A crashed run with the same process id may have left files behind.
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder()
    {
        // With an error code remove_all does not throw on a file system error, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    // A copy would delete the folder while the original still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& name) const { return (mPath / name).string(); }

    // Writes bytes as they stand (no line-end conversion) and returns the path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::path path = mPath / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path.string();
    }

private:
    std::filesystem::path mPath;
    static inline int sCounter = 0;
};

} // namespace Vela::Testing
