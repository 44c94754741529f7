#pragma once

#include "platform/Types.h"

// Shows one message box and returns the id of the button that closed it.
class MessageBoxBackend
{
public:
    virtual ~MessageBoxBackend() = default;
    virtual int Show(HWND owner, const char* text, const char* caption, UINT flags) = 0;
};
