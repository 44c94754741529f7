/*
 * Reads raw bytes, and integers assembled from them in a fixed byte order, out of a stdio file or
 * a block of memory. The file source has to be opened first, which also records its size. Both
 * sources refuse a seek beyond their size but accept one to the very end.
 */
#include "framework/sound/SoundStream.h"

#include "platform/file/StdioFile.h"

#include <algorithm>
#include <cstring>

namespace Vela
{

bool SoundStream::ReadU16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

bool SoundStream::ReadU32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    // The top byte is widened before its shift, since 128 or more shifted by 24 does not fit an
    // int. The bytes 44 AC 00 00 give 0xAC44, which is 44100.
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool SoundStream::ReadU32BigEndian(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    value = static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
    return true;
}

FileSoundStream::~FileSoundStream()
{
    if (mFile)
        std::fclose(mFile);
}

bool FileSoundStream::Open(const std::string& path)
{
    mFile = PlatformOpenFile(path.c_str(), "rb");
    if (!mFile)
        return false;
    if (fseeko(mFile, 0, SEEK_END) != 0)
        return false;
    const off_t size = ftello(mFile);
    if (size < 0 || fseeko(mFile, 0, SEEK_SET) != 0)
        return false;
    mSize = static_cast<uint64_t>(size);
    return true;
}

size_t FileSoundStream::Read(void* buffer, size_t count)
{
    return mFile ? std::fread(buffer, 1, count, mFile) : 0;
}

bool FileSoundStream::Seek(uint64_t position)
{
    if (!mFile || position > mSize)
        return false;
    return fseeko(mFile, static_cast<off_t>(position), SEEK_SET) == 0;
}

uint64_t FileSoundStream::Tell()
{
    if (!mFile)
        return 0;
    const off_t position = ftello(mFile);
    // A failed query gives the end of the file instead of -1 cast to a huge position.
    return position < 0 ? mSize : static_cast<uint64_t>(position);
}

size_t MemorySoundStream::Read(void* buffer, size_t count)
{
    // Read and Seek keep mPosition within mSize, so the subtraction does not wrap. Asking for 10
    // bytes with 4 left copies 4.
    const size_t available = std::min(count, mSize - mPosition);
    if (available > 0)
        std::memcpy(buffer, mData + mPosition, available);
    mPosition += available;
    return available;
}

bool MemorySoundStream::Seek(uint64_t position)
{
    if (position > mSize)
        return false;
    mPosition = static_cast<size_t>(position);
    return true;
}

} // namespace Vela
