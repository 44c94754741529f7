#include "framework/graphics/ImageLibPNGReader.h"

#include "framework/graphics/ImageLibFile.h"

#include <png.h>

#include <bit>
#include <memory>

namespace Vela::ImageLib
{

namespace
{

static_assert(std::endian::native == std::endian::little,
              "pixels arrive as the bytes blue, green, red, alpha");

// Deflate turns one byte into at most 1032.
constexpr int64_t kMaxDeflateRatio = 1032;

// libpng leaves this function by a long jump on errors, so nothing here may
// need a destructor.
bool DecodePNG(png_structp png, png_infop info, File& file, Image& image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file.Get());
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // Rows the rest of the file could not inflate to would end in an error:
    // such a file is refused before the picture is made.
    int64_t bitsPerPixel = int64_t{png_get_channels(png, info)} * png_get_bit_depth(png, info);
    int64_t rawBytes = int64_t{width} * height * bitsPerPixel / 8;
    if (rawBytes > (file.BytesLeft() + 1) * kMaxDeflateRatio)
        return false;
    // Every pixel is written by the passes below, or the image is dropped.
    if (!image.Create(width, height, false))
        return false;

    // Every colour type arrives as 8-bit blue, green, red, alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        return false;

    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
        {
            png_bytep row =
                reinterpret_cast<png_bytep>(image.mBits + static_cast<size_t>(y) * width);
            png_read_rows(png, &row, nullptr, 1);
        }
    png_read_end(png, nullptr);
    return true;
}

} // namespace

Image* ReadPNGImage(const std::string& path)
{
    File file;
    if (!file.Open(path, "rb"))
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    auto image = std::make_unique<Image>();
    bool decoded = DecodePNG(png, info, file, *image);
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded ? image.release() : nullptr;
}

} // namespace Vela::ImageLib
