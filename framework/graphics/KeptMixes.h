#pragma once

#include "framework/graphics/Room.h"

#include <cstddef>
#include <cstdint>

namespace Vela
{

// A grid draws one picture many times a frame at one fraction of a pixel. What a translation
// kernel mixes from a block's texels does not depend on the destination, so it is kept from
// the second block of the same texels, fractions and colour on, with a copy of the texels it
// came from: a block whose texels changed since is mixed again, whatever their address.
// Each kernel keeps its own, in its own layout of groups of pixels. The vector kernels that
// use it are compiled for other instruction sets, so everything that touches the entries
// stays in this class's own source, and Find hands out plain pointers.
class KeptMixes
{
public:
    // A plain aggregate, made with Key{} (no constructor of its own to be compiled twice).
    struct Key
    {
        const uint32_t* mTexels;
        int64_t mStride;
        // The block's fractions of a texel as the kernel reads them.
        uint32_t mCoverage[4];
        int32_t mCount;
        int32_t mRows;
        // The colour's channels and alpha; a white draw's are all 255.
        uint32_t mColor[4];

        bool operator==(const Key& other) const;
    };

    // A block's mixes: groups records of the kernel's, one after another, and a byte per
    // group (whether any of its texels shows). Fresh ones are for the caller to fill now.
    struct Block
    {
        uint8_t* mMixes;
        uint8_t* mShown;
        bool mFresh;
    };

    // Larger blocks are mixed as they are drawn: they seldom come twice.
    static constexpr int64_t kMostPixels = 96 * 96;

    // While one lives, the draws of this thread come many times a frame at one fraction (a
    // grid's pictures): their blocks are kept from the first, not the second, so that each
    // new fraction is mixed once. The pictures they read stand still meanwhile: a block's
    // texels, found alike once in a scope, are not compared again in it.
    class Repeating
    {
    public:
        Repeating();
        ~Repeating();
        Repeating(const Repeating&) = delete;
        Repeating& operator=(const Repeating&) = delete;

    private:
        uint64_t mScopeBefore;
    };

    // Whether a Repeating scope lives on this thread.
    static bool Repeats();

    KeptMixes();
    ~KeptMixes();

    // The mixes of the block, groups records of bytes bytes: kept ones, or fresh ones when
    // the block came before; none (null) when it is to be drawn without them.
    Block Find(const Key& key, size_t groups, size_t bytes);

private:
    // Entries pass from block to block of other sizes many times a frame: their room only
    // grows.
    struct Entry
    {
        Key mKey{};
        // Rows + 1 texel rows of count + 1 texels: all the block reads.
        Room<uint32_t> mTexels;
        Room<uint8_t> mMixes;
        Room<uint8_t> mShown;
        uint64_t mUsed = 0;
        // The Repeating scope its texels were last found alike in; 0 for none.
        uint64_t mAlikeIn = 0;
        // Whether mTexels holds its texels, to be compared outside mAlikeIn's scope.
        bool mTexelsKept = false;
        bool mValid = false;
    };

    static constexpr int kEntries = 8;
    static constexpr int kSeen = 16;

    static bool SameTexels(const Entry& entry, const Key& key);

    Entry mEntries[kEntries];
    Key mSeen[kSeen] = {};
    int mNextSeen = 0;
    uint64_t mClock = 0;
};

} // namespace Vela
