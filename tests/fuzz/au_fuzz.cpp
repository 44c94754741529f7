// The Sun AU reader over any bytes, from memory.

#include "framework/sound/AuSoundReader.h"
#include "framework/sound/PcmTarget.h"
#include "framework/sound/SoundStream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vela::MemorySoundStream stream(data, size);
    Vela::PcmBlock block;
    Vela::ReadAuSound(stream, block);
    // At most two bytes per input byte (mu-law), never more than the limit.
    if (block.mData.size() > 2 * size || block.mData.size() > Vela::kMaxDecodedSoundBytes)
        std::abort();
    return 0;
}
