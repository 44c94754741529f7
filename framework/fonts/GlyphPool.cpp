/*
 * Hands out glyph commands from a fixed array and links them into order buckets, so walking the
 * buckets gives the drawing order without sorting or allocating.
 */
#include "framework/fonts/GlyphPool.h"

#include <algorithm>
#include <iterator>

namespace Vela
{

GlyphPool& GlyphPool::Get()
{
    static GlyphPool pool;
    return pool;
}

void GlyphPool::Clear()
{
    std::fill(std::begin(mFirst), std::end(mFirst), nullptr);
    std::fill(std::begin(mLast), std::end(mLast), nullptr);
    mUsed = 0;
}

GlyphCommand* GlyphPool::Add(int64_t order)
{
    if (mUsed >= kCapacity)
        return nullptr;
    // Order -128 goes to bucket 0, order 0 to 128, and 300 is held at 255.
    int bucket = static_cast<int>(std::clamp<int64_t>(order + 128, 0, kBuckets - 1));
    GlyphCommand* command = &mCommands[mUsed++];
    command->mNext = nullptr;
    if (mLast[bucket] != nullptr)
        mLast[bucket]->mNext = command;
    else
        mFirst[bucket] = command;
    mLast[bucket] = command;
    return command;
}

} // namespace Vela
