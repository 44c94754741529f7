// A picture and its separate alpha picture, found and joined by name.
// Input: one byte of kinds (bits 0-1: the picture's format, 2-3: the alpha
// picture's, bit 4: no colour picture), two bytes of the picture's length
// (little-endian), the picture, then the alpha picture.

#include "framework/graphics/ImageLib.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ImageCheck.h"

#include <algorithm>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const kExtensions[] = {"tga", "jpg", "png", "gif"};
    if (size < 3)
        return 0;
    uint8_t kinds = data[0];
    size_t colorSize = std::min<size_t>(data[1] | data[2] << 8, size - 3);
    const uint8_t* color = data + 3;
    const uint8_t* alpha = color + colorSize;
    size_t alphaSize = size - 3 - colorSize;

    // Only this input's two files may be found.
    for (const char* extension : kExtensions)
    {
        std::remove(Vela::Fuzz::PathOf(std::string("pic.") + extension).c_str());
        std::remove(Vela::Fuzz::PathOf(std::string("_pic.") + extension).c_str());
    }
    if ((kinds & 0x10) == 0)
        Vela::Fuzz::WriteFile(std::string("pic.") + kExtensions[kinds & 3], color, colorSize);
    Vela::Fuzz::WriteFile(std::string("_pic.") + kExtensions[kinds >> 2 & 3], alpha, alphaSize);
    Vela::Fuzz::CheckImage(Vela::ImageLib::GetImage(Vela::Fuzz::PathOf("pic"), true));
    return 0;
}
