/*
 * Checks code page 1252 at the edges of its ranges: bytes keep their value outside 0x80 to 0x9F,
 * where 0x80 becomes 0x20AC but the unassigned 0x81 stays 0x0081.
 */
#include "platform/gdi/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, MapsBytesToCodePoints)
{
    struct Case
    {
        uint8_t byte;
        uint32_t codePoint;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x8A, 0x0160}, {0x8D, 0x008D}, {0x92, 0x2019}, {0x96, 0x2013}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Gdi::Cp1252ToUnicode(c.byte), c.codePoint) << static_cast<int>(c.byte);
    }
}
