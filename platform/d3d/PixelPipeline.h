#pragma once

#include "platform/d3d/Direct3DTypes.h"
#include "platform/d3d/TextureSampler.h"
#include "platform/desktop/PixelWidening.h"
#include "platform/raster/TriangleWalk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Platform
{

// What happens to each covered pixel of a draw: the texture stages turn the
// texel and the vertex colour into a colour, which is blended into the
// render target. Colours are 0xAARRGGBB words with 8-bit channels.

namespace PixelMath
{

// x * y / 255 rounded to nearest, exact for all 8-bit inputs.
inline uint32_t Mul8(uint32_t x, uint32_t y)
{
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t Channel(uint32_t word, int shift)
{
    return (word >> shift) & 0xFF;
}

inline uint32_t Modulate(uint32_t x, uint32_t y)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= Mul8(Channel(x, shift), Channel(y, shift)) << shift;
    return out;
}

// (a x fa + b x fb) / 255 rounded, for red, green and blue at once; fa + fb
// is at most 255, so each sum fits its 16 bits.
inline uint32_t MixColor(uint32_t a, uint32_t b, uint32_t fa, uint32_t fb)
{
    uint32_t redBlue = (a & 0xFF00FF) * fa + (b & 0xFF00FF) * fb + 0x800080;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t green = ((a >> 8) & 0xFF) * fa + ((b >> 8) & 0xFF) * fb + 0x80;
    green = ((green + (green >> 8)) >> 8) & 0xFF;
    return redBlue | green << 8;
}

inline uint32_t AddSaturated(uint32_t x, uint32_t y)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min<uint32_t>(Channel(x, shift) + Channel(y, shift), 255) << shift;
    return out;
}

} // namespace PixelMath

// Render-target layouts: Read gives 0x00RRGGBB (narrow channels widened by
// repeating their top bits), Write keeps the top bits of each channel.
struct TargetRgb565
{
    using Pixel = uint16_t;
    static uint32_t Read(Pixel p) { return PixelWidening::Rgb565(p); }
    static Pixel Write(uint32_t c)
    {
        return static_cast<Pixel>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F));
    }
};

struct TargetRgb555
{
    using Pixel = uint16_t;
    static uint32_t Read(Pixel p) { return PixelWidening::Rgb555(p); }
    static Pixel Write(uint32_t c)
    {
        return static_cast<Pixel>(((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x1F));
    }
};

// 32 bits without alpha: the top byte is written 0.
struct TargetRgb8888
{
    using Pixel = uint32_t;
    static uint32_t Read(Pixel p) { return p & 0xFFFFFF; }
    static Pixel Write(uint32_t c) { return c & 0xFFFFFF; }
};

// Three bytes per pixel, blue first.
struct Pixel24
{
    uint8_t mBytes[3];
};
static_assert(sizeof(Pixel24) == 3);

struct TargetRgb888
{
    using Pixel = Pixel24;
    static uint32_t Read(Pixel p)
    {
        return p.mBytes[0] | (uint32_t{p.mBytes[1]} << 8) | (uint32_t{p.mBytes[2]} << 16);
    }
    static Pixel Write(uint32_t c)
    {
        return {
            {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)}};
    }
};

// One texture stage: its operations and arguments.
struct StageOps
{
    DWORD mColorOp = D3DTOP_DISABLE;
    DWORD mColorArg1 = D3DTA_TEXTURE;
    DWORD mColorArg2 = D3DTA_CURRENT;
    DWORD mAlphaOp = D3DTOP_DISABLE;
    DWORD mAlphaArg1 = D3DTA_TEXTURE;
    DWORD mAlphaArg2 = D3DTA_CURRENT;
};

// How stage 0 (and 1) turn texel and vertex colour into the drawn colour.
enum class CombineMode
{
    Texel,             // the texel as it is (modulated by opaque white)
    TexelTimesDiffuse, // both channels groups modulated
    General            // the stages' operations one by one
};

enum class BlendMode
{
    Replace,  // no blending, or ONE / ZERO
    Over,     // SRCALPHA / INVSRCALPHA
    AddAlpha, // SRCALPHA / ONE
    AddOne,   // ONE / ONE
    General
};

// Everything a draw's pixels need, fixed for the whole draw.
struct PixelState
{
    TextureView mTexture[2];
    bool mHasTexture[2] = {false, false};
    bool mStage1 = false;
    StageOps mOps[2];
    CombineMode mCombine = CombineMode::General;
    BlendMode mBlend = BlendMode::Replace;
    DWORD mSrcBlend = D3DBLEND_ONE;
    DWORD mDestBlend = D3DBLEND_ZERO;
    // The vertex colour when all vertices of a triangle share it.
    uint32_t mDiffuse = 0xFFFFFFFF;
    // Stage 1 coordinates as planes over the pixel position (texel units):
    // u = mU1[0] x + mU1[1] y + mU1[2].
    double mU1[3] = {0, 0, 0};
    double mV1[3] = {0, 0, 0};
};

namespace PixelStages
{

inline uint32_t Argument(DWORD arg, uint32_t texel, uint32_t current, uint32_t diffuse)
{
    switch (arg & D3DTA_SELECTMASK)
    {
        case D3DTA_TEXTURE:
            return texel;
        case D3DTA_CURRENT:
            return current;
        default:
            return diffuse;
    }
}

inline uint32_t Operate(DWORD op, uint32_t a1, uint32_t a2)
{
    switch (op)
    {
        case D3DTOP_SELECTARG1:
            return a1;
        case D3DTOP_SELECTARG2:
            return a2;
        case D3DTOP_MODULATE:
            return PixelMath::Modulate(a1, a2);
        case D3DTOP_ADD:
            return PixelMath::AddSaturated(a1, a2);
        default:
            return a1;
    }
}

// One stage over the current colour; a disabled colour operation passes the
// current colour on, a disabled alpha operation its alpha.
inline uint32_t Stage(const StageOps& ops, uint32_t texel, uint32_t current, uint32_t diffuse)
{
    if (ops.mColorOp == D3DTOP_DISABLE)
        return current;
    const uint32_t color = Operate(ops.mColorOp, Argument(ops.mColorArg1, texel, current, diffuse),
                                   Argument(ops.mColorArg2, texel, current, diffuse));
    uint32_t alpha = current;
    if (ops.mAlphaOp != D3DTOP_DISABLE)
        alpha = Operate(ops.mAlphaOp, Argument(ops.mAlphaArg1, texel, current, diffuse),
                        Argument(ops.mAlphaArg2, texel, current, diffuse));
    return (alpha & 0xFF000000u) | (color & 0xFFFFFF);
}

inline uint32_t Factor(DWORD blend, uint32_t sa)
{
    switch (blend)
    {
        case D3DBLEND_ZERO:
            return 0;
        case D3DBLEND_SRCALPHA:
            return sa;
        case D3DBLEND_INVSRCALPHA:
            return 255 - sa;
        default:
            return 255;
    }
}

} // namespace PixelStages

// The per-pixel program of the span walk for one target layout and texture
// layout; kVertexColors when the vertex colour varies across the triangle.
// The generic program reads the texture layout at run time, always
// interpolates the vertex colour and runs stage 1 when it is on: it draws
// lines, points and two-texture triangles.
template <class Target, TexelLayout Layout, bool kTextured, bool kVertexColors, bool kGeneric>
class DeviceShader
{
public:
    using Pixel = typename Target::Pixel;
    static constexpr bool kTexture = kTextured;
    static constexpr bool kVertexColor = kVertexColors || kGeneric;

    explicit DeviceShader(const PixelState& state) : mState(state) {}

    // The colour of the pixel at column x, row y (read by stage 1 only).
    uint32_t Color(const SpanAttributes& at, int32_t x, int32_t y) const
    {
        const uint32_t diffuse = kVertexColor
                                     ? ((at.a >> 16) & 0xFF) << 24 | ((at.r >> 16) & 0xFF) << 16 |
                                           ((at.g >> 16) & 0xFF) << 8 | ((at.b >> 16) & 0xFF)
                                     : mState.mDiffuse;
        uint32_t texel = 0xFFFFFFFF;
        if constexpr (kGeneric)
        {
            if (mState.mHasTexture[0])
                texel = SampleAny(mState.mTexture[0], at.u, at.v);
        }
        else if constexpr (kTextured)
        {
            texel = Sample<Layout>(mState.mTexture[0], at.u, at.v);
        }
        uint32_t color;
        switch (mState.mCombine)
        {
            case CombineMode::Texel:
                color = texel;
                break;
            case CombineMode::TexelTimesDiffuse:
                // Opaque white changes nothing.
                color = diffuse == 0xFFFFFFFF ? texel : PixelMath::Modulate(texel, diffuse);
                break;
            default:
                color = PixelStages::Stage(mState.mOps[0], texel, diffuse, diffuse);
                break;
        }
        if constexpr (kGeneric)
        {
            if (mState.mStage1)
                color = PixelStages::Stage(mState.mOps[1], SecondTexel(x, y), color, diffuse);
        }
        return color;
    }

    void operator()(Pixel& d, const SpanAttributes& at) const requires(!kGeneric)
    {
        Put(d, Color(at, 0, 0));
    }

    // The generic program takes the pixel's position, where stage 1 samples.
    void operator()(Pixel& d, const SpanAttributes& at, int32_t x,
                    int32_t y) const requires kGeneric
    {
        Put(d, Color(at, x, y));
    }

private:
    // Blends colour c into the pixel.
    void Put(Pixel& d, uint32_t c) const
    {
        const uint32_t sa = c >> 24;
        switch (mState.mBlend)
        {
            case BlendMode::Replace:
                d = Target::Write(c);
                return;
            case BlendMode::Over:
                if (sa == 0)
                    return;
                if (sa == 255)
                {
                    d = Target::Write(c);
                    return;
                }
                d = Target::Write(PixelMath::MixColor(c, Target::Read(d), sa, 255 - sa));
                return;
            case BlendMode::AddAlpha:
                if (sa == 0)
                    return;
                d = Target::Write(
                    PixelMath::AddSaturated(PixelMath::MixColor(c, 0, sa, 0), Target::Read(d)));
                return;
            case BlendMode::AddOne:
                d = Target::Write(PixelMath::AddSaturated(c & 0xFFFFFF, Target::Read(d)));
                return;
            default:
                d = Target::Write(Mix(c, Target::Read(d), PixelStages::Factor(mState.mSrcBlend, sa),
                                      PixelStages::Factor(mState.mDestBlend, sa)));
                return;
        }
    }

    // Stage 1's texel under the pixel at (x, y), its coordinates taken from the planes.
    uint32_t SecondTexel(int32_t x, int32_t y) const
    {
        if (!mState.mHasTexture[1])
            return 0xFFFFFFFF;
        const double u = mState.mU1[0] * x + mState.mU1[1] * y + mState.mU1[2];
        const double v = mState.mV1[0] * x + mState.mV1[1] * y + mState.mV1[2];
        return SampleAny(mState.mTexture[1], TexelFixed(u), TexelFixed(v));
    }

    // source x fs + destination x fd per colour channel, saturated.
    static uint32_t Mix(uint32_t s, uint32_t d, uint32_t fs, uint32_t fd)
    {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8)
        {
            const uint32_t sum = PixelMath::Mul8(PixelMath::Channel(s, shift), fs) +
                                 PixelMath::Mul8(PixelMath::Channel(d, shift), fd);
            out |= std::min<uint32_t>(sum, 255) << shift;
        }
        return out;
    }

    const PixelState& mState;
};

} // namespace Platform
