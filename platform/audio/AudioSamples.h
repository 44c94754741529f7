#pragma once

#include <cstdint>
#include <vector>

namespace Platform
{

// The layout of PCM frames: 8-bit unsigned or 16-bit signed little-endian samples,
// one or two channels interleaved.
struct AudioFormat
{
    uint16_t channels = 2;
    uint16_t bitsPerSample = 16;
    uint32_t sampleRate = 44100;

    uint32_t BlockAlign() const { return channels * bitsPerSample / 8u; }
};

// The sample memory of a sound buffer, shared by the buffer and its duplicates. Its size
// never changes, so pointers into it stay valid while any holder keeps it.
struct AudioSamples
{
    AudioSamples(const AudioFormat& sampleFormat, uint32_t byteSize)
        : format(sampleFormat), bytes(byteSize, format.bitsPerSample == 8 ? 0x80 : 0)
    {
    }

    uint32_t FrameCount() const
    {
        const uint32_t block = format.BlockAlign();
        return block == 0 ? 0 : static_cast<uint32_t>(bytes.size() / block);
    }

    const AudioFormat format;
    std::vector<uint8_t> bytes;
};

} // namespace Platform
