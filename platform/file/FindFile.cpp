/*
 * Serves folder searches behind a HANDLE. The first call splits the pattern, has FindSearch store
 * the whole listing and gives out its first entry; later calls walk that stored listing, so they
 * miss changes made to the folder meanwhile.
 */
#include "platform/file/FindFile.h"

#include "platform/file/FindSearch.h"
#include "platform/file/NativePath.h"
#include "platform/process/LastError.h"

#include <memory>

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    if (pattern == nullptr || data == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = pattern;
    const size_t separator = path.find_last_of("\\/");
    // The separator stays with the folder: "data\*.txt" gives "data/" and "*.txt", and "\*"
    // searches "/", not an empty path.
    const std::string folder = separator == std::string::npos
                                   ? "."
                                   : PlatformNativePath(path.substr(0, separator + 1).c_str());
    const std::string namePattern =
        separator == std::string::npos ? path : path.substr(separator + 1);
    if (namePattern.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_unique<FindSearch>();
    if (!search->Open(folder, namePattern))
    {
        return INVALID_HANDLE_VALUE;
    }
    // Cannot fail: Open succeeds only with at least one entry.
    search->Next(*data);
    return search.release()->Handle();
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data)
{
    FindSearch* search = FindSearch::FromHandle(handle);
    if (search == nullptr)
    {
        return FALSE;
    }
    if (data == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return search->Next(*data) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE handle)
{
    // The type is checked first, so another object's handle passed here stays open.
    if (FindSearch::FromHandle(handle) == nullptr || !KernelObject::Close(handle))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
