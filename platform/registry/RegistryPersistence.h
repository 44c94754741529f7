#pragma once

#include "platform/Types.h"
#include "platform/registry/RegistryKey.h"

#include <map>
#include <memory>
#include <string>

// The file behind the store. Writes go to a temporary file that then replaces the store,
// so a store is either the old one or the new one. A damaged store is reported once on
// stderr and moved aside, and the hives start empty.
class RegistryPersistence
{
public:
    typedef std::map<uint32_t, std::unique_ptr<RegistryKey>> Hives;

    // Finds the file from the environment as it is now and reads both hives from it.
    void Load(Hives& hives);
    // ERROR_CANTWRITE when the file could not be replaced (reported once until it works).
    LONG Save(const Hives& hives);
    // Empty when the settings live in memory only.
    const std::string& FilePath() const { return mFilePath; }

private:
    std::string mFilePath;
    bool mSaveFailureReported = false;
};
