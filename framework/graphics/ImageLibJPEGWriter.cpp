/*
 * Writes an image as a JPEG file through libjpeg. WriteJPEGImage owns the file, the error record
 * and the row buffer, while EncodeJPEG feeds the rows one by one and may be left by a long jump.
 */
#include "framework/graphics/ImageLibJPEGWriter.h"

#include "framework/graphics/ImageLibFile.h"
#include "framework/graphics/ImageLibJPEGError.h"

#include <vector>

namespace Vela::ImageLib
{

namespace
{

// libjpeg leaves this function by a long jump on errors, so nothing here may
// need a destructor.
bool EncodeJPEG(jpeg_compress_struct& info, JPEGError& error, FILE* file, const Image& image,
                JSAMPLE* line)
{
    // Set before the first libjpeg call, so that an error in any of them has somewhere to land.
    if (setjmp(error.mJump))
        return false;
    jpeg_create_compress(&info);
    info.image_width = image.mWidth;
    info.image_height = image.mHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    jpeg_stdio_dest(&info, file);
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[1] = {line};
    for (int32_t y = 0; y < image.mHeight; ++y)
    {
        const uint32_t* in = image.mBits + static_cast<size_t>(y) * image.mWidth;
        for (int32_t x = 0; x < image.mWidth; ++x)
        {
            // The casts keep the low 8 bits: 0xFF102030 is stored as 0x10, 0x20, 0x30.
            line[x * 3] = static_cast<JSAMPLE>(in[x] >> 16);
            line[x * 3 + 1] = static_cast<JSAMPLE>(in[x] >> 8);
            line[x * 3 + 2] = static_cast<JSAMPLE>(in[x]);
        }
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

bool WriteJPEGImage(const std::string& path, const Image* image)
{
    if (image == nullptr || image->mBits == nullptr)
        return false;
    File file;
    if (!file.Open(path, "wb"))
        return false;
    jpeg_compress_struct info{};
    JPEGError error;
    info.err = error.Install();
    // Allocated out here because a long jump out of EncodeJPEG would skip the vector's destructor.
    std::vector<JSAMPLE> line(static_cast<size_t>(image->mWidth) * 3);
    bool encoded = EncodeJPEG(info, error, file.Get(), *image, line.data());
    jpeg_destroy_compress(&info);
    // Close comes first so that it runs even after a failed encoding, and a failed flush also
    // counts as failure.
    return file.Close() && encoded;
}

} // namespace Vela::ImageLib
