#pragma once

#include <cstddef>
#include <cstdint>

namespace Vela
{

// The character put between groups of three digits: "," until the text table's
// "razdel" replaces it. Empty puts nothing between the groups.
extern char DigitGroupSeparator[2];

// Takes the separator from a text of one character (an empty text means none); a
// missing or longer text keeps the separator as it is.
void SetDigitGroupSeparator(const char* text);

// Writes the value in decimal with the separator between groups of three digits, cut to
// fit the destination.
void FormatScore(int32_t value, char* destination, size_t destinationSize);

} // namespace Vela
