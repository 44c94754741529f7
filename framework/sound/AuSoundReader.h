#pragma once

#include "framework/sound/PcmTarget.h"
#include "framework/sound/SoundStream.h"

namespace Vela
{

// The largest decoded sound the readers make, in bytes.
constexpr uint64_t kMaxDecodedSoundBytes = 64u << 20;

// Reads a Sun AU file of 8-bit mu-law (decoded to 16 bits) or 8-bit linear samples into
// the target. The header's data size is cut to the bytes the file holds (an "unknown"
// size plays the rest of the file). False for other encodings, a missing ".snd" magic, a
// data offset inside the header or past the end, or a sound above the size limit.
bool ReadAuSound(SoundStream& stream, PcmTarget& target);

// One mu-law byte as a 16-bit sample.
int16_t DecodeMuLaw(uint8_t value);

} // namespace Vela
