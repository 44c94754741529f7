#pragma once

#include "platform/Types.h"

// What GetLastInputInfo of "user32.dll" fills: the tick count of the last input. The
// system here has no such module; a program looks the function up and copes without it.
struct LASTINPUTINFO
{
    UINT cbSize;
    DWORD dwTime;
};
