#pragma once

#include <cstdint>

namespace Vela
{

// Two ints used as a countdown or a latch: a limit and what remains of it. It runs while
// both are non-zero.
struct WordPair
{
    int32_t mLimit = 0;
    int32_t mRemaining = 0;
};

inline bool WordPairBothSet(const WordPair& pair)
{
    return pair.mLimit != 0 && pair.mRemaining != 0;
}

inline void ClearWordPair(WordPair& pair)
{
    pair.mLimit = 0;
    pair.mRemaining = 0;
}

} // namespace Vela
