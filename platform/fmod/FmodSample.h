#pragma once

#include "platform/audio/AudioSamples.h"
#include "platform/fmod/FmodApi.h"

#include <memory>

// A sample of our "fmod.dll": sound data in memory with its mode, defaults and loop points.
// Channels that play it share its data.
struct FSOUND_SAMPLE
{
    std::shared_ptr<Platform::AudioSamples> samples;
    unsigned int mode = FSOUND_LOOP_OFF;
    int frequency = 44100;
    int volume = FSOUND_FULL_VOLUME;
    int pan = FSOUND_CENTRE_PAN;
    int priority = 128;
    // Frames looped, both included.
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
};
