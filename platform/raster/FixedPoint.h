#pragma once

#include <cstdint>

// 16.16 arithmetic of the triangle walk. Products wrap as 64-bit machine
// products do and shifts of signed values are arithmetic, so every result is
// defined for any input.
namespace Platform::FixedPoint
{

// The first whole row or column at or after v.
inline int32_t Ceil16(int32_t v)
{
    return static_cast<int32_t>((int64_t{v} + 0xFFFF) >> 16);
}

// v rounded up to a whole number, still in 16.16 (64-bit, so it cannot wrap).
inline int64_t CeilWhole(int32_t v)
{
    return (int64_t{v} + 0xFFFF) & ~int64_t{0xFFFF};
}

// 1 / d in 32.32 for a 16.16 d; d is never 0.
inline int64_t Recip(int64_t d)
{
    return (int64_t{1} << 48) / d;
}

// The low 32 bits of (a x b) >> s, a x b taken as the low 64 bits of the product.
inline int32_t MulShift(int64_t a, int64_t b, int s)
{
    const int64_t product =
        static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
    return static_cast<int32_t>(product >> s);
}

// Two's-complement addition of 16.16 values.
inline int32_t Add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t Sub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace Platform::FixedPoint
