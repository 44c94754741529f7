/*
 * Starts detached threads and answers questions about the calling one. Nothing can join a started
 * thread, so whatever arg points to must stay valid for as long as start uses it. Priorities live
 * in a thread-local value.
 */
#include "platform/thread/Thread.h"

#include "platform/exception/FaultFrames.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{
thread_local int currentPriority = THREAD_PRIORITY_NORMAL;
std::atomic<uintptr_t> nextThreadNumber{1};
} // namespace

uintptr_t _beginthread(void (*start)(void*), unsigned, void* arg)
{
    if (start == nullptr)
    {
        return static_cast<uintptr_t>(-1);
    }
    try
    {
        // Every thread gets a stack for signals, so that an overflow of its own is reported.
        std::thread(
            [start, arg]
            {
                // Must run on the new thread itself and before start, so that faults in start are
                // covered.
                Platform::PrepareThreadForFaults();
                start(arg);
            })
            .detach();
    }
    catch (const std::system_error&)
    {
        return static_cast<uintptr_t>(-1);
    }
    // A running number, neither a handle nor the id from GetCurrentThreadId.
    return nextThreadNumber++;
}

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(gettid());
}

HANDLE GetCurrentThread()
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    // Another handle's priority is dropped, yet the call succeeds; GetThreadPriority then reports
    // normal for it.
    if (thread == GetCurrentThread())
    {
        currentPriority = priority;
    }
    return TRUE;
}

int GetThreadPriority(HANDLE thread)
{
    return thread == GetCurrentThread() ? currentPriority : THREAD_PRIORITY_NORMAL;
}

HRESULT CoInitialize(LPVOID)
{
    return S_OK;
}

void CoUninitialize() {}
