/*
 * Serializes the hives depth first: a header of magic, version and hive count, then for each hive
 * its id and its root key with everything below it. Texts and lists carry their length or count in
 * front, so no separators are needed.
 */
#include "platform/registry/RegistryFileWriter.h"

#include "platform/registry/RegistryFileFormat.h"

std::string RegistryFileWriter::Encode(const std::map<uint32_t, const RegistryKey*>& hives)
{
    mBytes.assign(RegistryFileFormat::kMagic, sizeof(RegistryFileFormat::kMagic));
    PutNumber(RegistryFileFormat::kVersion);
    PutNumber(static_cast<uint32_t>(hives.size()));
    for (const auto& [id, root] : hives)
    {
        PutNumber(id);
        PutKey(*root);
    }
    // The move hands the buffer over without a copy; the next Encode starts afresh with assign.
    return std::move(mBytes);
}

void RegistryFileWriter::PutNumber(uint32_t value)
{
    // Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
    {
        mBytes += static_cast<char>((value >> shift) & 0xFF);
    }
}

void RegistryFileWriter::PutText(const std::string& text)
{
    PutNumber(static_cast<uint32_t>(text.size()));
    mBytes += text;
}

void RegistryFileWriter::PutKey(const RegistryKey& key)
{
    PutText(key.Name());
    PutNumber(static_cast<uint32_t>(key.Values().size()));
    for (const auto& [folded, value] : key.Values())
    {
        PutText(value.name);
        PutNumber(value.type);
        PutText(value.data);
    }
    PutNumber(static_cast<uint32_t>(key.Children().size()));
    for (const auto& [folded, child] : key.Children())
    {
        PutKey(*child);
    }
}
