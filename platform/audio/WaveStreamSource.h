#pragma once

#include "platform/audio/AudioStreamSource.h"

#include <array>

namespace Platform
{

// The PCM data of a RIFF WAVE file (8 or 16 bits, one or two channels), read as it plays.
class WaveStreamSource : public AudioStreamSource
{
public:
    static std::unique_ptr<WaveStreamSource> Open(std::unique_ptr<AudioBytes> bytes,
                                                  AudioStreamError& error);

    uint32_t Read(int16_t* out, uint32_t frames) override;
    bool Seek(uint64_t frame) override;

private:
    WaveStreamSource(std::unique_ptr<AudioBytes> bytes, const AudioFormat& fileFormat,
                     uint64_t dataStart, uint64_t frames);

    std::unique_ptr<AudioBytes> mBytes;
    const AudioFormat mFileFormat;
    const uint64_t mDataStart;
    uint64_t mFrame = 0;
    std::array<uint8_t, 4096> mRaw;
};

} // namespace Platform
