#pragma once

#include "framework/app/VelaAppBase.h"
#include "framework/sound/DSoundManager.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Helpers shared by the fuzz targets: readers of files get their input as a
// file in a folder of this process, and readers that report through the
// application get one that shows nothing.
namespace Vela::Fuzz
{

// A fresh folder of this process, removed at exit.
inline const std::string& Folder()
{
    struct Owned
    {
        std::string path;
        Owned()
        {
            // Memory-backed when the system has it: targets write a file per input.
            std::string base = std::filesystem::is_directory("/dev/shm")
                                   ? std::string("/dev/shm")
                                   : std::filesystem::temp_directory_path().string();
            std::string pattern = base + "/vela_fuzz_XXXXXX";
            if (mkdtemp(pattern.data()) == nullptr)
                std::abort();
            path = pattern;
        }
        ~Owned()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static Owned folder;
    return folder.path;
}

inline std::string PathOf(const std::string& name)
{
    return Folder() + "/" + name;
}

// Writes the bytes as the named file of the folder; returns its path.
inline std::string WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

inline std::string WriteFile(const std::string& name, const std::string& text)
{
    return WriteFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Makes the folder the working folder for its lifetime.
class WorkIn
{
public:
    WorkIn()
    {
        char* previous = getcwd(nullptr, 0);
        mPrevious = previous != nullptr ? previous : ".";
        std::free(previous);
        if (chdir(Folder().c_str()) != 0)
            std::abort();
    }
    ~WorkIn()
    {
        if (chdir(mPrevious.c_str()) != 0)
            std::abort();
    }
    WorkIn(const WorkIn&) = delete;
    WorkIn& operator=(const WorkIn&) = delete;

private:
    std::string mPrevious;
};

// An application whose error boxes are kept quiet: they are expected here.
class QuietApp : public VelaAppBase
{
public:
    void FatalErrorBox(const std::string&) override {}
    int32_t MsgBox(const std::string&, const std::string&, int32_t) override { return 0; }
};

inline QuietApp& App()
{
    static QuietApp* app = []
    {
        // No window, dialog or sound device is wanted here.
        setenv("VELA_HEADLESS", "1", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto* app = new QuietApp(); // lives to the end: images register with it
        // What the application's start-up would give it.
        app->mSoundManager = new DSoundManager(nullptr, false);
        return app;
    }();
    return *app;
}

} // namespace Vela::Fuzz
