/*
 * Hands out zero-filled memory blocks as handles and resolves each handle back to its block on
 * use, so a handle of another kind counts as a failure. The lock count is only kept for
 * GlobalUnlock's answer.
 */
#include "platform/clipboard/GlobalMemoryApi.h"

#include "platform/clipboard/GlobalMemoryBlock.h"

#include <new>

using Platform::GlobalMemoryBlock;

namespace
{
constexpr size_t kLargestBlock = size_t(1) << 30;
}

HGLOBAL GlobalAlloc(UINT /*flags*/, size_t bytes)
{
    // Blocks are always zeroed: nothing old can leak through a block.
    if (bytes > kLargestBlock)
        return nullptr;
    GlobalMemoryBlock* block = new (std::nothrow) GlobalMemoryBlock(bytes);
    return block != nullptr ? block->Handle() : nullptr;
}

LPVOID GlobalLock(HGLOBAL memory)
{
    GlobalMemoryBlock* block = GlobalMemoryBlock::From(memory);
    if (block == nullptr)
        return nullptr;
    ++block->LockCount();
    return block->Data();
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    GlobalMemoryBlock* block = GlobalMemoryBlock::From(memory);
    if (block == nullptr || block->LockCount() == 0)
        return FALSE;
    // After two locks the first unlock gives TRUE and the second FALSE; an unlocked block also
    // gives FALSE.
    return --block->LockCount() > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL memory)
{
    GlobalMemoryBlock* block = GlobalMemoryBlock::From(memory);
    return block != nullptr ? block->Size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    // The type check keeps this call from closing some other kind of kernel object.
    if (GlobalMemoryBlock::From(memory) == nullptr)
        return memory;
    KernelObject::Close(memory);
    return nullptr;
}
