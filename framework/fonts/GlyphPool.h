#pragma once

#include "framework/app/CriticalSection.h"
#include "framework/fonts/GlyphCommand.h"

namespace Vela
{

// The process-wide pool of glyph commands that bitmap fonts draw through,
// sorted into 256 order buckets. Drawing holds mLock for the whole call.
class GlyphPool
{
public:
    static constexpr int kCapacity = 4096;
    static constexpr int kBuckets = 256;

    CriticalSection mLock;
    GlyphCommand mCommands[kCapacity];
    GlyphCommand* mFirst[kBuckets] = {};
    GlyphCommand* mLast[kBuckets] = {};
    int mUsed = 0;

    static GlyphPool& Get();

    void Clear();
    // The next free command appended to the bucket of the order; null when full.
    GlyphCommand* Add(int64_t order);
};

} // namespace Vela
