/*
 * Builds two monochrome cursors at run time from pictures held as text, one character to a pixel.
 * Both creators hand their picture and hot spot to CursorFromArt, which turns it into the AND and
 * XOR bit planes that CreateCursor combines with the screen. The planes live on the stack for that
 * call only, and the new handle passes to the caller.
 */
#include "framework/app/BuiltInCursors.h"

#include "platform/cursor/CursorApi.h"

#include <cstdint>

namespace Vela
{

namespace
{

constexpr int32_t kSide = 32;
constexpr int32_t kRowBytes = kSide / 8;

// 'X' black outline, 'o' white fill, anything else transparent; rows shorter
// than the cursor are transparent to the right.
const char* const kHandArt[] = {
    "",
    "",
    "",
    "",
    "          XX",
    "         XooX",
    "         XooX",
    "         XooX",
    "         XooX",
    "         XooXXX",
    "         XooXooXXX",
    "         XooXooXooXX",
    "         XooXooXooXoX",
    "      XX XooooooooXooX",
    "      XoXXoooooooooooX",
    "      XooXoooooooooooX",
    "       XoXoooooooooooX",
    "       XooooooooooooX",
    "        XoooooooooooX",
    "        XooooooooooX",
    "         XoooooooooX",
    "         XoooooooooX",
    "          XXXXXXXXXX",
};

const char* const kDragArt[] = {
    "",
    "",
    "             XX",
    "            XooX XX",
    "         XX XooXXooX",
    "        XooXXooXXooX XX",
    "        XooXXooXXooXXooX",
    "        XooXXooXXooXXooX",
    "        XooXXooXXooXXooX",
    "        XooXXooXXooXXooX",
    "        XooXXooXXooXXooX",
    "        XooXXooXXooXXooX",
    "    XX  XooXXooXXooXXooX",
    "   XooX XooooooooooooooX",
    "   XoooXXooooooooooooooX",
    "    XooooooooooooooooooX",
    "     XoooooooooooooooooX",
    "      XooooooooooooooooX",
    "       XoooooooooooooooX",
    "        XooooooooooooooX",
    "         XooooooooooooX",
    "         XooooooooooooX",
    "          XXXXXXXXXXXX",
};

template <size_t Rows>
HCURSOR CursorFromArt(const char* const (&art)[Rows], int32_t hotX, int32_t hotY)
{
    static_assert(Rows <= kSide);
    // A pixel with AND 1 and XOR 0 keeps the screen as it is, so planes filled with ones and zeros
    // start out wholly transparent.
    uint8_t andPlane[kSide * kRowBytes];
    uint8_t xorPlane[kSide * kRowBytes] = {};
    for (uint8_t& bits : andPlane)
        bits = 0xFF;
    for (size_t y = 0; y < Rows; ++y)
    {
        for (int32_t x = 0; x < kSide && art[y][x] != '\0'; ++x)
        {
            const char pixel = art[y][x];
            if (pixel != 'X' && pixel != 'o')
                continue;
            // The leftmost pixel is the highest bit of its byte: x = 10 falls in byte 1 of the row
            // with mask 0x20.
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            // Clearing the AND bit makes the pixel opaque: black while its XOR bit stays 0, white
            // once that is set.
            andPlane[y * kRowBytes + x / 8] &= static_cast<uint8_t>(~bit);
            if (pixel == 'o')
                xorPlane[y * kRowBytes + x / 8] |= bit;
        }
    }
    return CreateCursor(nullptr, hotX, hotY, kSide, kSide, andPlane, xorPlane);
}

} // namespace

HCURSOR CreateHandCursor()
{
    return CursorFromArt(kHandArt, 11, 4);
}

HCURSOR CreateDragCursor()
{
    return CursorFromArt(kDragArt, 15, 10);
}

} // namespace Vela
