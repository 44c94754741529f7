#pragma once

#include "framework/debug/CrashCatcher.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace Vela::CrashTest
{

// The report's lines, split at CR LF.
inline std::vector<std::string> ReportLines(const std::string& report)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;)
    {
        const size_t end = report.find("\r\n", start);
        if (end == std::string::npos)
        {
            lines.push_back(report.substr(start));
            return lines;
        }
        lines.push_back(report.substr(start, end - start));
        start = end + 2;
    }
}

// Works in a folder of its own for the test's life: the catcher reads "*.map" and writes
// "crash.txt" in the working folder.
class WorkingFolder
{
public:
    WorkingFolder()
    {
        char previous[4096] = {};
        if (getcwd(previous, sizeof(previous)) != nullptr)
            mPrevious = previous;
        EXPECT_EQ(chdir(mFolder.Path().c_str()), 0);
    }
    ~WorkingFolder()
    {
        if (!mPrevious.empty())
        {
            EXPECT_EQ(chdir(mPrevious.c_str()), 0);
        }
    }
    const TempFolder& Folder() const { return mFolder; }

private:
    TempFolder mFolder;
    std::string mPrevious;
};

// The catcher's static state as it is at start, again after each test.
inline void ResetCrashCatcher()
{
    CrashCatcher::showReport = true;
    CrashCatcher::offerSending = true;
    CrashCatcher::reportHost.clear();
    CrashCatcher::attachmentPath.clear();
    CrashCatcher::hasAttachment = false;
    CrashCatcher::errorTitle.clear();
    CrashCatcher::errorText.clear();
    CrashCatcher::userText.clear();
    CrashCatcher::hasApplication = false;
    CrashCatcher::productName.clear();
    CrashCatcher::productVersion.clear();
    CrashCatcher::reportFields.clear();
    CrashCatcher::closing = false;
    CrashCatcher::animationCounter = 0;
    CrashCatcher::positiveButton = nullptr;
    CrashCatcher::negativeButton = nullptr;
}

} // namespace Vela::CrashTest
