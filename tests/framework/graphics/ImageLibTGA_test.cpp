/*
 * Builds TGA files in memory, saves them and checks that the reader returns exact pixels for a
 * 32-bit picture stored from the top left, and null for each variation listed.
 */
#include "framework/graphics/ImageLibTGAReader.h"
#include "tests/framework/graphics/TgaBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Vela;
using ImagePtr = std::unique_ptr<ImageLib::Image>;

TEST(ImageLibTGA, Reads32BitTopLeftOnly)
{
    const std::vector<uint32_t> pixels = {0x80112233u, 0xFF445566u, 0x00778899u,
                                          0x12ABCDEFu, 0xFFFFFFFFu, 0x00000000u};
    TempFolder folder;
    // In the descriptor, 0x20 marks a top-left origin and 0x08 states eight alpha bits, so the
    // refused 0x08 case differs in the origin alone.
    folder.Write("good.tga", Tga(3, 2, 32, 0x28, pixels));
    ImagePtr image(ImageLib::ReadTGAImage(folder / "good.tga"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, 3);
    EXPECT_EQ(image->mHeight, 2);
    EXPECT_EQ(std::vector<uint32_t>(image->mBits, image->mBits + 6), pixels);

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // One missing byte out of 24 is enough for refusal. The header is 18 bytes, so the 17-byte
    // case ends inside it.
    std::vector<uint8_t> shortPixels = Tga(3, 2, 32, 0x28, pixels);
    shortPixels.pop_back();
    const Case refused[] = {
        {"24 bits", Tga(3, 2, 24, 0x20, pixels)},
        {"bottom-left origin", Tga(3, 2, 32, 0x08, pixels)},
        {"pixels cut short", shortPixels},
        {"header cut short", std::vector<uint8_t>(shortPixels.begin(), shortPixels.begin() + 17)},
        {"oversized", Tga(16385, 1, 32, 0x28, pixels)},
        {"no pixels", Tga(0, 5, 32, 0x28, {})},
        {"largest size, header only", Tga(16384, 16384, 32, 0x28, {})},
    };
    for (const Case& c : refused)
    {
        folder.Write("bad.tga", c.bytes);
        EXPECT_EQ(ImageLib::ReadTGAImage(folder / "bad.tga"), nullptr) << c.name;
    }
}
