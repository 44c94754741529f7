/*
 * Writes an image as a PNG through libpng. WritePNGImage owns the file and the libpng structs,
 * while EncodePNG makes the calls that may jump, so the structs are destroyed in one place whether
 * encoding succeeded or failed.
 */
#include "framework/graphics/ImageLibPNGWriter.h"

#include "framework/graphics/ImageLibFile.h"

#include <png.h>

#include <bit>

namespace Vela::ImageLib
{

namespace
{

static_assert(std::endian::native == std::endian::little,
              "pixels leave as the bytes blue, green, red, alpha");

// libpng leaves this function by a long jump on errors, so nothing here may
// need a destructor.
bool EncodePNG(png_structp png, png_infop info, FILE* file, const Image& image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_color_8 significantBits = {8, 8, 8, 0, 8}; // red, green, blue, grey, alpha
    png_set_sBIT(png, info, &significantBits);
    png_set_IHDR(png, info, image.mWidth, image.mHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // A pixel 0xAARRGGBB lies in memory as BB GG RR AA, but PNG stores red first, so libpng swaps
    // red and blue in each row it writes.
    png_set_bgr(png);
    for (int32_t y = 0; y < image.mHeight; ++y)
    {
        png_bytep row =
            reinterpret_cast<png_bytep>(image.mBits + static_cast<size_t>(y) * image.mWidth);
        png_write_rows(png, &row, 1);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

bool WritePNGImage(const std::string& path, const Image* image)
{
    if (image == nullptr || image->mBits == nullptr)
        return false;
    File file;
    if (!file.Open(path, "wb"))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    bool encoded = EncodePNG(png, info, file.Get(), *image);
    png_destroy_write_struct(&png, &info);
    // Close stands first so that it runs after a failed encoding too; a failure in either makes
    // the result false.
    return file.Close() && encoded;
}

} // namespace Vela::ImageLib
