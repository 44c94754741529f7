#pragma once

#include "platform/audio/AudioOutput.h"

#include <SDL.h>

namespace Platform
{

// The audio library's default output device at 44100 Hz, 16-bit stereo, pulling frames
// from the mixer on the library's audio thread.
class SdlAudioDevice : public AudioDevice
{
public:
    // Null when neither the real nor the silent driver opens a device.
    static SdlAudioDevice* Open();
    ~SdlAudioDevice() override;

private:
    explicit SdlAudioDevice(SDL_AudioDeviceID device) : mDevice(device) {}

    SDL_AudioDeviceID mDevice;
};

} // namespace Platform
