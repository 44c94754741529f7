/*
 * Decodes a cursor or icon file held in memory and picks one picture from it. Read checks the
 * directory, has ReadPicture decode each entry into a temporary image and keeps the best one, so a
 * damaged entry does not spoil the others. ReadPicture turns palette or true-colour rows plus the
 * mask into top-down pixels with alpha in the highest byte, then red, green and blue. The byte
 * helpers do no bounds checks; the size checks before them must stay ahead of the reads.
 */
#include "platform/cursor/CursorFileReader.h"

#include <algorithm>
#include <cstdlib>

namespace Platform
{
namespace
{
constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;
constexpr int32_t kLargestSide = 256;

uint16_t Word(const std::vector<uint8_t>& data, size_t at)
{
    return static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
}

uint32_t Dword(const std::vector<uint8_t>& data, size_t at)
{
    // Widening each byte before the shift matters: 0x80 shifted by 24 would not fit a signed int.
    return static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
           (static_cast<uint32_t>(data[at + 2]) << 16) |
           (static_cast<uint32_t>(data[at + 3]) << 24);
}

bool Fail(std::string* error, const char* text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

bool Bit(const uint8_t* row, int32_t x)
{
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}
} // namespace

bool CursorFileReader::Read(const std::vector<uint8_t>& file, CursorImage* image,
                            std::string* error)
{
    if (file.size() < kDirectorySize)
        return Fail(error, "file too short for a cursor directory");
    const uint16_t reserved = Word(file, 0);
    const uint16_t type = Word(file, 2);
    const uint16_t count = Word(file, 4);
    if (reserved != 0 || (type != 1 && type != 2))
        return Fail(error, "not a cursor or icon file");
    if (count == 0)
        return Fail(error, "cursor file holds no picture");
    if (kDirectorySize + static_cast<size_t>(count) * kEntrySize > file.size())
        return Fail(error, "cursor directory runs past the end of the file");

    bool found = false;
    int32_t bestDistance = 0;
    int32_t bestBits = 0;
    std::string lastError = "no readable picture";
    for (uint16_t i = 0; i < count; ++i)
    {
        const size_t entry = kDirectorySize + static_cast<size_t>(i) * kEntrySize;
        const uint32_t size = Dword(file, entry + 8);
        const uint32_t offset = Dword(file, entry + 12);
        // Testing the offset first keeps the subtraction from wrapping below zero, and subtracting
        // avoids a sum of offset and size that could overflow.
        if (offset > file.size() || size > file.size() - offset)
        {
            lastError = "cursor picture lies outside the file";
            continue;
        }
        CursorImage candidate;
        int32_t bits = 0;
        if (!ReadPicture(file, offset, size, &candidate, &bits, &lastError))
            continue;
        // A cursor entry stores its hot spot in these two words, limited here to the last column
        // and row. Icons have none, so the centre is used.
        if (type == 2)
        {
            candidate.hotX = std::min<int32_t>(Word(file, entry + 4), candidate.width - 1);
            candidate.hotY = std::min<int32_t>(Word(file, entry + 6), candidate.height - 1);
        }
        else
        {
            candidate.hotX = candidate.width / 2;
            candidate.hotY = candidate.height / 2;
        }
        // The picture nearest to 32 by 32 wins, and more bits break a tie: 16 by 16 and 48 by 48
        // are both at distance 32, so the deeper one is taken. If the depth is equal too, the
        // earlier entry stays.
        const int32_t distance = std::abs(candidate.width - 32) + std::abs(candidate.height - 32);
        if (!found || distance < bestDistance || (distance == bestDistance && bits > bestBits))
        {
            found = true;
            bestDistance = distance;
            bestBits = bits;
            *image = std::move(candidate);
        }
    }
    if (!found)
        return Fail(error, lastError.c_str());
    return true;
}

bool CursorFileReader::ReadPicture(const std::vector<uint8_t>& file, size_t offset, size_t size,
                                   CursorImage* image, int32_t* bitCount, std::string* error)
{
    // These 40 bytes cover the header fields read below; Read has already made sure that offset
    // and size lie inside the file.
    if (size < kInfoHeaderSize)
        return Fail(error, "cursor picture too short for its header");
    const uint32_t headerSize = Dword(file, offset);
    const int32_t width = static_cast<int32_t>(Dword(file, offset + 4));
    const int32_t doubleHeight = static_cast<int32_t>(Dword(file, offset + 8));
    const uint16_t planes = Word(file, offset + 12);
    const uint16_t bits = Word(file, offset + 14);
    const uint32_t compression = Dword(file, offset + 16);
    const uint32_t coloursUsed = Dword(file, offset + 32);
    if (headerSize < kInfoHeaderSize || headerSize > size)
        return Fail(error, "cursor picture header has a bad size");
    if (width <= 0 || width > kLargestSide || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
        doubleHeight / 2 > kLargestSide)
        return Fail(error, "cursor picture has a bad size");
    if (planes != 1 || compression != 0)
        return Fail(error, "cursor picture is compressed or has several planes");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return Fail(error, "cursor picture has an unsupported colour depth");
    // The stored height counts the colour rows and the mask rows together, so 64 means a picture
    // 32 high.
    const int32_t height = doubleHeight / 2;

    size_t colours = 0;
    if (bits <= 8)
    {
        const size_t most = static_cast<size_t>(1) << bits;
        // Zero means a full palette, which is 16 colours at 4 bits.
        colours = coloursUsed == 0 ? most : coloursUsed;
        if (colours > most)
            return Fail(error, "cursor picture has too many palette colours");
    }
    const size_t paletteAt = offset + headerSize;
    // Rows are padded to 4 bytes. A 32 by 32 picture at 4 bits with a 40-byte header and 16
    // colours has colours at 40 + 64 = 104, the mask at 104 + 16 * 32 = 616 and its end at 616 + 4
    // * 32 = 744.
    const size_t colourStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t colourAt = paletteAt + colours * 4;
    const size_t maskAt = colourAt + colourStride * height;
    const size_t end = offset + size;
    // Only 32-bit pictures may lack the mask, since they can carry their own alpha. The colour
    // rows must fit in either case.
    const bool hasMask = maskAt + maskStride * height <= end;
    if (maskAt > end || (!hasMask && bits != 32))
        return Fail(error, "cursor picture data runs past its size");

    image->width = width;
    image->height = height;
    image->pixels.assign(static_cast<size_t>(width) * height, 0);
    bool anyAlpha = false;
    for (int32_t y = 0; y < height; ++y)
    {
        // Rows are stored bottom row first.
        const uint8_t* row = &file[colourAt + colourStride * (height - 1 - y)];
        const uint8_t* mask = hasMask ? &file[maskAt + maskStride * (height - 1 - y)] : nullptr;
        for (int32_t x = 0; x < width; ++x)
        {
            uint32_t colour = 0;
            uint32_t alpha = 255;
            if (bits == 32)
            {
                const uint8_t* p = row + x * 4;
                colour = p[0] | (p[1] << 8) | (p[2] << 16);
                alpha = p[3];
                anyAlpha = anyAlpha || alpha != 0;
            }
            else if (bits == 24)
            {
                const uint8_t* p = row + x * 3;
                colour = p[0] | (p[1] << 8) | (p[2] << 16);
            }
            else
            {
                size_t index = 0;
                if (bits == 8)
                    index = row[x];
                else if (bits == 4)
                    index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
                else
                    index = Bit(row, x) ? 1 : 0;
                // The palette may be shorter than the depth allows, so an index can point past it.
                // The image is partly filled by then, which does no harm because Read passes a
                // temporary one.
                if (index >= colours)
                    return Fail(error, "cursor picture uses a colour outside its palette");
                const size_t entry = paletteAt + index * 4;
                colour = file[entry] | (file[entry + 1] << 8) | (file[entry + 2] << 16);
            }
            const bool transparent = mask != nullptr && Bit(mask, x);
            // Under a set mask bit, black becomes fully transparent and other colours stay opaque.
            // For 32 bits the mask is left to the pass below.
            if (bits != 32 && transparent)
                alpha = colour == 0 ? 0 : 255; // an inverting pixel shows as its colour
            image->pixels[static_cast<size_t>(y) * width + x] = (alpha << 24) | colour;
        }
    }
    // Old 32-bit pictures leave the alpha bytes empty and rely on the mask.
    if (bits == 32 && !anyAlpha)
    {
        for (int32_t y = 0; y < height; ++y)
        {
            const uint8_t* mask = hasMask ? &file[maskAt + maskStride * (height - 1 - y)] : nullptr;
            for (int32_t x = 0; x < width; ++x)
            {
                uint32_t& pixel = image->pixels[static_cast<size_t>(y) * width + x];
                const bool transparent = mask != nullptr && Bit(mask, x);
                pixel = (pixel & 0xFFFFFF) | (transparent ? 0u : 0xFF000000u);
            }
        }
    }
    *bitCount = bits;
    return true;
}

} // namespace Platform
