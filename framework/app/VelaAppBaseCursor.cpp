/*
 * Decides which mouse cursor is shown: a system cursor, or an image handed to mDDInterface. The
 * setters only store their value and call UpdateCursor, which works out the choice afresh from the
 * type, the images, the override and the mouse and window state. mSysCursor records which of the
 * two kinds is in use, and mCursorImageChanged is set when the display interface reports a change.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/CursorType.h"
#include "framework/display/DDInterface.h"
#include "platform/cursor/CursorApi.h"
#include "platform/window/WindowApi.h"

namespace Vela
{

namespace
{

LPCSTR SystemCursorName(int32_t type)
{
    switch (type)
    {
        case CursorType::Text:
            return IDC_IBEAM;
        case CursorType::No:
            return IDC_NO;
        case CursorType::SizeAll:
            return IDC_SIZEALL;
        case CursorType::SizeNESW:
            return IDC_SIZENESW;
        case CursorType::SizeNS:
            return IDC_SIZENS;
        case CursorType::SizeNWSE:
            return IDC_SIZENWSE;
        case CursorType::SizeWE:
            return IDC_SIZEWE;
        case CursorType::Wait:
            return IDC_WAIT;
        default:
            return IDC_ARROW;
    }
}

} // namespace

void VelaAppBase::SetCursorType(int32_t type)
{
    mCursorType = type;
    UpdateCursor();
}

void VelaAppBase::EnableCustomCursors(bool enabled)
{
    mCustomCursorsEnabled = enabled;
    UpdateCursor();
}

void VelaAppBase::UpdateCursor()
{
    if (mDDInterface == nullptr)
        return;
    // The arrow stays in force while the window is hidden or the mouse is outside it.
    HCURSOR cursor = LoadCursorA(nullptr, IDC_ARROW);
    if (!mHidden && mMouseIn)
    {
        const int32_t type = mCursorType;
        // SetCursorType stores any number, so the range is tested before it is used as an index. A
        // type without an image goes on to the system cursors below.
        Image* image = type >= 0 && type < CursorType::Count ? mCursorImages[type] : nullptr;
        if (image && (mPlayingDemoBuffer || mCustomCursorsEnabled || type == CursorType::ImageOnly))
        {
            if (mDDInterface->SetCursorImage(image))
                mCursorImageChanged = true;
            if (mPlayingDemoBuffer)
            {
                // The software cursor follows the demo; the real mouse may not play.
                POINT topLeft = {0, 0};
                POINT bottomRight = {mWidth, mHeight};
                ClientToScreen(mHWnd, &topLeft);
                ClientToScreen(mHWnd, &bottomRight);
                POINT mouse = {0, 0};
                GetCursorPos(&mouse);
                // Both corners and the mouse are in screen coordinates here. The right and bottom
                // edges are exclusive: a client area 800 wide starting at 100 holds x from 100 to
                // 899.
                const bool inside = mouse.x >= topLeft.x && mouse.x < bottomRight.x &&
                                    mouse.y >= topLeft.y && mouse.y < bottomRight.y;
                SetCursor(LoadCursorA(nullptr, inside ? IDC_NO : IDC_ARROW));
            }
            else
            {
                // A null cursor hides the system one, which would otherwise show together with the
                // image.
                SetCursor(nullptr);
            }
            mSysCursor = false;
            return;
        }
        // The override comes first, so it wins even over a type that asks for no cursor.
        if (mOverrideCursor)
            cursor = mOverrideCursor;
        else if (type == CursorType::Hand)
            cursor = mHandCursor;
        else if (type == CursorType::Drag)
            cursor = mDraggingCursor;
        else if (type == CursorType::None || type == CursorType::ImageOnly)
            cursor = nullptr;
        else
            cursor = LoadCursorA(nullptr, SystemCursorName(type));
    }
    SetCursor(cursor);
    if (mDDInterface->SetCursorImage(nullptr))
        mCursorImageChanged = true;
    mSysCursor = true;
}

void VelaAppBase::DrawGameCursor(Graphics* /*g*/) {}

} // namespace Vela
