#pragma once

#include "framework/debug/ModValRegistry.h"

#include <cstdint>
#include <string>

namespace Vela
{

// Reads the registered source files again and stores every M() and M1() to
// M9() value into their tables; the debug key Alt+R runs it. True when a file
// is newer than the newest time seen before. False, with a message box, when
// nothing changed (a warning listing the files read), a file cannot be opened
// or a line holds one macro number twice (errors; the files after it are not
// read).
bool ReparseModValues();

// How reading one file ended.
struct ModValReadResult
{
    enum Status
    {
        Read,
        CannotOpen,
        // The second value of one macro number on the line; the lines before
        // it are stored.
        TwoOnOneLine,
    };
    Status mStatus = Read;
    int32_t mLine = 0;
};

// Reads the record's file line by line into its tables (which the caller has
// emptied). Lines are scanned up to their first 511 characters; the rest of a
// longer line is passed over, so the line numbers stay those of the file.
ModValReadResult ReadModValFile(const std::string& path, ModValFile* record);

// Stores the values of one line (text ends at its terminating zero).
// False, storing nothing more, at a second value of one macro number.
bool ScanModValLine(const char* text, int32_t line, ModValHandle* handle);

// The text right after the "(": a decimal or "0x" hexadecimal int, or a
// decimal with an optional "f", closed by ")". On failure the value is 0.
bool ParseModValInt(const char* text, int32_t* value);
bool ParseModValDouble(const char* text, double* value);

// The file's last-write time in seconds since 1970-01-01 UTC; 0 when there is
// no such file.
int64_t FileLastWriteSeconds(const std::string& path);

} // namespace Vela
