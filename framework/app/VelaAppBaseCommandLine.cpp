/*
 * Turns the process command line into the settings of a run. ParseCommandLine cuts off the program
 * path and passes the rest to SplitCommandLine, which breaks it into names and values and hands
 * each pair to HandleCommandLineParam. That method stores the result in members; for -recnum and
 * -playnum it first asks GetNextDemoNumber which demo numbers exist on disk. Parameters take
 * effect in the order they are written, so a later -play undoes an earlier -record.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/IntRange.h"
#include "framework/app/PathUtils.h"
#include "framework/debug/CrashCatcher.h"
#include "platform/file/FileSystem.h"
#include "platform/file/FindFile.h"
#include "platform/process/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <set>

namespace Vela
{

namespace
{

constexpr int32_t kDefaultDemosKept = 5;

// Leading blanks and a sign, then decimal digits up to the first other
// character; no digits give 0. Out-of-range values stop at the int limits.
int32_t ParseDecimal(const std::string& text, size_t start, bool* hasDigits = nullptr)
{
    size_t i = start;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    {
        digits = true;
        // Digits past the int range are still consumed but no longer added, so the value stops at
        // 21474836479 at most and cannot overflow 64 bits.
        if (value <= INT32_MAX)
            value = value * 10 + (text[i] - '0');
    }
    if (hasDigits)
        *hasDigits = digits;
    value = negative ? -value : value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::string NumberedDemoName(const std::string& prefix, int32_t number)
{
    return prefix + std::to_string(number) + ".dmo";
}

} // namespace

void VelaAppBase::ParseCommandLine()
{
    const std::string line = GetCommandLineA();
    size_t pathEnd = 0;
    bool hasParameters = true;
    if (!line.empty() && line[0] == '"')
    {
        // A quoted path that is never closed leaves no parameters.
        const size_t close = line.find('"', 1);
        hasParameters = close != std::string::npos;
        pathEnd = hasParameters ? close + 1 : line.size();
    }
    if (hasParameters)
    {
        // The search starts behind the closing quote, so blanks inside a quoted path do not count:
        // "C:\a b\x.exe" -play leaves -play.
        const size_t blank = line.find(' ', pathEnd);
        const std::string parameters =
            blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (!parameters.empty())
            SplitCommandLine(parameters);
    }
    mCmdLineParsed = true;
}

// Collects characters into the name until an '=', then into the value, and hands the pair on at a
// closing quote, an unquoted blank or the end of the text. With -demofile="a b.dmo" -play the
// closing quote ends the first pair, the blank after it sends an empty pair, and the end of the
// text sends -play with an empty value.
void VelaAppBase::SplitCommandLine(const std::string& parameters)
{
    std::string name;
    std::string value;
    bool inQuotes = false;
    bool afterEquals = false;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const char c = parameters[i];
        bool ends = false;
        if (c == '"')
        {
            inQuotes = !inQuotes;
            ends = !inQuotes;
        }
        else if (c == ' ' && !inQuotes)
        {
            ends = true;
        }
        else if (c == '=')
        {
            afterEquals = true;
        }
        else
        {
            (afterEquals ? value : name) += c;
        }
        if (i + 1 == parameters.size())
            ends = true;
        if (ends)
        {
            // Empty pairs, from doubled blanks or a blank after a quote, are passed on too; they
            // match no name and have no effect.
            HandleCommandLineParam(name, value);
            name.clear();
            value.clear();
            afterEquals = false;
        }
    }
}

void VelaAppBase::HandleCommandLineParam(const std::string& name, const std::string& value)
{
    if (name == "-play")
    {
        mPlayingDemoBuffer = true;
        mRecordingDemoBuffer = false;
    }
    else if (name == "-record")
    {
        mRecordingDemoBuffer = true;
        mPlayingDemoBuffer = false;
    }
    else if (name == "-demofile")
    {
        mDemoFileName = value;
    }
    else if (name == "-recnum")
    {
        // With -recnum=3 and demos 4, 5 and 6 on disk, number 4 is deleted and 7 is recorded, so
        // three remain. A missing, zero or negative count becomes kDefaultDemosKept.
        const int32_t count = ParseDecimal(value, 0);
        const int32_t keep = count > 0 ? count : kDefaultDemosKept;
        // The numbers come from file names: any 32-bit value.
        const int32_t newest = GetNextDemoNumber(mDemoPrefix, keep, true);
        mPlayingDemoBuffer = false;
        // One above the newest there is no number left: recording would overwrite it.
        if (newest == INT32_MAX)
        {
            mDemoRefusal = "No demo number is left after " + NumberedDemoName(mDemoPrefix, newest) +
                           ": it is not overwritten.";
            mRecordingDemoBuffer = false;
            return;
        }
        mDemoFileName = NumberedDemoName(mDemoPrefix, newest + 1);
        mRecordingDemoBuffer = true;
    }
    else if (name == "-playnum")
    {
        // The count is one-based: 1 or no number plays the newest demo, and 3 with a newest of 7
        // plays number 5. It steps back by number and does not look whether that file exists.
        const int32_t count = ParseDecimal(value, 0);
        const int32_t back = count > 0 ? count - 1 : 0;
        const int32_t newest = GetNextDemoNumber(mDemoPrefix, back, false);
        // The newest number can be negative, and INT32_MIN minus 2 would overflow in 32 bits,
        // hence the 64-bit subtraction.
        mDemoFileName = NumberedDemoName(mDemoPrefix, ClampToInt(int64_t{newest} - back));
        mPlayingDemoBuffer = true;
        mRecordingDemoBuffer = false;
    }
    else if (name == "-crash")
    {
        // A test of the crash catcher: the report starts at once.
        CrashCatcher::RaiseTestCrash();
    }
    else if (name == "-screensaver")
    {
        mIsScreenSaver = true;
    }
    else if (name == "-inputscript")
    {
        mInputScriptPath = value;
    }
    else if (name == "-statefile")
    {
        mStateFilePath = value;
    }
    else if (name == "-datafile")
    {
        mEndToEndDataPath = value;
    }
    else if (name == "-speed")
    {
        // Runs the updates faster than real time, as the playback speed-up does.
        mUpdateMultiplier = std::clamp(ParseDecimal(value, 0), 1, 64);
    }
}

// Returns the highest number in use for the prefix, or 0 if there is none; a caller that wants a
// new file adds one itself. With deleteOldest it also removes the lowest-numbered demo once at
// least keep numbers exist, one file per call at most.
int32_t VelaAppBase::GetNextDemoNumber(const std::string& prefix, int32_t keep, bool deleteOldest)
{
    // The listing gives bare file names; a prefix may name a folder too.
    const std::string folder = GetFileDir(prefix, true);
    const std::string namePrefix = FileNameOfPath(prefix);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((prefix + "*.dmo").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    // The set is sorted, so its first entry is the oldest number and its last the newest; a number
    // found twice counts once.
    std::set<int32_t> numbers;
    do
    {
        const std::string name = found.cFileName;
        // FindFirstFileA ignores case and can match short file names, so the prefix is compared
        // again before its length is taken as the start of the digits.
        if (name.compare(0, namePrefix.size(), namePrefix) != 0)
            continue;
        bool hasDigits = false;
        const int32_t number = ParseDecimal(name, namePrefix.size(), &hasDigits);
        if (hasDigits)
            numbers.insert(number);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    if (numbers.empty())
        return 0;
    // At INT32_MAX the caller refuses to record, so deleting a demo then would lose it without a
    // new one taking its place.
    if (deleteOldest && *numbers.rbegin() < INT32_MAX &&
        static_cast<int64_t>(numbers.size()) >= keep)
        DeleteFileA((folder + NumberedDemoName(namePrefix, *numbers.begin())).c_str());
    return *numbers.rbegin();
}

} // namespace Vela
