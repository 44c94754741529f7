#pragma once

#include "platform/registry/RegistryKey.h"

#include <map>
#include <memory>
#include <string>

// Reads the bytes of a store file back into hives, checking every length and count
// against what is left; the first fault found ends the read with a description.
class RegistryFileReader
{
public:
    explicit RegistryFileReader(const std::string& bytes) : mBytes(bytes) {}

    bool Decode(std::map<uint32_t, std::unique_ptr<RegistryKey>>& hives);
    const std::string& Error() const { return mError; }

private:
    bool Fail(const std::string& error);
    bool GetNumber(uint32_t& value);
    bool GetText(std::string& text);
    bool GetCount(uint32_t& count);
    bool GetKeyBody(RegistryKey& key, uint32_t depth);

    const std::string& mBytes;
    size_t mPosition = 0;
    std::string mError;
};
