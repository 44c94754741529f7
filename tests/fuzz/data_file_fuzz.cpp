// A game data file read whole from disk, with or without its magic.
// Input: one byte (bit 0: the magic is expected; the other bits times 64: the largest size
// read), then the file.

#include "game/shell/CDataFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool expectMagic = (data[0] & 1) != 0;
    const int32_t maxSize = (data[0] >> 1) * 64;
    const uint8_t* bytes = data + 1;
    const size_t length = size - 1;
    std::string path = Vela::Fuzz::WriteFile("input.dat", bytes, length);

    Vela::CDataFile file;
    if (!file.SetPath(path.c_str()))
        std::abort();
    const bool loaded = file.Load(expectMagic, maxSize);
    const bool magic = length >= 4 && std::memcmp(bytes, "BIRD", 4) == 0;
    // Every non-empty file within the size loads, unless its magic is wanted and missing.
    if (loaded != (length > 0 && length <= static_cast<size_t>(maxSize) && (!expectMagic || magic)))
        std::abort();
    if (length > static_cast<size_t>(maxSize) &&
        Vela::DataFileLastError != Vela::kDataFileSizeError)
        std::abort();
    // A loaded file is all of its bytes; a refused one leaves no buffer.
    if (loaded && (file.mSize != static_cast<int32_t>(length) ||
                   std::memcmp(file.mBuffer, bytes, length) != 0))
        std::abort();
    if (!loaded && (file.mBuffer != nullptr || file.mSize != 0))
        std::abort();
    return 0;
}
