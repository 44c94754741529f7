#pragma once

#include "platform/raster/FixedPoint.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Platform
{

// One vertex as the walk receives it: every value 16.16 fixed point. a, r,
// g, b (0..255 in the integer part) matter only to shaders with vertex
// colour, u and v (texels) only to textured shaders.
struct SpanVertex
{
    int32_t x;
    int32_t y;
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t u;
    int32_t v;
};

// The values interpolated at one pixel, 16.16 as unsigned patterns: the
// vertex colour (a, r, g, b) and the texel position (u, v).
struct SpanAttributes
{
    uint32_t a = 0;
    uint32_t r = 0;
    uint32_t g = 0;
    uint32_t b = 0;
    uint32_t u = 0;
    uint32_t v = 0;
};

namespace TriangleWalkDetail
{

constexpr int kAttributeCount = 6;

inline int32_t Attribute(const SpanVertex& vertex, int i)
{
    switch (i)
    {
        case 0:
            return vertex.a;
        case 1:
            return vertex.r;
        case 2:
            return vertex.g;
        case 3:
            return vertex.b;
        case 4:
            return vertex.u;
        default:
            return vertex.v;
    }
}

inline void SetAttribute(SpanAttributes& out, int i, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    switch (i)
    {
        case 0:
            out.a = bits;
            break;
        case 1:
            out.r = bits;
            break;
        case 2:
            out.g = bits;
            break;
        case 3:
            out.b = bits;
            break;
        case 4:
            out.u = bits;
            break;
        default:
            out.v = bits;
            break;
    }
}

} // namespace TriangleWalkDetail

// Walks one triangle row by row and hands every covered pixel to the shader.
// Pixel centres lie on whole coordinates: a centre exactly on the left edge
// or the top row is drawn, one on the right edge or the bottom row is not.
//
// Shader: Pixel (uint16_t, uint32_t or a struct of 3 bytes), kVertexColor and
// kTexture (which attributes it reads), and operator()(Pixel& d, const
// SpanAttributes&), or operator()(Pixel& d, const SpanAttributes&, int32_t x,
// int32_t y) for a shader that needs the pixel's column and row.
//
// The walk keeps every written pixel inside the triangle's own rows and
// columns, also when a sliver's edge steps overflow 16.16 per row; callers
// clip the vertices to the destination.
template <class Shader>
void WalkTriangle(const SpanVertex* vertices, void* dest, int32_t pitch, const Shader& shader)
{
    using namespace FixedPoint;
    using TriangleWalkDetail::Attribute;
    using Pixel = typename Shader::Pixel;
    constexpr int kFirst = Shader::kVertexColor ? 0 : 4;
    constexpr int kLast = Shader::kTexture ? 6 : 4;
    constexpr bool kPosition = requires(const Shader& s, Pixel& d, const SpanAttributes& at)
    {
        s(d, at, int32_t{0}, int32_t{0});
    };

    // Sort by y; equal rows keep their order.
    const SpanVertex* top = &vertices[0];
    const SpanVertex* mid = &vertices[1];
    const SpanVertex* bot = &vertices[2];
    if (top->y > mid->y)
        std::swap(top, mid);
    if (mid->y > bot->y)
        std::swap(mid, bot);
    if (top->y > mid->y)
        std::swap(top, mid);

    const int32_t yTop = Ceil16(top->y);
    const int32_t yMid = Ceil16(mid->y);
    const int32_t yBottom = Ceil16(bot->y);
    if (yTop == yBottom)
        return;

    // The long edge, top to bottom.
    const int64_t recipLong = Recip(int64_t{bot->y} - top->y);
    const int32_t dx = MulShift(int64_t{bot->x} - top->x, recipLong, 32);
    int32_t stepLong[TriangleWalkDetail::kAttributeCount] = {};
    for (int i = kFirst; i < kLast; ++i)
        stepLong[i] = MulShift(int64_t{Attribute(*bot, i)} - Attribute(*top, i), recipLong, 32);

    const int64_t midDy = int64_t{mid->y} - top->y;
    const int32_t xMid = Add(top->x, MulShift(dx, midDy, 16));
    if (mid->x == xMid)
        return;

    const int64_t prestep = int64_t{yTop} * 65536 - top->y;
    int32_t xLong = Add(top->x, MulShift(dx, prestep, 16));
    int32_t attrLong[TriangleWalkDetail::kAttributeCount] = {};
    for (int i = kFirst; i < kLast; ++i)
        attrLong[i] = Add(Attribute(*top, i), MulShift(stepLong[i], prestep, 16));

    // Gradients across a row, from the width at the middle vertex.
    const int64_t width = Sub(mid->x, xMid);
    const int64_t recipWidth = Recip(width);
    int32_t stepX[TriangleWalkDetail::kAttributeCount] = {};
    for (int i = kFirst; i < kLast; ++i)
    {
        const int64_t along = (int64_t{stepLong[i]} * midDy) >> 16;
        const int64_t across = int64_t{Attribute(*mid, i)} - Attribute(*top, i) - along;
        stepX[i] = MulShift(across, recipWidth, 32);
    }
    const bool longOnLeft = xMid < mid->x;

    // Spans stay within the columns the vertices reach.
    const int64_t columnsFrom = CeilWhole(std::min({top->x, mid->x, bot->x}));
    const int64_t columnsTo = CeilWhole(std::max({top->x, mid->x, bot->x}));

    int64_t rowBytes = int64_t{pitch};
    if constexpr (sizeof(Pixel) == 4)
        rowBytes = int64_t{pitch >> 2} * 4;
    else if constexpr (sizeof(Pixel) == 2)
        rowBytes = int64_t{static_cast<uint32_t>(pitch) >> 1} * 2;
    uint8_t* row = static_cast<uint8_t*>(dest) + int64_t{yTop} * rowBytes;
    [[maybe_unused]] int32_t y = yTop;

    auto rows = [&](int32_t count, int32_t xShort, int32_t dShort)
    {
        for (; count > 0; --count)
        {
            const int32_t left = longOnLeft ? xLong : xShort;
            const int32_t right = longOnLeft ? xShort : xLong;
            const int64_t xStart = std::max(CeilWhole(left), columnsFrom);
            const int64_t xEnd = std::min(CeilWhole(right), columnsTo);
            if (xEnd > xStart)
            {
                SpanAttributes at;
                const int32_t offset = static_cast<int32_t>(xStart - xLong);
                for (int i = kFirst; i < kLast; ++i)
                    TriangleWalkDetail::SetAttribute(
                        at, i, Add(attrLong[i], MulShift(stepX[i], offset, 16)));
                Pixel* pixel = reinterpret_cast<Pixel*>(row) + (xStart >> 16);
                const int64_t pixels = (xEnd - xStart) >> 16;
                const SpanAttributes step = [&]
                {
                    SpanAttributes s;
                    for (int i = kFirst; i < kLast; ++i)
                        TriangleWalkDetail::SetAttribute(s, i, stepX[i]);
                    return s;
                }();
                [[maybe_unused]] const int32_t x = static_cast<int32_t>(xStart >> 16);
                for (int64_t n = 0; n < pixels; ++n)
                {
                    if constexpr (kPosition)
                        shader(pixel[n], at, x + static_cast<int32_t>(n), y);
                    else
                        shader(pixel[n], at);
                    if constexpr (Shader::kVertexColor)
                    {
                        at.a += step.a;
                        at.r += step.r;
                        at.g += step.g;
                        at.b += step.b;
                    }
                    if constexpr (Shader::kTexture)
                    {
                        at.u += step.u;
                        at.v += step.v;
                    }
                }
            }
            xLong = Add(xLong, dx);
            for (int i = kFirst; i < kLast; ++i)
                attrLong[i] = Add(attrLong[i], stepLong[i]);
            xShort = Add(xShort, dShort);
            row += rowBytes;
            ++y;
        }
    };

    if (yMid > yTop)
    {
        const int32_t dShort = MulShift(int64_t{mid->x} - top->x, Recip(midDy), 32);
        rows(yMid - yTop, Add(top->x, MulShift(dShort, prestep, 16)), dShort);
    }
    if (yBottom > yMid)
    {
        const int32_t dShort =
            MulShift(int64_t{bot->x} - mid->x, Recip(int64_t{bot->y} - mid->y), 32);
        const int64_t midPrestep = int64_t{yMid} * 65536 - mid->y;
        rows(yBottom - yMid, Add(mid->x, MulShift(dShort, midPrestep, 16)), dShort);
    }
}

} // namespace Platform
