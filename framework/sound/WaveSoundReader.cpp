/*
 * Walks the chunks of a RIFF WAVE stream in file order and copies the first "data" chunk into the
 * target. The format begins with defaults that a "fmt " chunk replaces, so it has to come before
 * the data to count. After any other chunk the stream moves to the end its header announced,
 * however much of the body was read.
 */
#include "framework/sound/WaveSoundReader.h"

#include <cstring>

namespace Vela
{
namespace
{

// The fields read from a "fmt " body take 2 + 2 + 4 + 4 + 2 + 2 bytes; the rest of a longer body
// is skipped.
constexpr size_t kFormatFieldBytes = 16;
constexpr uint16_t kLongestSourceName = 255;

bool ReadTag(SoundStream& stream, char (&tag)[4])
{
    return stream.ReadBytes(tag, sizeof(tag));
}

bool IsTag(const char (&tag)[4], const char* expected)
{
    // Tags have no terminator, so exactly four bytes are compared and the space in "fmt " counts.
    return std::memcmp(tag, expected, 4) == 0;
}

// The "dep " chunk: whether the source it names is unchanged.
bool SourceIsCurrent(SoundStream& stream, const SourceTimeCheck& isCurrent)
{
    uint16_t length = 0;
    if (!stream.ReadU16(length))
        return false;
    // A longer name was cut when it was stored; it never matches.
    if (length > kLongestSourceName)
        length = kLongestSourceName;
    char name[kLongestSourceName];
    FILETIME stored = {};
    if (!stream.ReadBytes(name, length) || !stream.ReadU32(stored.dwLowDateTime) ||
        !stream.ReadU32(stored.dwHighDateTime))
        return false;
    // The name is not terminated either, hence the length. Without a check function the cache
    // counts as stale.
    return isCurrent && isCurrent(std::string(name, length), stored);
}

} // namespace

bool ReadWaveSound(SoundStream& stream, PcmTarget& target, const SourceTimeCheck& isCurrent)
{
    char tag[4];
    uint32_t riffSize = 0;
    if (!ReadTag(stream, tag) || !IsTag(tag, "RIFF") || !stream.ReadU32(riffSize))
        return false;
    if (!ReadTag(stream, tag) || !IsTag(tag, "WAVE"))
        return false;

    Platform::AudioFormat format;
    format.bitsPerSample = 16;
    format.channels = 1;
    format.sampleRate = 22050;
    for (;;)
    {
        uint32_t chunkSize = 0;
        if (!ReadTag(stream, tag) || !stream.ReadU32(chunkSize))
            return false;
        const uint64_t bodyStart = stream.Tell();
        // The sum is made in 64 bits: a chunk size near 4 GB must not wrap and send the seek
        // backwards.
        const uint64_t bodyEnd = bodyStart + chunkSize;
        if (IsTag(tag, "data"))
        {
            // Never more than the file holds.
            if (chunkSize > stream.Remaining())
                return false;
            uint8_t* data = target.Begin(format, chunkSize);
            if (data == nullptr)
                return false;
            // End is called even after a short read, so that a target that locked its memory can
            // unlock it.
            const bool complete = stream.ReadBytes(data, chunkSize);
            return target.End() && complete;
        }
        if (IsTag(tag, "fmt "))
        {
            uint16_t formatTag = 0;
            uint16_t channels = 0;
            uint32_t sampleRate = 0;
            uint32_t bytesPerSecond = 0;
            uint16_t blockAlign = 0;
            uint16_t bitsPerSample = 0;
            if (chunkSize < kFormatFieldBytes || !stream.ReadU16(formatTag) ||
                !stream.ReadU16(channels) || !stream.ReadU32(sampleRate) ||
                !stream.ReadU32(bytesPerSecond) || !stream.ReadU16(blockAlign) ||
                !stream.ReadU16(bitsPerSample))
                return false;
            if (formatTag != 1 || (channels != 1 && channels != 2) ||
                (bitsPerSample != 8 && bitsPerSample != 16))
                return false;
            format.channels = channels;
            format.sampleRate = sampleRate;
            format.bitsPerSample = bitsPerSample;
        }
        else if (IsTag(tag, "dep "))
        {
            if (!SourceIsCurrent(stream, isCurrent))
                return false;
        }
        // Only forward, and only inside the file.
        if (stream.Tell() > bodyEnd || !stream.Seek(bodyEnd))
            return false;
    }
}

} // namespace Vela
