/*
 * Builds a cursor file of one picture in memory, with every number stored low byte first. Write
 * lays down the directory, a 40-byte bitmap header, a two-colour palette for 1-bit pictures, then
 * all colour rows and all mask rows. The sizes are worked out first because the directory states
 * them ahead of the data. image.pixels must hold width * height entries, since the loop reads them
 * unchecked.
 */
#include "platform/cursor/CursorFileWriter.h"

#include <cstddef>

namespace Platform
{
namespace
{
void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutDword(std::vector<uint8_t>& out, uint32_t value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

// Weighted brightness in thousandths: the weights add up to 1000, so the limit is grey 128. Grey
// 127 gives 127000 and is dark; pure green gives 149685 and is light.
bool Light(uint32_t pixel)
{
    const uint32_t red = (pixel >> 16) & 0xFF;
    const uint32_t green = (pixel >> 8) & 0xFF;
    const uint32_t blue = pixel & 0xFF;
    return red * 299 + green * 587 + blue * 114 >= 128000;
}
} // namespace

std::vector<uint8_t> CursorFileWriter::Write(const CursorImage& image, int32_t bitsPerPixel)
{
    const bool mono = bitsPerPixel == 1;
    const uint32_t width = static_cast<uint32_t>(image.width);
    const uint32_t height = static_cast<uint32_t>(image.height);
    // Rows are padded to 4 bytes: 33 one-bit pixels need 8 bytes, not 5. Rows of 32-bit pixels are
    // multiples of 4 already.
    const uint32_t colourStride = mono ? ((width + 31) / 32) * 4 : width * 4;
    const uint32_t maskStride = ((width + 31) / 32) * 4;
    const uint32_t paletteSize = mono ? 8 : 0;
    const uint32_t pictureSize = 40 + paletteSize + colourStride * height + maskStride * height;

    std::vector<uint8_t> out;
    PutWord(out, 0);
    PutWord(out, 2);
    PutWord(out, 1);
    // The size fields are single bytes, and the format uses 0 to mean 256.
    out.push_back(static_cast<uint8_t>(width >= 256 ? 0 : width));
    out.push_back(static_cast<uint8_t>(height >= 256 ? 0 : height));
    out.push_back(mono ? 2 : 0);
    out.push_back(0);
    PutWord(out, static_cast<uint32_t>(image.hotX));
    PutWord(out, static_cast<uint32_t>(image.hotY));
    PutDword(out, pictureSize);
    // The picture starts after the 6-byte directory header and its one 16-byte entry.
    PutDword(out, 22);

    PutDword(out, 40);
    PutDword(out, width);
    // The header's height counts the colour rows and the mask rows together, so it is twice the
    // picture's.
    PutDword(out, height * 2);
    PutWord(out, 1);
    PutWord(out, mono ? 1 : 32);
    PutDword(out, 0);
    PutDword(out, colourStride * height + maskStride * height);
    PutDword(out, 0);
    PutDword(out, 0);
    PutDword(out, 0);
    PutDword(out, 0);
    if (mono)
    {
        PutDword(out, 0x000000);
        PutDword(out, 0xFFFFFF);
    }

    std::vector<uint8_t> colours(static_cast<size_t>(colourStride) * height, 0);
    std::vector<uint8_t> mask(static_cast<size_t>(maskStride) * height, 0);
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint32_t row = height - 1 - y; // bottom row first
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t pixel = image.pixels[static_cast<size_t>(y) * width + x];
            const uint32_t alpha = pixel >> 24;
            const bool transparent = mono ? alpha < 128 : alpha == 0;
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            if (transparent)
                mask[row * maskStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            if (mono)
            {
                // Transparent pixels keep colour bit 0, because a set colour bit under a set mask
                // bit would invert the screen.
                if (!transparent && Light(pixel))
                    colours[row * colourStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                continue;
            }
            uint8_t* p = &colours[row * colourStride + x * 4];
            p[0] = static_cast<uint8_t>(pixel);
            p[1] = static_cast<uint8_t>(pixel >> 8);
            p[2] = static_cast<uint8_t>(pixel >> 16);
            p[3] = static_cast<uint8_t>(alpha);
        }
    }
    out.insert(out.end(), colours.begin(), colours.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

} // namespace Platform
