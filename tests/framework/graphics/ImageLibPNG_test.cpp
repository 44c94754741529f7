/*
 * Checks PNG reading and writing against exact pixel words, which a lossless format allows. Files
 * come from the project's writer, from libpng through a small fixture that reaches colour types
 * and depths the writer is not asked for, or from bytes patched by hand. The reader's result is
 * either an image, compared as a vector of alpha-red-green-blue words, or null for a file it
 * refuses. The last test reads a stored file in a forked process to measure memory.
 */
#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/ImageLibPNGReader.h"
#include "framework/graphics/ImageLibPNGWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Vela;
using ImagePtr = std::unique_ptr<ImageLib::Image>;

namespace
{

// Copying into a vector lets one comparison cover both the pixel count and the values. Rows follow
// one another without padding.
std::vector<uint32_t> Pixels(const ImageLib::Image& image)
{
    return std::vector<uint32_t>(image.mBits, image.mBits + image.mWidth * image.mHeight);
}

// A PNG written with libpng itself, in any colour type, from rows of raw
// samples (big-endian for 16 bits, as PNG stores them).
struct PngFixture
{
    // The defaults describe a 2 x 2 RGB picture of 8 bits, so a case sets just the fields in which
    // it differs.
    int width = 2;
    int height = 2;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // One entry per picture row, packed to the bit depth. libpng reads as many bytes as the header
    // calls for and does not know the vectors' sizes, so the rows must match width, height, depth
    // and colour type.
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_color> palette;
    // Alpha for the first palette entries in order; entries past its end are opaque.
    std::vector<uint8_t> paletteAlpha;
};

bool WriteWithLibpng(const std::string& path, const PngFixture& fixture)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a non-zero value, whichever call it was
    // in, so the structures and the file are released in this one place.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    // The header goes in first, and the palette and transparency must follow before
    // png_write_info, which writes out the chunks that precede the pixels.
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colorType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!fixture.palette.empty())
        png_set_PLTE(png, info, fixture.palette.data(), static_cast<int>(fixture.palette.size()));
    if (!fixture.paletteAlpha.empty())
        png_set_tRNS(png, info, fixture.paletteAlpha.data(),
                     static_cast<int>(fixture.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // png_write_image wants non-const pointers though it leaves the rows unchanged. It also runs
    // the passes itself when the picture is interlaced.
    for (const auto& row : fixture.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

} // namespace

TEST(ImageLibPNG, WrittenImagesReadBackWithAlpha)
{
    TempFolder folder;
    ImageLib::Image image;
    ASSERT_TRUE(image.Create(37, 5));
    // Alpha and colour vary separately. The colour term ends at 184 * 0x010203 = 0xB97228, so it
    // never carries into the alpha byte, and colours under a low alpha must survive unchanged.
    for (int i = 0; i < 37 * 5; ++i)
        image.mBits[i] = 0x01000000u * (i * 7 % 256) + 0x00010203u * i;
    ASSERT_TRUE(ImageLib::WritePNGImage(folder / "out.png", &image));
    ImagePtr read(ImageLib::ReadPNGImage(folder / "out.png"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mWidth, 37);
    EXPECT_EQ(read->mHeight, 5);
    EXPECT_EQ(Pixels(*read), Pixels(image));

    // An image that was never created has no pixels to write and is refused.
    ImageLib::Image empty;
    EXPECT_FALSE(ImageLib::WritePNGImage(folder / "empty.png", &empty));
    EXPECT_FALSE(ImageLib::WritePNGImage(folder / "missing/out.png", &image));
}

TEST(ImageLibPNG, EveryColourTypeArrivesAsPackedWords)
{
    struct Case
    {
        const char* name;
        PngFixture fixture;
        std::vector<uint32_t> expected;
    };
    PngFixture palette;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Only entry 0 gets an alpha, 128 or 0x80, so index 0 reads as 0x80FF0000 while indices 1 and
    // 2 stay opaque.
    palette.paletteAlpha = {128};
    palette.rows = {{0, 1}, {2, 0}};

    PngFixture grey;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {{0x00, 0x80}, {0xFF, 0x12}};

    // Samples are packed from the high bits down and stretched to the full range: 1 of 3 becomes
    // 255 / 3 = 85, or 0x55.
    PngFixture lowGrey = grey;
    lowGrey.bitDepth = 2;
    lowGrey.rows = {{0b01100000}, {0b11000000}}; // samples 1, 2 / 3, 0

    PngFixture greyAlpha;
    greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.rows = {{0x80, 0x40, 0x10, 0xFF}, {0, 0, 0xFF, 0x01}};

    PngFixture rgb;
    rgb.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};

    // The file stores red, green, blue, alpha, but the word carries alpha on top: 1, 2, 3, 4
    // becomes 0x04010203.
    PngFixture rgba;
    rgba.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba.rows = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};

    // The high byte of each 16-bit sample is kept, with no rounding: 0xAB00 gives 0xAB, where
    // scaling by 255 / 65535 would give 0xAA.
    PngFixture deep = rgba;
    deep.bitDepth = 16;
    deep.rows = {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0, 0, 0xFF, 0xFF, 1, 2, 3, 4},
                 {0xAB, 0, 0xCD, 0, 0xEF, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

    // Nine a side is one more than the 8 x 8 interlace tile, so the passes also meet partly filled
    // tiles.
    PngFixture interlaced;
    interlaced.width = 9;
    interlaced.height = 9;
    interlaced.interlaced = true;
    std::vector<uint32_t> interlacedPixels;
    for (int y = 0; y < 9; ++y)
    {
        std::vector<uint8_t> row;
        for (int x = 0; x < 9; ++x)
        {
            // Each pixel carries its own position, so one put in the wrong place is noticed: x 3,
            // y 2 must read 0xFF030207.
            row.insert(row.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7});
            interlacedPixels.push_back(0xFF000007u | x << 16 | y << 8);
        }
        interlaced.rows.push_back(row);
    }

    const Case cases[] = {
        {"palette with transparency",
         palette,
         {0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FF0000u}},
        {"grey", grey, {0xFF000000u, 0xFF808080u, 0xFFFFFFFFu, 0xFF121212u}},
        {"2-bit grey", lowGrey, {0xFF555555u, 0xFFAAAAAAu, 0xFFFFFFFFu, 0xFF000000u}},
        {"grey with alpha", greyAlpha, {0x40808080u, 0xFF101010u, 0x00000000u, 0x01FFFFFFu}},
        {"RGB", rgb, {0xFF010203u, 0xFF040506u, 0xFF070809u, 0xFF0A0B0Cu}},
        {"RGBA", rgba, {0x04010203u, 0x08050607u, 0x0C090A0Bu, 0x100D0E0Fu}},
        {"16 bits", deep, {0xDE12569Au, 0x0300FF01u, 0x01ABCDEFu, 0x00000000u}},
        {"interlaced", interlaced, interlacedPixels},
    };
    for (const Case& c : cases)
    {
        TempFolder folder;
        ASSERT_TRUE(WriteWithLibpng(folder / "in.png", c.fixture)) << c.name;
        ImagePtr image(ImageLib::ReadPNGImage(folder / "in.png"));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->mWidth, c.fixture.width) << c.name;
        // The height needs no check of its own: with the width right, a wrong height would change
        // the length of the vector.
        EXPECT_EQ(Pixels(*image), c.expected) << c.name;
    }
}

TEST(ImageLibPNG, BrokenFilesFail)
{
    TempFolder folder;
    ImageLib::Image image;
    ASSERT_TRUE(image.Create(64, 64));
    // The product wraps at 32 bits, and the shift by 8 clears the top byte, leaving it to the
    // opaque alpha.
    for (int i = 0; i < 64 * 64; ++i)
        image.mBits[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    ASSERT_TRUE(ImageLib::WritePNGImage(folder / "good.png", &image));
    std::vector<uint8_t> good = folder.ReadBytes("good.png");

    // The cuts fall inside the 8-byte signature, inside the header chunk, just after it, and in
    // the later data. The closing chunk takes 12 bytes, so removing 13 also damages the chunk
    // before it.
    for (size_t size :
         {size_t{0}, size_t{7}, size_t{20}, size_t{40}, good.size() / 2, good.size() - 13})
    {
        folder.Write("cut.png", std::vector<uint8_t>(good.begin(), good.begin() + size));
        EXPECT_EQ(ImageLib::ReadPNGImage(folder / "cut.png"), nullptr) << size;
    }

    std::vector<uint8_t> corrupt = good;
    // Damage starts past the header chunk and stops short of the end, and the exclusive or with a
    // non-zero value is sure to change each byte it touches.
    for (size_t i = 60; i < corrupt.size() - 20; i += 7)
        corrupt[i] ^= 0x5A;
    folder.Write("corrupt.png", corrupt);
    EXPECT_EQ(ImageLib::ReadPNGImage(folder / "corrupt.png"), nullptr);

    // One pixel wider than 16384, the largest side these tests use, in a file that is otherwise
    // well formed.
    PngFixture wide;
    wide.width = 16385;
    wide.height = 1;
    wide.colorType = PNG_COLOR_TYPE_GRAY;
    wide.rows = {std::vector<uint8_t>(16385)};
    ASSERT_TRUE(WriteWithLibpng(folder / "wide.png", wide));
    EXPECT_EQ(ImageLib::ReadPNGImage(folder / "wide.png"), nullptr);

    EXPECT_EQ(ImageLib::ReadPNGImage(folder / "missing.png"), nullptr);
}

// Rows a file could not inflate to even at deflate's best ratio are refused
// before the picture is made; a file at that ratio still decodes.
TEST(ImageLibPNG, SizeMustFitWhatTheDataCanHold)
{
    TempFolder folder;
    PngFixture zeros;
    zeros.colorType = PNG_COLOR_TYPE_GRAY;
    zeros.bitDepth = 1;
    zeros.width = 2048;
    zeros.height = 512;
    // At one bit a pixel a row is 256 bytes plus its filter byte, so 512 rows inflate to 131584
    // bytes. All zeros bring deflate close to its limit of about 1032 to 1.
    zeros.rows.assign(512, std::vector<uint8_t>(2048 / 8, 0));
    ASSERT_TRUE(WriteWithLibpng(folder / "zeros.png", zeros));
    ImagePtr image(ImageLib::ReadPNGImage(folder / "zeros.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mBits[2048 * 512 - 1], 0xFF000000u);

    // The same small file claiming the largest size, its header checksum mended.
    struct Case
    {
        uint32_t width;
        uint32_t height;
        bool reads;
    } cases[] = {{16384, 16384, false}, {2048, 1024, false}, {2048, 512, true}};
    std::vector<uint8_t> bytes = folder.ReadBytes("zeros.png");
    for (const Case& c : cases)
    {
        std::vector<uint8_t> claimed = bytes;
        // Signature, chunk length and chunk type take 16 bytes, so the width starts at 16 and the
        // height at 20, high byte first: 2048 is written 00 00 08 00.
        for (int i = 0; i < 4; ++i)
        {
            claimed[16 + i] = static_cast<uint8_t>(c.width >> (24 - 8 * i));
            claimed[20 + i] = static_cast<uint8_t>(c.height >> (24 - 8 * i));
        }
        // The checksum covers the 4 type bytes and 13 data bytes from offset 12 and is stored at
        // 29. Left stale, it could get the file refused for the wrong reason.
        uint32_t crc = static_cast<uint32_t>(crc32(0, &claimed[12], 17));
        for (int i = 0; i < 4; ++i)
            claimed[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        folder.Write("claimed.png", claimed);
        ImagePtr read(ImageLib::ReadPNGImage(folder / "claimed.png"));
        // Twice the true height is already too much for the same data, while the true size still
        // reads, which shows that the patching itself does no harm.
        EXPECT_EQ(read != nullptr, c.reads) << c.width << "x" << c.height;
    }
}

// A chunk's length is the file's word: a text chunk claiming 2 GB after a one-pixel header
// costs the reader no more than its usual rows, in a process of its own so that its peak
// is its own.
TEST(ImageLibPNG, ChunkLengthsDoNotDecideTheMemoryTaken)
{
    const std::string path =
        std::string(VELA_SOURCE_DIR) + "/tests/fuzz/findings/png/text-chunk-of-2-gb.png";
    // The reader also gives null for a missing file, which the child would count as a refusal, so
    // the file's presence is established first.
    ASSERT_TRUE(std::ifstream(path).good()) << path;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        rusage before{};
        // The peak resident size never goes down within a process, so the difference is what the
        // read added to it. Linux counts it in kilobytes, making the limit below 64 MB.
        getrusage(RUSAGE_SELF, &before);
        ImagePtr image(ImageLib::ReadPNGImage(path));
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const long grownKilobytes = after.ru_maxrss - before.ru_maxrss;
        // The verdict travels as the exit status. _exit skips the exit handlers and buffered
        // output copied from the parent, so the test program's own closing work is not run twice.
        _exit(image == nullptr && grownKilobytes < 64 * 1024 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has not exited normally, so a crash fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the file was read, or reading it took 64 MB or more";
}
