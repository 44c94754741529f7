#include "tools/datagen/PlaceholderArt.h"

#include "platform/cursor/CursorFileWriter.h"

namespace DataGen
{

std::vector<uint8_t> PlaceholderArt::Cursor(int32_t index)
{
    return Platform::CursorFileWriter::Write(CursorPicture(index), 32);
}

Platform::CursorImage PlaceholderArt::CursorPicture(int32_t index)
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
    return image;
}

} // namespace DataGen
