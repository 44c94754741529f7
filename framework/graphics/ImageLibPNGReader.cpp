#include "framework/graphics/ImageLibPNGReader.h"

#include "framework/graphics/ImageLibFile.h"

#include <png.h>

#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Vela::ImageLib
{

namespace
{

static_assert(std::endian::native == std::endian::little,
              "pixels arrive as the bytes blue, green, red, alpha");

// Deflate turns one byte into at most 1032.
constexpr int64_t kMaxDeflateRatio = 1032;

// libpng's own memory: a few rows of the widest picture, the inflater, and
// the chunks it keeps. A chunk's length comes from the file and libpng takes
// its own limit on it as a warning only, so every block it asks for is
// counted against this and refused beyond it.
constexpr size_t kMaxLibraryBytes = size_t{8} << 20;
static_assert(static_cast<size_t>(kMaxImageSide) * 8 * 8 < kMaxLibraryBytes,
              "rows of 16-bit RGBA fit many times over");

struct LibraryMemory
{
    size_t mUsed = 0;
};

// Each block carries its size in front of it, so that freeing it gives it back.
constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp AllocateCounted(png_structp png, png_alloc_size_t size)
{
    auto* memory = static_cast<LibraryMemory*>(png_get_mem_ptr(png));
    const size_t left = kMaxLibraryBytes - memory->mUsed;
    if (left < kBlockHeader || size > left - kBlockHeader)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
    if (block == nullptr)
        return nullptr;
    const size_t taken = size + kBlockHeader;
    std::memcpy(block, &taken, sizeof(taken));
    memory->mUsed += taken;
    return block + kBlockHeader;
}

void FreeCounted(png_structp png, png_voidp pointer)
{
    if (pointer == nullptr)
        return;
    auto* memory = static_cast<LibraryMemory*>(png_get_mem_ptr(png));
    unsigned char* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
    size_t taken = 0;
    std::memcpy(&taken, block, sizeof(taken));
    memory->mUsed -= taken;
    std::free(block);
}

// libpng leaves this function by a long jump on errors, so nothing here may
// need a destructor.
bool DecodePNG(png_structp png, png_infop info, File& file, Image& image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file.Get());
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, kMaxLibraryBytes);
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
    LibraryMemory memory;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr,
                                               &memory, AllocateCounted, FreeCounted);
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
