#include "platform/audio/sdl/SdlAudioDevice.h"

#include "platform/audio/AudioMixer.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Platform
{
namespace
{

bool StartAudioLibrary(bool silent)
{
    if (silent)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // Without sound hardware only a sound server can play; asking the hardware driver
    // would just fill the error output.
    else if (access("/dev/snd", F_OK) != 0)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,jack");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

SDL_AudioDeviceID OpenDefaultDevice()
{
    SDL_AudioSpec wanted = {};
    wanted.freq = static_cast<int>(AudioMixer::kOutputRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AudioMixer::kOutputChannels;
    wanted.samples = 1024;
    wanted.callback = [](void*, Uint8* stream, int length)
    {
        const int frameBytes = static_cast<int>(AudioMixer::kOutputChannels * sizeof(int16_t));
        AudioMixer::Instance().Render(reinterpret_cast<int16_t*>(stream),
                                      static_cast<uint32_t>(length / frameBytes));
    };
    SDL_AudioSpec obtained = {};
    // The library converts if the device wants another format.
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

} // namespace

AudioDevice* OpenAudioDevice()
{
    return SdlAudioDevice::Open();
}

SdlAudioDevice* SdlAudioDevice::Open()
{
    const char* headless = std::getenv("VELA_HEADLESS");
    const bool silent =
        headless != nullptr && headless[0] != '\0' && std::strcmp(headless, "0") != 0;
    SDL_AudioDeviceID device = 0;
    if (StartAudioLibrary(silent))
    {
        device = OpenDefaultDevice();
        if (device == 0)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // No sound card: the silent driver keeps the stream moving in real time.
    if (device == 0 && !silent && StartAudioLibrary(true))
    {
        device = OpenDefaultDevice();
        if (device == 0)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (device == 0)
        return nullptr;
    SDL_PauseAudioDevice(device, 0);
    return new SdlAudioDevice(device);
}

SdlAudioDevice::~SdlAudioDevice()
{
    SDL_CloseAudioDevice(mDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace Platform
