/*
 * Converts between code page 1252 bytes and Unicode, going through single code points. Text coming
 * in from UTF-8 or UTF-16 is split into code points and looked up by FromCodePoint, whose -1 makes
 * the caller drop the character; text going out maps each byte with ToCodePoint, which has a
 * result for all 256 values. Both directions share one table for 0x80..0x9F, so a byte survives
 * the trip to Unicode and back.
 */
#include "platform/text/Windows1252.h"

namespace Platform
{
namespace
{
// Code points of the bytes 0x80..0x9F; 0 marks the unassigned ones.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at text[index]; returns false for a malformed one.
bool DecodeUtf8(const std::string& text, size_t& index, uint32_t& codePoint)
{
    const uint8_t lead = static_cast<uint8_t>(text[index]);
    int32_t extra = 0;
    uint32_t minimum = 0;
    if (lead < 0x80)
    {
        codePoint = lead;
        ++index;
        return true;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        codePoint = lead & 0x1F;
        // The smallest value that needs this many bytes; the final check uses it to refuse
        // overlong forms. C0 80 decodes to 0, which is below 0x80.
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    }
    else
    {
        // Stepping over the bad lead byte keeps the loop in FromUtf8 moving.
        ++index;
        return false;
    }
    ++index;
    for (int32_t i = 0; i < extra; ++i, ++index)
    {
        // index stays on the byte that broke the sequence, so it is decoded next as a lead: E2 41
        // loses E2 but keeps the "A".
        if (index >= text.size() || (static_cast<uint8_t>(text[index]) & 0xC0) != 0x80)
            return false;
        codePoint = (codePoint << 6) | (static_cast<uint8_t>(text[index]) & 0x3F);
    }
    return codePoint >= minimum && codePoint <= 0x10FFFF &&
           !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
}

void AppendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        // Three bytes are enough, since ToUtf8 passes only results of ToCodePoint, none above
        // 0xFFFF. 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}
} // namespace

int32_t Windows1252::FromCodePoint(uint32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int32_t>(codePoint);
    // The position in the table gives the byte: 0x2122 is entry 25, so it returns 0x99.
    for (int32_t i = 0; i < 32; ++i)
    {
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint)
            return 0x80 + i;
    }
    // The five unassigned bytes stand for themselves, both ways.
    if (codePoint >= 0x80 && codePoint < 0xA0 && kHighControls[codePoint - 0x80] == 0)
        return static_cast<int32_t>(codePoint);
    // Also the result for a control code whose byte is taken: 0x80 has none, because byte 0x80
    // means 0x20AC.
    return -1;
}

uint32_t Windows1252::ToCodePoint(uint8_t byte)
{
    if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0)
        return kHighControls[byte - 0x80];
    return byte;
}

std::string Windows1252::FromUtf8(const std::string& utf8)
{
    std::string out;
    size_t index = 0;
    while (index < utf8.size())
    {
        uint32_t codePoint = 0;
        if (!DecodeUtf8(utf8, index, codePoint))
            continue;
        const int32_t byte = FromCodePoint(codePoint);
        if (byte >= 0)
            out += static_cast<char>(byte);
    }
    return out;
}

std::string Windows1252::ToUtf8(const std::string& text)
{
    std::string out;
    for (char c : text)
        AppendUtf8(out, ToCodePoint(static_cast<uint8_t>(c)));
    return out;
}

std::u16string Windows1252::ToUtf16(const std::string& text)
{
    std::u16string out;
    // One unit per byte, with no surrogate pairs, as the code points all fit in 16 bits.
    for (char c : text)
        out += static_cast<char16_t>(ToCodePoint(static_cast<uint8_t>(c)));
    return out;
}

std::string Windows1252::FromUtf16(const std::u16string& text)
{
    std::string out;
    for (char16_t unit : text)
    {
        // The halves of a surrogate pair are looked up separately and neither is found, so the
        // whole character disappears.
        const int32_t byte = FromCodePoint(unit);
        if (byte >= 0)
            out += static_cast<char>(byte);
    }
    return out;
}

} // namespace Platform
