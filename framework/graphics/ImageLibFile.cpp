/*
 * Wraps a stdio stream for the image code; reads need a successful Open first, as they use the
 * stream unchecked.
 */
#include "framework/graphics/ImageLibFile.h"

#include "platform/file/StdioFile.h"

namespace Vela::ImageLib
{

bool File::Open(const std::string& path, const char* mode)
{
    // Reopening would otherwise leak the previous stream.
    Close();
    mFile = PlatformOpenFile(path.c_str(), mode);
    return mFile != nullptr;
}

bool File::Close()
{
    if (mFile == nullptr)
        return true;
    bool closed = std::fclose(mFile) == 0;
    // Cleared even after a failed close, so the destructor cannot close the stream twice.
    mFile = nullptr;
    return closed;
}

int File::ReadByte()
{
    return std::fgetc(mFile);
}

bool File::Read(void* buffer, size_t count)
{
    return std::fread(buffer, 1, count, mFile) == count;
}

bool File::ReadU16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!Read(bytes, 2))
        return false;
    // Low byte first: 0x34, 0x12 gives 0x1234.
    value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

int64_t File::BytesLeft()
{
    long position = std::ftell(mFile);
    if (position < 0 || std::fseek(mFile, 0, SEEK_END) != 0)
        return 0;
    long end = std::ftell(mFile);
    // The caller's reading continues where it was.
    std::fseek(mFile, position, SEEK_SET);
    return end > position ? end - position : 0;
}

} // namespace Vela::ImageLib
