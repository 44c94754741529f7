/*
 * Saves a picture under a base path, either as PNG or in whichever of two forms takes fewer bytes,
 * found by writing both and deleting the larger.
 */
#include "tools/datagen/art/PictureFile.h"

#include "tools/datagen/art/Picture.h"

#include "framework/graphics/ImageLib.h"

#include <cstdio>
#include <filesystem>

namespace DataGen
{

namespace
{

// Pictures below this many pixels stay PNG: their JPEG would not be smaller.
constexpr int64_t kJpegFrom = 64 * 1024;

std::string AlphaPath(const std::string& base)
{
    return Vela::ImageLib::AlphaImagePath(base) + ".png";
}

uintmax_t SizeOf(const std::string& path)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // A missing file counts as 0, so an opaque picture, which has no alpha file, is compared by
    // its JPEG alone.
    return error ? 0 : size;
}

} // namespace

bool PictureFile::WritePng(const Picture& picture, const std::string& base)
{
    return picture.WritePng(base + ".png");
}

bool PictureFile::WriteSmallest(const Picture& picture, const std::string& base)
{
    if (!picture.WritePng(base + ".png"))
        return false;
    // 256 by 256 is just large enough to try the JPEG.
    if (static_cast<int64_t>(picture.Width()) * picture.Height() < kJpegFrom)
        return true;
    if (!picture.WriteJpegWithAlpha(base))
        return false;
    const uintmax_t png = SizeOf(base + ".png");
    const uintmax_t jpeg = SizeOf(base + ".jpg") + SizeOf(AlphaPath(base));
    // A tie keeps the PNG.
    if (jpeg < png)
        return std::remove((base + ".png").c_str()) == 0;
    std::remove((base + ".jpg").c_str());
    // The result is ignored, since this file may not exist.
    std::remove(AlphaPath(base).c_str());
    return true;
}

} // namespace DataGen
