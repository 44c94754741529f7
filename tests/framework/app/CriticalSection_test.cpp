/*
 * Checks that the lock's owner can enter it again while other threads stay out, using a counter
 * shared by two threads and a try from a third.
 */
#include "framework/app/CriticalSection.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Vela;

TEST(CriticalSection, IsReentrantAndExcludesOtherThreads)
{
    CriticalSection lock;
    int counter = 0;
    auto work = [&]
    {
        for (int i = 0; i < 10000; ++i)
        {
            CritSectGuard outer(lock);
            CritSectGuard inner(lock); // the owner may enter again
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 20000);

    CritSectGuard held(lock);
    bool otherGotIt = true;
    // The try needs its own thread: on this one, the owner's, it would succeed.
    std::thread([&] { otherGotIt = TryEnterCriticalSection(&lock.mCriticalSection); }).join();
    EXPECT_FALSE(otherGotIt);
}
