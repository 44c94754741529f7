#include "tools/datagen/PlaceholderArt.h"

#include "framework/fonts/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/cursor/CursorFileWriter.h"
#include "tools/datagen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace DataGen
{

std::vector<uint8_t> PlaceholderArt::SilentWav(int32_t milliseconds)
{
    constexpr uint32_t kRate = 22050;
    const uint32_t samples = kRate * static_cast<uint32_t>(milliseconds) / 1000;
    const uint32_t dataSize = samples * 2;
    // The 44-byte header, then silence.
    std::vector<uint8_t> bytes(44 + dataSize, 0);
    size_t at = 0;
    auto text = [&](const char* four)
    {
        for (int32_t i = 0; i < 4; ++i)
            bytes[at++] = static_cast<uint8_t>(four[i]);
    };
    auto word = [&](uint32_t value, int32_t size)
    {
        for (int32_t i = 0; i < size; ++i)
            bytes[at++] = static_cast<uint8_t>(value >> (8 * i));
    };
    text("RIFF");
    word(36 + dataSize, 4);
    text("WAVE");
    text("fmt ");
    word(16, 4);
    word(1, 2); // PCM
    word(1, 2); // mono
    word(kRate, 4);
    word(kRate * 2, 4);
    word(2, 2);
    word(16, 2);
    text("data");
    word(dataSize, 4);
    return bytes;
}

std::vector<uint8_t> PlaceholderArt::Cursor(int32_t index)
{
    // The bird colours of the cursors 0 to 7; the special birds are grey
    // with a mark of their own.
    static const uint32_t kColors[8] = {0xFFE03030, 0xFF30A0E0, 0xFF40C040, 0xFFF0D020,
                                        0xFFB050E0, 0xFFF08020, 0xFFF070B0, 0xFF40E0D0};
    Platform::CursorImage image;
    image.width = image.height = 32;
    image.hotX = image.hotY = 1;
    image.pixels.assign(32 * 32, 0);
    const uint32_t fill = index < 8 ? kColors[index] : 0xFFC0C0C0;
    // An arrow: a triangle down the left with a tail.
    for (int32_t y = 0; y < 22; ++y)
    {
        for (int32_t x = 0; x <= y * 2 / 3 && x < 16; ++x)
        {
            const bool edge = x == 0 || x == y * 2 / 3 || y == 21;
            image.pixels[y * 32 + x] = edge ? 0xFF000000 : fill;
        }
    }
    for (int32_t y = 16; y < 28; ++y)
    {
        for (int32_t x = 6 + (y - 16) / 3; x < 10 + (y - 16) / 3; ++x)
            image.pixels[y * 32 + x] = (x == 6 + (y - 16) / 3) ? 0xFF000000 : fill;
    }
    if (index >= 8)
    {
        // The special bird's mark: a dot whose place tells them apart.
        const int32_t cx = 18 + (index - 8) % 3 * 4;
        const int32_t cy = 22 + (index - 8) / 3 * 5;
        for (int32_t y = cy - 2; y <= cy + 2; ++y)
            for (int32_t x = cx - 2; x <= cx + 2; ++x)
                image.pixels[y * 32 + x] = kColors[index - 8];
    }
    return Platform::CursorFileWriter::Write(image, 32);
}

} // namespace DataGen
