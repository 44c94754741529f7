#pragma once

#include <cstdint>

namespace Vela
{

// The MT19937 generator with the 69069 linear seeding. Every random choice of
// the program draws from the one global instance, so that a demo replay that
// restores the seed sees the same numbers.
class MersenneTwister
{
public:
    static constexpr int kStateSize = 624;
    static constexpr uint32_t kDefaultSeed = 4357;

    // Constant-initialisable, so the global generator is ready before any
    // other static object could draw from it.
    constexpr MersenneTwister() { Seed(kDefaultSeed); }

    // Seed 0 stands for the default seed.
    constexpr void Seed(uint32_t seed)
    {
        mState[0] = seed != 0 ? seed : kDefaultSeed;
        for (int i = 1; i < kStateSize; ++i)
            mState[i] = mState[i - 1] * 69069u;
        mIndex = kStateSize;
    }

    // The next value, 0 .. 2^31 - 1.
    int32_t Next();

private:
    void Regenerate();

    uint32_t mState[kStateSize] = {};
    int32_t mIndex = kStateSize;
};

// The next value of the global generator.
int32_t Rand();

// Reseeds the global generator.
void SeedRand(uint32_t seed);

} // namespace Vela
