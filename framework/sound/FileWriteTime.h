#pragma once

#include "platform/file/FileTime.h"

#include <string>

namespace Vela
{

// The file's last-write time; false, with the time zero, when it cannot be opened.
bool GetFileWriteTime(const std::string& fileName, FILETIME& time);

} // namespace Vela
