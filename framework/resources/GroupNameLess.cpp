/*
 * Compares two names byte by byte after folding only ASCII A to Z, so "Menu" and "MENU" count as
 * one key in a set.
 */
#include "framework/resources/GroupNameLess.h"

#include <algorithm>

namespace Vela
{

bool GroupNameLess::operator()(const std::string& a, const std::string& b) const
{
    auto lower = [](char c)
    { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) < lower(y); });
}

} // namespace Vela
