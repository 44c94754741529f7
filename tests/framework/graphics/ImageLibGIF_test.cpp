/*
 * Builds GIF files block by block, writes them to a temporary folder, loads them with ReadGIFImage
 * and compares the decoded pixels. The expected pixels come from Colored, which maps the same
 * colour indexes through the same table the file was given. Good files cover code sizes, a full
 * LZW table, interlacing, colour tables and transparency. Broken ones must either give no image or
 * keep the pixels decoded before the damage.
 */
#include "framework/graphics/ImageLibGIFReader.h"
#include "tests/framework/graphics/GifBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vela;
using ImagePtr = std::unique_ptr<ImageLib::Image>;

namespace
{

const std::vector<uint32_t> kColors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                       0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF};

// Writes under the same name each time, so a folder holds one input at a time. The result is null
// when the reader refuses the file; otherwise the pointer returned here owns the image.
ImagePtr Load(const TempFolder& folder, const std::vector<uint8_t>& bytes)
{
    folder.Write("test.gif", bytes);
    return ImagePtr(ImageLib::ReadGIFImage(folder / "test.gif"));
}

std::vector<uint32_t> Pixels(const ImageLib::Image& image)
{
    return std::vector<uint32_t>(image.mBits, image.mBits + image.mWidth * image.mHeight);
}

// A pattern with repeats, so that the LZW table fills up and gets cleared.
std::vector<uint8_t> Pattern(size_t count, int colors)
{
    std::vector<uint8_t> indexes(count);
    // The fixed seed gives the same pattern on every run, so a failure can be repeated.
    uint32_t state = 12345;
    for (size_t i = 0; i < count; ++i)
    {
        state = state * 1103515245u + 12345u;
        // Steps up every third pixel and adds 0 or 1 from the generator: pixels 6 to 8 get 2 or 3
        // before the modulo keeps them below the colour count.
        indexes[i] = static_cast<uint8_t>((i / 3 + (state >> 24) % 2) % colors);
    }
    return indexes;
}

std::vector<uint32_t> Colored(const std::vector<uint8_t>& indexes,
                              const std::vector<uint32_t>& colors)
{
    std::vector<uint32_t> pixels;
    for (uint8_t index : indexes)
        pixels.push_back(index < colors.size() ? 0xFF000000u | colors[index] : 0);
    // Colours from the table become opaque; an index past its end becomes 0, which is transparent
    // black.
    return pixels;
}

} // namespace

TEST(ImageLibGIF, DecodesWhatTheEncoderWrote)
{
    struct Case
    {
        // The code size is in bits and must cover the colours: 3 bits for 8. It may be larger than
        // needed, as with 2 colours at size 2 or 8 colours at size 8.
        int width, height, colors, codeSize;
    };
    const Case cases[] = {{1, 1, 2, 2}, {13, 7, 8, 3}, {200, 150, 4, 2}, {64, 64, 8, 8}};
    for (const Case& c : cases)
    {
        TempFolder folder;
        std::vector<uint8_t> indexes = Pattern(c.width * c.height, c.colors);
        GifBuilder gif("GIF87a");
        gif.Screen(c.width, c.height, kColors, 3)
            .Descriptor(c.width, c.height, false)
            .Pixels(indexes, c.codeSize)
            .Trailer();
        ImagePtr image = Load(folder, gif.mBytes);
        // Stops the test before a null image is read.
        ASSERT_TRUE(image) << c.width;
        EXPECT_EQ(image->mWidth, c.width);
        EXPECT_EQ(image->mHeight, c.height);
        EXPECT_EQ(Pixels(*image), Colored(indexes, kColors)) << c.width;
    }
}

TEST(ImageLibGIF, KeepsDecodingWithAFullTable)
{
    // Enough pixels to fill the 4096-entry table several times over without a clear code.
    TempFolder folder;
    // GIF codes grow to at most 12 bits. With no clear code among these 60000 pixels, the decoder
    // has to stop adding entries once the table is full and go on reading with those it has.
    std::vector<uint8_t> indexes = Pattern(300 * 200, 8);
    GifBuilder gif;
    gif.Screen(300, 200, kColors, 3).Descriptor(300, 200, false);
    gif.PixelsWithoutClear(indexes, 3).Trailer();
    ImagePtr image = Load(folder, gif.mBytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), Colored(indexes, kColors));
}

// The passes take every 8th row from 0, every 8th from 4, every 4th from 2 and every 2nd from 1.
// With 10 rows the second pass holds row 4 alone, since row 12 does not exist.
TEST(ImageLibGIF, InterlacedRowsComeInFourPasses)
{
    TempFolder folder;
    // File order of the rows of a 10-row image: 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    const int fileOrder[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    std::vector<uint32_t> colors;
    // Gives each index its own colour, 3 becoming 0x300003, so a misplaced row can be recognised.
    for (int i = 0; i < 16; ++i)
        colors.push_back(0x100000u * i + i);
    std::vector<uint8_t> indexes;
    // Fills each stored row with its own final row number, so after loading, row y must show
    // colour y.
    for (int row : fileOrder)
        indexes.insert(indexes.end(), 3, static_cast<uint8_t>(row));
    GifBuilder gif;
    gif.Screen(3, 10, {}, 0).Descriptor(3, 10, true, colors, 4).Pixels(indexes, 4).Trailer();
    ImagePtr image = Load(folder, gif.mBytes);
    ASSERT_TRUE(image);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image->mBits[y * 3 + x], 0xFF000000u | colors[y]) << y;
}

TEST(ImageLibGIF, TablesTransparencyAndExtensions)
{
    // Index 3 appears four times for the transparency check, and 7 and 6 lie beyond the local
    // table of four colours.
    const std::vector<uint8_t> indexes = {0, 1, 2, 3, 3, 2, 1, 0, 3, 3, 7, 6};
    const std::vector<uint32_t> local = {0x111111, 0x222222, 0x333333, 0x444444};
    // Builds the expected pixels and then clears the transparent index. Passing -1 clears none,
    // because no stored index can equal it.
    auto colored = [&](const std::vector<uint32_t>& colors, int transparent)
    {
        std::vector<uint32_t> pixels = Colored(indexes, colors);
        for (size_t i = 0; i < indexes.size(); ++i)
            if (indexes[i] == transparent)
                pixels[i] = 0;
        return pixels;
    };

    TempFolder folder;
    GifBuilder transparent;
    transparent.Screen(4, 3, kColors, 3)
        .Comment("made by hand")
        .GraphicControl(true, 3)
        .Descriptor(4, 3, false)
        .Pixels(indexes, 3)
        .Trailer();
    ImagePtr image = Load(folder, transparent.mBytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), colored(kColors, 3));

    // A control block without its transparency flag names no index.
    GifBuilder opaque;
    opaque.Screen(4, 3, kColors, 3).GraphicControl(false, 3).Descriptor(4, 3, false);
    image = Load(folder, opaque.Pixels(indexes, 3).Trailer().mBytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), colored(kColors, -1));

    // A local table replaces the global one; indexes past it are transparent black.
    GifBuilder withLocal;
    withLocal.Screen(4, 3, kColors, 3).Descriptor(4, 3, false, local, 2);
    image = Load(folder, withLocal.Pixels(indexes, 3).Trailer().mBytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), colored(local, -1));

    // No table at all.
    GifBuilder noTable;
    noTable.Screen(4, 3, {}, 0).Descriptor(4, 3, false);
    image = Load(folder, noTable.Pixels(indexes, 3).Trailer().mBytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), std::vector<uint32_t>(12, 0));
}

TEST(ImageLibGIF, BrokenFilesFailOrStopCleanly)
{
    const std::vector<uint8_t> indexes = Pattern(40 * 30, 8);
    GifBuilder good;
    good.Screen(40, 30, kColors, 3).Descriptor(40, 30, false);
    // The offset just past the image descriptor. A file cut here or earlier gives no image; with
    // one byte more there is an image, even if no pixel could be decoded.
    const size_t dataStart = good.mBytes.size();
    good.Pixels(indexes, 3).Trailer();
    const std::vector<uint32_t> expected = Colored(indexes, kColors);

    TempFolder folder;
    // Every truncation: no image before the data starts; after it, a prefix of
    // the pixels followed by transparent black.
    for (size_t size = 0; size < good.mBytes.size(); ++size)
    {
        std::vector<uint8_t> bytes(good.mBytes.begin(), good.mBytes.begin() + size);
        ImagePtr image = Load(folder, bytes);
        if (size <= dataStart)
        {
            EXPECT_FALSE(image) << size;
            continue;
        }
        ASSERT_TRUE(image) << size;
        std::vector<uint32_t> pixels = Pixels(*image);
        // Expected pixels are opaque, so one that was never decoded cannot match and ends the
        // prefix. From there on every pixel must be 0, which rules out wrong colours or leftover
        // memory.
        size_t decoded = 0;
        while (decoded < pixels.size() && pixels[decoded] == expected[decoded])
            ++decoded;
        for (size_t i = decoded; i < pixels.size(); ++i)
            ASSERT_EQ(pixels[i], 0u) << size << " at " << i;
    }

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The screen stays 8 x 8 while the image size varies, so a refusal follows from the image
    // descriptor or the data. The builder is returned by value, so each case adds its own blocks
    // to a new one.
    auto screen = [](int width, int height)
    {
        GifBuilder gif;
        gif.Screen(8, 8, kColors, 3).Descriptor(width, height, false);
        return gif;
    };
    // Sizes of 0 and 16385 are refused on either axis, and so are code sizes 1, 12 and 255.
    const Case refused[] = {
        {"not a GIF", {'G', 'I', 'F', '9', '0', 'a', 0, 0, 0, 0, 0, 0, 0}},
        {"trailer before any image", GifBuilder().Screen(2, 2, kColors, 3).Trailer().mBytes},
        {"zero width", screen(0, 4).Pixels({}, 3).mBytes},
        {"zero height", screen(4, 0).Pixels({}, 3).mBytes},
        {"oversized width", screen(16385, 1).Pixels({0}, 3).mBytes},
        {"oversized height", screen(1, 16385).Pixels({0}, 3).mBytes},
        {"code size 1", screen(2, 2).Codes({{2, 2}, {0, 2}}, 1).mBytes},
        {"code size 12", screen(2, 2).Codes({{4096, 13}, {0, 13}}, 12).mBytes},
        {"code size 255", screen(2, 2).Codes({}, 255).mBytes},
        // Three bytes of data cannot reach 16384 x 16384 pixels at any ratio.
        {"largest size, no data", screen(16384, 16384).Codes({{4, 3}}, 2).mBytes},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(Load(folder, c.bytes)) << c.name;

    // Codes the table does not hold yet end the data; what came before stays.
    ImagePtr image = Load(
        folder, screen(4, 1).Codes({{8, 4}, {1, 4}, {2, 4}, {13, 4}, {3, 4}}, 3).Trailer().mBytes);
    ASSERT_TRUE(image);
    // With code size 3, 8 is the clear code, 9 the end code and 10 the first free entry. Codes 1
    // and 2 give red and green and fill entry 10; 13 is still unknown, so decoding ends and the 3
    // after it has no effect.
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0, 0}));

    // A first code after a clear that is no root makes an entry that is its
    // own prefix; following it must stay bounded.
    std::vector<std::pair<int, int>> loop = {{8, 4}, {10, 4}, {10, 4}};
    // Keeps the decoder expanding codes after the loop has formed. The test asks only that loading
    // finishes with an image, not which pixels it holds.
    for (int i = 0; i < 50; ++i)
        loop.push_back({11, 4});
    image = Load(folder, screen(64, 64).Codes(loop, 3).Trailer().mBytes);
    ASSERT_TRUE(image);
}
