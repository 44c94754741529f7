/*
 * Stores the cursor type and the custom cursor setting, and calls UpdateCursor after each change.
 */
#include "framework/app/VelaAppBase.h"

namespace Vela
{

void VelaAppBase::SetCursorType(int32_t cursorType)
{
    mCursorNum = cursorType;
    UpdateCursor();
}

void VelaAppBase::EnableCustomCursors(bool enabled)
{
    mCustomCursorsEnabled = enabled;
    UpdateCursor();
}

void VelaAppBase::UpdateCursor()
{
    if (!mDDInterface)
        return;
}

} // namespace Vela
