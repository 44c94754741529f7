// Cursor and icon files: the directory, each picture's header, pixels and mask.

#include "platform/cursor/CursorFileReader.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file(data, data + size);
    Platform::CursorImage image;
    std::string error;
    if (!Platform::CursorFileReader::Read(file, &image, &error))
        return 0;
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        std::abort();
    return 0;
}
