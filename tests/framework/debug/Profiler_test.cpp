#include "framework/debug/CpuSpeed.h"
#include "framework/debug/PerfTimer.h"
#include "framework/debug/Profiler.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace Vela;

TEST(PerfTimer, MeasuresWhileRunningAndKeepsTheLastDurationWhenStopped)
{
    PerfTimer timer;
    EXPECT_EQ(timer.GetDuration(), 0.0);
    timer.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(timer.GetDuration(), 5.0);
    timer.Stop();
    const double stopped = timer.GetDuration();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(timer.GetDuration(), stopped);
    // A start moved back one second of counts reads a second more.
    timer.Start();
    LARGE_INTEGER frequency = {0};
    QueryPerformanceFrequency(&frequency);
    timer.mStart -= frequency.QuadPart;
    EXPECT_GE(timer.GetDuration(), 1000.0);
}

TEST(CpuSpeed, IsMeasuredOncePerProcess)
{
    ResetCpuSpeedForTests();
    const int64_t first = GetCpuSpeed();
    EXPECT_GE(first, 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(GetCpuSpeed(), first);
    // A measurement spins for at least a hundredth of a second; the cached
    // answer does not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
}

TEST(Profiler, WithoutEventsTheReportIsTheTotalTimeAlone)
{
    Profiler::Start(false);
    EXPECT_TRUE(Profiler::IsRunning());
    Profiler::Stop();
    EXPECT_FALSE(Profiler::IsRunning());
    const std::string text = Profiler::GetResultsText();
    char expected[64];
    std::snprintf(expected, sizeof(expected), "Total Time: %.2f\n", Profiler::GetTotalTime());
    EXPECT_EQ(text, expected);
    EXPECT_GE(Profiler::GetTotalTime(), 0.0);
}

// The events queued in a short run are folded at the stop, after its stamp: that time is no
// part of the run, and taking it off the total made the total negative. Folding many names
// takes longer than queueing them into a queue grown by a run before.
TEST(Profiler, TheFoldingAtTheStopIsNotTakenOffTheTotal)
{
    static char names[256][8];
    for (int32_t i = 0; i < 256; ++i)
        std::snprintf(names[i], sizeof(names[i]), "S%03d", i);
    for (int32_t run = 0; run < 2; ++run)
    {
        Profiler::Start(false);
        const uint64_t stamp = ReadTimeStampCounter();
        for (int32_t i = 0; i < 200000; ++i)
        {
            Profiler::QueueEvent(names[i % 256], stamp, true);
            Profiler::QueueEvent(names[i % 256], stamp, false);
        }
        Profiler::Stop();
        EXPECT_GE(Profiler::GetTotalTime(), 0.0) << "run " << run;
    }
    ASSERT_NE(Profiler::FindSection("S000"), nullptr);
    EXPECT_EQ(Profiler::FindSection("S000")->mCalls, 782);
}

TEST(Profiler, FoldsNestedSectionsByOutermostPairAndIgnoresLetterCase)
{
    Profiler::Start(false);
    Profiler::QueueEvent("Draw", 100, true);
    Profiler::QueueEvent("draw", 150, true);
    Profiler::QueueEvent("Draw", 200, false);
    Profiler::QueueEvent("DRAW", 400, false);
    // Never begun: ignored. Ended once more than begun: nothing else changes.
    Profiler::QueueEvent("Update", 500, false);
    Profiler::QueueEvent("Blit", 600, true);
    Profiler::QueueEvent("Blit", 650, false);
    Profiler::QueueEvent("Blit", 700, false);
    Profiler::Stop();

    const double msPerTick = 1000.0 / static_cast<double>(GetCpuSpeed());
    const ProfilerSection* draw = Profiler::FindSection("DRAW");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->mCalls, 2);
    EXPECT_EQ(draw->mTotalTicks, 300u);
    EXPECT_DOUBLE_EQ(draw->mTotalMs, 300 * msPerTick);
    EXPECT_DOUBLE_EQ(draw->mLongest, 300 * msPerTick);
    EXPECT_EQ(Profiler::FindSection("Update"), nullptr);
    const ProfilerSection* blit = Profiler::FindSection("Blit");
    ASSERT_NE(blit, nullptr);
    EXPECT_EQ(blit->mTotalTicks, 50u);
    EXPECT_EQ(blit->mOpenCount, -1);

    // One line per section, in case-insensitive order, with the percent sign
    // printed before the share.
    const std::string text = Profiler::GetResultsText();
    const size_t blitLine = text.find("\nBlit (1 calls, %");
    const size_t drawLine = text.find("\nDraw (2 calls, %");
    ASSERT_NE(blitLine, std::string::npos) << text;
    ASSERT_NE(drawLine, std::string::npos) << text;
    EXPECT_LT(blitLine, drawLine);

    // A new start forgets the sections.
    Profiler::Start(false);
    Profiler::Stop();
    EXPECT_EQ(Profiler::FindSection("Draw"), nullptr);
}

TEST(Profiler, EventsAreOnlyQueuedWhileRunningAndLongNamesStillEndTheirLine)
{
    Profiler::Start(true);
    EXPECT_FALSE(Profiler::IsRunning());
    Profiler::QueueEvent("Held", 1, true);
    Profiler::QueueEvent("Held", 2, false);
    Profiler::Start(false);
    const std::string longName(600, 'x');
    Profiler::QueueEvent(longName.c_str(), 1, true);
    Profiler::QueueEvent(longName.c_str(), 2, false);
    Profiler::Stop();
    EXPECT_EQ(Profiler::FindSection("Held"), nullptr);
    const std::string text = Profiler::GetResultsText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.size() - text.find('\n') - 1, 511u);
}

TEST(Profiler, DepthNeverGoesBelowZero)
{
    const int32_t start = Profiler::GetDepth();
    {
        ProfilerBlock outer;
        ProfilerBlock inner;
        EXPECT_EQ(Profiler::GetDepth(), start + 2);
    }
    EXPECT_EQ(Profiler::GetDepth(), start);
    for (int i = 0; i < start + 3; ++i)
        Profiler::LeaveBlock();
    EXPECT_EQ(Profiler::GetDepth(), 0);
}
