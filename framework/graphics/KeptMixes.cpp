/*
 * Hands a kernel the kept mixes of a texel block, or room to make them in. Find accepts an entry
 * of the same key and sizes if its texels were already found alike in the current Repeating scope
 * or compare equal now; otherwise it picks an entry for the caller to fill. Outside a scope a new
 * key is first just noted in mSeen and gets room when it comes again.
 */
#include "framework/graphics/KeptMixes.h"

#include <cstring>

namespace Vela
{

namespace
{

// The KeptMixes::Repeating living on this thread, counted from 1; 0 for none.
thread_local uint64_t tScope = 0;
// Counts up without going back, so a block marked in an ended scope does not pass as compared in a
// later one.
thread_local uint64_t tScopes = 0;

// Mixing at a fraction also reads the texel after the last pixel: 16 pixels take 17 texels.
size_t Width(const KeptMixes::Key& key)
{
    return static_cast<size_t>(key.mCount) + 1;
}

} // namespace

bool KeptMixes::Key::operator==(const Key& other) const
{
    // Texels are compared by address here; whether their contents changed is for SameTexels to
    // tell.
    return mTexels == other.mTexels && mStride == other.mStride && mCount == other.mCount &&
           mRows == other.mRows &&
           std::memcmp(mCoverage, other.mCoverage, sizeof(mCoverage)) == 0 &&
           std::memcmp(mColor, other.mColor, sizeof(mColor)) == 0;
}

KeptMixes::Repeating::Repeating() : mScopeBefore(tScope)
{
    // A nested scope gets its own number and the outer one returns at its end: 1, then 2, then 1
    // again, and the next new scope is 3.
    tScope = ++tScopes;
}

KeptMixes::Repeating::~Repeating()
{
    tScope = mScopeBefore;
}

bool KeptMixes::Repeats()
{
    return tScope != 0;
}

KeptMixes::KeptMixes() = default;
KeptMixes::~KeptMixes() = default;

bool KeptMixes::SameTexels(const Entry& entry, const Key& key)
{
    const size_t bytes = Width(key) * sizeof(uint32_t);
    for (int32_t r = 0; r <= key.mRows; ++r)
        if (std::memcmp(entry.mTexels.Data() + static_cast<size_t>(r) * Width(key),
                        key.mTexels + r * key.mStride, bytes) != 0)
            return false;
    return true;
}

KeptMixes::Block KeptMixes::Find(const Key& key, size_t groups, size_t bytes)
{
    if (key.mCount < 1 || key.mRows < 1 || int64_t{key.mCount} * key.mRows > kMostPixels)
        return Block{};
    ++mClock;
    Entry* again = nullptr;
    for (Entry& entry : mEntries)
    {
        if (entry.mValid && entry.mKey == key && entry.mShown.Size() == groups &&
            entry.mMixes.Size() == groups * bytes)
        {
            if ((tScope != 0 && entry.mAlikeIn == tScope) ||
                (entry.mTexelsKept && SameTexels(entry, key)))
            {
                entry.mUsed = mClock;
                entry.mAlikeIn = tScope;
                return {entry.mMixes.Data(), entry.mShown.Data(), false};
            }
            // Texels changed, or were not kept to compare: this entry is filled again in place.
            again = &entry;
            break;
        }
    }
    // A block kept before, with other texels now or not compared, came before.
    if (tScope == 0 && again == nullptr)
    {
        bool seen = false;
        for (const Key& before : mSeen)
            seen = seen || before == key;
        if (!seen)
        {
            // A ring of sixteen: the next new key after that overwrites the oldest.
            mSeen[mNextSeen] = key;
            mNextSeen = (mNextSeen + 1) % kSeen;
            return Block{};
        }
    }
    Entry* oldest = again;
    if (oldest == nullptr)
    {
        oldest = &mEntries[0];
        for (Entry& entry : mEntries)
        {
            if (!entry.mValid)
            {
                oldest = &entry;
                break;
            }
            if (entry.mUsed < oldest->mUsed)
                oldest = &entry;
        }
    }
    oldest->mKey = key;
    oldest->mValid = true;
    oldest->mAlikeIn = tScope;
    oldest->mUsed = mClock;
    // Inside a scope a block made for the first time is mostly one frame's fraction, not seen
    // again: its texels are copied only when it comes back in a later scope.
    oldest->mTexelsKept = tScope == 0 || again != nullptr;
    if (oldest->mTexelsKept)
    {
        uint32_t* texels =
            oldest->mTexels.Take(Width(key) * (static_cast<size_t>(key.mRows) + 1));
        for (int32_t r = 0; r <= key.mRows; ++r)
            std::memcpy(texels + static_cast<size_t>(r) * Width(key),
                        key.mTexels + r * key.mStride, Width(key) * sizeof(uint32_t));
    }
    // The caller fills every byte.
    return {oldest->mMixes.Take(groups * bytes), oldest->mShown.Take(groups), true};
}

} // namespace Vela
