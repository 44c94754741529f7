/*
 * Picks a decoder by the first bytes of the data and hands the bytes over to it. The error is set
 * ahead of each step that can fail, so an early return already carries its reason.
 */
#include "platform/audio/AudioStreamSource.h"

#include "platform/audio/OggStreamSource.h"
#include "platform/audio/WaveStreamSource.h"

#include <cstring>

namespace Platform
{

std::unique_ptr<AudioStreamSource> OpenAudioStreamSource(std::unique_ptr<AudioBytes> bytes,
                                                         AudioStreamError& error)
{
    error = AudioStreamError::NoFile;
    if (!bytes)
        return nullptr;
    uint8_t head[12] = {};
    const size_t got = bytes->Read(head, sizeof(head));
    error = AudioStreamError::Invalid;
    // Rewound so that the decoder meets the header from its start.
    if (!bytes->Seek(0))
        return nullptr;
    // Bytes 4 to 7 hold the RIFF size, which varies, and are not compared.
    if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return WaveStreamSource::Open(std::move(bytes), error);
    if (got >= 4 && std::memcmp(head, "OggS", 4) == 0)
        return OggStreamSource::Open(std::move(bytes), error);
    // MP3: a tag, or a frame's sync bits.
    if ((got >= 3 && std::memcmp(head, "ID3", 3) == 0) ||
        (got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0))
        error = AudioStreamError::Unsupported;
    return nullptr;
}

} // namespace Platform
