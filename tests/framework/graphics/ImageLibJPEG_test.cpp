/*
 * Round-trips JPEG files through the project's reader and writer, and feeds the reader files it
 * should refuse. A gradient goes through both and is compared within a tolerance, while the other
 * inputs are written by libjpeg directly, so the reader is also tried on data its own writer did
 * not make. Damaged files start as good ones on disk, are loaded as bytes, cut or patched, and
 * saved under a new name. A null image is how a refusal shows.
 */
#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/ImageLibJPEGReader.h"
#include "framework/graphics/ImageLibJPEGWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vela;
using ImagePtr = std::unique_ptr<ImageLib::Image>;

namespace
{

// A JPEG of uniform samples written with libjpeg itself, in any colour space.
bool WriteUniform(const std::string& path, int width, int height, int components,
                  J_COLOR_SPACE space, uint8_t sample)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager has to be in place before jpeg_create_compress, which reports its own
    // failures through it. The standard one exits the process on a fatal error, so bad arguments
    // end the test program rather than return false.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = space;
    // The defaults are chosen from in_color_space, so that field must be set first. CMYK input
    // stays four components in the file and grey stays one.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    // One row serves for the whole picture: at 64 pixels of 3 components it is 192 equal samples,
    // handed over once per scanline.
    std::vector<JSAMPLE> line(static_cast<size_t>(width) * components, sample);
    JSAMPROW rows[1] = {line.data()};
    for (int y = 0; y < height; ++y)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes what is still buffered, so a failed last write shows up here.
    return std::fclose(file) == 0;
}

int Channel(uint32_t pixel, int shift)
{
    // The shift binds tighter than the mask: 0xFF405060 with shift 8 gives 0x50, the green.
    return static_cast<int>(pixel >> shift & 0xFF);
}

} // namespace

TEST(ImageLibJPEG, WrittenImagesReadBackOpaqueAndClose)
{
    TempFolder folder;
    ImageLib::Image image;
    // At this size each gradient fits its byte: alpha and red peak at 39 * 6 = 234, green at 23 *
    // 10 = 230, and blue runs from 255 down to 138.
    ASSERT_TRUE(image.Create(40, 24));
    // Smooth gradients with a varying alpha that the file cannot keep.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            image.mBits[y * 40 + x] =
                static_cast<uint32_t>(x * 6) << 24 | (x * 6) << 16 | (y * 10) << 8 | (255 - x * 3);
    ASSERT_TRUE(ImageLib::WriteJPEGImage(folder / "out.jpg", &image));
    ImagePtr read(ImageLib::ReadJPEGImage(folder / "out.jpg"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->mWidth, 40);
    ASSERT_EQ(read->mHeight, 24);
    for (int i = 0; i < 40 * 24; ++i)
    {
        uint32_t want = image.mBits[i];
        uint32_t got = read->mBits[i];
        ASSERT_EQ(got >> 24, 0xFFu) << i;
        // The compression is lossy, so colours are compared within 12 levels, while the alpha
        // above must be exactly opaque.
        for (int shift : {16, 8, 0})
            ASSERT_NEAR(Channel(got, shift), Channel(want, shift), 12) << i << " " << shift;
    }
    // The folder "missing" was not made, so the output file cannot be opened.
    EXPECT_FALSE(ImageLib::WriteJPEGImage(folder / "missing/out.jpg", &image));
}

TEST(ImageLibJPEG, GreyIsSpreadAndFourComponentsAreRefused)
{
    TempFolder folder;
    ASSERT_TRUE(WriteUniform(folder / "grey.jpg", 16, 8, 1, JCS_GRAYSCALE, 0x80));
    ImagePtr grey(ImageLib::ReadJPEGImage(folder / "grey.jpg"));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->mWidth, 16);
    EXPECT_EQ(grey->mHeight, 8);
    // A uniform 0x80 is the midpoint JPEG codes as zero, so it comes back without loss and the
    // comparison can be exact.
    for (int i = 0; i < 16 * 8; ++i)
        ASSERT_EQ(grey->mBits[i], 0xFF808080u) << i;

    ASSERT_TRUE(WriteUniform(folder / "cmyk.jpg", 8, 8, 4, JCS_CMYK, 0x40));
    EXPECT_EQ(ImageLib::ReadJPEGImage(folder / "cmyk.jpg"), nullptr);
}

TEST(ImageLibJPEG, BrokenFilesFailOrDecodeSafely)
{
    TempFolder folder;
    ASSERT_TRUE(WriteUniform(folder / "good.jpg", 64, 48, 3, JCS_RGB, 0x30));
    std::vector<uint8_t> good = folder.ReadBytes("good.jpg");

    // Cut inside the headers: no image.
    for (size_t size : {size_t{0}, size_t{2}, size_t{30}, size_t{150}})
    {
        // Two bytes hold just the start marker, and even 150 end before the frame header, so the
        // picture's size is not yet known.
        folder.Write("cut.jpg", std::vector<uint8_t>(good.begin(), good.begin() + size));
        EXPECT_EQ(ImageLib::ReadJPEGImage(folder / "cut.jpg"), nullptr) << size;
    }
    // Cut inside the scan: the library fills the rest and warns.
    folder.Write("short.jpg", std::vector<uint8_t>(good.begin(), good.end() - 20));
    ImagePtr cut(ImageLib::ReadJPEGImage(folder / "short.jpg"));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->mWidth, 64);

    folder.Write("garbage.jpg", std::vector<uint8_t>(300, 0xA5));
    EXPECT_EQ(ImageLib::ReadJPEGImage(folder / "garbage.jpg"), nullptr);
    EXPECT_EQ(ImageLib::ReadJPEGImage(folder / "missing.jpg"), nullptr);

    // A frame header claiming 20000 x 20000 pixels.
    std::vector<uint8_t> huge = good;
    // The baseline frame header begins FF C0, then two length bytes and the precision, so the
    // height sits at i + 5 and the width at i + 7, high byte first. 20000 is 0x4E20 and becomes 4E
    // 20. The loop bound keeps i + 8 inside the buffer.
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0)
        {
            huge[i + 5] = 20000 >> 8;
            huge[i + 6] = 20000 & 0xFF;
            huge[i + 7] = 20000 >> 8;
            huge[i + 8] = 20000 & 0xFF;
            break;
        }
    folder.Write("huge.jpg", huge);
    EXPECT_EQ(ImageLib::ReadJPEGImage(folder / "huge.jpg"), nullptr);

    // A small file claiming far more blocks than its bytes could code.
    ASSERT_TRUE(WriteUniform(folder / "small.jpg", 8, 8, 1, JCS_GRAYSCALE, 0x30));
    std::vector<uint8_t> claimed = folder.ReadBytes("small.jpg");
    // At 16384 a side the header claims 2048 x 2048 blocks, over four million, while the file
    // codes a single 8 x 8 one.
    for (size_t i = 0; i + 8 < claimed.size(); ++i)
        if (claimed[i] == 0xFF && claimed[i + 1] == 0xC0)
        {
            for (size_t at : {i + 5, i + 7})
            {
                claimed[at] = 16384 >> 8;
                claimed[at + 1] = 16384 & 0xFF;
            }
            break;
        }
    folder.Write("claimed.jpg", claimed);
    EXPECT_EQ(ImageLib::ReadJPEGImage(folder / "claimed.jpg"), nullptr);
}
