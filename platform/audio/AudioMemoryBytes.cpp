/*
 * Reads from a caller's memory block, clipping at its end.
 */
#include "platform/audio/AudioMemoryBytes.h"

#include <algorithm>
#include <cstring>

namespace Platform
{

size_t AudioMemoryBytes::Read(void* buffer, size_t count)
{
    const size_t read = std::min(count, mSize - mPosition);
    if (read > 0)
        std::memcpy(buffer, mData + mPosition, read);
    mPosition += read;
    return read;
}

bool AudioMemoryBytes::Seek(uint64_t position)
{
    // Compared in 64 bits before the cast, so a large position cannot be narrowed into range.
    if (position > mSize)
        return false;
    mPosition = static_cast<size_t>(position);
    return true;
}

} // namespace Platform
