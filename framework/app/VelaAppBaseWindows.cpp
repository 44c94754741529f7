/*
 * Registers the window classes, creates the hidden window and makes the built-in cursors.
 * RegisterWindowClasses has to run before CreateInvisibleWindow, which finds its class by name;
 * both classes share WindowProc.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/BuiltInCursors.h"
#include "platform/cursor/IconApi.h"
#include "platform/window/WindowApi.h"

namespace Vela
{

void VelaAppBase::RegisterWindowClasses()
{
    WNDCLASSA mainClass = {};
    // Without this style Windows sends the window no double-click messages.
    mainClass.style = CS_DBLCLKS;
    mainClass.lpfnWndProc = &VelaAppBase::WindowProc;
    mainClass.hIcon = LoadIconA(nullptr, "IDI_MAIN_ICON");
    mainClass.lpszClassName = "MainWindow";
    RegisterClassA(&mainClass);

    WNDCLASSA invisibleClass = {};
    invisibleClass.lpfnWndProc = &VelaAppBase::WindowProc;
    invisibleClass.lpszClassName = "InvisWindow";
    RegisterClassA(&invisibleClass);
}

void VelaAppBase::CreateInvisibleWindow()
{
    // Receives the music library's notifications; closing it closes the application.
    mInvisHWnd = CreateWindowExA(0, "InvisWindow", mTitle.c_str(), 0, 0, 0, 0, 0, nullptr, nullptr,
                                 nullptr, nullptr);
    // Attached only after creation, so messages sent during CreateWindowExA reach WindowProc while
    // the window holds no application pointer yet.
    SetWindowLongPtrA(mInvisHWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void VelaAppBase::CreateBuiltInCursors()
{
    mHandCursor = CreateHandCursor();
    mDraggingCursor = CreateDragCursor();
}

} // namespace Vela
