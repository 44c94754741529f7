#pragma once

#include "platform/Types.h"

// Starts a detached thread running start(arg); (uintptr_t)-1 when it cannot be started.
// The stack size is left to the system.
uintptr_t _beginthread(void (*start)(void*), unsigned stackSize, void* arg);

// A 32-bit id, stable for the life of the thread and unique among live threads.
DWORD GetCurrentThreadId();

// A pseudo handle that always means the calling thread.
HANDLE GetCurrentThread();

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// Priorities are remembered per thread but not applied: the scheduler treats all threads
// alike, which the program copes with since it sleeps instead of spinning.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

// COM is not used by anything here; the calls only succeed.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
