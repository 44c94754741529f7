#pragma once

#include "platform/audio/AudioBytes.h"
#include "platform/audio/AudioFileBytes.h"
#include "platform/audio/AudioMemoryBytes.h"

namespace Vela
{

// The sound readers read the same bytes the audio layer streams from: a file or memory.
using SoundStream = Platform::AudioBytes;
using FileSoundStream = Platform::AudioFileBytes;
using MemorySoundStream = Platform::AudioMemoryBytes;

} // namespace Vela
