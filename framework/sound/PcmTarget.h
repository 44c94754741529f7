#pragma once

#include "platform/audio/AudioSamples.h"

#include <cstdint>
#include <vector>

namespace Vela
{

// Where a sound reader puts the PCM it reads: it asks for room for the whole sound once,
// fills it and says when it is done.
class PcmTarget
{
public:
    virtual ~PcmTarget() = default;
    // Room for byteSize bytes of frames in the format; null when it cannot be had.
    virtual uint8_t* Begin(const Platform::AudioFormat& format, uint32_t byteSize) = 0;
    // The bytes are in; false when they could not be kept.
    virtual bool End() = 0;
};

// Keeps what a reader reads in memory.
class PcmBlock : public PcmTarget
{
public:
    uint8_t* Begin(const Platform::AudioFormat& format, uint32_t byteSize) override
    {
        mFormat = format;
        mData.assign(byteSize, 0);
        return mData.data();
    }
    bool End() override { return true; }

    Platform::AudioFormat mFormat;
    std::vector<uint8_t> mData;
};

} // namespace Vela
