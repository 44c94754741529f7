#pragma once

#include "platform/registry/RegistryKey.h"

#include <map>
#include <string>

// Turns the hives (id -> root key) into the bytes of the store file.
class RegistryFileWriter
{
public:
    std::string Encode(const std::map<uint32_t, const RegistryKey*>& hives);

private:
    void PutNumber(uint32_t value);
    void PutText(const std::string& text);
    void PutKey(const RegistryKey& key);

    std::string mBytes;
};
