#include "framework/graphics/KeptMixes.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vela
{
namespace
{

KeptMixes::Key KeyOf(const std::vector<uint32_t>& texels, uint32_t fraction)
{
    KeptMixes::Key key{};
    key.mTexels = texels.data();
    key.mStride = 5;
    key.mCoverage[0] = fraction;
    key.mCount = 4;
    key.mRows = 2;
    for (uint32_t& channel : key.mColor)
        channel = 255;
    return key;
}

// What a block gets from the third time on (kept mixes) comes from the second without a
// Repeating, from the first with one. Texels changed under the same address are mixed anew,
// found out of a scope at once and in one at the next scope (pictures stand still in one).
TEST(KeptMixes, BlocksAreKeptFromTheSecondTimeOrFromTheFirstWhenDrawsRepeat)
{
    std::vector<uint32_t> texels(5 * 3, 0x80FF0000u);
    KeptMixes kept;
    const auto find = [&](uint32_t fraction) { return kept.Find(KeyOf(texels, fraction), 2, 8); };

    EXPECT_EQ(find(1).mMixes, nullptr) << "a block seen once is drawn without";
    const KeptMixes::Block second = find(1);
    ASSERT_NE(second.mMixes, nullptr);
    EXPECT_TRUE(second.mFresh);
    const KeptMixes::Block third = find(1);
    EXPECT_EQ(third.mMixes, second.mMixes);
    EXPECT_FALSE(third.mFresh);
    texels[7] ^= 1;
    EXPECT_TRUE(find(1).mFresh) << "new texels at the same address";

    {
        const KeptMixes::Repeating repeating;
        const KeptMixes::Block first = find(2);
        ASSERT_NE(first.mMixes, nullptr);
        EXPECT_TRUE(first.mFresh);
        EXPECT_FALSE(find(2).mFresh);
    }
    texels[7] ^= 1;
    {
        const KeptMixes::Repeating repeating;
        EXPECT_TRUE(find(2).mFresh) << "new texels, in the next scope";
        EXPECT_FALSE(find(2).mFresh);
    }
    EXPECT_EQ(find(3).mMixes, nullptr) << "the repeating scopes ended";
}

// A block first made in a scope (a grid at one frame's fraction) keeps no copy of its texels,
// so it is made again in the next scope it comes to, and from then on it is compared and kept
// across scopes. Changed texels are still found in every later scope.
TEST(KeptMixes, ABlockMadeInAScopeIsKeptAcrossScopesFromItsSecond)
{
    std::vector<uint32_t> texels(5 * 3, 0x80FF0000u);
    KeptMixes kept;
    const auto findInScope = [&]
    {
        const KeptMixes::Repeating repeating;
        const KeptMixes::Block block = kept.Find(KeyOf(texels, 4), 2, 8);
        EXPECT_NE(block.mMixes, nullptr);
        return block;
    };

    const KeptMixes::Block first = findInScope();
    EXPECT_TRUE(first.mFresh);
    const KeptMixes::Block second = findInScope();
    EXPECT_TRUE(second.mFresh) << "its texels were not kept by the first scope";
    EXPECT_EQ(second.mMixes, first.mMixes) << "made again in its own entry";
    EXPECT_FALSE(findInScope().mFresh);
    EXPECT_FALSE(findInScope().mFresh);
    texels[3] ^= 1;
    EXPECT_TRUE(findInScope().mFresh) << "new texels at the same address";
    EXPECT_FALSE(findInScope().mFresh);
    EXPECT_FALSE(kept.Find(KeyOf(texels, 4), 2, 8).mFresh) << "and out of a scope";
}

} // namespace
} // namespace Vela
