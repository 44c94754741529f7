// A source file re-read for its tuned values, as the debug key reads an
// edited file: values land only on lines the file has, never on line 0, and
// nowhere past a line that stopped the read.

#include "framework/debug/ModValReader.h"
#include "framework/debug/ModValRegistry.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Vela;
    const std::string path = Fuzz::WriteFile("tuned.cpp", data, size);
    ModValRegistry& registry = ModValRegistry::Instance();
    registry.Clear();
    static ModValHandle handle;
    handle.mPath = path.c_str();
    ModValFile* record = RegisterModValFile(&handle);

    const ModValReadResult result = ReadModValFile(path, record);
    if (result.mStatus == ModValReadResult::CannotOpen)
        std::abort();
    size_t lines = 0;
    for (size_t i = 0; i < size; ++i)
        lines += data[i] == '\n' ? 1 : 0;
    if (size > 0 && data[size - 1] != '\n')
        ++lines;
    const size_t last = result.mStatus == ModValReadResult::TwoOnOneLine
                            ? static_cast<size_t>(result.mLine)
                            : lines;
    if (result.mStatus == ModValReadResult::TwoOnOneLine && (result.mLine < 1 || last > lines))
        std::abort();
    for (const std::vector<ModValEntry>& table : record->mTables)
    {
        if (table.size() > last + 1 || (!table.empty() && table[0].mSet))
            std::abort();
        for (const ModValEntry& entry : table)
        {
            // One of the two forms carries the value, never both.
            if (entry.mSet && entry.mIntValue != 0 && entry.mDoubleValue != 0.0)
                std::abort();
        }
    }
    registry.Clear();
    return 0;
}
