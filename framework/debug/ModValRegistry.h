#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vela
{

struct ModValFile;

// One source file's link to its tuned values: the file's path and, once
// registered, the record it leads to without a search. Each place that reads
// a tuned value keeps one in writable storage of its own (see ModVal.h).
struct ModValHandle
{
    const char* mPath = nullptr;
    ModValFile* mFile = nullptr;
};

// A value read from the sources. A whole number leaves the double 0.0; a
// decimal leaves the int 0.
struct ModValEntry
{
    bool mSet = false;
    int32_t mIntValue = 0;
    double mDoubleValue = 0.0;
};

// The values of one source file: table 0 for M(), tables 1 to 9 for M1() to
// M9(), each indexed directly by line number (lines count from 1).
struct ModValFile
{
    static constexpr int32_t kTables = 10;

    // The handle that registered the file first.
    ModValHandle* mHandle = nullptr;
    bool mReparsed = false;
    std::vector<ModValEntry> mTables[kTables];
};

// Every source file that uses tuned values, by path, and the newest
// last-write time seen by a re-read (seconds since 1970, 0 before the first).
// Main thread only.
struct ModValRegistry
{
    std::map<std::string, ModValFile> mFiles;
    int64_t mNewestTime = 0;
    // Every handle tied to a record, so that Clear can untie them.
    std::vector<ModValHandle*> mHandles;

    static ModValRegistry& Instance();
    // Forgets every file and the newest time; the handles are untied.
    void Clear();
};

// The record of the handle's path, made on first use; the handle then leads
// to it directly.
ModValFile* RegisterModValFile(ModValHandle* handle);

// Sets the entry of the line in the table of the macro number (0..9; others
// are ignored), growing the table with unset entries as needed.
void StoreModVal(int32_t line, int32_t macro, ModValHandle* handle, int32_t intValue,
                 double doubleValue);

// The entry stored for the line by the last re-read; null when there is none.
// Registers the handle's file on first use.
const ModValEntry* FindModVal(ModValHandle* handle, int32_t macro, int32_t line);

// The entry's value as an int (a decimal cut toward zero, held to the int
// range) or as a double, whichever form the source gave.
int32_t ModValIntOf(const ModValEntry& entry);
double ModValDoubleOf(const ModValEntry& entry);

} // namespace Vela
