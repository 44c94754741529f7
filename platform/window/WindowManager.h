#pragma once

#include "platform/window/WindowRecord.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Platform
{

struct WindowClassInfo
{
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HICON icon = nullptr;
    bool system = false; // a class of the system's own controls, kept by Reset
};

// The registry of window classes and live windows. Every thread may ask; records are copied
// out or changed under the lock, and no window procedure runs while it is held.
class WindowManager
{
public:
    static WindowManager& Instance();

    ATOM RegisterClass(const WindowClassInfo& info);
    bool FindClass(const std::string& name, WindowClassInfo* info) const;

    HWND Add(WindowRecord record);
    bool Remove(HWND window);
    bool Exists(HWND window) const;
    bool Read(HWND window, WindowRecord* record) const;
    bool Change(HWND window, const std::function<void(WindowRecord&)>& change);
    std::vector<HWND> Windows() const;

    HWND Capture() const;
    void SetCapture(HWND window);
    HWND Focus() const;
    void SetFocus(HWND window);
    HWND Foreground() const;
    void SetForeground(HWND window);

    // Forgets every window and every class but the system's; for tests.
    void Reset();

private:
    mutable std::mutex mMutex;
    std::map<std::string, WindowClassInfo> mClasses; // by upper-case name
    std::map<HWND, WindowRecord> mWindows;
    uintptr_t mNextHandle = 0x100010;
    ATOM mNextAtom = 0xC000;
    HWND mCapture = nullptr;
    HWND mFocus = nullptr;
    HWND mForeground = nullptr;
};

} // namespace Platform
