#include "framework/graphics/ImageLibGIFReader.h"

#include "framework/graphics/ImageLibFile.h"
#include "framework/graphics/ImageLibGIFDecoder.h"

#include <array>
#include <cstring>
#include <memory>

namespace Vela::ImageLib
{

namespace
{

// Entries past the file's table stay transparent black, so any index is safe.
using ColorTable = std::array<uint32_t, 256>;

constexpr int kTrailer = ';';
constexpr int kExtension = '!';
constexpr int kImageDescriptor = ',';
constexpr int kGraphicControlLabel = 0xF9;
constexpr uint8_t kHasColorTable = 0x80;
constexpr uint8_t kInterlaced = 0x40;

// An LZW code of n bits stands for at most 2^n pixels, so 12-bit codes give
// the most: 4096 pixels for 12 bits.
constexpr int64_t kMaxPixelsPerByte = 8 * 4096 / 12 + 1;

bool ReadColorTable(File& file, uint8_t packed, ColorTable& table)
{
    table.fill(0);
    int count = 1 << ((packed & 7) + 1);
    uint8_t rgb[256 * 3];
    if (!file.Read(rgb, static_cast<size_t>(count) * 3))
        return false;
    for (int i = 0; i < count; ++i)
        table[i] = 0xFF000000u | uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 |
                   rgb[i * 3 + 2];
    return true;
}

// Skips an extension's sub-blocks, taking the transparent index from a
// graphic control extension; false when the file ends inside it.
bool ReadExtension(File& file, int& transparentIndex)
{
    int label = file.ReadByte();
    if (label < 0)
        return false;
    uint8_t block[256];
    for (bool first = true;; first = false)
    {
        int size = file.ReadByte();
        if (size < 0)
            return false;
        if (size == 0)
            return true;
        if (!file.Read(block, size))
            return false;
        if (first && label == kGraphicControlLabel && size >= 4 && (block[0] & 1) != 0)
            transparentIndex = block[3];
    }
}

// Decodes rows straight down, or in the four interlace passes; rows the data
// does not reach stay as they are.
void DecodePixels(GIFDecoder& decoder, const ColorTable& table, int transparentIndex,
                  bool interlaced, Image& image)
{
    static const int32_t kPassStart[4] = {0, 4, 2, 1};
    static const int32_t kPassStep[4] = {8, 8, 4, 2};
    int passes = interlaced ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        int32_t step = interlaced ? kPassStep[pass] : 1;
        for (int32_t y = interlaced ? kPassStart[pass] : 0; y < image.mHeight; y += step)
        {
            uint32_t* row = image.mBits + static_cast<size_t>(y) * image.mWidth;
            for (int32_t x = 0; x < image.mWidth; ++x)
            {
                int index = decoder.NextIndex();
                if (index < 0)
                    return;
                row[x] = index == transparentIndex ? 0 : table[index];
            }
        }
    }
}

} // namespace

Image* ReadGIFImage(const std::string& path)
{
    File file;
    if (!file.Open(path, "rb"))
        return nullptr;
    uint8_t signature[6];
    if (!file.Read(signature, sizeof(signature)) ||
        (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0))
        return nullptr;
    uint8_t screen[7];
    if (!file.Read(screen, sizeof(screen)))
        return nullptr;
    ColorTable globalTable{};
    if ((screen[4] & kHasColorTable) != 0 && !ReadColorTable(file, screen[4], globalTable))
        return nullptr;

    int transparentIndex = -1;
    for (;;)
    {
        int introducer = file.ReadByte();
        if (introducer < 0 || introducer == kTrailer)
            return nullptr;
        if (introducer == kExtension)
        {
            if (!ReadExtension(file, transparentIndex))
                return nullptr;
        }
        else if (introducer == kImageDescriptor)
            break;
    }

    uint8_t descriptor[9];
    if (!file.Read(descriptor, sizeof(descriptor)))
        return nullptr;
    int32_t width = descriptor[4] | descriptor[5] << 8;
    int32_t height = descriptor[6] | descriptor[7] << 8;
    uint8_t packed = descriptor[8];
    ColorTable localTable;
    if ((packed & kHasColorTable) != 0 && !ReadColorTable(file, packed, localTable))
        return nullptr;
    const ColorTable& table = (packed & kHasColorTable) != 0 ? localTable : globalTable;

    // Pixels the data does not reach stay unset; a picture the rest of the
    // file could not cover even at LZW's best is refused before it is made.
    if (int64_t{width} * height > (file.BytesLeft() + 1) * kMaxPixelsPerByte)
        return nullptr;
    auto image = std::make_unique<Image>();
    if (!image->Create(width, height))
        return nullptr;
    auto decoder = std::make_unique<GIFDecoder>(file);
    if (!decoder->Start())
        return nullptr;
    DecodePixels(*decoder, table, transparentIndex, (packed & kInterlaced) != 0, *image);
    return image.release();
}

} // namespace Vela::ImageLib
