/*
 * Accepts an address only if its length, its bytes and its scheme all pass, and something follows
 * the scheme.
 */
#include "platform/shell/UrlPolicy.h"

#include <cctype>

namespace Platform
{
namespace
{
constexpr size_t kLongestAddress = 2048;

// Only text is lowered, so prefix must be given in lower case. A text shorter than the prefix does
// not match.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i)
    {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}
} // namespace

bool UrlPolicy::Allowed(const std::string& address)
{
    if (address.empty() || address.size() > kLongestAddress)
        return false;
    for (char c : address)
    {
        // Where char is signed, bytes from 0x80 up are negative and would wrongly fall under the
        // 0x20 limit without this cast.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    std::string rest;
    if (StartsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else if (StartsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (StartsWithNoCase(address, "mailto:"))
        rest = address.substr(7);
    else
        return false;
    return !rest.empty();
}

} // namespace Platform
