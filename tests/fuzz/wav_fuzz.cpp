// The WAV reader (plain files and sound cache files) over any bytes, from memory.

#include "framework/sound/PcmTarget.h"
#include "framework/sound/SoundStream.h"
#include "framework/sound/WaveSoundReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vela::MemorySoundStream stream(data, size);
    Vela::PcmBlock block;
    const bool read =
        Vela::ReadWaveSound(stream, block,
                            [](const std::string& name, const FILETIME& time)
                            { return name.size() < 8 && (time.dwLowDateTime & 1) != 0; });
    // Nothing larger than the input is ever made.
    if (block.mData.size() > size)
        std::abort();
    if (read && block.mFormat.channels != 1 && block.mFormat.channels != 2)
        std::abort();
    return 0;
}
