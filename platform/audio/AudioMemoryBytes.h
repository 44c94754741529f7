#pragma once

#include "platform/audio/AudioBytes.h"

namespace Platform
{

// Bytes in memory that the caller keeps alive as long as the object.
class AudioMemoryBytes : public AudioBytes
{
public:
    AudioMemoryBytes(const void* data, size_t size)
        : mData(static_cast<const uint8_t*>(data)), mSize(size)
    {
    }

    size_t Read(void* buffer, size_t count) override;
    bool Seek(uint64_t position) override;
    uint64_t Tell() override { return mPosition; }
    uint64_t Size() override { return mSize; }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPosition = 0;
};

} // namespace Platform
