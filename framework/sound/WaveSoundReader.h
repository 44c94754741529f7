#pragma once

#include "framework/sound/PcmTarget.h"
#include "framework/sound/SoundStream.h"
#include "platform/file/FileTime.h"

#include <functional>
#include <string>

namespace Vela
{

// Whether the source file a cached sound was decoded from still has the stored
// last-write time.
using SourceTimeCheck = std::function<bool(const std::string& fileName, const FILETIME& stored)>;

// Reads a RIFF WAVE file of PCM (1 or 2 channels of 8 or 16 bits) into the target. A
// "data" chunk before any "fmt " chunk is 16-bit mono at 22050 Hz; chunks of other ids are
// skipped; a "dep " chunk (a cache file's source) must pass the check. False for any other
// format, a stale cache, or a file that is damaged or ends early.
bool ReadWaveSound(SoundStream& stream, PcmTarget& target, const SourceTimeCheck& isCurrent);

} // namespace Vela
