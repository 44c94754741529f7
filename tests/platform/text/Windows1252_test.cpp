/*
 * Checks the conversions between Windows-1252 bytes and UTF-8, UTF-16 and code points, and the
 * MultiByteToWideChar call. Characters the code page lacks and malformed sequences are dropped
 * without a substitute, while every byte from 1 to 255 survives the way there and back.
 */
#include "platform/text/MultiByteApi.h"
#include "platform/text/Windows1252.h"

#include <gtest/gtest.h>

using Platform::Windows1252;

TEST(Windows1252, ConvertsBothWaysAndDropsWhatItCannotHold)
{
    struct Case
    {
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xC3\xBF", "caf\xE9 \xFF"},
        {"\xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x9D \xC5\xBD", "\x80 \x93\x94 \x8E"},
        {"\xE6\x97\xA5\xE6\x9C\xAC!", "!"},
        {"\xF0\x9F\x98\x80x", "x"},
        {"\xC0\xAFy", "y"},     // overlong form
        {"\xED\xA0\x80z", "z"}, // surrogate half
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Windows1252::FromUtf8(c.utf8), c.bytes) << c.utf8;
    }
    // Some bytes, such as 0x81, have no character assigned and must still come back unchanged.
    for (int byte = 1; byte < 256; ++byte)
    {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(Windows1252::FromUtf8(Windows1252::ToUtf8(one)), one) << byte;
        EXPECT_EQ(Windows1252::FromUtf16(Windows1252::ToUtf16(one)), one) << byte;
    }
}

TEST(Windows1252, MultiByteToWideCharCountsAndConverts)
{
    WCHAR out[8] = {};
    // With length -1 the terminator counts too: two characters and the zero make 3. A null buffer
    // only asks for the count.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "a\x80", -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "a\x80", -1, out, 8), 3);
    EXPECT_EQ(out[0], u'a');
    EXPECT_EQ(out[1], u'\u20AC');
    EXPECT_EQ(out[2], 0);
    // Four units are needed and two fit, so the result is 0.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "abc", -1, out, 2), 0);
}

TEST(Windows1252, MapsBytesToCodePoints)
{
    struct Case
    {
        uint8_t byte;
        uint32_t codePoint;
    };
    // The range 0x80 to 0x9F differs from Latin-1, except for unassigned bytes such as 0x81, which
    // keep their number.
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x8A, 0x0160}, {0x8D, 0x008D}, {0x92, 0x2019}, {0x96, 0x2013}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Platform::Windows1252::ToCodePoint(c.byte), c.codePoint)
            << static_cast<int>(c.byte);
    }
}
