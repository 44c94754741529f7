#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Vela::ImageLib
{

// A binary file stream closed with the object, with the little-endian reads
// the image readers need.
class File
{
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { Close(); }

    // Paths may separate folders with '\' as well as '/'.
    bool Open(const std::string& path, const char* mode);
    // False when the stream could not be flushed or closed.
    bool Close();
    FILE* Get() const { return mFile; }

    // The next byte, or -1 at the end of the file.
    int ReadByte();
    // False when the file ends first.
    bool Read(void* buffer, size_t count);
    bool ReadU16(uint16_t& value);
    // Bytes from the read position to the end of the file; readers weigh a
    // header's claimed size against them before making the picture.
    int64_t BytesLeft();

private:
    FILE* mFile = nullptr;
};

} // namespace Vela::ImageLib
