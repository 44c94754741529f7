#include "framework/graphics/ImageLibJPEGReader.h"

#include "framework/graphics/ImageLibFile.h"
#include "framework/graphics/ImageLibJPEGError.h"

#include <memory>

namespace Vela::ImageLib
{

namespace
{

// Every 8x8 block of a component takes at least one bit, and the most
// subsampled component has one block per 32x32 pixels.
constexpr int64_t kMaxPixelsPerByte = 8 * 32 * 32;

// libjpeg leaves this function by a long jump on errors, so nothing here may
// need a destructor.
bool DecodeJPEG(jpeg_decompress_struct& info, JPEGError& error, File& file, Image& image)
{
    if (setjmp(error.mJump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file.Get());
    jpeg_read_header(&info, TRUE);
    // Four-component (CMYK) files and anything stranger are not ours.
    if (info.num_components != 1 && info.num_components != 3)
        return false;
    // The decoder fills what the data does not reach; a picture larger than
    // the rest of the file could cover at all is refused before it is made.
    int64_t bytesLeft = file.BytesLeft() + static_cast<int64_t>(info.src->bytes_in_buffer);
    if (int64_t{info.image_width} * info.image_height > (bytesLeft + 1) * kMaxPixelsPerByte)
        return false;
    if (!image.Create(info.image_width, info.image_height))
        return false;
    jpeg_start_decompress(&info);
    int components = info.output_components;
    if ((components != 1 && components != 3) ||
        static_cast<int64_t>(info.output_width) != image.mWidth ||
        static_cast<int64_t>(info.output_height) != image.mHeight)
        return false;

    JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * components, 1);
    while (info.output_scanline < info.output_height)
    {
        uint32_t* row = image.mBits + static_cast<size_t>(info.output_scanline) * image.mWidth;
        if (jpeg_read_scanlines(&info, line, 1) != 1)
            return false;
        const JSAMPLE* in = line[0];
        for (int32_t x = 0; x < image.mWidth; ++x)
        {
            if (components == 1)
            {
                row[x] = 0xFF000000u | in[0] * 0x010101u;
                in += 1;
            }
            else
            {
                row[x] = 0xFF000000u | uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
                in += 3;
            }
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

Image* ReadJPEGImage(const std::string& path)
{
    File file;
    if (!file.Open(path, "rb"))
        return nullptr;
    jpeg_decompress_struct info{};
    JPEGError error;
    info.err = error.Install();
    auto image = std::make_unique<Image>();
    bool decoded = DecodeJPEG(info, error, file, *image);
    jpeg_destroy_decompress(&info);
    return decoded ? image.release() : nullptr;
}

} // namespace Vela::ImageLib
