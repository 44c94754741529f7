/*
 * Checks the tick counters against a settable clock and against real time. With the fake clock on,
 * both counters read one shared value and Sleep adds to it; the fixture turns it off again so that
 * other tests get real time.
 */
#include "platform/time/Clock.h"
#include "platform/time/FakeClock.h"
#include "platform/time/LocalTime.h"

#include <gtest/gtest.h>

namespace
{
class FakeClockTest : public ::testing::Test
{
protected:
    void SetUp() override { PlatformUseFakeClock(true); }
    void TearDown() override { PlatformUseFakeClock(false); }
};
} // namespace

TEST_F(FakeClockTest, BothClocksReadItAndSleepAdvancesIt)
{
    PlatformSetFakeTime(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(timeGetTime(), 1000u);
    Sleep(10);
    PlatformAdvanceFakeTime(5);
    EXPECT_EQ(timeGetTime(), 1015u);
    EXPECT_EQ(GetTickCount(), 1015u);
}

TEST_F(FakeClockTest, UnsignedDifferencesSurviveTheWrap)
{
    PlatformSetFakeTime(0xFFFFFFF0u);
    const DWORD before = timeGetTime();
    // 0xFFFFFFF0 + 0x20 passes 32 bits and leaves 0x10, yet the unsigned difference is still 0x20.
    Sleep(0x20);
    const DWORD after = timeGetTime();
    EXPECT_LT(after, before);
    EXPECT_EQ(after, 0x10u);
    EXPECT_EQ(after - before, 0x20u);
}

TEST(Clock, RealClocksMoveForward)
{
    const DWORD tick = GetTickCount();
    const DWORD mm = timeGetTime();
    Sleep(15);
    // Only lower limits are checked, since a sleep may last longer than asked.
    EXPECT_GE(GetTickCount() - tick, 15u);
    EXPECT_GE(timeGetTime() - mm, 15u);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);

    LARGE_INTEGER frequency{}, first{}, second{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_GT(frequency.QuadPart, 1000);
    QueryPerformanceCounter(&first);
    Sleep(2);
    QueryPerformanceCounter(&second);
    // Counter steps times 1000, divided by steps per second, gives milliseconds.
    EXPECT_GE((second.QuadPart - first.QuadPart) * 1000 / frequency.QuadPart, 2);

    SYSTEMTIME local{};
    GetLocalTime(&local);
    EXPECT_GE(local.wYear, 2024);
    EXPECT_TRUE(local.wMonth >= 1 && local.wMonth <= 12);
    EXPECT_LE(local.wHour, 23);
}
