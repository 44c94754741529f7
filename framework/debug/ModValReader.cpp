/*
 * Reads the registered source files again and puts the numbers found in their tuned-value macros
 * into the registry's tables, where FindModVal looks them up. ReparseModValues walks the registry,
 * empties one file's tables and hands the file to ReadModValFile, which counts the lines and
 * passes each to ScanModValLine. The scan parses what follows a macro's bracket and stores it
 * through the record's own handle. A status comes back up the same way, and a failure ends the
 * walk with a message box.
 */
#include "framework/debug/ModValReader.h"

#include "framework/app/StringUtils.h"
#include "platform/dialog/MessageBox.h"
#include "platform/file/FindFile.h"
#include "platform/file/StdioFile.h"
#include "platform/process/Process.h"

#include <cstdio>

namespace Vela
{

namespace
{

constexpr size_t kLineBuffer = 512;
// File times count 100-nanosecond steps from 1601-01-01; this many lie before 1970.
constexpr int64_t kFileTimeTo1970 = 116444736000000000LL;
constexpr int64_t kFileTimePerSecond = 10000000;

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The macro number of the "(" at index i, or -1 when it opens no tuned value.
// A letter before the M makes it part of a longer name.
int32_t MacroAt(const char* text, size_t i)
{
    // In "x = M(12)" the bracket is at index 5, the M at 4 and a space at 3, so the result is 0; "
    // M3(" gives 3. The tests on i come first so that the look back stays inside the text.
    if (i >= 2 && text[i - 1] == 'M' && !IsLetter(text[i - 2]))
        return 0;
    if (i >= 3 && text[i - 1] >= '1' && text[i - 1] <= '9' && text[i - 2] == 'M' &&
        !IsLetter(text[i - 3]))
        return text[i - 1] - '0';
    return -1;
}

// One line of at most kLineBuffer - 1 characters, without its line break;
// false at the end of the file.
bool ReadLine(FILE* file, char (&line)[kLineBuffer])
{
    size_t length = 0;
    int c = std::getc(file);
    if (c == EOF)
        return false;
    // Characters past the buffer are still consumed up to the line break, or the rest of a long
    // line would count as a line of its own. A last line without a break ends at EOF and is still
    // returned; the next call reports the end.
    for (; c != EOF && c != '\n'; c = std::getc(file))
    {
        if (length < kLineBuffer - 1)
            line[length++] = static_cast<char>(c);
    }
    // Sources saved with CR LF line ends read the same as with LF.
    if (length > 0 && line[length - 1] == '\r')
        --length;
    line[length] = '\0';
    return true;
}

} // namespace

// The digits gather in unsigned arithmetic, where overflow wraps instead of being undefined. For
// "-2147483648)" number reaches 2147483648, and 0u minus that converts to INT32_MIN.
bool ParseModValInt(const char* text, int32_t* value)
{
    const bool negative = text[0] == '-';
    size_t i = negative ? 1 : 0;
    uint32_t number = 0;
    uint32_t base = 10;
    for (;; ++i)
    {
        // With "0x1F)" the 0 leaves number at 0, the x at index 1 switches the base, and 1 and F
        // then give 1 * 16 + 15 = 31.
        const char c = text[i];
        if (IsDigit(c))
            number = number * base + static_cast<uint32_t>(c - '0');
        else if (base == 16 && c >= 'A' && c <= 'F')
            number = number * 16 + static_cast<uint32_t>(c - 'A' + 10);
        else if (base == 16 && c >= 'a' && c <= 'f')
            number = number * 16 + static_cast<uint32_t>(c - 'a' + 10);
        else if ((c == 'x' || c == 'X') && i == 1 && number == 0)
            base = 16;
        else
            break;
    }
    // The bracket must follow the digits at once, so "12.5)" fails at the point and is left to
    // ParseModValDouble.
    if (text[i] != ')')
    {
        *value = 0;
        return false;
    }
    *value = static_cast<int32_t>(negative ? 0u - number : number);
    return true;
}

bool ParseModValDouble(const char* text, double* value)
{
    const bool negative = text[0] == '-';
    size_t i = negative ? 1 : 0;
    double number = 0.0;
    for (; IsDigit(text[i]); ++i)
        number = number * 10.0 + (text[i] - '0');
    if (text[i] == '.')
    {
        // "0.75f)" adds 7 * 0.1 and then 5 * 0.01 to the whole part 0.
        double place = 0.1;
        for (++i; IsDigit(text[i]); ++i)
        {
            number += (text[i] - '0') * place;
            place /= 10.0;
        }
    }
    if (text[i] == ')' || (text[i] == 'f' && text[i + 1] == ')'))
    {
        *value = negative ? -number : number;
        return true;
    }
    *value = 0.0;
    return false;
}

bool ScanModValLine(const char* text, int32_t line, ModValHandle* handle)
{
    bool used[ModValFile::kTables] = {};
    for (size_t i = 0; text[i] != '\0'; ++i)
    {
        if (text[i] != '(')
            continue;
        const int32_t macro = MacroAt(text, i);
        if (macro < 0)
            continue;
        int32_t intValue = 0;
        double doubleValue = 0.0;
        // The int form is tried first; when it fails it leaves intValue at 0, which tells
        // ModValIntOf to use the double. An argument that neither parser accepts, such as a
        // variable's name, is skipped and does not count as a use of the macro.
        if (!ParseModValInt(text + i + 1, &intValue) &&
            !ParseModValDouble(text + i + 1, &doubleValue))
            continue;
        // Tested before the store, so the first value on the line stays in the table.
        if (used[macro])
            return false;
        StoreModVal(line, macro, handle, intValue, doubleValue);
        used[macro] = true;
    }
    return true;
}

ModValReadResult ReadModValFile(const std::string& path, ModValFile* record)
{
    ModValReadResult result;
    FILE* file = PlatformOpenFile(path.c_str(), "rt");
    if (file == nullptr)
    {
        result.mStatus = ModValReadResult::CannotOpen;
        return result;
    }
    char line[kLineBuffer];
    // Counting starts at 1 to match __LINE__, by which ModVal looks the value up.
    for (int32_t number = 1; ReadLine(file, line); ++number)
    {
        if (!ScanModValLine(line, number, record->mHandle))
        {
            result.mStatus = ModValReadResult::TwoOnOneLine;
            result.mLine = number;
            // Leaves the loop rather than the function, so that the file is still closed.
            break;
        }
        // Line numbers past the int range are beyond any source file.
        if (number == INT32_MAX)
            break;
    }
    std::fclose(file);
    return result;
}

int64_t FileLastWriteSeconds(const std::string& path)
{
    WIN32_FIND_DATAA data = {};
    HANDLE search = FindFirstFileA(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(search);
    // The two 32-bit halves form one count of 100-nanosecond steps. A count of 116444736010000000
    // lies 10000000 steps past 1970 and gives 1; fractions of a second are dropped.
    const uint64_t fileTime = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                              data.ftLastWriteTime.dwLowDateTime;
    return (static_cast<int64_t>(fileTime) - kFileTimeTo1970) / kFileTimePerSecond;
}

bool ReparseModValues()
{
    ModValRegistry& registry = ModValRegistry::Instance();
    // Zero means no re-read has set a time yet, so the program file's own time becomes the mark
    // that sources must pass.
    if (registry.mNewestTime == 0)
    {
        // Sources older than the program are what it was built from.
        char program[4096] = {};
        GetModuleFileNameA(nullptr, program, sizeof(program));
        registry.mNewestTime = FileLastWriteSeconds(program);
    }

    bool changed = false;
    std::string fileList;
    // Each record here already has a tied handle, so storing values registers no new file and the
    // map does not grow during the walk.
    for (auto& [path, record] : registry.mFiles)
    {
        // Emptied before reading, so a macro that was removed from the source falls back to its
        // compiled value. Files after a failing one are not reached and keep their earlier values.
        for (std::vector<ModValEntry>& table : record.mTables)
            table.clear();
        record.mReparsed = true;
        const int64_t written = FileLastWriteSeconds(path);
        // The times decide only the result and the warning; the file is read again whether or not
        // it is newer.
        if (written > registry.mNewestTime)
        {
            registry.mNewestTime = written;
            changed = true;
        }
        if (!fileList.empty())
            fileList += "\r\n  ";
        fileList += path;

        const ModValReadResult result = ReadModValFile(path, &record);
        if (result.mStatus == ModValReadResult::CannotOpen)
        {
            // The tables are already empty at this point, so this file's constants return to their
            // compiled values.
            MessageBoxA(nullptr, ("ERROR: Unable to open " + path + " for reparsing.").c_str(),
                        "MODVAL ERROR!", MB_ICONERROR);
            return false;
        }
        if (result.mStatus == ModValReadResult::TwoOnOneLine)
        {
            MessageBoxA(nullptr,
                        StrFormat("ERROR in %s on line %d: If you want to use more than one M() "
                                  "value per line, you must use the numbered macros (ie: M1(), "
                                  "M2(), M3(), etc), using each one a maximum of once per line.  "
                                  "Alternatively, you may split up your statement into multiple "
                                  "lines.",
                                  path.c_str(), result.mLine)
                            .c_str(),
                        "MODVAL ERROR", MB_ICONERROR);
            return false;
        }
    }
    if (changed)
        return true;
    if (fileList.empty())
        fileList = "none";
    MessageBoxA(nullptr,
                ("WARNING: No file changes detected.  Files parsed: \r\n  " + fileList).c_str(),
                "MODVAL WARNING!", MB_ICONWARNING);
    return false;
}

} // namespace Vela
