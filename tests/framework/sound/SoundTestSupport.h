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

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void PutU32(Bytes& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}
inline void PutU32BigEndian(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}
inline void PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}
inline void PutChunk(Bytes& out, const std::string& id, const Bytes& body)
{
    PutText(out, id);
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}
inline Bytes FormatChunkBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    Bytes body;
    PutU16(body, tag);
    PutU16(body, channels);
    PutU32(body, rate);
    PutU32(body, rate * channels * bits / 8);
    PutU16(body, static_cast<uint16_t>(channels * bits / 8));
    PutU16(body, bits);
    return body;
}
// "RIFF", a size that is not checked, "WAVE", then the chunks as given.
inline Bytes Riff(const std::vector<std::pair<std::string, Bytes>>& chunks)
{
    Bytes body;
    for (const auto& [id, chunk] : chunks)
        PutChunk(body, id, chunk);
    Bytes out;
    PutText(out, "RIFF");
    PutU32(out, static_cast<uint32_t>(body.size() + 4));
    PutText(out, "WAVE");
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
inline Bytes Wave(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data)
{
    return Riff({{"fmt ", FormatChunkBody(1, channels, rate, bits)}, {"data", data}});
}
// 16-bit samples as bytes.
inline Bytes Samples16(const std::vector<int16_t>& samples)
{
    Bytes out;
    for (int16_t sample : samples)
        PutU16(out, static_cast<uint16_t>(sample));
    return out;
}
inline Bytes Au(uint32_t offset, uint32_t size, uint32_t encoding, uint32_t rate, uint32_t channels,
                const Bytes& data, const Bytes& annotation = {})
{
    Bytes out;
    PutText(out, ".snd");
    PutU32BigEndian(out, offset);
    PutU32BigEndian(out, size);
    PutU32BigEndian(out, encoding);
    PutU32BigEndian(out, rate);
    PutU32BigEndian(out, channels);
    out.insert(out.end(), annotation.begin(), annotation.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The fixture folder, found from this file's path while the working folder is still the
// one the test started in.
inline const std::string gSoundFixtureFolder =
    std::filesystem::absolute(std::filesystem::path(__FILE__).parent_path() / "data").string();

// A fixture file of the source tree.
inline std::string Fixture(const std::string& name)
{
    return gSoundFixtureFolder + "/" + name;
}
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
        mPrevious = getcwd(previous, sizeof(previous)) ? previous : ".";
        ASSERT_EQ(chdir(mFolder.Path().c_str()), 0);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.lpszClassName = "MainWindow";
        RegisterClassA(&windowClass);
        mWindow = CreateWindowExA(0, "MainWindow", "Test", WS_POPUP, 0, 0, 64, 32, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        mManager = std::make_unique<DSoundManager>(mWindow, false);
        ASSERT_TRUE(mManager->Initialized());
    }
    void TearDown() override
    {
        mManager.reset();
        Render(1);
        EXPECT_EQ(Platform::AudioMixer::Instance().InputCount(), 0u);
        Platform::ResetDirectSoundHooks();
        Platform::ResetMixer();
        Platform::ResetWindowing();
        PlatformUseFakeClock(false);
        EXPECT_EQ(chdir(mPrevious.c_str()), 0);
    }

    static std::vector<int16_t> Render(uint32_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        Platform::AudioMixer::Instance().Render(out.data(), frames);
        return out;
    }
    static void LogCalls()
    {
        Platform::DirectSoundHooks hooks = Platform::GetDirectSoundHooks();
        hooks.logCalls = true;
        Platform::SetDirectSoundHooks(hooks);
    }
    // Writes a file in the working folder.
    void Write(const std::string& name, const Bytes& bytes) { mFolder.Write(name, bytes); }
    // The PCM bytes and format held by an id.
    Bytes SourceData(unsigned int id, WAVEFORMATEX* format = nullptr)
    {
        IDirectSoundBuffer* buffer = mManager->TakeSourceSound(id);
        if (buffer == nullptr)
            return {};
        void* data = nullptr;
        DWORD bytes = 0;
        Bytes out;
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
