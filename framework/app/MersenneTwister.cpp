/*
 * Produces the generator's words in batches of 624 and hands them out one by one; Rand and
 * SeedRand share one global state, so each draw shifts what later callers get.
 */
#include "framework/app/MersenneTwister.h"

namespace Vela
{

namespace
{

constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperBit = 0x80000000u;
constexpr uint32_t kLowerBits = 0x7FFFFFFFu;

constinit MersenneTwister gRandomGenerator;

} // namespace

void MersenneTwister::Regenerate()
{
    for (int i = 0; i < kStateSize; ++i)
    {
        // Working in place matters: from i = 227 on, the index i + 397 wraps to words already
        // renewed in this pass.
        uint32_t joined = (mState[i] & kUpperBit) | (mState[(i + 1) % kStateSize] & kLowerBits);
        mState[i] =
            mState[(i + kShift) % kStateSize] ^ (joined >> 1) ^ ((joined & 1u) ? kMatrix : 0u);
    }
    mIndex = 0;
}

int32_t MersenneTwister::Next()
{
    if (mIndex >= kStateSize)
        Regenerate();

    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return static_cast<int32_t>(y & kLowerBits);
}

int32_t Rand()
{
    return gRandomGenerator.Next();
}

void SeedRand(uint32_t seed)
{
    gRandomGenerator.Seed(seed);
}

} // namespace Vela
