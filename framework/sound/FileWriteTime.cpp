/*
 * Reads a file's last-write time through a handle opened only for the query.
 */
#include "framework/sound/FileWriteTime.h"

#include "platform/file/File.h"
#include "platform/process/Handle.h"

namespace Vela
{

bool GetFileWriteTime(const std::string& fileName, FILETIME& time)
{
    time = {};
    // Share mode 0 refuses sharing, so opening also fails while another handle has the file open
    // for reading or writing.
    HANDLE file =
        CreateFileA(fileName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    GetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    return true;
}

} // namespace Vela
