#pragma once

#include "platform/Types.h"
#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace Platform
{

// What a standard control keeps beside its window record (whose title is its text).
struct ControlState
{
    HGDIOBJ font = nullptr; // null: the system font
    // Button: pressed by the mouse (while it is over the button) or the space bar.
    bool pressed = false;
    bool mouseDown = false;
    // Edit: the caret, the first line shown and how much the user may type in.
    size_t caret = 0;
    int32_t topLine = 0;
    int32_t limit = 32767;
};

class ControlStates
{
public:
    static ControlStates& Instance();

    void Add(HWND control);
    void Remove(HWND control);
    bool Read(HWND control, ControlState* state) const;
    bool Change(HWND control, const std::function<void(ControlState&)>& change);

private:
    mutable std::mutex mMutex;
    std::map<HWND, ControlState> mStates;
};

} // namespace Platform
