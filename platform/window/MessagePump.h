#pragma once

#include "platform/desktop/ChangedRows.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputState.h"
#include "platform/window/WindowRecord.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Platform
{

// Runs on the video thread whenever the queue is read: turns the display library's events into
// messages, keeps the native windows in line with their records, and shows the screen's
// picture in them. Also answers the input state queries of any thread.
class MessagePump
{
public:
    static MessagePump& Instance();

    void Pump();
    // Video thread: the native window follows its record now (elsewhere: at the next pump).
    void Sync(HWND window);
    void RequestPresent() { mPresentRequested = true; }
    void PresentNow();

    int16_t KeyState(int32_t virtualKey);
    POINT CursorPos();
    void SetCursorPos(POINT point);
    // Waits until the pointer is elsewhere than seen, or the time is up; true when it moved.
    bool WaitForCursorMove(POINT seen, std::chrono::milliseconds limit);
    void ResetInput();

private:
    void InstallSignalHandlers();
    void Deliver(const TranslatedMessage& message);
    void Handle(const InputEvent& event);
    HWND DefaultTarget();
    // Whole: the window is shown all again, changed or not (it was uncovered or restored).
    // Rows, when given, hold every pixel of the screen that changed.
    void PresentWindow(const WindowRecord& record, const RECT& changed, bool whole,
                       const ChangedRows* rows);
    void SyncAll();

    std::mutex mStateMutex;
    InputState mState;
    POINT mCursor = {0, 0};
    std::condition_variable mCursorMoved;
    bool mSignalsInstalled = false;
    std::atomic<bool> mPresentRequested{true};
    // What changed since the last present, taken from the screen (video thread).
    ChangedRows mChangedRows;
};

} // namespace Platform
