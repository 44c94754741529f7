/*
 * Backs a global memory handle with a zeroed byte vector and a lock count.
 */
#pragma once

#include "platform/process/KernelObject.h"

#include <cstdint>
#include <vector>

namespace Platform
{

// One block of global memory, reached through its handle.
class GlobalMemoryBlock : public KernelObject
{
public:
    // A request for 0 bytes still stores one, so Data() has a byte to point at while Size()
    // reports 0.
    explicit GlobalMemoryBlock(size_t bytes) : mBytes(bytes == 0 ? 1 : bytes, 0), mSize(bytes) {}

    static GlobalMemoryBlock* From(HANDLE handle)
    {
        // The cast gives null for kernel objects of another type.
        return dynamic_cast<GlobalMemoryBlock*>(KernelObject::FromHandle(handle));
    }

    uint8_t* Data() { return mBytes.data(); }
    size_t Size() const { return mSize; }
    int32_t& LockCount() { return mLockCount; }

private:
    std::vector<uint8_t> mBytes;
    size_t mSize;
    int32_t mLockCount = 0;
};

} // namespace Platform
