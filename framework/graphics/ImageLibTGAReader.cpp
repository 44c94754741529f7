#include "framework/graphics/ImageLibTGAReader.h"

#include "framework/graphics/ImageLibFile.h"

#include <memory>
#include <vector>

namespace Vela::ImageLib
{

namespace
{

constexpr int kHeaderSize = 18;
constexpr uint8_t kTopLeftWithAlpha = 0x28;

} // namespace

Image* ReadTGAImage(const std::string& path)
{
    File file;
    if (!file.Open(path, "rb"))
        return nullptr;
    uint8_t header[kHeaderSize];
    if (!file.Read(header, kHeaderSize))
        return nullptr;
    // The ID, image type and colour map are not examined: the pixels follow
    // the header directly.
    int32_t width = header[12] | header[13] << 8;
    int32_t height = header[14] | header[15] << 8;
    uint8_t bitsPerPixel = header[16];
    uint8_t descriptor = header[17];
    if (bitsPerPixel != 32 || descriptor != kTopLeftWithAlpha)
        return nullptr;

    // The pixels follow uncompressed: a file too short for them would fail
    // at its end anyway, so it is refused before the picture is made.
    if (file.BytesLeft() < int64_t{width} * height * 4)
        return nullptr;
    auto image = std::make_unique<Image>();
    if (!image->Create(width, height))
        return nullptr;
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    for (int32_t y = 0; y < height; ++y)
    {
        if (!file.Read(row.data(), row.size()))
            return nullptr;
        uint32_t* out = image->mBits + static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x)
        {
            const uint8_t* p = &row[static_cast<size_t>(x) * 4];
            out[x] = p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
        }
    }
    return image.release();
}

} // namespace Vela::ImageLib
