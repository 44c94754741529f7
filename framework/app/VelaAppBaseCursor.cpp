#include "framework/app/VelaAppBase.h"

namespace Vela
{

void VelaAppBase::SetCursorType(int32_t type)
{
    mCursorType = type;
    UpdateCursor();
}

void VelaAppBase::UpdateCursor()
{
    // Without a display there is no pointer to set; the choice of pointer
    // comes with the window and display layers.
    if (mDDInterface == nullptr)
        return;
}

void VelaAppBase::DrawGameCursor(Graphics* /*g*/) {}

} // namespace Vela
