/*
 * Serves a stretch of a file as if it were a whole one. Open measures the file and checks the
 * stretch before an object exists; Read and Seek then work in positions relative to mOffset,
 * keeping mPosition in step with the file's own position.
 */
#include "platform/audio/AudioFileBytes.h"

#include "platform/file/StdioFile.h"

#include <algorithm>
#include <sys/types.h>

namespace Platform
{

std::unique_ptr<AudioFileBytes> AudioFileBytes::Open(const char* path, uint64_t offset,
                                                     uint64_t length)
{
    if (path == nullptr)
        return nullptr;
    FILE* file = PlatformOpenFile(path, "rb");
    if (file == nullptr)
        return nullptr;
    off_t size = -1;
    if (fseeko(file, 0, SEEK_END) == 0)
        size = ftello(file);
    const uint64_t fileSize = size < 0 ? 0 : static_cast<uint64_t>(size);
    // The offset is tested first, so fileSize - offset cannot wrap below zero.
    if (size < 0 || offset > fileSize || (length != 0 && length > fileSize - offset) ||
        fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
    {
        std::fclose(file);
        return nullptr;
    }
    const uint64_t stretch = length != 0 ? length : fileSize - offset;
    return std::unique_ptr<AudioFileBytes>(new AudioFileBytes(file, offset, stretch));
}

AudioFileBytes::~AudioFileBytes()
{
    std::fclose(mFile);
}

size_t AudioFileBytes::Read(void* buffer, size_t count)
{
    // Clipped to the stretch, since the file itself may go on after it: at 90 of 100, a request
    // for 32 reads 10.
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, mSize - mPosition));
    if (wanted == 0)
        return 0;
    const size_t read = std::fread(buffer, 1, wanted, mFile);
    mPosition += read;
    return read;
}

bool AudioFileBytes::Seek(uint64_t position)
{
    if (position > mSize || fseeko(mFile, static_cast<off_t>(mOffset + position), SEEK_SET) != 0)
        return false;
    mPosition = position;
    return true;
}

} // namespace Platform
