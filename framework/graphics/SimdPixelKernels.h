#pragma once

// The vectorised row kernels, written once over an instruction-set wrapper
// Isa (a register type R, kPixels pixels per register and the lane-wise
// operations below) and instantiated per instruction set. Include after
// PixelMath.h and the standard headers: a source compiled for a wider
// instruction set includes this after switching its target, and nothing here
// may be shared with code compiled for the baseline.
//
// Channels are worked on in 16-bit lanes split as "rb" (blue in the low half
// of each pixel, red in the high half) and "g" (green in the low half), so
// one multiply covers a whole register of pixels.

namespace Vela
{

template <typename Isa> class SimdPixelKernels
{
    using R = typename Isa::R;
    static constexpr int32_t kPixels = Isa::kPixels;

    static R Splat(uint32_t value) { return Isa::Splat32(value); }
    static R RedBlue(R p) { return Isa::And(p, Splat(0x00ff00ff)); }
    static R Green(R p) { return Isa::And(Isa::template Srl32<8>(p), Splat(0xff)); }
    // Green in the low half of each pixel and alpha in the high half, for
    // products whose high half is dropped afterwards.
    static R GreenAlpha(R p) { return Isa::template Srl16<8>(p); }
    static R Alpha(R p) { return Isa::template Srl32<24>(p); }
    // A 32-bit lane value below 2^16 copied into both 16-bit halves.
    static R BothHalves(R value) { return Isa::Or(value, Isa::template Sll32<16>(value)); }
    static R Select(R mask, R ifSet, R ifClear)
    {
        return Isa::Or(Isa::And(mask, ifSet), Isa::AndNot(mask, ifClear));
    }

    // floor(x / 255) for 0 <= x < 2^16 in 32-bit lanes: (x x 0x8081) >> 23,
    // exact since 0x8081 x 255 - 2^23 = 127 and 127 x 65535 < 2^23.
    static R DivideBy255(R x)
    {
        return Isa::template Srl16<7>(Isa::MulHiU16(x, Isa::Splat16(0x8081)));
    }

    // floor(n / d) for 0 <= n <= 65025 and 0 <= d <= 255 (n = 0 where d = 0),
    // in both halves of each lane. Single precision is exact here: n and d
    // are exact, an integer quotient comes out exact, and a fractional one
    // lies at least 1/d >= 1/255 below the next integer while rounding moves
    // a quotient below 2^16 by at most half a unit in the last place, 2^-9.
    // This measures faster than a table of reciprocals, whose look-ups and
    // 64-bit products take more instructions than the divide.
    static R QuotientBothHalves(R n, R d)
    {
        return BothHalves(Isa::DivideTruncate(n, Isa::MaxSmall(d, Splat(1))));
    }

    // How far ahead of the pixels in hand the row kernels fetch: the
    // processor's own prefetching falls behind their loads.
    static constexpr uintptr_t kPrefetchBytes = 1024;
    static void PrefetchAhead(const uint32_t* p, bool forWriting)
    {
        const auto ahead =
            reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(p) + kPrefetchBytes);
        if (forWriting)
            __builtin_prefetch(ahead, 1);
        else
            __builtin_prefetch(ahead, 0);
    }

    // Calls op(dest + i, src + i) for each whole register of the row, two a
    // step with the pixels ahead prefetched. The pixels left over (a short
    // row, or the end of one) go through op as well, in a register's worth of
    // scratch whose other lanes are 0: op must read and write whole registers
    // at the pointers it gets and compute each lane from that lane alone.
    // src may be null.
    template <typename Op>
    static void ForEachRegister(uint32_t* dest, const uint32_t* src, int32_t count, Op op)
    {
        int32_t i = 0;
        for (; i + 2 * kPixels <= count; i += 2 * kPixels)
        {
            if (src)
                PrefetchAhead(src + i, false);
            PrefetchAhead(dest + i, true);
            op(dest + i, src ? src + i : nullptr);
            op(dest + i + kPixels, src ? src + i + kPixels : nullptr);
        }
        for (; i + kPixels <= count; i += kPixels)
            op(dest + i, src ? src + i : nullptr);
        const int32_t left = count - i;
        if (left <= 0)
            return;
        // Moved in and out whole registers at a time: pixels copied one by one
        // into a register's memory stall its load until the copies land.
        alignas(sizeof(R)) uint32_t scratchDest[kPixels];
        alignas(sizeof(R)) uint32_t scratchSrc[kPixels];
        Isa::Store(scratchDest, Isa::LoadFirst(dest + i, left));
        if (src)
            Isa::Store(scratchSrc, Isa::LoadFirst(src + i, left));
        op(scratchDest, src ? scratchSrc : nullptr);
        Isa::StoreFirst(dest + i, Isa::Load(scratchDest), left);
    }

    static R AlphaZeroLanes(R p)
    {
        return Isa::CmpEq32(Isa::And(p, Splat(0xff000000)), Isa::Zero());
    }
    static R ColorZeroLanes(R p)
    {
        return Isa::CmpEq32(Isa::And(p, Splat(0x00ffffff)), Isa::Zero());
    }
    // x * y for 32-bit lanes whose product stays below 2^16.
    static R MulSmall(R x, R y) { return Isa::MulLo16(x, y); }

    // Source products P = S x w; the red-blue ones with the low byte of the
    // blue products dropped already (see Mix).
    struct SourceProducts
    {
        R redBlue;
        R green;
    };

    static SourceProducts Products(R s, R w2)
    {
        return {Isa::And(Isa::MulLo16(RedBlue(s), w2), Splat(0xffffff00)),
                Isa::MulLo16(GreenAlpha(s), w2)};
    }

    // With Q = D x (256 - w): red and green (P + Q) >> 8, blue (P >> 8) + (Q >> 8).
    // w2 holds each pixel's weight 0..256 in both halves. Alpha comes out 0.
    static R Mix(const SourceProducts& p, R d, R w2)
    {
        const R iw2 = Isa::Sub16(Isa::Splat16(256), w2);
        const R qRedBlue = Isa::MulLo16(RedBlue(d), iw2);
        const R qGreen = Isa::MulLo16(GreenAlpha(d), iw2);
        // Dropping the low byte of the blue products first truncates each alone.
        const R redBlue =
            Isa::template Srl16<8>(Isa::Add16(p.redBlue, Isa::And(qRedBlue, Splat(0xffffff00))));
        const R green = Isa::And(Isa::Add16(p.green, qGreen), Splat(0xff00));
        return Isa::Or(redBlue, green);
    }

    // The blend-over rule for source weights u (sa, or the colour-scaled
    // alpha): the new alpha A = da + ((255 - da) x u) / 255 and the weight
    // w = (u x 255) / A, in both halves. A lane with u = 0 gets A = da and
    // w = 0, which blends to the destination unchanged.
    static R BlendOverAlpha(R u, R da)
    {
        return Isa::Add32(da, DivideBy255(MulSmall(Isa::Sub32(Splat(255), da), u)));
    }
    static R BlendOverWeight(R u, R a) { return QuotientBothHalves(MulSmall(u, Splat(255)), a); }

    static void BlendOverWeights(R u, R d, R& a, R& w2)
    {
        if (Isa::AllAlphaFull(d))
        {
            a = Splat(255);
            w2 = BothHalves(u);
            return;
        }
        a = BlendOverAlpha(u, Alpha(d));
        w2 = BlendOverWeight(u, a);
    }

    static R BlendOverGroup(R s, R d)
    {
        R a, w2;
        BlendOverWeights(Alpha(s), d, a, w2);
        return Isa::Or(Mix(Products(s, w2), d, w2), Isa::template Sll32<24>(a));
    }

    // Carry out of lo + t in unsigned 16-bit lanes, as 1 or 0.
    static R Carry16(R lo, R t)
    {
        const R noCarry = Isa::CmpEq16(Isa::AddSatU16(lo, t), Isa::Add16(lo, t));
        return Isa::Add16(noCarry, Isa::Splat16(1));
    }

    // (S x k) >> 8 per channel for per-lane weights k.
    static R ScaleChannels(R s, R kRedBlue, R kGreen)
    {
        const R redBlue = Isa::template Srl16<8>(Isa::MulLo16(RedBlue(s), kRedBlue));
        const R green = Isa::And(Isa::MulLo16(Green(s), kGreen), Splat(0xff00));
        return Isa::Or(redBlue, green);
    }

    static R AddRedBlue(const KernelColor& color)
    {
        return Splat(static_cast<uint32_t>(color.mAddRed) << 16 |
                     static_cast<uint32_t>(color.mAddBlue));
    }

public:
    // The rectangle kernel of a row kernel: the row's body inlined into the
    // loop over the rows, its constants set up once.
    template <BlitRowFn Row>
    __attribute__((flatten)) static void Rect(uint32_t* dest, int64_t destPitch,
                                              const uint32_t* src, int64_t srcPitch, int32_t width,
                                              int32_t height, const KernelColor& color)
    {
        for (int32_t j = 0; j < height; ++j)
            Row(dest + j * destPitch, src + j * srcPitch, width, color);
    }

    static void BlendOverRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor&)
    {
        const R opaque = Splat(0xff000000);
        const R full = Splat(0x00ff00ff);
        int32_t i = 0;
        // Two registers a step, the weights of both worked out before either
        // is mixed, so that the work of one overlaps the latency of the other.
        for (; i + 2 * kPixels <= count; i += 2 * kPixels)
        {
            PrefetchAhead(src + i, false);
            PrefetchAhead(dest + i, true);
            const R s[2] = {Isa::Load(src + i), Isa::Load(src + i + kPixels)};
            if (Isa::AllAlphaZero(Isa::Or(s[0], s[1])))
                continue;
            const R d[2] = {Isa::Load(dest + i), Isa::Load(dest + i + kPixels)};
            R out[2];
            if (Isa::AllAlphaFull(Isa::And(s[0], s[1])))
            {
                // An opaque source gives A = 255 and w = 255 whatever the destination.
                for (int k = 0; k < 2; ++k)
                    out[k] = Isa::Or(Mix(Products(s[k], full), d[k], full), opaque);
            }
            else
            {
                R a[2], w2[2];
                for (int k = 0; k < 2; ++k)
                    a[k] = BlendOverAlpha(Alpha(s[k]), Alpha(d[k]));
                for (int k = 0; k < 2; ++k)
                    w2[k] = BlendOverWeight(Alpha(s[k]), a[k]);
                for (int k = 0; k < 2; ++k)
                    out[k] = Isa::Or(Mix(Products(s[k], w2[k]), d[k], w2[k]),
                                     Isa::template Sll32<24>(a[k]));
            }
            Isa::Store(dest + i, out[0]);
            Isa::Store(dest + i + kPixels, out[1]);
        }
        ForEachRegister(dest + i, src + i, count - i,
                        [&](uint32_t* dp, const uint32_t* sp)
                        {
                            const R s = Isa::Load(sp);
                            if (!Isa::AllAlphaZero(s))
                                Isa::Store(dp, BlendOverGroup(s, Isa::Load(dp)));
                        });
    }

    static void BlendOverColoredRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                    const KernelColor& color)
    {
        const R zero = Isa::Zero();
        const R ca = Splat(static_cast<uint32_t>(color.mAlpha));
        const R cRedBlue =
            Splat(static_cast<uint32_t>(color.mRed) << 16 | static_cast<uint32_t>(color.mBlue));
        const R cGreen = Splat(static_cast<uint32_t>(color.mGreen));
        auto group = [&](uint32_t* dp, const uint32_t* sp)
        {
            const R s = Isa::Load(sp);
            const R u = DivideBy255(MulSmall(ca, Alpha(s)));
            if (Isa::AllSet(Isa::CmpEq32(u, zero)))
                return;
            const R d = Isa::Load(dp);
            R a, w2;
            BlendOverWeights(u, d, a, w2);
            const R iw2 = Isa::Sub16(Isa::Splat16(256), w2);
            // Red and blue: S x w x c split into high and low 16 bits, Q = D x (256 - w).
            const R swRedBlue = Isa::MulLo16(RedBlue(s), w2);
            const R hiRedBlue = Isa::MulHiU16(swRedBlue, cRedBlue);
            const R loRedBlue = Isa::MulLo16(swRedBlue, cRedBlue);
            const R qRedBlue = Isa::MulLo16(RedBlue(d), iw2);
            // Blue ((S w c) >> 16) + (Q >> 8); red (S w c + (Q << 8)) >> 16,
            // which carries out of the low half.
            const R redCarry =
                Isa::And(Carry16(loRedBlue, Isa::template Sll16<8>(qRedBlue)), Splat(0xffff0000));
            const R redBlue =
                Isa::Add16(Isa::Add16(hiRedBlue, Isa::template Srl16<8>(qRedBlue)), redCarry);
            // Green (((S w c) >> 8) + Q) >> 8.
            const R swGreen = Isa::MulLo16(Green(s), w2);
            const R swcGreen = Isa::Or(Isa::template Sll16<8>(Isa::MulHiU16(swGreen, cGreen)),
                                       Isa::template Srl16<8>(Isa::MulLo16(swGreen, cGreen)));
            const R qGreen = Isa::MulLo16(Green(d), iw2);
            const R green = Isa::And(Isa::Add16(swcGreen, qGreen), Splat(0xff00));
            Isa::Store(dp, Isa::Or(Isa::Or(redBlue, green), Isa::template Sll32<24>(a)));
        };
        ForEachRegister(dest, src, count, group);
    }

    static void BlendOntoOpaqueRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                   const KernelColor&)
    {
        const R opaque = Splat(0xff000000);
        ForEachRegister(dest, src, count,
                        [&](uint32_t* dp, const uint32_t* sp)
                        {
                            const R s = Isa::Load(sp);
                            const R w2 = BothHalves(Alpha(s));
                            Isa::Store(dp,
                                       Isa::Or(Mix(Products(s, w2), Isa::Load(dp), w2), opaque));
                        });
    }

    static void CopyRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor&)
    {
        // Overlapping rows (an image drawn onto itself) are copied as memmove would.
        if (dest > src && dest < src + count)
        {
            for (int32_t i = count - 1; i >= 0; --i)
                dest[i] = src[i];
            return;
        }
        int32_t i = 0;
        // Only the source is fetched ahead: the destination lines are
        // overwritten whole, and fetching them too measures slower.
        for (; i + 2 * kPixels <= count; i += 2 * kPixels)
        {
            PrefetchAhead(src + i, false);
            const R a = Isa::Load(src + i);
            const R b = Isa::Load(src + i + kPixels);
            Isa::Store(dest + i, a);
            Isa::Store(dest + i + kPixels, b);
        }
        for (; i + kPixels <= count; i += kPixels)
            Isa::Store(dest + i, Isa::Load(src + i));
        // The last pixels as one register ending at the row's end, copying
        // some pixels a second time; not where the rows overlap, as the
        // source of those may have been written already.
        if (i < count && count >= kPixels && (src + count <= dest || dest + count <= src))
            Isa::Store(dest + count - kPixels, Isa::Load(src + count - kPixels));
        else
            for (; i < count; ++i)
                dest[i] = src[i];
    }

    // Additive writes: t[D + add] with t[i] = min(i, 255) is a saturating
    // byte add, and an add of 0 in the alpha byte keeps the destination alpha.
    // Where every add of a register is 0 (no colour, or no alpha when it
    // weighs) the destination is left untouched.

    static void AddWhiteRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor&)
    {
        const R channels = Splat(0x00ffffff);
        ForEachRegister(dest, src, count,
                        [&](uint32_t* dp, const uint32_t* sp)
                        {
                            const R s = Isa::Load(sp);
                            if (!Isa::AllColorZero(s))
                                Isa::Store(dp, Isa::AddSatU8(Isa::Load(dp), Isa::And(s, channels)));
                        });
    }

    static void AddWhiteAlphaRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                 const KernelColor&)
    {
        ForEachRegister(dest, src, count,
                        [&](uint32_t* dp, const uint32_t* sp)
                        {
                            const R s = Isa::Load(sp);
                            if (Isa::AllAlphaZero(s))
                                return;
                            const R sa2 = BothHalves(Alpha(s));
                            Isa::Store(dp,
                                       Isa::AddSatU8(Isa::Load(dp), ScaleChannels(s, sa2, sa2)));
                        });
    }

    static void AddColoredRow(uint32_t* dest, const uint32_t* src, int32_t count,
                              const KernelColor& color)
    {
        const R kRedBlue = AddRedBlue(color);
        const R kGreen = Splat(static_cast<uint32_t>(color.mAddGreen));
        ForEachRegister(dest, src, count,
                        [&](uint32_t* dp, const uint32_t* sp)
                        {
                            const R s = Isa::Load(sp);
                            if (!Isa::AllColorZero(s))
                                Isa::Store(dp, Isa::AddSatU8(Isa::Load(dp),
                                                             ScaleChannels(s, kRedBlue, kGreen)));
                        });
    }

    static void AddColoredAlphaRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                   const KernelColor& color)
    {
        const R kRedBlue = AddRedBlue(color);
        const R kGreen = Splat(static_cast<uint32_t>(color.mAddGreen));
        const R blueLanes = Splat(0x0000ffff);
        auto group = [&](uint32_t* dp, const uint32_t* sp)
        {
            const R s = Isa::Load(sp);
            if (Isa::AllAlphaZero(s))
                return;
            const R sa2 = BothHalves(Alpha(s));
            // Red and green (S k sa) >> 16; blue (sa ((S k) >> 8)) >> 8.
            const R skRedBlue = Isa::MulLo16(RedBlue(s), kRedBlue);
            const R red = Isa::MulHiU16(skRedBlue, sa2);
            const R blue =
                Isa::template Srl16<8>(Isa::MulLo16(Isa::template Srl16<8>(skRedBlue), sa2));
            const R green =
                Isa::template Sll16<8>(Isa::MulHiU16(Isa::MulLo16(Green(s), kGreen), sa2));
            const R add = Isa::Or(Select(blueLanes, blue, red), green);
            Isa::Store(dp, Isa::AddSatU8(Isa::Load(dp), add));
        };
        ForEachRegister(dest, src, count, group);
    }

    static void FillBlendRow(uint32_t* dest, int32_t count, uint32_t color)
    {
        const R s = Splat(color);
        const R opaque = Splat(0xff000000);
        // Over an opaque destination the weight is the colour's alpha and the
        // pixel stays opaque; the colour's products are the same for every pixel.
        const R sa2 = BothHalves(Alpha(s));
        const SourceProducts products = Products(s, sa2);
        int32_t i = 0;
        // Two registers a step, so that independent work overlaps.
        for (; i + 2 * kPixels <= count; i += 2 * kPixels)
        {
            PrefetchAhead(dest + i, true);
            const R d0 = Isa::Load(dest + i);
            const R d1 = Isa::Load(dest + i + kPixels);
            if (Isa::AllSet(Isa::CmpEq32(Isa::And(Isa::And(d0, d1), opaque), opaque)))
            {
                Isa::Store(dest + i, Isa::Or(Mix(products, d0, sa2), opaque));
                Isa::Store(dest + i + kPixels, Isa::Or(Mix(products, d1, sa2), opaque));
            }
            else
            {
                Isa::Store(dest + i, BlendOverGroup(s, d0));
                Isa::Store(dest + i + kPixels, BlendOverGroup(s, d1));
            }
        }
        ForEachRegister(dest + i, nullptr, count - i,
                        [&](uint32_t* dp, const uint32_t*)
                        { Isa::Store(dp, BlendOverGroup(s, Isa::Load(dp))); });
    }

    static void OverOpaqueRow(uint32_t* dest, const uint32_t* src, int32_t count,
                              const KernelColor&)
    {
        const R opaque = Splat(0xff000000);
        ForEachRegister(dest, src, count,
                        [&](uint32_t* d, const uint32_t* sp)
                        {
                            const R s = Isa::Load(sp);
                            if (Isa::AllAlphaZero(s))
                                return;
                            if (Isa::AllAlphaFull(s))
                            {
                                Isa::Store(d, s);
                                return;
                            }
                            const R old = Isa::Load(d);
                            const R w2 = BothHalves(Alpha(s));
                            const R blended = Isa::Or(Mix(Products(s, w2), old, w2), opaque);
                            const R full = Isa::CmpEq32(Isa::And(s, opaque), opaque);
                            Isa::Store(d, Select(AlphaZeroLanes(s), old, Select(full, s, blended)));
                        });
    }

    // The surface rows (see SurfaceRowKernel). Each channel's product is taken
    // in a 16-bit lane; where the surface formula's red product wraps at 2^32
    // it keeps bits 8-15 of the same sum, which the 16-bit lane keeps too.

    static void SurfaceOverRow(uint32_t* dest, const uint32_t* src, int32_t count,
                               const KernelColor&)
    {
        ForEachRegister(dest, src, count,
                        [&](uint32_t* d, const uint32_t* sp)
                        {
                            const R s = Isa::Load(sp);
                            if (Isa::AllAlphaZero(s))
                                return;
                            // An opaque word gives keep 1: the word itself.
                            if (Isa::AllAlphaFull(s))
                            {
                                Isa::Store(d, s);
                                return;
                            }
                            const R old = Isa::Load(d);
                            const R keep2 = BothHalves(Isa::Sub32(Splat(256), Alpha(s)));
                            const R over = Isa::Add32(ScaleChannels(old, keep2, keep2), s);
                            Isa::Store(d, Select(AlphaZeroLanes(s), old, over));
                        });
    }

    static void SurfaceOverColoredRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                      const KernelColor& color)
    {
        const R ca = Splat(static_cast<uint32_t>(color.mAlpha));
        const R wRedBlue = AddRedBlue(color);
        const R wGreen = Splat(static_cast<uint32_t>(color.mAddGreen));
        const bool opaqueColor = color.mAlpha == 255;
        ForEachRegister(
            dest, src, count,
            [&](uint32_t* d, const uint32_t* sp)
            {
                const R s = Isa::Load(sp);
                if (Isa::AllAlphaZero(s))
                    return;
                const R old = Isa::Load(d);
                const R alpha = Alpha(s);
                const R keep2 =
                    BothHalves(Isa::Sub32(Splat(256), DivideBy255(MulSmall(alpha, ca))));
                const R redBlue = Isa::template Srl16<8>(Isa::Add16(
                    Isa::MulLo16(RedBlue(old), keep2), Isa::MulLo16(RedBlue(s), wRedBlue)));
                const R green = Isa::And(
                    Isa::Add16(Isa::MulLo16(Green(old), keep2), Isa::MulLo16(Green(s), wGreen)),
                    Splat(0xff00));
                R out = Isa::Or(redBlue, green);
                if (opaqueColor)
                    out = Select(Isa::CmpEq32(alpha, Splat(255)),
                                 ScaleChannels(s, wRedBlue, wGreen), out);
                Isa::Store(d, Select(AlphaZeroLanes(s), old, out));
            });
    }

    static void SurfaceCopyKeyedRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                    const KernelColor&)
    {
        ForEachRegister(dest, src, count,
                        [&](uint32_t* d, const uint32_t* sp)
                        {
                            const R s = Isa::Load(sp);
                            if (Isa::AllAlphaZero(s))
                                return;
                            if (Isa::AllAlphaFull(s))
                                Isa::Store(d, s);
                            else
                                Isa::Store(d, Select(AlphaZeroLanes(s), Isa::Load(d), s));
                        });
    }

    static void SurfaceAddRow(uint32_t* dest, const uint32_t* src, int32_t count,
                              const KernelColor&)
    {
        const R channels = Splat(0x00ffffff);
        ForEachRegister(dest, src, count,
                        [&](uint32_t* d, const uint32_t* sp)
                        {
                            // No early way out: the test costs more than the
                            // stores it saves on typical pictures.
                            const R s = Isa::Load(sp);
                            // Adding nothing keeps a pixel whole; elsewhere its top byte clears.
                            const R added = Isa::And(s, channels);
                            const R keep = Isa::Or(Isa::CmpEq32(added, Isa::Zero()), channels);
                            Isa::Store(d, Isa::And(Isa::AddSatU8(Isa::Load(d), added), keep));
                        });
    }

    static void SurfaceAddColoredRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                     const KernelColor& color)
    {
        const R channels = Splat(0x00ffffff);
        const R wRedBlue = AddRedBlue(color);
        const R wGreen = Splat(static_cast<uint32_t>(color.mAddGreen));
        ForEachRegister(dest, src, count,
                        [&](uint32_t* d, const uint32_t* sp)
                        {
                            const R s = Isa::Load(sp);
                            if (Isa::AllColorZero(s))
                                return;
                            const R old = Isa::Load(d);
                            const R sum = Isa::AddSatU8(Isa::And(old, channels),
                                                        ScaleChannels(s, wRedBlue, wGreen));
                            Isa::Store(d, Select(ColorZeroLanes(s), old, sum));
                        });
    }

    static void SurfaceVolatileRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                   const KernelColor&)
    {
        const R full = Isa::Splat16(255);
        const R half = Isa::Splat16(127);
        ForEachRegister(dest, src, count,
                        [&](uint32_t* d, const uint32_t* sp)
                        {
                            const R s = Isa::Load(sp);
                            const R old = Isa::Load(d);
                            const R alpha = Alpha(s);
                            const R alpha2 = BothHalves(alpha);
                            const R keep2 = BothHalves(Isa::Sub32(Splat(256), alpha));
                            // Each channel (D x keep + ((q x A) >> 8) x 255 + 127) >> 8.
                            const R scaled = ScaleChannels(s, alpha2, alpha2);
                            const R redBlue = Isa::template Srl16<8>(
                                Isa::Add16(Isa::Add16(Isa::MulLo16(RedBlue(old), keep2),
                                                      Isa::MulLo16(RedBlue(scaled), full)),
                                           half));
                            const R green =
                                Isa::And(Isa::Add16(Isa::Add16(Isa::MulLo16(Green(old), keep2),
                                                               Isa::MulLo16(Green(scaled), full)),
                                                    half),
                                         Splat(0xff00));
                            Isa::Store(d, Isa::Or(redBlue, green));
                        });
    }

    static void SurfaceFillBlendRow(uint32_t* dest, int32_t count, uint32_t value, uint32_t weight)
    {
        const R constant = Splat(value);
        const R weight2 = Splat(weight << 16 | weight);
        ForEachRegister(
            dest, nullptr, count,
            [&](uint32_t* d, const uint32_t*) {
                Isa::Store(d, Isa::Add32(ScaleChannels(Isa::Load(d), weight2, weight2), constant));
            });
    }

    static void SurfaceFillAddRow(uint32_t* dest, int32_t count, uint32_t value, uint32_t)
    {
        const R channels = Splat(0x00ffffff);
        const R added = Splat(value & 0x00ffffff);
        ForEachRegister(dest, nullptr, count,
                        [&](uint32_t* d, const uint32_t*)
                        { Isa::Store(d, Isa::AddSatU8(Isa::And(Isa::Load(d), channels), added)); });
    }

    static void SurfaceWordsRow(uint32_t* dest, const uint32_t* src, int32_t count)
    {
        const R alphaMask = Splat(0xff000000);
        ForEachRegister(dest, src, count,
                        [&](uint32_t* d, const uint32_t* sp)
                        {
                            const R s = Isa::Load(sp);
                            const R k2 = BothHalves(Isa::Add32(Alpha(s), Splat(1)));
                            Isa::Store(d,
                                       Isa::Or(ScaleChannels(s, k2, k2), Isa::And(s, alphaMask)));
                        });
    }

    // The smooth stretch. Each channel of a cell's two texels sits beside the
    // other in a pair of 16-bit lanes, and one multiply-add of the pair with
    // the cell's two weights gives its 32-bit sum: weights stay below 2^15 (a
    // window narrower than a texel gives a cell up to 513 of its one texel).
    static void SmoothColumnsRow(uint32_t* cells, const uint32_t* row, int32_t texels,
                                 const int32_t* columns, const uint32_t* leftWeights,
                                 const uint32_t* rightWeights, int32_t count)
    {
        const R zero = Isa::Zero();
        const R one = Splat(1);
        // kPixels cells from the indexes and weights at i, written at out.
        auto group = [&](uint32_t* out, const int32_t* index, const uint32_t* l, const uint32_t* r)
        {
            const R left = Isa::Load(reinterpret_cast<const uint32_t*>(index));
            const R rightWeight = Isa::Load(r);
            R leftTexels, rightTexels;
            if (!NearTexels(row, texels, left, index[0], leftTexels, rightTexels))
            {
                // The right neighbour's column, or the cell's own where it weighs nothing.
                const R right = Isa::Add32(Isa::Add32(left, one), Isa::CmpEq32(rightWeight, zero));
                leftTexels = Isa::Gather32(row, left);
                rightTexels = Isa::Gather32(row, right);
            }
            // Each cell's weights as the pair (left, right).
            const R weights = Isa::Or(Isa::Load(l), Isa::template Sll32<16>(rightWeight));
            R quarters[4];
            for (int half = 0; half < 2; ++half)
            {
                // Texels 0-1 (or 2-3) of each 128-bit lane, left and right
                // byte by byte, then each cell's pairs and its weights.
                const R paired = half == 0 ? Isa::UnpackLo8(leftTexels, rightTexels)
                                           : Isa::UnpackHi8(leftTexels, rightTexels);
                const R twice = half == 0 ? Isa::UnpackLo32(weights, weights)
                                          : Isa::UnpackHi32(weights, weights);
                quarters[2 * half] =
                    Isa::MulAddPairs16(Isa::UnpackLo8(paired, zero), Isa::UnpackLo64(twice, twice));
                quarters[2 * half + 1] =
                    Isa::MulAddPairs16(Isa::UnpackHi8(paired, zero), Isa::UnpackHi64(twice, twice));
            }
            Isa::LanesInOrder(quarters);
            for (int k = 0; k < 4; ++k)
                Isa::Store(out + k * kPixels, quarters[k]);
        };
        int32_t i = 0;
        for (; i + kPixels <= count; i += kPixels)
            group(cells + static_cast<int64_t>(i) * 4, columns + i, leftWeights + i,
                  rightWeights + i);
        const int32_t left = count - i;
        if (left <= 0)
            return;
        // The last cells through a register's worth of cells whose unused
        // indexes read the row's first texel at weight 0.
        int32_t index[kPixels] = {};
        uint32_t l[kPixels] = {};
        uint32_t r[kPixels] = {};
        uint32_t out[4 * kPixels];
        for (int32_t k = 0; k < left; ++k)
        {
            index[k] = columns[i + k];
            l[k] = leftWeights[i + k];
            r[k] = rightWeights[i + k];
        }
        group(out, index, l, r);
        for (int32_t k = 0; k < 4 * left; ++k)
            cells[static_cast<int64_t>(i) * 4 + k] = out[k];
    }

    // Growing, the cells of a register read a few neighbouring texels: those
    // of one register of the row, from the first cell's column on (or the
    // row's last register), permuted, and of the register one texel on for
    // the right neighbours. False where the cells reach further, or the
    // instruction set has no permute.
    static bool NearTexels(const uint32_t* row, int32_t texels, R columns, int32_t first, R& left,
                           R& right)
    {
        if constexpr (!Isa::kPermutes)
        {
            return false;
        }
        else
        {
            const int32_t base = first < texels - kPixels ? first : texels - kPixels;
            if (base < 0)
                return false;
            const R at = Isa::Sub32(columns, Splat(static_cast<uint32_t>(base)));
            if (!Isa::AllUnder(at, kPixels))
                return false;
            left = Isa::Permute32(Isa::Load(row + base), at);
            // Past the row's end there is no right neighbour that weighs.
            const R next = base + kPixels < texels ? Isa::Load(row + base + 1)
                                                   : Isa::LoadFirst(row + base + 1, kPixels - 1);
            right = Isa::Permute32(next, at);
            return true;
        }
    }

    // The mix of kPixels cells of a and b, as packed values.
    static R SmoothMix(const uint32_t* a, R weightA, const uint32_t* b, R weightB)
    {
        R sums[4];
        for (int k = 0; k < 4; ++k)
            sums[k] = Isa::template Srl32<16>(
                Isa::Add32(Isa::MulLo32(Isa::Load(a + k * kPixels), weightA),
                           Isa::MulLo32(Isa::Load(b + k * kPixels), weightB)));
        return Isa::PackUnsigned8(sums);
    }

    // The display word of a value as a picture over a transparent one gives
    // it: each channel c down to 255 c / 256, which is c - 1 or 0, then
    // premultiplied by (alpha + 1) / 256. Alpha 0 leaves every channel 0.
    static R SmoothWord(R s)
    {
        const R c = Isa::SubSatU8(s, Splat(0x00010101));
        const R k2 = Isa::Add32(BothHalves(Alpha(s)), Splat(0x00010001));
        const R redBlue = Isa::template Srl16<8>(Isa::MulLo16(RedBlue(c), k2));
        const R green = Isa::And(Isa::MulLo16(GreenAlpha(c), k2), Splat(0xff00));
        return Isa::Or(Isa::Or(redBlue, green), Isa::And(s, Splat(0xff000000)));
    }

    template <bool Words>
    static void SmoothMixRows(uint32_t* out, const uint32_t* a, uint32_t weightA, const uint32_t* b,
                              uint32_t weightB, int32_t count)
    {
        const R wa = Splat(weightA);
        const R wb = Splat(weightB);
        auto group = [&](uint32_t* to, const uint32_t* pa, const uint32_t* pb)
        {
            const R values = SmoothMix(pa, wa, pb, wb);
            Isa::Store(to, Words ? SmoothWord(values) : values);
        };
        int32_t i = 0;
        for (; i + kPixels <= count; i += kPixels)
            group(out + i, a + static_cast<int64_t>(i) * 4, b + static_cast<int64_t>(i) * 4);
        const int32_t left = count - i;
        if (left <= 0)
            return;
        uint32_t restA[4 * kPixels] = {};
        uint32_t restB[4 * kPixels] = {};
        uint32_t rest[kPixels];
        for (int32_t k = 0; k < 4 * left; ++k)
        {
            restA[k] = a[static_cast<int64_t>(i) * 4 + k];
            restB[k] = b[static_cast<int64_t>(i) * 4 + k];
        }
        group(rest, restA, restB);
        for (int32_t k = 0; k < left; ++k)
            out[i + k] = rest[k];
    }

    static void SmoothMixRow(uint32_t* values, const uint32_t* a, uint32_t weightA,
                             const uint32_t* b, uint32_t weightB, int32_t count)
    {
        SmoothMixRows<false>(values, a, weightA, b, weightB, count);
    }

    static void SmoothMixWordsRow(uint32_t* words, const uint32_t* a, uint32_t weightA,
                                  const uint32_t* b, uint32_t weightB, int32_t count)
    {
        SmoothMixRows<true>(words, a, weightA, b, weightB, count);
    }

    // Rotations by nothing onto the 32-bit surface layout. Each texel's weight, its coverage x
    // its alpha >> 16, is taken in the high half of a lane as the high product of the coverage
    // and the texel's green-alpha half, then copied to both halves; the weights add up to 255
    // at most, so every weighted sum of a channel fits its 16-bit lane. The new channel is
    // its sum's top byte (scaled by the colour where coloured) plus the old one x
    // (256 - weights) >> 8, which stays below 255. Where no texel shows and the pixel has no
    // top byte, the write gives the pixel back: such groups are left.
    template <bool Colored>
    static void TranslationRect(uint32_t* dest, int64_t destPitch, const uint32_t* texels,
                                int64_t stride, int32_t u, int32_t v, int32_t count, int32_t rows,
                                const KernelColor& color)
    {
        // The coverage of the four texels as the per-pixel walk finds it, from odd fractions.
        const uint32_t fx = (static_cast<uint32_t>(u) & 0xfffe) + 1;
        const uint32_t fy = (static_cast<uint32_t>(v) & 0xfffe) + 1;
        const uint32_t gx = 0x10000 - fx;
        const uint32_t gy = 0x10000 - fy;
        const R cover[4] = {Splat(((gx * gy) >> 16) << 16), Splat(((fx * gy) >> 16) << 16),
                            Splat(((gx * fy) >> 16) << 16), Splat(((fx * fy) >> 16) << 16)};
        const R colorAlpha = Isa::Splat16(static_cast<uint16_t>(color.mAlpha));
        const R redScale = Splat(static_cast<uint32_t>(color.mRed + 1) << 16);
        const R greenScale = Splat(static_cast<uint32_t>(color.mGreen + 1));
        const R blueScale = Splat(static_cast<uint32_t>(color.mBlue + 1));
        const R greenByte = Splat(0xff00);
        auto group = [&](const R(&p)[4], R d) -> R
        {
            if (Isa::AllAlphaZero(Isa::Or(Isa::Or(p[0], p[1]), Isa::Or(p[2], p[3]))) &&
                Isa::AllAlphaZero(d))
                return d;
            R redBlue = Isa::Zero();
            R green = Isa::Zero();
            R total = Isa::Zero();
            for (int i = 0; i < 4; ++i)
            {
                const R greenAlpha = GreenAlpha(p[i]);
                const R high = Isa::MulHiU16(cover[i], greenAlpha);
                R w2 = Isa::Or(high, Isa::template Srl32<16>(high));
                if constexpr (Colored)
                    w2 = Isa::template Srl16<8>(Isa::MulLo16(w2, colorAlpha));
                redBlue = Isa::Add16(redBlue, Isa::MulLo16(w2, RedBlue(p[i])));
                green = Isa::Add16(green, Isa::MulLo16(w2, greenAlpha));
                total = Isa::Add16(total, w2);
            }
            const R keep = Isa::Sub16(Isa::Splat16(256), total);
            const R keptRedBlue = Isa::template Srl16<8>(Isa::MulLo16(RedBlue(d), keep));
            const R keptGreen = Isa::And(Isa::MulLo16(GreenAlpha(d), keep), greenByte);
            R newRedBlue, newGreen;
            if constexpr (Colored)
            {
                // Red (sum x (red + 1)) >> 16, blue ((sum >> 8) x (blue + 1)) >> 8, green as red
                // and moved up a byte.
                newRedBlue = Isa::Or(Isa::MulHiU16(redBlue, redScale),
                                     Isa::template Srl16<8>(
                                         Isa::MulLo16(Isa::template Srl16<8>(redBlue), blueScale)));
                newGreen = Isa::template Sll32<8>(Isa::MulHiU16(green, greenScale));
            }
            else
            {
                newRedBlue = Isa::template Srl16<8>(redBlue);
                newGreen = Isa::And(green, greenByte);
            }
            return Isa::Or(Isa::Add16(newRedBlue, keptRedBlue), Isa::Add32(newGreen, keptGreen));
        };
        for (int32_t j = 0; j < rows; ++j, dest += destPitch, texels += stride)
        {
            const uint32_t* below = texels + stride;
            int32_t i = 0;
            for (; i + kPixels <= count; i += kPixels)
            {
                const R p[4] = {Isa::Load(texels + i), Isa::Load(texels + i + 1),
                                Isa::Load(below + i), Isa::Load(below + i + 1)};
                Isa::Store(dest + i, group(p, Isa::Load(dest + i)));
            }
            const int32_t left = count - i;
            if (left <= 0)
                continue;
            // The last pixels read and write only their own lanes.
            const R p[4] = {Isa::LoadFirst(texels + i, left), Isa::LoadFirst(texels + i + 1, left),
                            Isa::LoadFirst(below + i, left), Isa::LoadFirst(below + i + 1, left)};
            Isa::StoreFirst(dest + i, group(p, Isa::LoadFirst(dest + i, left)), left);
        }
    }

private:
    // The 16-bit layouts: 16-bit lanes, twice a register's 32-bit pixels, each
    // channel's value v worked on alone in its own lanes; the products stay
    // below 2^15 (63 x 256 + 63 x 255 at most).
    static constexpr int32_t kPixels16 = 2 * kPixels;

    static R Load16(const uint16_t* p) { return Isa::Load(reinterpret_cast<const uint32_t*>(p)); }
    static void Store16(uint16_t* p, R v) { Isa::Store(reinterpret_cast<uint32_t*>(p), v); }

    // Calls op(dest + i, src + i) for each register of destination pixels, the
    // source words two registers of them. The pixels left over go through op
    // in scratch whose other lanes are 0, which op must compute lane by lane.
    template <typename Op>
    static void ForEach16(uint16_t* dest, const uint32_t* src, int32_t count, Op op)
    {
        int32_t i = 0;
        for (; i + kPixels16 <= count; i += kPixels16)
            op(dest + i, src ? src + i : nullptr);
        const int32_t left = count - i;
        if (left <= 0)
            return;
        // The words moved a register at a time (see ForEachRegister), the
        // pixels one by one: no instruction set here loads 16-bit lanes under
        // a mask, and a loop over a few costs less than a call to copy them.
        alignas(sizeof(R)) uint16_t scratchDest[kPixels16] = {};
        alignas(sizeof(R)) uint32_t scratchSrc[kPixels16];
        for (int32_t k = 0; k < left; ++k)
            scratchDest[k] = dest[i + k];
        if (src)
        {
            const uint32_t* words = src + i;
            Isa::Store(scratchSrc, left < kPixels ? Isa::LoadFirst(words, left) : Isa::Load(words));
            Isa::Store(scratchSrc + kPixels, left <= kPixels
                                                 ? Isa::Zero()
                                                 : Isa::LoadFirst(words + kPixels, left - kPixels));
        }
        op(scratchDest, src ? scratchSrc : nullptr);
        for (int32_t k = 0; k < left; ++k)
            dest[i + k] = scratchDest[k];
    }

    template <int GreenBits> struct Channels16
    {
        R red;
        R green;
        R blue;
    };

    template <int GreenBits> static Channels16<GreenBits> Split16(R pixels)
    {
        // Above 5-5-5's red is a bit of no channel.
        const R red = Isa::template Srl16<5 + GreenBits>(pixels);
        return {GreenBits == 6 ? red : Isa::And(red, Isa::Splat16(0x1f)),
                Isa::And(Isa::template Srl16<5>(pixels), Isa::Splat16((1 << GreenBits) - 1)),
                Isa::And(pixels, Isa::Splat16(0x1f))};
    }

    // Channel values no wider than their channels put back in place.
    template <int GreenBits> static R Join16(R red, R green, R blue)
    {
        return Isa::Or(
            Isa::Or(Isa::template Sll16<5 + GreenBits>(red), Isa::template Sll16<5>(green)), blue);
    }

    // (v x k + add) >> 8.
    static R Scale16(R v, R k, R add)
    {
        return Isa::template Srl16<8>(Isa::Add16(Isa::MulLo16(v, k), add));
    }

    // The low halves and the alphas of two registers of source words.
    static R SourcePixels16(const uint32_t* sp)
    {
        return Isa::PackLow16(Isa::Load(sp), Isa::Load(sp + kPixels));
    }
    struct Alphas16
    {
        R alpha;
        // The lanes whose alpha is 0, which leave the destination alone.
        R clear;
    };
    static Alphas16 SourceAlphas16(const uint32_t* sp)
    {
        const R alpha = Isa::PackSmall16(Isa::template Srl32<24>(Isa::Load(sp)),
                                         Isa::template Srl32<24>(Isa::Load(sp + kPixels)));
        return {alpha, Isa::CmpEq16(alpha, Isa::Zero())};
    }

public:
    // (((d & m) x keep + m) >> 8) & m is ((v x keep + max) >> 8) << shift.
    template <int GreenBits>
    static void Surface16FillBlendRow(uint16_t* dest, int32_t count, uint32_t value, uint32_t keep)
    {
        const R k = Isa::Splat16(static_cast<uint16_t>(keep));
        const R add = Isa::Splat16(static_cast<uint16_t>(value));
        const R five = Isa::Splat16(0x1f);
        const R greenMax = Isa::Splat16((1 << GreenBits) - 1);
        ForEach16(dest, nullptr, count,
                  [&](uint16_t* dp, const uint32_t*)
                  {
                      const Channels16<GreenBits> d = Split16<GreenBits>(Load16(dp));
                      const R scaled =
                          Join16<GreenBits>(Scale16(d.red, k, five), Scale16(d.green, k, greenMax),
                                            Scale16(d.blue, k, five));
                      Store16(dp, Isa::Add16(scaled, add));
                  });
    }

    template <int GreenBits>
    static void Surface16OverRow(uint16_t* dest, const uint32_t* src, int32_t count,
                                 const KernelColor&)
    {
        const R zero = Isa::Zero();
        const R full = Isa::Splat16(255);
        ForEach16(dest, src, count,
                  [&](uint16_t* dp, const uint32_t* sp)
                  {
                      const auto [alpha, clear] = SourceAlphas16(sp);
                      if (Isa::AllSet(clear))
                          return;
                      const R p = SourcePixels16(sp);
                      const R opaque = Isa::CmpEq16(alpha, full);
                      if (Isa::AllSet(opaque))
                      {
                          Store16(dp, p);
                          return;
                      }
                      const R d = Load16(dp);
                      const R keep = Isa::Sub16(Isa::Splat16(256), alpha);
                      const Channels16<GreenBits> c = Split16<GreenBits>(d);
                      const R blend = Isa::Add16(Join16<GreenBits>(Scale16(c.red, keep, zero),
                                                                   Scale16(c.green, keep, zero),
                                                                   Scale16(c.blue, keep, zero)),
                                                 p);
                      Store16(dp, Select(clear, d, Select(opaque, p, blend)));
                  });
    }

    // The modulation is the blend with keep 0, so both go through one formula.
    template <int GreenBits>
    static void Surface16OverColoredRow(uint16_t* dest, const uint32_t* src, int32_t count,
                                        const KernelColor& color)
    {
        const R full = Isa::Splat16(255);
        const R colorAlpha = Isa::Splat16(static_cast<uint16_t>(color.mAlpha));
        const bool opaqueColor = color.mAlpha == 255;
        const R weightRed = Isa::Splat16(static_cast<uint16_t>(color.mAddRed));
        const R weightGreen = Isa::Splat16(static_cast<uint16_t>(color.mAddGreen));
        const R weightBlue = Isa::Splat16(static_cast<uint16_t>(color.mAddBlue));
        const R five = Isa::Splat16(0x1f);
        const R greenMax = Isa::Splat16((1 << GreenBits) - 1);
        ForEach16(
            dest, src, count,
            [&](uint16_t* dp, const uint32_t* sp)
            {
                const auto [alpha, clear] = SourceAlphas16(sp);
                if (Isa::AllSet(clear))
                    return;
                R keep =
                    Isa::Sub16(Isa::Splat16(256), DivideBy255(Isa::MulLo16(alpha, colorAlpha)));
                if (opaqueColor)
                    keep = Isa::AndNot(Isa::CmpEq16(alpha, full), keep);
                const R d = Load16(dp);
                const Channels16<GreenBits> t = Split16<GreenBits>(d);
                const Channels16<GreenBits> s = Split16<GreenBits>(SourcePixels16(sp));
                const R red = Isa::And(Scale16(t.red, keep, Isa::MulLo16(s.red, weightRed)), five);
                const R green =
                    Isa::And(Scale16(t.green, keep, Isa::MulLo16(s.green, weightGreen)), greenMax);
                const R blue =
                    Isa::And(Scale16(t.blue, keep, Isa::MulLo16(s.blue, weightBlue)), five);
                Store16(dp, Select(clear, d, Join16<GreenBits>(red, green, blue)));
            });
    }

    // Products at most 63 x 255, sums at most 2 x 63: each channel saturates by a minimum.
    template <int GreenBits, bool Colored>
    static void Surface16AddRow(uint16_t* dest, const uint32_t* src, int32_t count,
                                const KernelColor& color)
    {
        const R weightRed = Isa::Splat16(static_cast<uint16_t>(color.mAddRed));
        const R weightGreen = Isa::Splat16(static_cast<uint16_t>(color.mAddGreen));
        const R weightBlue = Isa::Splat16(static_cast<uint16_t>(color.mAddBlue));
        const R five = Isa::Splat16(0x1f);
        const R greenMax = Isa::Splat16((1 << GreenBits) - 1);
        ForEach16(dest, src, count,
                  [&](uint16_t* dp, const uint32_t* sp)
                  {
                      const R p = SourcePixels16(sp);
                      // Words whose low 24 bits are 0 add nothing and leave the pixel.
                      const R byte = Splat(0xff);
                      const R third = Isa::PackSmall16(
                          Isa::And(Isa::template Srl32<16>(Isa::Load(sp)), byte),
                          Isa::And(Isa::template Srl32<16>(Isa::Load(sp + kPixels)), byte));
                      const R clear = Isa::CmpEq16(Isa::Or(p, third), Isa::Zero());
                      if (Isa::AllSet(clear))
                          return;
                      const R d = Load16(dp);
                      const Channels16<GreenBits> t = Split16<GreenBits>(d);
                      const Channels16<GreenBits> s = Split16<GreenBits>(p);
                      const auto add = [&](R v, R weight)
                      { return Colored ? Isa::template Srl16<8>(Isa::MulLo16(v, weight)) : v; };
                      const R red = Isa::Min16(Isa::Add16(t.red, add(s.red, weightRed)), five);
                      const R green =
                          Isa::Min16(Isa::Add16(t.green, add(s.green, weightGreen)), greenMax);
                      const R blue = Isa::Min16(Isa::Add16(t.blue, add(s.blue, weightBlue)), five);
                      Store16(dp, Select(clear, d, Join16<GreenBits>(red, green, blue)));
                  });
    }

    static constexpr const char* kName = Isa::kName;

    // Whether a and b hold the same bytes in [from, to), fewer than a group: read in words
    // that overlap rather than pass the end. The present compares many short runs (a row's
    // changed blocks are a few pixels wide), whose ends went to a library call each.
    static bool SameShortBytes(const uint8_t* a, const uint8_t* b, size_t from, size_t to)
    {
        const auto word = [](const uint8_t* p, auto value)
        {
            std::memcpy(&value, p, sizeof(value));
            return value;
        };
        const size_t count = to - from;
        if (count >= 8)
        {
            for (size_t i = from; i + 8 < to; i += 8)
                if (word(a + i, uint64_t{}) != word(b + i, uint64_t{}))
                    return false;
            return word(a + to - 8, uint64_t{}) == word(b + to - 8, uint64_t{});
        }
        if (count >= 4)
            return word(a + from, uint32_t{}) == word(b + from, uint32_t{}) &&
                   word(a + to - 4, uint32_t{}) == word(b + to - 4, uint32_t{});
        for (size_t i = from; i < to; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    // Whether the whole group of the present's comparison from byte i on agrees, a register or
    // two at a time.
    static bool SameGroup(const uint8_t* a, const uint8_t* b, size_t i)
    {
        constexpr size_t kGroup = Platform::kChangeGroupBytes;
        static_assert(kGroup % sizeof(R) == 0);
        R same = Isa::CmpEq32(LoadBytes(a + i), LoadBytes(b + i));
        for (size_t k = sizeof(R); k < kGroup; k += sizeof(R))
            same = Isa::And(same, Isa::CmpEq32(LoadBytes(a + i + k), LoadBytes(b + i + k)));
        return Isa::AllSet(same);
    }

    // The present's comparison, whole groups, and the short group at the end in words.
    static size_t FindDifferRow(const uint8_t* a, const uint8_t* b, size_t from, size_t to)
    {
        constexpr size_t kGroup = Platform::kChangeGroupBytes;
        size_t i = from;
        for (; i + kGroup <= to; i += kGroup)
            if (!SameGroup(a, b, i))
                return i;
        if (i < to && !SameShortBytes(a, b, i, to))
            return i;
        return to;
    }

    // From the last group back: a shorter last group in words, then whole groups.
    static size_t FindLastDifferRow(const uint8_t* a, const uint8_t* b, size_t from, size_t to)
    {
        constexpr size_t kGroup = Platform::kChangeGroupBytes;
        if (to <= from)
            return from;
        size_t end = to;
        const size_t last = from + (to - from - 1) / kGroup * kGroup;
        if (to - last < kGroup)
        {
            if (!SameShortBytes(a, b, last, to))
                return to;
            end = last;
        }
        for (; end > from; end -= kGroup)
            if (!SameGroup(a, b, end - kGroup))
                return end;
        return from;
    }

    // The present's row stretch: the groups of output pixels the map plans permute a register
    // of the row; the run's ragged ends (a register from its first pixel and one to its last,
    // over pixels written already) and the groups not planned work out their offsets the same
    // way; what lies further apart, and every pixel without a permute, as the scalar stretch.
    static void StretchRow(uint32_t* out, const uint32_t* row, const Platform::StretchMap& map,
                           int32_t from, int32_t to, uint32_t alpha)
    {
        if constexpr (!Isa::kPermutes)
        {
            Platform::ScalarChangeScan().mStretchRow(out, row, map, from, to, alpha);
        }
        else
        {
            static_assert(kPixels == Platform::kStretchGroup);
            if (to - from < kPixels || map.mLength < kPixels)
            {
                Platform::ScalarChangeScan().mStretchRow(out, row, map, from, to, alpha);
                return;
            }
            const R alphas = Splat(alpha);
            StretchNear(out, row, map, from, alphas, alpha);
            int32_t x = (from / kPixels + 1) * kPixels;
            for (; x + kPixels <= to; x += kPixels)
            {
                const int32_t first = map.mGroupFirst[x / kPixels];
                if (first < 0)
                {
                    StretchNear(out, row, map, x, alphas, alpha);
                    continue;
                }
                const R at = LoadColumns(map.mGroupOffsets + x);
                Isa::Store(out + x, Isa::Or(Isa::Permute32(Isa::Load(row + first), at), alphas));
            }
            if (x < to)
                StretchNear(out, row, map, to - kPixels, alphas, alpha);
        }
    }

    // The present's widening of 5-6-5 pixels, two registers of them a time in 16-bit lanes.
    static void WidenRow565(const uint8_t* row, uint32_t* out, int32_t count, uint32_t alpha)
    {
        const R alphaLow = Isa::Splat16(static_cast<uint16_t>(alpha & 0xffff));
        const R alphaHigh = Isa::Splat16(static_cast<uint16_t>(alpha >> 16));
        int32_t i = 0;
        for (; i + 2 * kPixels <= count; i += 2 * kPixels)
        {
            R first;
            R second;
            Widen565Lanes(LoadBytes(row + static_cast<size_t>(i) * 2), alphaLow, alphaHigh, first,
                          second);
            Isa::Store(out + i, first);
            Isa::Store(out + i + kPixels, second);
        }
        Platform::ScalarChangeScan().mWidenRow565(row + static_cast<size_t>(i) * 2, out + i,
                                                  count - i, alpha);
    }

    // The stretch of a 5-6-5 row straight from its 16-bit pixels, its groups walked as
    // StretchRow walks them: each register of output pixels permutes eight row pixels loaded
    // each into both halves of a lane, and widens only the pixels it picked. Without permutes
    // the pixels of two registers are picked one by one and widened together, which measures
    // faster than widening the row and stretching it after.
    static void StretchRow565(uint32_t* out, const uint8_t* row, const Platform::StretchMap& map,
                              int32_t from, int32_t to, uint32_t alpha)
    {
        if constexpr (!Isa::kPermutes)
        {
            const R alphaLow = Isa::Splat16(static_cast<uint16_t>(alpha & 0xffff));
            const R alphaHigh = Isa::Splat16(static_cast<uint16_t>(alpha >> 16));
            const int32_t* columns = map.mColumns;
            int32_t x = from;
            for (; x + 2 * kPixels <= to; x += 2 * kPixels)
            {
                alignas(sizeof(R)) uint16_t picked[2 * kPixels];
                for (int32_t k = 0; k < 2 * kPixels; ++k)
                    std::memcpy(&picked[k], row + static_cast<size_t>(columns[x + k]) * 2,
                                sizeof(uint16_t));
                R first;
                R second;
                Widen565Lanes(LoadBytes(reinterpret_cast<const uint8_t*>(picked)), alphaLow,
                              alphaHigh, first, second);
                Isa::Store(out + x, first);
                Isa::Store(out + x + kPixels, second);
            }
            Platform::ScalarChangeScan().mStretchRow565(out, row, map, x, to, alpha);
        }
        else
        {
            static_assert(kPixels == Platform::kStretchGroup);
            if (to - from < kPixels || map.mLength < kPixels)
            {
                Platform::ScalarChangeScan().mStretchRow565(out, row, map, from, to, alpha);
                return;
            }
            const R alphas = Splat(alpha);
            Stretch565Near(out, row, map, from, alphas, alpha);
            // Read once: as far as the compiler knows, the stores to out may change the map,
            // whose members it otherwise reads again for every group.
            const int32_t* const groupFirst = map.mGroupFirst;
            const int32_t* const groupOffsets = map.mGroupOffsets;
            int32_t group = from / kPixels + 1;
            int32_t x = group * kPixels;
            for (; x + kPixels <= to; x += kPixels, ++group)
            {
                const int32_t first = groupFirst[group];
                if (first < 0)
                {
                    Stretch565Near(out, row, map, x, alphas, alpha);
                    continue;
                }
                const R picked =
                    Isa::Permute32(Pixels565Twice(row, first), LoadColumns(groupOffsets + x));
                Isa::Store(out + x, Widen565Twice(picked, alphas));
            }
            if (x < to)
                Stretch565Near(out, row, map, to - kPixels, alphas, alpha);
        }
    }

    static PixelKernelTable Table() { return MakePixelKernelTable<SimdPixelKernels>(); }

private:
    // A member, not a lambda: GCC compiles a lambda's body for the baseline target, where an
    // AVX register cannot be returned as this file's target returns it.
    static R LoadBytes(const uint8_t* p) { return Isa::Load(reinterpret_cast<const uint32_t*>(p)); }
    static R LoadColumns(const int32_t* p)
    {
        return Isa::Load(reinterpret_cast<const uint32_t*>(p));
    }
    // A register of output pixels from x on, read from the row's register from the first one's
    // column on (or its last register) where all lie that close.
    static void StretchNear(uint32_t* out, const uint32_t* row, const Platform::StretchMap& map,
                            int32_t x, R alphas, uint32_t alpha)
    {
        int32_t first;
        R at;
        if (NearGroup(map, x, first, at))
            Isa::Store(out + x, Isa::Or(Isa::Permute32(Isa::Load(row + first), at), alphas));
        else
            Platform::ScalarChangeScan().mStretchRow(out, row, map, x, x + kPixels, alpha);
    }
    // The same for a 5-6-5 row.
    static void Stretch565Near(uint32_t* out, const uint8_t* row, const Platform::StretchMap& map,
                               int32_t x, R alphas, uint32_t alpha)
    {
        int32_t first;
        R at;
        if (NearGroup(map, x, first, at))
            Isa::Store(out + x,
                       Widen565Twice(Isa::Permute32(Pixels565Twice(row, first), at), alphas));
        else
            Platform::ScalarChangeScan().mStretchRow565(out, row, map, x, x + kPixels, alpha);
    }
    // The first row pixel of the register that the output pixels from x on would read from,
    // and their offsets from it; false where they lie further apart.
    static bool NearGroup(const Platform::StretchMap& map, int32_t x, int32_t& first, R& at)
    {
        const int32_t* columns = map.mColumns;
        const int32_t last = map.mLength - kPixels;
        first = columns[x] < last ? columns[x] : last;
        at = Isa::Sub32(LoadColumns(columns + x), Splat(static_cast<uint32_t>(first)));
        return Isa::AllUnder(at, kPixels);
    }

    // Two registers of 5-6-5 pixels in 16-bit lanes widened, with the alpha's halves, into
    // first and second: each channel's bits moved to the top of its byte with its top bits
    // repeated below, then blue-green and red-alpha halves interleaved.
    static void Widen565Lanes(R p, R alphaLow, R alphaHigh, R& first, R& second)
    {
        const R top5 = Isa::Splat16(0xF8);
        const R red =
            Isa::Or(Isa::And(Isa::template Srl16<8>(p), top5), Isa::template Srl16<13>(p));
        const R green = Isa::Or(Isa::And(Isa::template Srl16<3>(p), Isa::Splat16(0xFC)),
                                Isa::And(Isa::template Srl16<9>(p), Isa::Splat16(3)));
        const R blue = Isa::Or(Isa::And(Isa::template Sll16<3>(p), top5),
                               Isa::And(Isa::template Srl16<2>(p), Isa::Splat16(7)));
        Isa::Interleave16(Isa::Or(Isa::Or(blue, Isa::template Sll16<8>(green)), alphaLow),
                          Isa::Or(red, alphaHigh), first, second);
    }

    // The register of 5-6-5 pixels of row from column first on, each in both halves of its
    // lane. Half a register is read, so as to read nothing past the row's end.
    static R Pixels565Twice(const uint8_t* row, int32_t first)
    {
        const R pixels = Isa::LoadFirst(
            reinterpret_cast<const uint32_t*>(row + static_cast<size_t>(first) * 2), kPixels / 2);
        R twice;
        R rest;
        Isa::Interleave16(pixels, pixels, twice, rest);
        return twice;
    }
    // Those pixels widened as PixelWidening::Rgb565 widens them: a channel c of n bits becomes
    // c x (2^n + 1) >> (2n - 8), its bits written twice and cut to 8. Taken from bit s of a
    // 16-bit half, times (2^n + 1) x 2^(24 - s - 2n), it is that in the high half of the
    // product: red so in the lane's high half, green in the low half and moved up a byte by
    // the second product, blue, moved to the top of the low half first, below green.
    static R Widen565Twice(R twice, R alphas)
    {
        const R redGreen =
            Isa::MulHiU16(Isa::And(twice, Splat(0xF80007E0)), Splat(264u << 16 | 8320u));
        const R blue = Isa::MulHiU16(Isa::template Sll16<11>(twice), Splat(264));
        return Isa::Or(Isa::Or(Isa::MulLo16(redGreen, Splat(1u << 16 | 256u)), blue), alphas);
    }
};

} // namespace Vela
