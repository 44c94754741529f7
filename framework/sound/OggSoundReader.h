#pragma once

#include "framework/sound/PcmTarget.h"
#include "framework/sound/SoundStream.h"

namespace Vela
{

// Decodes a whole Ogg Vorbis file (1 or 2 channels) into 16-bit frames in the target.
// False when the stream does not open, its length is unknown or above the size limit of
// decoded sounds, or it decodes to fewer frames than it announced.
bool ReadOggSound(SoundStream& stream, PcmTarget& target);

} // namespace Vela
