/*
 * Gives sound tests a repeatable surrounding: offline mixing, a fake clock, a window, and a
 * temporary folder as the working directory. SoundDeviceTest builds these up before creating its
 * manager and takes them down in an order that lets the manager release its buffers first. Its
 * helpers write input files and copy loaded sounds out as plain bytes, and fixture files are found
 * from the source path.
 */
#pragma once

#include "framework/sound/DSoundManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/dsound/DirectSoundHooks.h"
#include "platform/dsound/DirectSoundInterfaces.h"
#include "platform/mixer/MixerHooks.h"
#include "platform/time/FakeClock.h"
#include "platform/window/LiveWindows.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"
#include "tests/framework/sound/SoundFileBytes.h"
#include "tests/support/MixerOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace Vela::Test
{

using Testing::MixerOutput::Render;

// The fixture folder, found from this file's path while the working folder is still the
// one the test started in.
inline const std::string gSoundFixtureFolder =
    std::filesystem::absolute(std::filesystem::path(__FILE__).parent_path() / "data").string();

// A fixture file of the source tree.
inline std::string Fixture(const std::string& name)
{
    return gSoundFixtureFolder + "/" + name;
}
// A file that can't be opened gives empty bytes rather than an error, so the failure shows up in
// the test that uses them.
inline Bytes ReadFixture(const std::string& name)
{
    std::ifstream file(Fixture(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// A sound manager with a device on a window, mixing offline, working in a folder of its own.
class SoundDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Platform::AudioOutput::Instance().SetOffline(true);
        Platform::ResetDirectSoundHooks();
        Platform::ResetMixer();
        PlatformUseFakeClock(true);
        PlatformSetFakeTime(50000);
        char previous[4096] = {};
        // Kept for TearDown to return to; "." makes that return a no-op if the folder can't be
        // read.
        mPrevious = getcwd(previous, sizeof(previous)) ? previous : ".";
        // Relative names used by the manager now resolve inside mFolder. A failed ASSERT here ends
        // the set-up, and the test body is then not run.
        ASSERT_EQ(chdir(mFolder.Path().c_str()), 0);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.lpszClassName = "MainWindow";
        RegisterClassA(&windowClass);
        mWindow = CreateWindowExA(0, "MainWindow", "Test", WS_POPUP, 0, 0, 64, 32, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        // False leaves the MP3 library unused.
        mManager = std::make_unique<DSoundManager>(mWindow, false);
        ASSERT_TRUE(mManager->Initialized());
    }
    void TearDown() override
    {
        // The manager must go before the mixer is inspected: after one more render no input may be
        // left, which would point to a buffer still held.
        mManager.reset();
        Render(1);
        EXPECT_EQ(Platform::AudioMixer::Instance().InputCount(), 0u);
        Platform::ResetDirectSoundHooks();
        Platform::ResetMixer();
        Platform::ResetWindowing();
        PlatformUseFakeClock(false);
        // Leaves the temporary folder before the mFolder member is destroyed.
        EXPECT_EQ(chdir(mPrevious.c_str()), 0);
    }

    static void LogCalls()
    {
        // Changes a copy of the current hooks, so any others set stay in force. TearDown resets
        // them.
        Platform::DirectSoundHooks hooks = Platform::GetDirectSoundHooks();
        hooks.logCalls = true;
        Platform::SetDirectSoundHooks(hooks);
    }
    // Writes a file in the working folder.
    void Write(const std::string& name, const Bytes& bytes) { mFolder.Write(name, bytes); }
    // The PCM bytes and format held by an id.
    Bytes SourceData(unsigned int id, WAVEFORMATEX* format = nullptr)
    {
        // The buffer is released below once its content is copied. An id without a sound gives
        // empty bytes and leaves the format untouched.
        IDirectSoundBuffer* buffer = mManager->TakeSourceSound(id);
        if (buffer == nullptr)
            return {};
        void* data = nullptr;
        DWORD bytes = 0;
        Bytes out;
        // With the entire-buffer flag the byte count of 0 is ignored. Starting at 0, the lock is
        // one unbroken region, so no second one is asked for.
        if (SUCCEEDED(buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER)))
        {
            out.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + bytes);
            buffer->Unlock(data, bytes, nullptr, 0);
        }
        if (format)
            buffer->GetFormat(format, sizeof(*format), nullptr);
        buffer->Release();
        return out;
    }

    TempFolder mFolder;
    std::string mPrevious;
    HWND mWindow = nullptr;
    std::unique_ptr<DSoundManager> mManager;
};

} // namespace Vela::Test
