#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Vela
{

// The bytes of a sound file, from the file itself or from memory, with the reads the
// sound readers need. Positions are 64-bit and never leave the data.
class SoundStream
{
public:
    SoundStream() = default;
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;
    virtual ~SoundStream() = default;

    // Up to count bytes; fewer at the end.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // False, with the position unchanged, for a position past the end.
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Tell() = 0;
    virtual uint64_t Size() = 0;

    uint64_t Remaining() { return Size() - Tell(); }
    // Each false when the data ends first.
    bool ReadBytes(void* buffer, size_t count) { return Read(buffer, count) == count; }
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadU32BigEndian(uint32_t& value);
};

// A file opened for reading; closed with the object.
class FileSoundStream : public SoundStream
{
public:
    ~FileSoundStream() override;
    // Paths may separate folders with '\' as well as '/'.
    bool Open(const std::string& path);

    size_t Read(void* buffer, size_t count) override;
    bool Seek(uint64_t position) override;
    uint64_t Tell() override;
    uint64_t Size() override { return mSize; }

private:
    FILE* mFile = nullptr;
    uint64_t mSize = 0;
};

// Bytes in memory that the caller keeps alive.
class MemorySoundStream : public SoundStream
{
public:
    MemorySoundStream(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    size_t Read(void* buffer, size_t count) override;
    bool Seek(uint64_t position) override;
    uint64_t Tell() override { return mPosition; }
    uint64_t Size() override { return mSize; }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPosition = 0;
};

} // namespace Vela
