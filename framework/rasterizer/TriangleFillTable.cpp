/*
 * Selects the span fill for a triangle through a table of function pointers, so that features and
 * format are decided once per call and not per pixel. InitTriangleFillers instantiates TriFill for
 * the useful feature sets of four formats and stores them in groups of 32. FillTriangle rebuilds
 * the same slot number from its flags and format code. Nothing here locks the table, so the stores
 * must be finished before any thread draws.
 */
#include "framework/rasterizer/TriangleFillTable.h"

#include "framework/rasterizer/TriangleFills.h"

#include <array>
#include <utility>

namespace Vela
{

TriangleFillFn TriangleFillTable[kTriangleFillSlots] = {};

void EmptyTriangleFill(const FillVertex*, void*, int32_t, const FillTexture*, const FillColor*) {}

namespace
{

// Entry N holds the fill for feature bits 16 + N; entry 9 is textured with texture alpha and
// bilinear.
template <class Format, size_t... N>
constexpr std::array<TriangleFillFn, sizeof...(N)> TexturedFills(std::index_sequence<N...>)
{
    return {&TriFill<Format, FillFeature_Textured | static_cast<uint32_t>(N)>...};
}

// One format's 32 slots: untextured slots ignore the bilinear and texture
// alpha bits, and draw nothing without vertex colour.
template <class Format> void StoreGroup(int32_t group)
{
    constexpr auto textured = TexturedFills<Format>(std::make_index_sequence<16>());
    for (uint32_t n = 0; n < 32; ++n)
    {
        // Slot 2, global colour alone, keeps this empty fill; slot 13 drops two ignored bits and
        // gets the same fill as slot 4.
        TriangleFillFn fill = &EmptyTriangleFill;
        if (n & FillFeature_Textured)
            fill = textured[n & 15];
        else if (n & FillFeature_VertexColor)
            fill = (n & FillFeature_GlobalColor)
                       ? &TriFill<Format, FillFeature_VertexColor | FillFeature_GlobalColor>
                       : &TriFill<Format, FillFeature_VertexColor>;
        TriangleFillTable[group + static_cast<int32_t>(n)] = fill;
    }
}

} // namespace

void InitTriangleFillers()
{
    // These offsets must agree with TriangleFillGroup.
    StoreGroup<FillArgb8888>(0);
    StoreGroup<FillRgb888>(32);
    StoreGroup<FillRgb565>(64);
    StoreGroup<FillRgb555>(96);
}

int32_t TriangleFillGroup(int32_t formatCode)
{
    switch (formatCode)
    {
        case FillFormatCode_Rgb888:
            return 32;
        case FillFormatCode_Rgb565:
            return 64;
        case FillFormatCode_Rgb555:
            return 96;
        default:
            return 0;
    }
}

void FillTriangle(bool textured, bool textureAlpha, bool vertexColor, bool globalColor,
                  const FillVertex* vertices, void* destBits, int32_t destPitch,
                  const FillTexture* texture, const FillColor* color, int32_t formatCode,
                  bool bilinear)
{
    // The bit values must match FillFeature. Textured with vertex colour in 0x565 gives 16 + 4 +
    // 64 = 84; the highest slot is 31 + 96 = 127.
    const int32_t slot = (textured ? 16 : 0) | (textureAlpha ? 8 : 0) | (vertexColor ? 4 : 0) |
                         (globalColor ? 2 : 0) | (bilinear ? 1 : 0);
    const TriangleFillFn fill = TriangleFillTable[slot + TriangleFillGroup(formatCode)];
    if (fill)
        fill(vertices, destBits, destPitch, texture, color);
}

} // namespace Vela
