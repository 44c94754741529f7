/*
 * Reads the product version text from a file's version resource. The three functions needed are
 * looked up in version.dll at run time, once per process, and any failure on the way gives an
 * empty string instead of an error.
 */
#include "framework/app/VelaAppBase.h"

#include "platform/module/Module.h"

#include <cstring>
#include <vector>

namespace Vela
{

namespace
{

typedef DWORD (*GetFileVersionInfoSizeFunc)(LPCSTR path, LPDWORD handle);
typedef BOOL (*GetFileVersionInfoFunc)(LPCSTR path, DWORD handle, DWORD length, LPVOID data);
typedef BOOL (*VerQueryValueFunc)(LPCVOID block, LPCSTR subBlock, LPVOID* value, UINT* length);

GetFileVersionInfoSizeFunc gGetFileVersionInfoSize = nullptr;
GetFileVersionInfoFunc gGetFileVersionInfo = nullptr;
VerQueryValueFunc gVerQueryValue = nullptr;
bool gVersionFunctionsLookedUp = false;

void LookUpVersionFunctions()
{
    if (gVersionFunctionsLookedUp)
        return;
    // Set before the load, so a missing library is not searched for again on each call.
    gVersionFunctionsLookedUp = true;
    // The module is never freed, since the function pointers kept below point into it.
    HMODULE module = LoadLibraryA("version.dll");
    if (!module)
        return;
    gGetFileVersionInfoSize = reinterpret_cast<GetFileVersionInfoSizeFunc>(
        GetProcAddress(module, "GetFileVersionInfoSizeA"));
    gGetFileVersionInfo =
        reinterpret_cast<GetFileVersionInfoFunc>(GetProcAddress(module, "GetFileVersionInfoA"));
    gVerQueryValue = reinterpret_cast<VerQueryValueFunc>(GetProcAddress(module, "VerQueryValueA"));
}

} // namespace

std::string VelaAppBase::GetProductVersion(const std::string& path)
{
    // Without the version functions (no version resources here) the version is empty.
    LookUpVersionFunctions();
    if (!gGetFileVersionInfoSize || !gGetFileVersionInfo || !gVerQueryValue)
        return "";
    // A size of 0 means that the file has no version resource or cannot be read.
    DWORD handle = 0;
    const DWORD size = gGetFileVersionInfoSize(path.c_str(), &handle);
    if (size == 0)
        return "";
    std::vector<char> block(size);
    if (!gGetFileVersionInfo(path.c_str(), handle, size, block.data()))
        return "";
    // The string tables are tried in this order, and the first that holds a ProductVersion wins.
    for (const char* query : {"\\StringFileInfo\\040904B0\\ProductVersion",
                              "\\StringFileInfo\\040904E4\\ProductVersion"})
    {
        LPVOID value = nullptr;
        UINT length = 0;
        if (gVerQueryValue(block.data(), query, &value, &length) && value)
        {
            // The value points into block, so it is copied out before block goes. The copy ends at
            // the first NUL or after length characters, whichever comes first.
            const char* text = static_cast<const char*>(value);
            return std::string(text, strnlen(text, length));
        }
    }
    return "";
}

} // namespace Vela
