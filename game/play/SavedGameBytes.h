#pragma once

#include "game/shell/DataFields.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace Vela
{

// The fields of a saved game, written and read in order at a moving place. The writer is
// given a buffer measured beforehand; the reader never passes the end of its bytes and
// remembers that it tried to.

struct SavedGameWriter
{
    uint8_t* mAt;

    void Int(int32_t value)
    {
        WriteFieldInt32(mAt, value);
        mAt += 4;
    }
    void Float(float value)
    {
        WriteFieldFloat(mAt, value);
        mAt += 4;
    }
    void Byte(uint8_t value) { *mAt++ = value; }
    void Bytes(const void* bytes, size_t size)
    {
        std::memcpy(mAt, bytes, size);
        mAt += size;
    }
    void Zeros(size_t size)
    {
        std::memset(mAt, 0, size);
        mAt += size;
    }
};

struct SavedGameReader
{
    const uint8_t* mData = nullptr;
    size_t mSize = 0;
    size_t mPlace = 0;
    bool mFailed = false;

    SavedGameReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    size_t Left() const { return mSize - mPlace; }
    // The next size bytes, or null (and failed) when fewer are left.
    const uint8_t* Take(size_t size)
    {
        if (mFailed || size > Left())
        {
            mFailed = true;
            return nullptr;
        }
        const uint8_t* at = mData + mPlace;
        mPlace += size;
        return at;
    }
    int32_t Int()
    {
        const uint8_t* at = Take(4);
        return at ? ReadFieldInt32(at) : 0;
    }
    float Float()
    {
        const uint8_t* at = Take(4);
        return at ? ReadFieldFloat(at) : 0;
    }
    uint8_t Byte()
    {
        const uint8_t* at = Take(1);
        return at ? *at : 0;
    }
    void Bytes(void* destination, size_t size)
    {
        if (const uint8_t* at = Take(size))
            std::memcpy(destination, at, size);
    }
    void Skip(size_t size) { Take(size); }
    // Marks the read failed unless the condition holds; returns it.
    bool Require(bool condition)
    {
        if (!condition)
            mFailed = true;
        return condition;
    }
};

// The XOR of the size / 4 whole little-endian words of the bytes.
inline uint32_t XorChecksum(const uint8_t* bytes, size_t size)
{
    uint32_t check = 0;
    for (size_t i = 0; i + 4 <= size; i += 4)
        check ^= static_cast<uint32_t>(ReadFieldInt32(bytes + i));
    return check;
}

// A coordinate, speed or size from a file that play can compute with.
inline bool IsPlayableFloat(float value)
{
    return std::isfinite(value) && std::fabs(value) <= 1.0e6f;
}

} // namespace Vela
