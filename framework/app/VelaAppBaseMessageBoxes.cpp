/*
 * Shows the system's message boxes over a program that may own the whole screen. MsgBox and
 * FatalErrorBox put the box between BeginSystemDialog and EndSystemDialog, which must stay paired:
 * the first makes the desktop's surface visible, the second resets the update timing and the input
 * state. A screen saver gets no box; the text goes to the error file and the call returns at once.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/display/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/dialog/MessageBox.h"
#include "platform/window/WindowApi.h"

namespace Vela
{

void VelaAppBase::BeginSystemDialog()
{
    // In full screen the system's box is shown on the desktop's own surface.
    if (!mIsPhysWindowed && mDDInterface && mDDInterface->mDD)
    {
        mDDInterface->mDD->FlipToGDISurface();
        mInSystemDialog = true;
    }
}

void VelaAppBase::EndSystemDialog()
{
    if (!mIsPhysWindowed)
        mInSystemDialog = false;
    ResetUpdateTiming();
    ClearKeyStates();
    // A button held when the box opened may be let go over the box, where this window gets no
    // message, so it would count as down for good.
    if (mWidgetManager->mActualDownButtons != 0)
    {
        mWidgetManager->ReleaseMouseButtons();
        ReleaseCapture();
    }
}

int32_t VelaAppBase::MsgBox(const std::string& text, const std::string& title, UINT flags)
{
    if (mIsScreenSaver)
    {
        LogErrorToFile(text);
        return IDOK;
    }
    BeginSystemDialog();
    const int32_t result = MessageBoxA(mHWnd, text.c_str(), title.c_str(), flags);
    EndSystemDialog();
    return result;
}

void VelaAppBase::FatalErrorBox(const std::string& text)
{
    if (mIsScreenSaver)
    {
        LogErrorToFile(text);
        return;
    }
    BeginSystemDialog();
    if (!mShutdown)
        MessageBoxA(mHWnd, text.c_str(), "FATAL ERROR", MB_ICONERROR);
    EndSystemDialog();
}

} // namespace Vela
