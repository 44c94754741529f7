#pragma once

#include "platform/window/WindowTypes.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace Platform
{

// Posted messages of the process in arrival order, and the quit request.
class MessageQueue
{
public:
    static MessageQueue& Instance();

    void Post(const MSG& message);
    // The first message for the window filter (null: any, HWND -1: thread messages only) whose
    // number lies in [filterMin, filterMax] (0, 0: any).
    bool Take(MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove);
    bool HasTimerMessage(HWND window, UINT_PTR id) const;
    void RemoveWindow(HWND window);
    void RemoveTimer(HWND window, UINT_PTR id);

    void PostQuit(int32_t exitCode);
    bool TakeQuit(MSG* message, bool remove);

    // Waits until a message is posted or the time passes.
    void Wait(int32_t milliseconds);
    void Clear();

private:
    static bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax);

    mutable std::mutex mMutex;
    std::condition_variable mPosted;
    std::deque<MSG> mMessages;
    bool mQuit = false;
    int32_t mQuitCode = 0;
};

} // namespace Platform
