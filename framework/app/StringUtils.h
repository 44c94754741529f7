#pragma once

#include <cstdarg>
#include <string>

namespace Vela
{

// printf-style formatting into a string of any length.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StrFormatV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Case conversion and trimming touch only ASCII letters and ASCII white space,
// whatever the locale.
std::string StringToUpper(const std::string& text);
std::string StringToLower(const std::string& text);
std::string Trim(const std::string& text);

// Index of the first case-insensitive match of the pattern in the text, or -1.
int StrFindNoCase(const char* text, const char* pattern);

// Strict parsers for the data languages: an optional '-', then decimal digits
// (or hexadecimal after "0x"); decimals without exponent. On failure the value
// is 0 and the result false.
bool StringToInt(const std::string& text, int& value);
bool StringToDouble(const std::string& text, double& value);

// Decimal digits with ',' between groups of three: 1234567 -> "1,234,567".
std::string CommaSeparate(int value);

} // namespace Vela
