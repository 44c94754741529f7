/*
 * Folds names for comparison and splits key paths into names, without consulting the locale.
 */
#include "platform/registry/RegistryName.h"

std::string RegistryFoldedName(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

std::vector<std::string> RegistryPathNames(const char* path)
{
    std::vector<std::string> names;
    std::string current;
    // A null path counts as an empty one and gives no names.
    for (const char* c = path == nullptr ? "" : path; *c != '\0'; ++c)
    {
        if (*c == '\\')
        {
            if (!current.empty())
            {
                names.push_back(current);
            }
            current.clear();
        }
        else
        {
            current += *c;
        }
    }
    // The last name has no separator after it, so it is added here: "A\\B" gives "A" and "B".
    if (!current.empty())
    {
        names.push_back(current);
    }
    return names;
}
