// The Ogg Vorbis reader over any bytes, from memory.

#include "framework/sound/AuSoundReader.h"
#include "framework/sound/OggSoundReader.h"
#include "framework/sound/PcmTarget.h"
#include "framework/sound/SoundStream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vela::MemorySoundStream stream(data, size);
    Vela::PcmBlock block;
    const bool read = Vela::ReadOggSound(stream, block);
    // The limit is checked even when the read failed, so data left in the block by a stream that
    // breaks off counts too.
    if (block.mData.size() > Vela::kMaxDecodedSoundBytes)
        std::abort();
    // The channel count is judged only after a successful read.
    if (read && block.mFormat.channels != 1 && block.mFormat.channels != 2)
        std::abort();
    return 0;
}
