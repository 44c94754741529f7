/*
 * Decodes the bytes of a store file into one key tree per hive. A single position moves forward
 * through the buffer, and each read checks the remaining length before it advances. The first
 * failure records a message, and false then travels up through every caller to Decode, the entry
 * point.
 */
#include "platform/registry/RegistryFileReader.h"

#include "platform/registry/RegistryFileFormat.h"

#include <cstring>

// Keeps only the first error, with the position reached by then. It returns false so that callers
// can report and leave in one statement.
bool RegistryFileReader::Fail(const std::string& error)
{
    if (mError.empty())
    {
        mError = error + " at byte " + std::to_string(mPosition);
    }
    return false;
}

bool RegistryFileReader::GetNumber(uint32_t& value)
{
    if (mBytes.size() - mPosition < 4)
    {
        return Fail("file ends early");
    }
    value = 0;
    // Lowest byte first: 01 02 00 00 gives 1 + 2 * 256 = 513. The cast to unsigned char stops
    // bytes from 0x80 up from being sign-extended over the higher bits.
    for (int i = 0; i < 4; ++i)
    {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(mBytes[mPosition + i]))
                 << (8 * i);
    }
    mPosition += 4;
    return true;
}

bool RegistryFileReader::GetText(std::string& text)
{
    uint32_t length = 0;
    if (!GetNumber(length))
    {
        return false;
    }
    // Compared with what is left, not added to the position, so a huge length cannot overflow the
    // test.
    if (length > mBytes.size() - mPosition)
    {
        return Fail("length " + std::to_string(length) + " runs past the end");
    }
    text.assign(mBytes, mPosition, length);
    mPosition += length;
    return true;
}

bool RegistryFileReader::GetCount(uint32_t& count)
{
    if (!GetNumber(count))
    {
        return false;
    }
    // Rejects absurd counts before any loop starts: with 100 bytes left, at most 100 / 12 = 8
    // records can follow. A hive needs 16 bytes, so the bound holds for hives too.
    if (count > (mBytes.size() - mPosition) / RegistryFileFormat::kSmallestRecord)
    {
        return Fail("count " + std::to_string(count) + " cannot fit");
    }
    return true;
}

bool RegistryFileReader::GetKeyBody(RegistryKey& key, uint32_t depth)
{
    // Limits the recursion, and with it the stack a file can use. The root is depth 0, so depth
    // 512 is still read.
    if (depth > RegistryFileFormat::kMaxDepth)
    {
        return Fail("keys nested too deep");
    }
    uint32_t valueCount = 0;
    if (!GetCount(valueCount))
    {
        return false;
    }
    for (uint32_t i = 0; i < valueCount; ++i)
    {
        std::string name, data;
        uint32_t type = 0;
        if (!GetText(name) || !GetNumber(type) || !GetText(data))
        {
            return false;
        }
        if (key.Value(name) != nullptr)
        {
            return Fail("value named twice");
        }
        key.SetValue(name, type, std::move(data));
    }
    uint32_t childCount = 0;
    if (!GetCount(childCount))
    {
        return false;
    }
    for (uint32_t i = 0; i < childCount; ++i)
    {
        std::string name;
        if (!GetText(name))
        {
            return false;
        }
        // Paths are split at the backslash, so a key with one in its name, or with no name, could
        // not be addressed.
        if (name.empty() || name.find('\\') != std::string::npos)
        {
            return Fail("bad key name");
        }
        bool created = false;
        RegistryKey* child = key.AddChild(name, created);
        if (!created)
        {
            return Fail("key named twice");
        }
        if (!GetKeyBody(*child, depth + 1))
        {
            return false;
        }
    }
    return true;
}

// On failure hives may still hold those completed earlier, so the result must be checked before
// they are used.
bool RegistryFileReader::Decode(std::map<uint32_t, std::unique_ptr<RegistryKey>>& hives)
{
    hives.clear();
    if (mBytes.size() > RegistryFileFormat::kMaxFileSize)
    {
        return Fail("file too large");
    }
    if (mBytes.size() < sizeof(RegistryFileFormat::kMagic) ||
        std::memcmp(mBytes.data(), RegistryFileFormat::kMagic,
                    sizeof(RegistryFileFormat::kMagic)) != 0)
    {
        return Fail("not a settings store");
    }
    mPosition = sizeof(RegistryFileFormat::kMagic);
    uint32_t version = 0, hiveCount = 0;
    if (!GetNumber(version))
    {
        return false;
    }
    if (version != RegistryFileFormat::kVersion)
    {
        return Fail("unknown version " + std::to_string(version));
    }
    if (!GetCount(hiveCount))
    {
        return false;
    }
    for (uint32_t i = 0; i < hiveCount; ++i)
    {
        uint32_t id = 0;
        std::string rootName;
        if (!GetNumber(id) || !GetText(rootName))
        {
            return false;
        }
        auto root = std::make_unique<RegistryKey>(rootName);
        if (hives.count(id) != 0)
        {
            return Fail("hive stored twice");
        }
        if (!GetKeyBody(*root, 0))
        {
            return false;
        }
        // Added only once its whole tree has been read, so a broken hive never appears in the map.
        hives[id] = std::move(root);
    }
    if (mPosition != mBytes.size())
    {
        return Fail("unexpected bytes after the end");
    }
    return true;
}
