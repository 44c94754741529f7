#pragma once

#include "platform/Types.h"

#include <string>

struct RegistryValue
{
    std::string name; // as first written
    DWORD type = 0;
    std::string data; // the bytes exactly as given
};
