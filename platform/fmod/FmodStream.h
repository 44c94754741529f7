#pragma once

#include "platform/audio/AudioStreamVoice.h"
#include "platform/fmod/FmodApi.h"

#include <memory>

// A stream of our "fmod.dll": a file decoded as it plays, on one channel at a time.
struct FSOUND_STREAM
{
    std::shared_ptr<Platform::AudioStreamVoice> voice;
    bool looping = false;
};
