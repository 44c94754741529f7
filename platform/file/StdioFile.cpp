/*
 * Opens a stdio file after dropping 't' from the mode ("rt" becomes "r") and sets the last error
 * when fopen fails; a null argument gives null and leaves it alone.
 */
#include "platform/file/StdioFile.h"

#include "platform/file/FileErrors.h"
#include "platform/file/NativePath.h"

#include <string>

FILE* PlatformOpenFile(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
    {
        return nullptr;
    }
    std::string nativeMode;
    for (const char* c = mode; *c != '\0'; ++c)
    {
        if (*c != 't')
        {
            nativeMode += *c;
        }
    }
    const std::string native = PlatformNativePath(path);
    FILE* file = std::fopen(native.c_str(), nativeMode.c_str());
    if (file == nullptr)
    {
        PlatformFailFromErrno(native);
    }
    return file;
}
