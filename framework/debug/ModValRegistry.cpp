/*
 * Holds the tuned values by source file, macro number and line, and answers lookups from the
 * running program. A handle finds its file's record by path once and then keeps a pointer to it,
 * which stays good because std::map does not move its elements. Lookups register files as a side
 * effect, and that is how the re-read learns which files to open.
 */
#include "framework/debug/ModValRegistry.h"

#include <cmath>

namespace Vela
{

ModValRegistry& ModValRegistry::Instance()
{
    static ModValRegistry registry;
    return registry;
}

void ModValRegistry::Clear()
{
    // The handles outlive the records, so they are untied before the map is emptied; each then
    // registers again on its next use.
    for (ModValHandle* handle : mHandles)
        handle->mFile = nullptr;
    mHandles.clear();
    mFiles.clear();
    mNewestTime = 0;
}

ModValFile* RegisterModValFile(ModValHandle* handle)
{
    ModValRegistry& registry = ModValRegistry::Instance();
    // Handles with the same path share one record, and only the first becomes its mHandle.
    auto [place, inserted] =
        registry.mFiles.try_emplace(handle->mPath != nullptr ? handle->mPath : "");
    if (inserted)
        place->second.mHandle = handle;
    handle->mFile = &place->second;
    registry.mHandles.push_back(handle);
    return handle->mFile;
}

void StoreModVal(int32_t line, int32_t macro, ModValHandle* handle, int32_t intValue,
                 double doubleValue)
{
    if (macro < 0 || macro >= ModValFile::kTables || line < 0)
        return;
    ModValFile* file = handle->mFile != nullptr ? handle->mFile : RegisterModValFile(handle);
    std::vector<ModValEntry>& table = file->mTables[macro];
    if (table.size() < static_cast<size_t>(line) + 1)
        table.resize(static_cast<size_t>(line) + 1);
    table[static_cast<size_t>(line)] = ModValEntry{true, intValue, doubleValue};
}

const ModValEntry* FindModVal(ModValHandle* handle, int32_t macro, int32_t line)
{
    // Registration comes before the range checks and happens even when no value is found.
    ModValFile* file = handle->mFile != nullptr ? handle->mFile : RegisterModValFile(handle);
    if (macro < 0 || macro >= ModValFile::kTables || line < 0)
        return nullptr;
    const std::vector<ModValEntry>& table = file->mTables[macro];
    if (static_cast<size_t>(line) >= table.size() || !table[static_cast<size_t>(line)].mSet)
        return nullptr;
    return &table[static_cast<size_t>(line)];
}

int32_t ModValIntOf(const ModValEntry& entry)
{
    // A nonzero int means the source gave a whole number. Otherwise the double is cut, 2.9 to 2
    // and -2.9 to -2, after the range tests, since casting a double outside the int range is
    // undefined.
    if (entry.mIntValue != 0 || std::isnan(entry.mDoubleValue))
        return entry.mIntValue;
    if (entry.mDoubleValue >= 2147483647.0)
        return INT32_MAX;
    if (entry.mDoubleValue <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(entry.mDoubleValue);
}

double ModValDoubleOf(const ModValEntry& entry)
{
    return entry.mDoubleValue != 0.0 ? entry.mDoubleValue : static_cast<double>(entry.mIntValue);
}

} // namespace Vela
