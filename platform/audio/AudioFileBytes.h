#pragma once

#include "platform/audio/AudioBytes.h"

#include <cstdio>
#include <memory>

namespace Platform
{

// A stretch of a file: from an offset for a length (0: to the end). The file stays open
// with the object.
class AudioFileBytes : public AudioBytes
{
public:
    // Null when the file does not open or the stretch lies outside it. Paths may separate
    // folders with '\' as well as '/'.
    static std::unique_ptr<AudioFileBytes> Open(const char* path, uint64_t offset = 0,
                                                uint64_t length = 0);
    ~AudioFileBytes() override;

    size_t Read(void* buffer, size_t count) override;
    bool Seek(uint64_t position) override;
    uint64_t Tell() override { return mPosition; }
    uint64_t Size() override { return mSize; }

private:
    AudioFileBytes(FILE* file, uint64_t offset, uint64_t size)
        : mFile(file), mOffset(offset), mSize(size)
    {
    }

    FILE* mFile;
    const uint64_t mOffset;
    const uint64_t mSize;
    uint64_t mPosition = 0;
};

} // namespace Platform
