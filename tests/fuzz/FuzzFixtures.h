#pragma once

#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/ImageLibJPEGWriter.h"
#include "framework/graphics/ImageLibPNGWriter.h"
#include "tests/framework/graphics/GifBuilder.h"
#include "tests/framework/graphics/TgaBytes.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>
#include <vector>

namespace Vela::Fuzz
{

// A picture of w x h with a pattern in every channel.
inline void WritePicture(const std::string& name, int width, int height, bool png)
{
    ImageLib::Image image;
    image.Create(width, height);
    for (int i = 0; i < width * height; ++i)
        image.mBits[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    if (png)
        ImageLib::WritePNGImage(PathOf(name), &image);
    else
        ImageLib::WriteJPEGImage(PathOf(name), &image);
}

// The files that manifests and font descriptors among the seeds refer to,
// written once into the folder: pictures of every format, an alpha picture,
// a font descriptor with its atlas, and a widths file with its strip.
inline void WriteFixtures()
{
    static bool written = false;
    if (written)
        return;
    written = true;
    WritePicture("atlas.png", 64, 16, true);
    WritePicture("a.png", 8, 8, true);
    WritePicture("_a.png", 8, 8, true);
    WritePicture("d.jpg", 16, 16, false);
    WritePicture("strip.png", 40, 10, true);
    std::vector<uint8_t> indexes(6 * 4);
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = static_cast<uint8_t>(i % 4);
    GifBuilder gif;
    gif.Screen(6, 4, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, 2)
        .GraphicControl(true, 3)
        .Descriptor(6, 4, false)
        .Pixels(indexes, 2)
        .Trailer();
    WriteFile("b.gif", gif.mBytes.data(), gif.mBytes.size());
    std::vector<uint8_t> tga =
        Tga(2, 2, 32, 0x28, {0x80FF0000u, 0xFF00FF00u, 0x000000FFu, 0xFFFFFFFFu});
    WriteFile("c.tga", tga.data(), tga.size());
    WriteFile("font.txt", "CreateLayer Main; LayerSetImage Main 'atlas.png';\n"
                          "LayerSetImageMap Main ('A', 'B') ((0, 0, 8, 16), (8, 0, 8, 16));\n"
                          "LayerSetCharWidths Main ('A', 'B', ' ') (8, 8, 4);\n"
                          "LayerSetAscent Main 12;\n");
    WriteFile("strip.txt", "4 8\nA 10 B 10 C 20\n");
}

} // namespace Vela::Fuzz
