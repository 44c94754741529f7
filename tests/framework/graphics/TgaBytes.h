#pragma once

#include <cstdint>
#include <vector>

// The bytes of a TGA file: the 18-byte header, then the pixels as the bytes
// blue, green, red, alpha.
inline std::vector<uint8_t> Tga(int width, int height, int bitsPerPixel, int descriptor,
                                const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int value : {width, height})
    {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    bytes.push_back(static_cast<uint8_t>(bitsPerPixel));
    bytes.push_back(static_cast<uint8_t>(descriptor));
    for (uint32_t pixel : pixels)
        for (int shift : {0, 8, 16, 24})
            bytes.push_back(static_cast<uint8_t>(pixel >> shift));
    return bytes;
}
