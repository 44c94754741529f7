/*
 * Checks the leak report that a LeakTracker writes to mem_leaks.txt in the current folder and
 * sends to the debugger output. The report tests record made-up addresses and sizes, let the
 * tracker go out of scope or call WriteLeakReport, then compare the file with the text caught by
 * the hook. The last test needs no report and looks only at the record count after adds and
 * removes from several threads.
 */
#include "framework/debug/LeakTracker.h"
#include "platform/process/DebugOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace Vela;

namespace
{

const std::string kDashes(59, '-');
const char* const kHeader = "Memory Leak Report for [A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} "
                            "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n\n";

// Makes up an address to serve as a record's key; nothing is allocated there, so it must not be
// dereferenced.
const void* At(uintptr_t address)
{
    return reinterpret_cast<const void*>(address);
}

// Runs in a folder of its own and keeps what goes to the debugger output.
class LeakReportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mOldFolder = std::filesystem::current_path();
        std::filesystem::current_path(mFolder.Path());
        // The hook captures this, so TearDown has to clear it before the fixture is destroyed.
        Platform::SetDebugOutputHook([this](const std::string& text) { mDebugOutput += text; });
    }
    void TearDown() override
    {
        Platform::SetDebugOutputHook(nullptr);
        std::filesystem::current_path(mOldFolder);
    }

    TempFolder mFolder;
    std::filesystem::path mOldFolder;
    std::string mDebugOutput;
};

} // namespace

TEST_F(LeakReportTest, ListsTheRecordsInAddressOrderWithTheirTotal)
{
    // Longer than the 259 characters of a file name that the report keeps.
    const std::string longName(400, 'd');
    {
        LeakTracker tracker;
        tracker.AddTrack(At(0x3000), 2, "game/play/CGame.cpp", 120);
        tracker.AddTrack(At(0x1000), 1, "framework/app/Buffer.cpp", 7);
        tracker.AddTrack(At(0x5000), 64, "freed.cpp", 1);
        tracker.AddTrack(At(0x2000), 0, "zero.cpp", 3);
        tracker.AddTrack(At(0x4000), 1000, longName.c_str(), 9);
        // A second add at the same address replaces the record: six distinct addresses less the
        // freed one leave five.
        tracker.AddTrack(At(0x6000), 5, "replaced.cpp", 1);
        tracker.AddTrack(At(0x6000), 6, "again.cpp", 2);
        tracker.RemoveTrack(At(0x5000));
        EXPECT_EQ(tracker.GetRecordCount(), 5);
        EXPECT_FALSE(tracker.GetReportAtExit());
        // The tracker reports as it is destroyed at the brace below, so the flag has to be set by
        // then.
        tracker.SetReportAtExit(true);
    }
    // Sizes 0 and 1 both take the singular, and the total is 1 + 0 + 2 + 1000 + 6 = 1009.
    const std::string body = "framework/app/Buffer.cpp(7) : Leak 1 byte\n"
                             "zero.cpp(3) : Leak 0 byte\n"
                             "game/play/CGame.cpp(120) : Leak 2 bytes\n" +
                             longName.substr(0, 259) + "(9) : Leak 1000 bytes\n" +
                             "again.cpp(2) : Leak 6 bytes\n" + kDashes +
                             "\nTotal Unfreed: 1009 bytes\n\n";
    const std::string file = mFolder.Read("mem_leaks.txt");
    EXPECT_TRUE(std::regex_match(file, std::regex(kHeader + std::string("[^]*")))) << file;
    // Stops a short file from wrapping the unsigned subtraction below.
    ASSERT_GE(file.size(), body.size());
    EXPECT_EQ(file.substr(file.size() - body.size()), body);
    // The debugger output gets a line break first, then the same text.
    EXPECT_EQ(mDebugOutput, "\n" + file);
}

TEST_F(LeakReportTest, WrittenAtExitOnlyWhenAskedFor)
{
    {
        LeakTracker tracker;
        tracker.AddTrack(At(0x10), 4, "a.cpp", 1);
    }
    EXPECT_FALSE(mFolder.Exists("mem_leaks.txt"));
    EXPECT_EQ(mDebugOutput, "");

    {
        LeakTracker tracker;
        tracker.SetReportAtExit(true);
    }
    const std::string file = mFolder.Read("mem_leaks.txt");
    EXPECT_TRUE(
        std::regex_match(file, std::regex(kHeader + kDashes + "\nTotal Unfreed: 0 bytes\n\n")))
        << file;

    // The process's own tracker exists for the whole run, with the report off.
    ASSERT_NE(LeakTracker::Get(), nullptr);
    EXPECT_FALSE(LeakTracker::Get()->GetReportAtExit());
}

TEST_F(LeakReportTest, AFileThatCannotBeOpenedSkipsTheWholeReport)
{
    // A folder holding the report's name makes opening the file fail.
    mFolder.MakeFolder("mem_leaks.txt");
    LeakTracker tracker;
    tracker.AddTrack(At(0x10), 4, "a.cpp", 1);
    tracker.WriteLeakReport();
    EXPECT_EQ(mDebugOutput, "");
    EXPECT_TRUE(std::filesystem::is_empty(mFolder.Path("mem_leaks.txt")));
}

TEST(LeakTracker, RecordsFromSeveralThreadsAtOnce)
{
    LeakTracker tracker;
    std::vector<std::thread> threads;
    for (uintptr_t t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&tracker, t]
            {
                for (uintptr_t i = 1; i <= 500; ++i)
                {
                    // With i below 2^20 the threads' addresses never overlap. Each even i removes
                    // the odd one before it, so 250 of 500 remain per thread.
                    tracker.AddTrack(At(t << 20 | i), 8, "thread.cpp", static_cast<int32_t>(i));
                    if (i % 2 == 0)
                        tracker.RemoveTrack(At(t << 20 | (i - 1)));
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(tracker.GetRecordCount(), 4 * 250);
}
