/*
 * Matches without recursion by remembering just the latest star, and tries again without a final
 * ".*" when the whole pattern fails.
 */
#include "platform/file/WildcardMatch.h"

namespace
{
bool Matches(const std::string& pattern, const std::string& name)
{
    size_t p = 0, n = 0;
    size_t starAt = std::string::npos, resumeAt = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n]))
        {
            ++p;
            ++n;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            starAt = p++;
            resumeAt = n;
        }
        else if (starAt != std::string::npos)
        {
            // The latest star swallows one more character: "*ab" on "aab" fails at the second 'a',
            // then matches from index 1.
            p = starAt + 1;
            n = ++resumeAt;
        }
        else
        {
            return false;
        }
    }
    // Stars left over match the empty rest.
    while (p < pattern.size() && pattern[p] == '*')
    {
        ++p;
    }
    return p == pattern.size();
}
} // namespace

bool PlatformWildcardMatch(const std::string& pattern, const std::string& name)
{
    if (Matches(pattern, name))
    {
        return true;
    }
    const size_t size = pattern.size();
    return size >= 2 && pattern.compare(size - 2, 2, ".*") == 0 &&
           Matches(pattern.substr(0, size - 2), name);
}
