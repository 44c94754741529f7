/*
 * Formats, trims, searches, parses and groups text without keeping state between calls. The case,
 * trimming and number parsing code compares ASCII codes directly, so the locale does not affect
 * it. StrFormat forwards to StrFormatV, which tries a stack buffer first and moves to larger heap
 * buffers when the text does not fit.
 */
#include "framework/app/StringUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Vela
{

namespace
{

constexpr int kLocalFormatSize = 160;
constexpr int kFormatDoublingLimit = 1000000;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char ToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Formats into buffer[0 .. size] (size characters and a terminator). The
// result is the full length of the output, or -1 when the formatter gives
// no length: glibc reports the length the output needs, other C libraries -1.
int FormatInto(char* buffer, int size, const char* format, va_list args)
{
    va_list copy;
    // vsnprintf uses up the list it is given, and StrFormatV may come back with the same one, so
    // each try works on a copy.
    va_copy(copy, args);
    int length = std::vsnprintf(buffer, static_cast<size_t>(size) + 1, format, copy);
    va_end(copy);
    return length;
}

} // namespace

std::string StrFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = StrFormatV(format, args);
    va_end(args);
    return result;
}

std::string StrFormatV(const char* format, va_list args)
{
    char local[kLocalFormatSize + 1];
    int length = FormatInto(local, kLocalFormatSize, format, args);
    if (length >= 0 && length <= kLocalFormatSize)
        return std::string(local, static_cast<size_t>(length));

    // A reported length of 500 fails the first try at 160; the size becomes 320, then 500, and the
    // second try fits. With -1 the size doubles from 320 until it passes the limit, ending at
    // 1310720.
    int size = kLocalFormatSize;
    std::vector<char> heap;
    do
    {
        size *= 2;
        // A known length is taken at once, so long results come back whole
        // however long they are.
        if (length > size)
            size = length;
        heap.assign(static_cast<size_t>(size) + 1, '\0');
        length = FormatInto(heap.data(), size, format, args);
    } while ((length < 0 || length > size) && size < kFormatDoublingLimit);

    if (length < 0 || length > size)
    {
        // No length even at the limit: keep what the formatter wrote.
        heap[static_cast<size_t>(size)] = '\0';
        length = static_cast<int>(std::strlen(heap.data()));
    }
    return std::string(heap.data(), static_cast<size_t>(length));
}

std::string StringToUpper(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = ToUpper(c);
    return result;
}

std::string StringToLower(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = ToLower(c);
    return result;
}

std::string Trim(const std::string& text)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && IsSpace(text[start]))
        ++start;
    while (end > start && IsSpace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// Tries each start in turn. An empty pattern matches at 0, except in an empty text, where the loop
// does not run and the result is -1. The terminator test keeps the inner loop from reading past
// the text.
int StrFindNoCase(const char* text, const char* pattern)
{
    for (int i = 0; text[i] != '\0'; ++i)
    {
        int matched = 0;
        while (pattern[matched] != '\0' && text[i + matched] != '\0' &&
               ToLower(text[i + matched]) == ToLower(pattern[matched]))
            ++matched;
        if (pattern[matched] == '\0')
            return i;
    }
    return -1;
}

bool StringToInt(const std::string& text, int& value)
{
    // Set first and replaced only after the last character has passed, so each failing return
    // leaves 0.
    value = 0;
    if (text.empty())
        return false;

    size_t i = 0;
    bool negative = text[0] == '-';
    if (negative)
        ++i;

    // Unsigned arithmetic: an overlong number wraps instead of overflowing.
    uint32_t result = 0;
    uint32_t radix = 10;
    for (; i < text.size(); ++i)
    {
        char c = text[i];
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else if ((c == 'x' || c == 'X') && i == 1 && result == 0)
        {
            // "0x1F" gets here at index 1 with result 0; the digits 1 and 15 then make 1 * 16 + 15
            // = 31.
            radix = 16;
            continue;
        }
        else
        {
            return false;
        }
        result = result * radix + digit;
    }

    // Negation wraps too: 5 becomes 4294967291, which converts to -5.
    if (negative)
        result = 0u - result;
    value = static_cast<int>(result);
    return true;
}

bool StringToDouble(const std::string& text, double& value)
{
    value = 0.0;
    if (text.empty())
        return false;

    size_t i = 0;
    bool negative = text[0] == '-';
    if (negative)
        ++i;

    double result = 0.0;
    for (; i < text.size() && text[i] != '.'; ++i)
    {
        char c = text[i];
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    if (i < text.size())
    {
        // Each digit after the point weighs a tenth of the one before: "3.25" adds 2 * 0.1 and 5 *
        // 0.01 to 3. A second point is refused, as it is no digit.
        double factor = 0.1;
        for (++i; i < text.size(); ++i)
        {
            char c = text[i];
            if (c < '0' || c > '9')
                return false;
            result += (c - '0') * factor;
            factor /= 10;
        }
    }

    value = negative ? -result : result;
    return true;
}

// Negative numbers keep their sign in front of the grouped magnitude.
std::string CommaSeparate(int value)
{
    // Negated as unsigned, since the magnitude of the lowest int, 2147483648, does not fit in an
    // int.
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    std::string reversed;
    int position = 0;
    // Digits come out lowest first: -1234 builds "432,1-", which is then reversed to "-1,234". The
    // loop runs once even for 0, giving "0".
    do
    {
        if (position > 0 && position % 3 == 0)
            reversed += ',';
        reversed += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++position;
    } while (magnitude != 0);
    if (value < 0)
        reversed += '-';
    return std::string(reversed.rbegin(), reversed.rend());
}

} // namespace Vela
