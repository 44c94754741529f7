/*
 * Compares the generator's output with the standard library's twister, with fixed values and with
 * itself after reseeding. The class and the global pair SeedRand and Rand must give the same
 * sequence for the same seed.
 */
#include "framework/app/MersenneTwister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

namespace
{

// Drawn during static initialisation, before any test can reseed the generator.
const int32_t kFirstRandAtStartup = Vela::Rand();

// The standard library's MT19937 loaded with the state our 69069 seeding
// gives; its stream form is the 624 state words followed by the index.
std::mt19937 ReferenceTwister(uint32_t seed)
{
    // The state is handed over as text because std::mt19937 would expand a plain seed by a
    // different rule. Word i is the seed times 69069 to the power i, modulo 2^32.
    std::stringstream state;
    uint32_t word = seed;
    for (int i = 0; i < 624; ++i)
    {
        state << word << ' ';
        word *= 69069u;
    }
    // An index of 624 marks the whole block as used, so the first draw regenerates the state
    // before giving a value.
    state << 624;
    std::mt19937 reference;
    state >> reference;
    EXPECT_FALSE(state.fail());
    return reference;
}

std::vector<int32_t> Draw(Vela::MersenneTwister& twister, int count)
{
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(twister.Next());
    return values;
}

TEST(MersenneTwister, MatchesReferenceAcrossRegenerations)
{
    for (uint32_t seed : {4357u, 1u, 123456789u, 0xFFFFFFFFu})
    {
        std::mt19937 reference = ReferenceTwister(seed);
        Vela::MersenneTwister twister;
        twister.Seed(seed);
        // 2000 draws pass the block ends at 624, 1248 and 1872, so four regenerations are
        // compared.
        for (int i = 0; i < 2000; ++i)
        {
            int32_t value = twister.Next();
            // Next gives 31 bits: the reference's top bit is masked off, which keeps the int32_t
            // from going negative.
            ASSERT_EQ(static_cast<uint32_t>(value), reference() & 0x7FFFFFFFu)
                << "seed " << seed << " value " << i;
            ASSERT_GE(value, 0);
        }
    }
}

TEST(MersenneTwister, DefaultSeedSequence)
{
    const std::vector<int32_t> expected = {1362922229, 2143450242, 44471691, 564929546, 152112058};
    Vela::MersenneTwister fresh;
    EXPECT_EQ(Draw(fresh, 5), expected);

    // A seed of 0 has to act as the default seed, because multiplying zero by 69069 would leave
    // the state all zero.
    Vela::MersenneTwister zeroSeeded;
    zeroSeeded.Seed(0);
    EXPECT_EQ(Draw(zeroSeeded, 5), expected);

    EXPECT_EQ(kFirstRandAtStartup, expected[0]);
}

TEST(MersenneTwister, ReseedingRestartsTheSequence)
{
    Vela::MersenneTwister twister;
    twister.Seed(99);
    std::vector<int32_t> first = Draw(twister, 10);
    Draw(twister, 700); // part way into the second block of state
    twister.Seed(99);
    EXPECT_EQ(Draw(twister, 10), first);
}

TEST(MersenneTwister, SeedRandDrivesRand)
{
    Vela::MersenneTwister twister;
    twister.Seed(0xC0FFEE);
    std::vector<int32_t> expected = Draw(twister, 10);

    for (int run = 0; run < 2; ++run)
    {
        // The second run shows that reseeding also restarts the global generator part way through
        // its block.
        Vela::SeedRand(0xC0FFEE);
        std::vector<int32_t> values;
        for (int i = 0; i < 10; ++i)
            values.push_back(Vela::Rand());
        EXPECT_EQ(values, expected);
    }
}

} // namespace
