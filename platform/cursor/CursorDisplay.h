#pragma once

#include "platform/cursor/CursorTable.h"

namespace Platform
{

// Shows a cursor on the display; called on the video thread only.
class CursorDisplay
{
public:
    virtual ~CursorDisplay() = default;
    // Null entry: hide the pointer.
    virtual void Show(HCURSOR handle, const CursorEntry* entry) = 0;
    virtual void Forget(HCURSOR handle) = 0;
};

CursorDisplay& ActiveCursorDisplay();

} // namespace Platform
