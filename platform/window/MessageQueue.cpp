/*
 * Holds the posted messages of all threads and a separate quit flag behind one mutex. Posting
 * appends and wakes the waiters; taking scans from the oldest message for the first match. Quit is
 * a flag and not an entry, so PeekMessageA can look for it after the posted messages.
 */
#include "platform/window/MessageQueue.h"

#include "platform/window/WindowMessages.h"

#include <chrono>

namespace Platform
{

MessageQueue& MessageQueue::Instance()
{
    static MessageQueue* instance = new MessageQueue();
    return *instance;
}

void MessageQueue::Post(const MSG& message)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mMessages.push_back(message);
    }
    // Notified after the lock is released, so a woken thread can take the mutex at once. All
    // waiters are woken, as each decides for itself what it is looking for.
    mPosted.notify_all();
}

bool MessageQueue::Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax)
{
    const HWND threadOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
    if (window == threadOnly)
    {
        // Thread messages are the ones posted without a window.
        if (message.hwnd != nullptr)
            return false;
    }
    else if (window != nullptr && message.hwnd != window)
    {
        return false;
    }
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message.message >= filterMin && message.message <= filterMax;
}

bool MessageQueue::Take(MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto it = mMessages.begin(); it != mMessages.end(); ++it)
    {
        if (!Matches(*it, window, filterMin, filterMax))
            continue;
        *message = *it;
        // The erase invalidates the iterator, so the loop must end here. Without remove, the same
        // message is found again next time.
        if (remove)
            mMessages.erase(it);
        return true;
    }
    return false;
}

bool MessageQueue::HasTimerMessage(HWND window, UINT_PTR id) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const MSG& message : mMessages)
    {
        if (message.message == WM_TIMER && message.hwnd == window && message.wParam == id)
            return true;
    }
    return false;
}

void MessageQueue::RemoveWindow(HWND window)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The erase returns the following entry, so neighbouring messages of the same window are not
    // skipped.
    for (auto it = mMessages.begin(); it != mMessages.end();)
        it = it->hwnd == window ? mMessages.erase(it) : it + 1;
}

void MessageQueue::RemoveTimer(HWND window, UINT_PTR id)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto it = mMessages.begin(); it != mMessages.end();)
    {
        // Timer ids count per window, so the same id on another window keeps its ticks.
        const bool timer = it->message == WM_TIMER && it->hwnd == window && it->wParam == id;
        it = timer ? mMessages.erase(it) : it + 1;
    }
}

void MessageQueue::PostQuit(int32_t exitCode)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Repeated calls do not add up: one request stays pending, with the latest exit code.
        mQuit = true;
        mQuitCode = exitCode;
    }
    mPosted.notify_all();
}

bool MessageQueue::TakeQuit(MSG* message, bool remove)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mQuit)
        return false;
    *message = MSG{};
    message->message = WM_QUIT;
    message->wParam = static_cast<WPARAM>(mQuitCode);
    if (remove)
        mQuit = false;
    return true;
}

void MessageQueue::Wait(int32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // Compares against the count at the start, so messages already waiting do not end the wait; a
    // pending quit does so at once.
    const size_t before = mMessages.size();
    mPosted.wait_for(lock, std::chrono::milliseconds(milliseconds),
                     [&] { return mMessages.size() != before || mQuit; });
}

void MessageQueue::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMessages.clear();
    mQuit = false;
    mQuitCode = 0;
}

} // namespace Platform
