/*
 * Checks that _beginthread runs a function with its argument, that threads alive at once have
 * different ids, and that a priority belongs to its thread. Start hands the new thread a heap copy
 * of the shared pointer to its state; the thread reports its id through the promise and then waits
 * until the test sets release.
 */
#include "platform/thread/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <thread>

namespace
{
struct Started
{
    std::promise<DWORD> id;
    std::atomic<bool> release{false};
};

// The thread owns a share of its state, since a detached thread may outlive the test.
void ReportIdAndWait(void* arg)
{
    // Takes over the heap copy made by Start, so the share is given up when the function returns.
    std::unique_ptr<std::shared_ptr<Started>> share(static_cast<std::shared_ptr<Started>*>(arg));
    Started& started = **share;
    started.id.set_value(GetCurrentThreadId());
    while (!started.release)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

uintptr_t Start(const std::shared_ptr<Started>& started)
{
    return _beginthread(&ReportIdAndWait, 0, new std::shared_ptr<Started>(started));
}
} // namespace

TEST(Thread, BeginthreadRunsWithItsArgumentAndIdsDifferAmongLiveThreads)
{
    const DWORD mainId = GetCurrentThreadId();
    EXPECT_EQ(GetCurrentThreadId(), mainId);

    auto first = std::make_shared<Started>();
    auto second = std::make_shared<Started>();
    std::future<DWORD> firstId = first->id.get_future();
    std::future<DWORD> secondId = second->id.get_future();
    ASSERT_NE(Start(first), static_cast<uintptr_t>(-1));
    ASSERT_NE(Start(second), static_cast<uintptr_t>(-1));
    // Both threads are still held here, which matters because the id of an ended thread may be
    // given out again.
    const std::set<DWORD> ids{mainId, firstId.get(), secondId.get()};
    EXPECT_EQ(ids.size(), 3u);
    first->release = second->release = true;

    EXPECT_EQ(_beginthread(nullptr, 0, nullptr), static_cast<uintptr_t>(-1));
}

TEST(Thread, PrioritiesAreRememberedPerThreadAndComSucceeds)
{
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_HIGHEST);
    // Not a priority value, so a thread that left it unwritten would fail the check.
    int other = -100;
    std::thread([&] { other = GetThreadPriority(GetCurrentThread()); }).join();
    EXPECT_EQ(other, THREAD_PRIORITY_NORMAL);
    // Later tests may run on this same thread and expect the normal priority.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);

    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}
