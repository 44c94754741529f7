#pragma once

#include "platform/cursor/CursorImage.h"

#include <string>
#include <vector>

namespace Platform
{

// Reads cursor and icon files (a directory of bitmap pictures with 1, 4, 8, 24 or 32 bits per
// pixel and a 1-bit transparency mask). Every count, offset and size is checked against the
// file; the picture closest to 32 x 32 with the most colours is chosen.
class CursorFileReader
{
public:
    static bool Read(const std::vector<uint8_t>& file, CursorImage* image, std::string* error);

private:
    static bool ReadPicture(const std::vector<uint8_t>& file, size_t offset, size_t size,
                            CursorImage* image, int32_t* bitCount, std::string* error);
};

} // namespace Platform
