/*
 * Writes scores as decimal text with their digits grouped by one separator shared across the
 * program.
 */
#include "game/shell/FormatScore.h"

#include <cstdio>
#include <cstring>

namespace Vela
{

char DigitGroupSeparator[2] = ",";

void SetDigitGroupSeparator(const char* text)
{
    if (!text || std::strlen(text) > 1)
        return;
    DigitGroupSeparator[0] = text[0];
    DigitGroupSeparator[1] = '\0';
}

void FormatScore(int32_t value, char* destination, size_t destinationSize)
{
    if (destinationSize == 0)
        return;
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", value);
    // The separator goes between digits only, never after a sign.
    const char* first = digits[0] == '-' ? digits + 1 : digits;
    const size_t count = std::strlen(first);
    // The longest result, -2,147,483,648, takes 14 characters and a terminator.
    char text[32];
    size_t length = 0;
    if (first != digits)
        text[length++] = '-';
    for (size_t i = 0; i < count; ++i)
    {
        // count - i is the number of digits still to write: 1234567 gets separators where 6 and 3
        // remain, giving 1,234,567. The test on i keeps 123 from starting with one.
        if (i > 0 && (count - i) % 3 == 0 && DigitGroupSeparator[0] != '\0')
            text[length++] = DigitGroupSeparator[0];
        text[length++] = first[i];
    }
    text[length] = '\0';
    std::snprintf(destination, destinationSize, "%s", text);
}

} // namespace Vela
