/*
 * Exercises the general image loader, which picks a format from a path and can join a colour
 * picture with a separate alpha picture. Small files in several formats are written to a temporary
 * folder, then tables pair a path with the pixels it should give. Each format has its own colours,
 * so the result tells which file was read.
 */
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageLibJPEGWriter.h"
#include "framework/graphics/ImageLibPNGWriter.h"
#include "tests/framework/graphics/GifBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/framework/graphics/TgaBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vela;
using ImagePtr = std::unique_ptr<ImageLib::Image>;
using Pixels = std::vector<uint32_t>;

namespace
{

const Pixels kPng = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
const Pixels kTga = {0xFF111111u, 0xFF222222u, 0xFF333333u, 0xFF444444u};
const Pixels kGif = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u};
const Pixels kJpg(4, 0xFF808080u); // uniform grey survives compression
// The blue channel is the alpha; the other channels must not matter.
const Pixels kAlpha = {0xFF0000FFu, 0xFF123480u, 0xFFFFFF00u, 0xFF000040u};

// The height follows from the pixel count, so 6 pixels at width 3 make a 3 x 2 picture. A failed
// ASSERT leaves just this helper, and the calling test goes on.
void WritePng(const TempFolder& folder, const std::string& name, const Pixels& pixels,
              int width = 2)
{
    ImageLib::Image image;
    ASSERT_TRUE(image.Create(width, static_cast<int>(pixels.size()) / width));
    std::copy(pixels.begin(), pixels.end(), image.mBits);
    ASSERT_TRUE(ImageLib::WritePNGImage(folder / name, &image));
}

void WriteJpg(const TempFolder& folder, const std::string& name)
{
    ImageLib::Image image;
    ASSERT_TRUE(image.Create(2, 2));
    std::copy(kJpg.begin(), kJpg.end(), image.mBits);
    ASSERT_TRUE(ImageLib::WriteJPEGImage(folder / name, &image));
}

void WriteGif(const TempFolder& folder, const std::string& name)
{
    GifBuilder gif;
    // Indices 0, 1, 2, 0 into this palette give the red, green, blue and red of kGif.
    gif.Screen(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0}, 2).Descriptor(2, 2, false);
    folder.Write(name, gif.Pixels({0, 1, 2, 0}, 2).Trailer().mBytes);
}

// A failed load comes back as an empty vector, which the tables write as {}.
Pixels Read(const TempFolder& folder, const std::string& path, bool lookForAlpha)
{
    ImagePtr image(ImageLib::GetImage(folder / path, lookForAlpha));
    if (!image)
        return {};
    return Pixels(image->mBits, image->mBits + image->mWidth * image->mHeight);
}

} // namespace

TEST(ImageLib, ReaderChosenByExtensionOrOrder)
{
    TempFolder folder;
    folder.MakeFolder("img");
    folder.MakeFolder("img.d");
    WritePng(folder, "img/ball.png", kPng);
    WritePng(folder, "img/both.png", kPng);
    // Two names exist in two formats, to show the order when no extension is given: TGA is taken
    // before PNG here, and JPEG before PNG for "pair".
    folder.Write("img/both.tga", Tga(2, 2, 32, 0x28, kTga));
    WriteJpg(folder, "img/pair.jpg");
    WritePng(folder, "img/pair.png", kPng);
    WriteGif(folder, "img/anim.gif");
    WritePng(folder, "img.d/dotted.png", kPng);

    struct Case
    {
        const char* path;
        Pixels expected;
    };
    // A path with an extension gets no other format in its place: img/ball.bmp gives nothing
    // although ball.png exists. Letter case in the extension does not matter, and a dot in a
    // folder's name is not an extension.
    const Case cases[] = {
        {"img/ball", kPng},
        {"img/ball.png", kPng},
        {"img/ball.PNG", kPng},
        {"img/both", kTga},
        {"img/both.png", kPng},
        {"img/pair", kJpg},
        {"img/anim", kGif},
        {"img/anim.Gif", kGif},
        {"img/ball.jpeg", {}},
        {"img/ball.bmp", {}},
        {"img/ball.", {}},
        {"img/missing", {}},
        {"img\\ball.png", kPng},
        {"img.d/dotted", kPng},
        {"img.d\\dotted", kPng},
        // The folder ends at the later separator, so the dot belongs to it.
        {"img/../img.d\\dotted", kPng},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(folder, c.path, false), c.expected) << c.path;
}

TEST(ImageLib, SeparateAlphaImages)
{
    TempFolder folder;
    folder.MakeFolder("img");
    WritePng(folder, "img/ball.png", kPng);
    WritePng(folder, "img/_ball.png", kAlpha);
    WritePng(folder, "img/lone.png", kPng);
    // This alpha picture has no colour partner, so its pixels can only come out in the fill
    // colour.
    WritePng(folder, "img/_ghost.png", kAlpha);
    WritePng(folder, "img/odd.png", kPng);
    WritePng(folder, "img/_odd.png", Pixels(6, 0xFF000080u), 3);
    WritePng(folder, "img/star.png", kPng);
    // A trailing underscore marks an alpha picture too, and this one file serves both the "star"
    // and "star1" cases.
    WritePng(folder, "img/star_.png", kAlpha);
    WritePng(folder, "img/frame1.png", kPng);

    // Colour comes from one picture and alpha from the other's blue: 0xFF405060 with 0xFF123480
    // gives 0x80405060.
    Pixels merged;
    for (size_t i = 0; i < kPng.size(); ++i)
        merged.push_back((kPng[i] & 0xFFFFFFu) | (kAlpha[i] & 0xFF) << 24);
    Pixels white;
    for (uint32_t alpha : kAlpha)
        white.push_back(alpha << 24 | 0xFFFFFF);

    struct Case
    {
        const char* path;
        Pixels expected;
    };
    const Case cases[] = {
        {"img/ball.png", merged}, {"img\\ball.png", merged},
        {"img/ball", merged},     {"img/lone.png", kPng},
        {"img/ghost.png", white}, {"img/odd.png", kPng}, // sizes differ: the alpha is ignored
        {"img/star", merged},                            // path + "_"
        {"img/star1", white}, // path less its last character + "_", no colour image
        {"img/frame1", kPng},     {"img/nothing.png", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(folder, c.path, true), c.expected) << c.path;
    // Without the request for alpha, the _ball.png beside it is ignored.
    EXPECT_EQ(Read(folder, "img/ball.png", false), kPng);

    // This colour is shared state that fills pictures made from alpha alone. The cases above rely
    // on it being white, so it is put back at the end for whatever test runs next.
    ImageLib::AlphaImageColor = 0x123456;
    Pixels tinted;
    for (uint32_t alpha : kAlpha)
        tinted.push_back(alpha << 24 | 0x123456);
    EXPECT_EQ(Read(folder, "img/ghost.png", true), tinted);
    ImageLib::AlphaImageColor = 0xFFFFFF;
}
