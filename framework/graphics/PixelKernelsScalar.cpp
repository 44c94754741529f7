/*
 * Plain C++ loops for the software drawing code: blends, additive writes, fills, smooth stretches
 * and 16-bit surface writes, one pixel at a time. A packed colour is first unpacked into a
 * KernelColor with its weights worked out, and the row functions then apply a PixelMath or
 * SurfacePixelMath formula, or their own 16-bit arithmetic, to each pixel. Rect repeats a row
 * function over a rectangle. The row functions keep no state between calls, and ScalarPixelKernels
 * hands them out through one shared table. Unlike Sse2PixelKernels, which can return null, it
 * returns a reference on every platform.
 */
#include "framework/graphics/PixelKernels.h"

#include "framework/graphics/DDImageRotateKernels.h"
#include "framework/graphics/PixelMath.h"

#include <algorithm>
#include <cstring>

namespace Vela
{

// Folds the alpha into each channel once, so the additive and surface formulas need a single
// weight per channel. The division truncates: 0x80ff4000 gives alpha 128, an added red of 128 *
// 255 / 255 = 128 and an added green of 128 * 64 / 255 = 32. Only the saturation pointer is
// stored, so the table must outlive the colour wherever the colour is used for additive writes.
KernelColor KernelColor::FromPacked(uint32_t packed, const uint8_t* saturation)
{
    KernelColor color;
    color.mAlpha = static_cast<int32_t>(packed >> 24);
    color.mRed = static_cast<int32_t>((packed >> 16) & 0xff);
    color.mGreen = static_cast<int32_t>((packed >> 8) & 0xff);
    color.mBlue = static_cast<int32_t>(packed & 0xff);
    color.mAddRed = color.mAlpha * color.mRed / 255;
    color.mAddGreen = color.mAlpha * color.mGreen / 255;
    color.mAddBlue = color.mAlpha * color.mBlue / 255;
    color.mSaturation = saturation;
    return color;
}

namespace
{

// MakePixelKernelTable receives this type as its template argument, so the methods are static and
// need no instance. Unnamed parameters keep a method's signature in line with its siblings when
// the formula has no use for the value.
struct ScalarKernels
{
    static constexpr const char* kName = "scalar";

    // The row function is a template argument, so the call is fixed at compile time. Pitches count
    // pixels, not bytes, because they offset uint32_t pointers; the 64-bit product keeps tall or
    // wide pictures from overflowing. Rows run from top to bottom, and a height of zero or less
    // draws nothing.
    template <BlitRowFn Row>
    static void Rect(uint32_t* dest, int64_t destPitch, const uint32_t* src, int64_t srcPitch,
                     int32_t width, int32_t height, const KernelColor& color)
    {
        for (int32_t j = 0; j < height; ++j)
            Row(dest + j * destPitch, src + j * srcPitch, width, color);
    }

    // The formula divides by the resulting alpha, which cannot be 0 there because a source alpha
    // of 0 returns early. Half-transparent source (128) over a clear destination gives alpha 128
    // and source weight 255; over an opaque one it gives alpha 255 and weight 128.
    static void BlendOverRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor&)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = PixelMath::BlendOver(src[i], dest[i]);
    }

    static void BlendOverColoredRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                    const KernelColor& color)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = PixelMath::BlendOverColored(src[i], dest[i], color);
    }

    // Forces the result's alpha to 255 whatever the destination held. A source alpha of 255 is not
    // an exact copy here: white over black gives 255 * 255 >> 8 = 254, which is why OverOpaque
    // copies such pixels instead.
    static void BlendOntoOpaqueRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                   const KernelColor&)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = PixelMath::BlendOntoOpaque(src[i], dest[i]);
    }

    static void CopyRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor&)
    {
        // A negative count would turn into a huge size_t, hence the test. memmove lets source and
        // destination overlap within the row.
        if (count > 0)
            std::memmove(dest, src, static_cast<size_t>(count) * sizeof(uint32_t));
    }

    // Chooses per pixel, so the source may mix opaque, clear and partial pixels freely.
    static void OverOpaqueRow(uint32_t* dest, const uint32_t* src, int32_t count,
                              const KernelColor&)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = PixelMath::OverOpaque(src[i], dest[i]);
    }

    // The source alpha is ignored and the destination's is kept. The saturation table is indexed
    // by the plain sum of two channels, so it needs entries up to 255 + 255 = 510.
    static void AddWhiteRow(uint32_t* dest, const uint32_t* src, int32_t count,
                            const KernelColor& color)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = PixelMath::AddWhite(src[i], dest[i], color.mSaturation);
    }

    static void AddWhiteAlphaRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                 const KernelColor& color)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = PixelMath::AddWhiteAlpha(src[i], dest[i], color.mSaturation);
    }

    static void AddColoredRow(uint32_t* dest, const uint32_t* src, int32_t count,
                              const KernelColor& color)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = PixelMath::AddColored(src[i], dest[i], color);
    }

    // Weighs the source by its own alpha as well as by the colour. Blue is truncated twice and red
    // and green once, so the three channels can't share one expression without changing pixels.
    static void AddColoredAlphaRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                   const KernelColor& color)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = PixelMath::AddColoredAlpha(src[i], dest[i], color);
    }

    static void FillBlendRow(uint32_t* dest, int32_t count, uint32_t color)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = PixelMath::BlendOver(color, dest[i]);
    }

    // Expects premultiplied source words. With alpha 128 a channel is at most 128 and the
    // destination keeps at most 255 * 128 >> 8 = 127, so the unclamped sum stays within 255 and
    // doesn't carry into the next channel.
    static void SurfaceOverRow(uint32_t* dest, const uint32_t* src, int32_t count,
                               const KernelColor&)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = SurfacePixelMath::Over(src[i], dest[i]);
    }

    static void SurfaceOverColoredRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                      const KernelColor& color)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = SurfacePixelMath::OverColored(src[i], dest[i], color);
    }

    // Any alpha other than 0 copies the whole word, with no blending.
    static void SurfaceCopyKeyedRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                    const KernelColor&)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = SurfacePixelMath::CopyKeyed(src[i], dest[i]);
    }

    static void SurfaceAddRow(uint32_t* dest, const uint32_t* src, int32_t count,
                              const KernelColor&)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = SurfacePixelMath::Add(src[i], dest[i]);
    }

    static void SurfaceAddColoredRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                     const KernelColor& color)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = SurfacePixelMath::AddColored(src[i], dest[i], color);
    }

    // Takes source pixels that are not premultiplied, and adds half a unit to each channel before
    // the shift to round it.
    static void SurfaceVolatileRow(uint32_t* dest, const uint32_t* src, int32_t count,
                                   const KernelColor&)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = SurfacePixelMath::Volatile(src[i], dest[i]);
    }

    // The value is added as it stands and weight is the destination's share out of 256, so the
    // caller must have scaled the value already; nothing clamps the sum.
    static void SurfaceFillBlendRow(uint32_t* dest, int32_t count, uint32_t value, uint32_t weight)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = SurfacePixelMath::FillBlend(dest[i], value, weight);
    }

    static void SurfaceFillAddRow(uint32_t* dest, int32_t count, uint32_t value, uint32_t)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = SurfacePixelMath::FillAdd(dest[i], value);
    }

    // Premultiplies by (alpha + 1) / 256, so opaque pixels keep their exact channels and alpha 0
    // gives 0.
    static void SurfaceWordsRow(uint32_t* dest, const uint32_t* src, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            dest[i] = SurfacePixelMath::Word(src[i]);
    }

    // Horizontal pass of the smooth stretch. Each output pixel becomes four unshifted sums, in the
    // order blue, green, red, alpha, and SmoothMixRow later combines two such rows. Keeping the
    // full sums leaves the rounding to that last step.
    static void SmoothColumnsRow(uint32_t* cells, const uint32_t* row, int32_t,
                                 const int32_t* columns, const uint32_t* leftWeights,
                                 const uint32_t* rightWeights, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            const uint32_t left = row[columns[i]];
            // The right neighbour is read only when it has weight, so a column on the last pixel
            // of the row doesn't read past its end.
            const uint32_t right = row[columns[i] + (rightWeights[i] != 0 ? 1 : 0)];
            const uint32_t l = leftWeights[i];
            const uint32_t r = rightWeights[i];
            uint32_t* cell = cells + static_cast<int64_t>(i) * 4;
            for (int c = 0; c < 4; ++c)
                cell[c] = l * ((left >> (8 * c)) & 0xff) + r * ((right >> (8 * c)) & 0xff);
        }
    }

    // Vertical pass over two rows of cells. The shift by 16 removes both passes' weights together:
    // for weights out of 256, pixels 100 and 200 at 192 and 64 give a cell of 32000, and two equal
    // rows at 128 each give 8192000 >> 16 = 125.
    static void SmoothMixRow(uint32_t* values, const uint32_t* a, uint32_t weightA,
                             const uint32_t* b, uint32_t weightB, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            uint32_t value = 0;
            for (int c = 0; c < 4; ++c)
            {
                const int64_t k = static_cast<int64_t>(i) * 4 + c;
                const uint32_t sum = weightA * a[k] + weightB * b[k];
                // Clamped so that weights summing to slightly more than one can't spill into the
                // next channel.
                value |= (sum >> 16 < 255 ? sum >> 16 : 255) << (8 * c);
            }
            values[i] = value;
        }
    }

    static void SmoothMixWordsRow(uint32_t* words, const uint32_t* a, uint32_t weightA,
                                  const uint32_t* b, uint32_t weightB, int32_t count)
    {
        // Mixes into words first and then converts them in place. OverClear must come before Word,
        // as it scales the colour that Word premultiplies: an opaque channel of 200 becomes 200 *
        // 255 >> 8 = 199.
        SmoothMixRow(words, a, weightA, b, weightB, count);
        for (int32_t i = 0; i < count; ++i)
            words[i] = SurfacePixelMath::Word(PixelMath::OverClear(words[i]));
    }

    // The 16-bit layouts' masks of red, green and blue.
    template <int GreenBits> static constexpr uint32_t Mask16(int c)
    {
        // Six green bits give 0xf800, 0x7e0 and 0x1f; five give 0x7c00, 0x3e0 and 0x1f.
        return c == 0 ? 0x1fu << (5 + GreenBits) : c == 1 ? ((1u << GreenBits) - 1) << 5 : 0x1fu;
    }

    template <int GreenBits>
    static void Surface16FillBlendRow(uint16_t* dest, int32_t count, uint32_t value, uint32_t keep)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            const uint32_t d = dest[i];
            uint32_t result = value;
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t m = Mask16<GreenBits>(c);
                // Adding the mask lets a full channel survive a keep of 255: 31 * 255 + 31 = 7936,
                // and >> 8 gives 31, where the bare product would give 30.
                result += (((d & m) * keep + m) >> 8) & m;
            }
            dest[i] = static_cast<uint16_t>(result);
        }
    }

    // Source words carry alpha in the top byte and a premultiplied colour, already in the
    // surface's layout, in the low 16 bits.
    template <int GreenBits>
    static void Surface16OverRow(uint16_t* dest, const uint32_t* src, int32_t count,
                                 const KernelColor&)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            const uint32_t p = src[i];
            const uint32_t alpha = p >> 24;
            if (alpha == 0)
                continue;
            if (alpha == 255)
            {
                dest[i] = static_cast<uint16_t>(p);
                continue;
            }
            const uint32_t d = dest[i];
            uint32_t result = 0;
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t m = Mask16<GreenBits>(c);
                result += (((d & m) * (256 - alpha)) >> 8) & m;
            }
            // The cast drops the alpha that came along with p.
            dest[i] = static_cast<uint16_t>(result + p);
        }
    }

    template <int GreenBits>
    static void Surface16OverColoredRow(uint16_t* dest, const uint32_t* src, int32_t count,
                                        const KernelColor& color)
    {
        const uint32_t colorAlpha = static_cast<uint32_t>(color.mAlpha);
        const uint32_t weight[3] = {static_cast<uint32_t>(color.mAddRed),
                                    static_cast<uint32_t>(color.mAddGreen),
                                    static_cast<uint32_t>(color.mAddBlue)};
        for (int32_t i = 0; i < count; ++i)
        {
            const uint32_t p = src[i];
            const uint32_t alpha = p >> 24;
            if (alpha == 0)
                continue;
            const bool modulate = alpha == 255 && colorAlpha == 255;
            // At full alpha the general formula would still keep 1 / 256 of the destination. That
            // shows: a source of 31 at weight 255 gives 7905 >> 8 = 30, but one more 31 from the
            // destination would lift it to 31.
            const uint32_t keep = modulate ? 0 : 256 - (alpha * colorAlpha) / 255;
            const uint32_t d = dest[i];
            uint32_t result = 0;
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t m = Mask16<GreenBits>(c);
                result += (((d & m) * keep + (p & m) * weight[c]) >> 8) & m;
            }
            dest[i] = static_cast<uint16_t>(result);
        }
    }

    template <int GreenBits, bool Colored>
    static void Surface16AddRow(uint16_t* dest, const uint32_t* src, int32_t count,
                                const KernelColor& color)
    {
        const uint32_t weight[3] = {static_cast<uint32_t>(color.mAddRed),
                                    static_cast<uint32_t>(color.mAddGreen),
                                    static_cast<uint32_t>(color.mAddBlue)};
        for (int32_t i = 0; i < count; ++i)
        {
            const uint32_t p = src[i];
            // Adding black changes nothing, so the pixel is skipped.
            if ((p & 0xffffff) == 0)
                continue;
            const uint32_t d = dest[i];
            uint32_t result = 0;
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t m = Mask16<GreenBits>(c);
                const int shift = c == 0 ? 5 + GreenBits : c == 1 ? 5 : 0;
                const uint32_t added =
                    Colored ? (((p & m) >> shift) * weight[c]) >> 8 : (p & m) >> shift;
                // Channels are moved down to bit 0 to be clamped at their own maximum, since a
                // carry would corrupt the neighbouring channel. With six green bits, 40 + 30 = 70
                // becomes 63.
                result |= std::min(added + ((d & m) >> shift), m >> shift) << shift;
            }
            dest[i] = static_cast<uint16_t>(result);
        }
    }

    // The rotation's own per-pixel writes.
    template <bool Colored>
    static void TranslationRect(uint32_t* dest, int64_t destPitch, const uint32_t* texels,
                                int64_t stride, int32_t u, int32_t v, int32_t count, int32_t rows,
                                const KernelColor& color)
    {
        using SurfaceRotate::Write;
        const SurfaceChannels channels{};
        const SurfaceRotateSimd::Rgb888 format(SurfaceTarget{}, channels);
        const SurfaceColor surfaceColor(Color(color.mRed, color.mGreen, color.mBlue, color.mAlpha));
        // Each row passes the same u and v and moves the texel pointer by stride instead, reusing
        // the rotation's span so that its pixel formulas are not repeated here.
        for (int32_t j = 0; j < rows; ++j)
            SurfaceRotate::Span<Colored ? Write::NormalColored : Write::NormalWhite>(
                dest + j * destPitch, format, DirectTexels{texels + j * stride}, 0, stride, u, v,
                0x10000, 0, count, surfaceColor);
    }

    // The present's own scalar comparison, stretches and widening.
    static size_t FindDifferRow(const uint8_t* a, const uint8_t* b, size_t from, size_t to)
    {
        return Platform::ScalarChangeScan().mFindDiffer(a, b, from, to);
    }
    static size_t FindLastDifferRow(const uint8_t* a, const uint8_t* b, size_t from, size_t to)
    {
        return Platform::ScalarChangeScan().mFindLastDiffer(a, b, from, to);
    }
    static void StretchRow(uint32_t* out, const uint32_t* row, const Platform::StretchMap& map,
                           int32_t from, int32_t to, uint32_t alpha)
    {
        Platform::ScalarChangeScan().mStretchRow(out, row, map, from, to, alpha);
    }
    // Source comes first and destination second here, the reverse of the stretches.
    static void WidenRow565(const uint8_t* row, uint32_t* out, int32_t count, uint32_t alpha)
    {
        Platform::ScalarChangeScan().mWidenRow565(row, out, count, alpha);
    }
    static void StretchRow565(uint32_t* out, const uint8_t* row, const Platform::StretchMap& map,
                              int32_t from, int32_t to, uint32_t alpha)
    {
        Platform::ScalarChangeScan().mStretchRow565(out, row, map, from, to, alpha);
    }
};

} // namespace

const PixelKernelTable& ScalarPixelKernels()
{
    // Built on the first call, with initialization that is thread-safe in C++, and shared by later
    // callers for the rest of the program.
    static const PixelKernelTable table = MakePixelKernelTable<ScalarKernels>();
    return table;
}

} // namespace Vela
