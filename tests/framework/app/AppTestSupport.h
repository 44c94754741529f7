/*
 * Gives application tests their doubles and surroundings. The widget and the application turn the
 * calls they receive into lines of an EventLog; given the same log, they show the order of events
 * across both. The environment points the process's settings, lock files and desktop at values of
 * its own and resets the platform state at its end. That state is process-wide, so two
 * environments alive together would overwrite each other's.
 */
#pragma once

#include "framework/app/VelaAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/ddraw/DirectDrawHooks.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/registry/RegistryStorage.h"
#include "platform/window/LiveWindows.h"
#include "tests/support/EventLog.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Vela::Test
{

// A widget that logs the input it is given.
class InputWidget : public Widget
{
public:
    // Not owned: the log has to outlive the widget, since the handlers write through the pointer
    // without a check.
    EventLog* mLog;

    explicit InputWidget(EventLog* log) : mLog(log) { mWantsFocus = true; }

    void KeyDown(int32_t key) override { mLog->Add("key down %d", key); }
    void KeyUp(int32_t key) override { mLog->Add("key up %d", key); }
    void KeyChar(char character) override { mLog->Add("char %c", character); }
    void MouseDown(int32_t x, int32_t y, int32_t clickCode) override
    {
        mLog->Add("down %d,%d %d", x, y, clickCode);
    }
    void MouseUp(int32_t x, int32_t y, int32_t clickCode) override
    {
        mLog->Add("up %d,%d %d", x, y, clickCode);
    }
    void MouseMove(int32_t x, int32_t y) override { mLog->Add("move %d,%d", x, y); }
    void MouseDrag(int32_t x, int32_t y) override { mLog->Add("drag %d,%d", x, y); }
    void MouseWheel(int32_t delta) override { mLog->Add("wheel %d", delta); }
};

// An application that logs its hooks.
class LoggingApp : public VelaAppBase
{
public:
    EventLog* mLog;

    explicit LoggingApp(EventLog* log) : mLog(log) {}

    void GotFocus() override { mLog->Add("app got focus"); }
    void LostFocus() override { mLog->Add("app lost focus"); }
    void WindowCloseHook() override { mLog->Add("close hook"); }
    // Replaces the base's handling, so the text of a fatal error ends up in the log for the test
    // to compare.
    void FatalErrorBox(const std::string& text) override { mLog->Add("fatal: %s", text.c_str()); }
};

// Settings, lock files and the desktop of one test, all its own.
class AppEnvironment
{
public:
    explicit AppEnvironment(int32_t bitsPerPixel = 32, RECT workArea = {0, 0, 0, 0})
    {
        // The folder member is built before this body, so its path is ready here. Both variables
        // are set before the registry reload, and the last argument, 1, replaces values left by an
        // earlier test.
        setenv("XDG_CONFIG_HOME", mFolder.Path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", mFolder.Path().c_str(), 1);
        PlatformRegistryReload();
        Platform::ResetDirectDrawHooks();
        Platform::DesktopSettings settings;
        settings.width = 1024;
        settings.height = 768;
        settings.bitsPerPixel = bitsPerPixel;
        settings.workArea = workArea;
        settings.refreshRate = 60;
        Platform::SetDesktopSettings(settings);
    }
    ~AppEnvironment()
    {
        Platform::ResetWindowing();
        Platform::ResetDirectDrawHooks();
        Platform::ResetDesktopSettings();
    }

    TempFolder mFolder;
};

// Sends a message to a window the way the system delivers it.
inline LRESULT Deliver(VelaAppBase& app, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    // Calls the window procedure directly, with no queue between: the message has been handled
    // when this returns, and its result comes back to the test. The application needs its window
    // by then.
    return VelaAppBase::WindowProc(app.mHWnd, message, wParam, lParam);
}

} // namespace Vela::Test
