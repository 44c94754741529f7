#include "framework/app/VelaAppBase.h"

#include "framework/display/DDInterface.h"
#include "platform/cursor/CursorApi.h"
#include "platform/window/WindowApi.h"

namespace Vela
{

namespace
{

// The custom image of type 12 is drawn even with custom cursors off.
constexpr int32_t kImageOnlyCursor = 12;

LPCSTR SystemCursorName(int32_t type)
{
    switch (type)
    {
        case 3:
            return IDC_IBEAM;
        case 4:
            return IDC_NO;
        case 5:
            return IDC_SIZEALL;
        case 6:
            return IDC_SIZENESW;
        case 7:
            return IDC_SIZENS;
        case 8:
            return IDC_SIZENWSE;
        case 9:
            return IDC_SIZEWE;
        case 10:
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
    HCURSOR cursor = LoadCursorA(nullptr, IDC_ARROW);
    if (!mHidden && mMouseIn)
    {
        const int32_t type = mCursorType;
        Image* image = type >= 0 && type < kCursorTypeCount ? mCursorImages[type] : nullptr;
        if (image && (mPlayingDemoBuffer || mCustomCursorsEnabled || type == kImageOnlyCursor))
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
                const bool inside = mouse.x >= topLeft.x && mouse.x < bottomRight.x &&
                                    mouse.y >= topLeft.y && mouse.y < bottomRight.y;
                SetCursor(LoadCursorA(nullptr, inside ? IDC_NO : IDC_ARROW));
            }
            else
            {
                SetCursor(nullptr);
            }
            mSysCursor = false;
            return;
        }
        if (mOverrideCursor)
            cursor = mOverrideCursor;
        else if (type == 1)
            cursor = mHandCursor;
        else if (type == 2)
            cursor = mDraggingCursor;
        else if (type == 11 || type == kImageOnlyCursor)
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
