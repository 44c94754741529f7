#pragma once

#include "platform/desktop/ChangedRows.h"
#include "platform/input/InputEvent.h"
#include "platform/window/WindowRecord.h"

#include <vector>

namespace Platform
{

// The display library under the windows. The same code runs with a real display and with the
// library's display-less driver; only the video thread may make the calls marked so.
class VideoBackend
{
public:
    virtual ~VideoBackend() = default;

    // Starts the library on first use (any thread; the first caller becomes the video thread).
    virtual bool Start() = 0;
    virtual bool IsStarted() const = 0;
    virtual bool IsVideoThread() const = 0;
    // True without a real display.
    virtual bool IsHeadless() const = 0;
    virtual void DisplayBounds(RECT* bounds, RECT* usable, int32_t* refreshRate) = 0;

    // Video thread: makes, shows, moves, names or drops the native window of a record.
    virtual void SyncWindow(const WindowRecord& record) = 0;
    virtual void DestroyWindow(HWND window) = 0;
    // Shows the part area (client coordinates) of the screen's picture under the client
    // rectangle (screen coordinates) in the window, or more when the window needs it; the
    // part of the client it showed. Whole: the window lost what it showed (uncovered,
    // restored), so all of it is shown again, changed or not. Rows, when given, say in screen
    // coordinates which pixels of the area can have changed since the last present.
    virtual RECT Present(HWND window, const RECT& client, const RECT& area, bool whole,
                         const ChangedRows* rows) = 0;
    // The picture the window shows now, as width x height 0x00RRGGBB pixels of its client
    // area; false when it shows none.
    virtual bool ShownPicture(HWND window, int32_t width, int32_t height,
                              std::vector<uint32_t>& out) = 0;
    // For tests: every pixel of the window as it really is (a full-screen one covers the
    // display), 0x00RRGGBB; false when it shows nothing.
    virtual bool ShownOutput(HWND window, int32_t* width, int32_t* height,
                             std::vector<uint32_t>& out) = 0;
    // For tests: the pieces of the window (in its own pixels) that its last present sent to
    // the display; false when it has no native window.
    virtual bool SentParts(HWND window, std::vector<RECT>& out) = 0;
    virtual void Raise(HWND window) = 0;
    virtual bool HasNativeWindow(HWND window) = 0;
    virtual void CaptureMouse(bool capture) = 0;
    virtual void SetScreenSaverEnabled(bool enabled) = 0;

    // Video thread: the events that arrived since the last call.
    virtual void PollEvents(std::vector<InputEvent>& events) = 0;
    virtual void WaitForEvents(int32_t milliseconds) = 0;
    virtual bool PushEvent(const InputEvent& event) = 0;
    virtual bool GlobalMouse(POINT* point) = 0;
    virtual void WarpMouse(POINT screenPoint) = 0;
};

VideoBackend& Video();

} // namespace Platform
