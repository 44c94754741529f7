/*
 * Registers and loads icons through CursorTable, with IconKey turning names and numbers into one
 * kind of text key. Both sides must use IconKey, or a registered icon would not be found.
 */
#include "platform/cursor/IconApi.h"

#include "platform/cursor/CursorTable.h"

#include <cctype>
#include <string>

namespace
{
std::string IconKey(LPCSTR name)
{
    // A number such as 32512 becomes "#32512"; it must not be read as a string pointer.
    if (IS_INTRESOURCE(name))
    {
        // Appended rather than concatenated: GCC 12 misreports "#" + string as overlapping.
        std::string key = "#";
        key += std::to_string(reinterpret_cast<uintptr_t>(name));
        return key;
    }
    std::string key = name;
    // Upper case makes lookups ignore case. The unsigned char step keeps negative chars out of
    // toupper, which is undefined for them.
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}
} // namespace

HICON LoadIconA(HINSTANCE /*instance*/, LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    return reinterpret_cast<HICON>(Platform::CursorTable::Instance().Icon(IconKey(name)));
}

namespace Platform
{
void RegisterIcon(LPCSTR name, const CursorImage& image)
{
    // Pictures whose pixel count does not match their size are ignored, so later users can rely on
    // width * height pixels.
    if (name == nullptr || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        return;
    CursorTable::Instance().RegisterIcon(IconKey(name), image);
}
} // namespace Platform
