/*
 * Works on its own copy of the path; null gives an empty string.
 */
#include "platform/file/NativePath.h"

std::string PlatformNativePath(const char* path)
{
    std::string native(path == nullptr ? "" : path);
    for (char& c : native)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    return native;
}
