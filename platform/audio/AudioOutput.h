#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace Platform
{

class AudioDevice;

// The sound device under the mixer, opened by its first user and closed by its last.
// Without a sound card it plays through the audio library's silent driver, which still
// consumes the stream in real time. In offline mode (tests) no device is opened and the
// stream advances only when rendered by hand.
class AudioOutput
{
public:
    static AudioOutput& Instance();

    // False only when no output at all can be had.
    bool Acquire();
    void Release();
    bool IsOpen();

    // For tests: renders the given time of the stream into 16-bit stereo frames.
    std::vector<int16_t> Render(uint32_t milliseconds);
    void SetOffline(bool offline);
    bool IsOffline();

private:
    AudioOutput() = default;

    std::mutex mLock;
    int32_t mUsers = 0;
    bool mOffline = false;
    AudioDevice* mDevice = nullptr;
};

// The device the output stream plays through (the audio library's).
class AudioDevice
{
public:
    virtual ~AudioDevice() = default;
};

// Opens the library's default device feeding it from the mixer; null when none opens.
AudioDevice* OpenAudioDevice();

} // namespace Platform
