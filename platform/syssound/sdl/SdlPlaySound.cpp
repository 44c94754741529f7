#include "platform/syssound/sdl/SdlPlaySound.h"

#include <SDL.h>

#include <mutex>

namespace
{

// The one device the system sounds play on, opened for the last sound's format.
struct SoundDevice
{
    std::mutex lock;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec = {};
};

SoundDevice& Device()
{
    static SoundDevice* device = new SoundDevice();
    return *device;
}

bool SameFormat(const SDL_AudioSpec& a, const SDL_AudioSpec& b)
{
    return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

} // namespace

bool SdlPlayWaveFile(const std::string& path, bool wait)
{
    // The file first: a missing sound needs no audio device.
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &samples, &length) == nullptr)
        return false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        SDL_FreeWAV(samples);
        return false;
    }

    SoundDevice& device = Device();
    std::lock_guard<std::mutex> guard(device.lock);
    if (device.device != 0 && !SameFormat(device.spec, spec))
    {
        SDL_CloseAudioDevice(device.device);
        device.device = 0;
    }
    if (device.device == 0)
    {
        device.device = SDL_OpenAudioDevice(nullptr, 0, &spec, &device.spec, 0);
        if (device.device == 0)
        {
            SDL_FreeWAV(samples);
            return false;
        }
    }
    // A new sound cuts the one still playing.
    SDL_ClearQueuedAudio(device.device);
    const bool queued = SDL_QueueAudio(device.device, samples, length) == 0;
    SDL_FreeWAV(samples);
    SDL_PauseAudioDevice(device.device, 0);
    if (queued && wait)
    {
        while (SDL_GetQueuedAudioSize(device.device) > 0)
            SDL_Delay(10);
    }
    return queued;
}
