#pragma once

#include "platform/file/FindFile.h"
#include "platform/process/KernelObject.h"

#include <string>
#include <vector>

// The entries of one folder listing, handed out one at a time.
class FindSearch : public KernelObject
{
public:
    // Reads the whole listing at once; false with the last error set when it fails.
    bool Open(const std::string& nativeFolder, const std::string& namePattern);

    // Fills the next entry; false when none is left.
    bool Next(WIN32_FIND_DATAA& data);

    static FindSearch* FromHandle(HANDLE handle);

private:
    std::vector<WIN32_FIND_DATAA> mEntries;
    size_t mNext = 0;
};
