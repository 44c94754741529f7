/*
 * Turns a strip of floating-point vertices into fixed-point triangles for the span fills. Texture,
 * colour and limits are settled once for the strip; then each triangle is checked, clipped,
 * converted to 16.16 and sent to FillTriangle as a fan. The clipped vertices live in a per-thread
 * pool that the next triangle reuses, so they are converted before the loop moves on.
 * InitTriangleFillers must have run, or nothing is drawn.
 */
#include "framework/rasterizer/TriangleStrip.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/rasterizer/TriangleClip.h"
#include "framework/rasterizer/TriangleFillTable.h"

#include <cmath>

namespace Vela
{

namespace
{

// Positions beyond this are refused: no drawing reaches that far, and below
// it every clip computation stays finite.
constexpr float kFarthest = 1073741824.0f;

// Infinities and NaN fail the comparison as well, so they are refused too.
bool IsDrawable(const TriVertex& vertex)
{
    return std::fabs(vertex.x) < kFarthest && std::fabs(vertex.y) < kFarthest;
}

// Truncation toward zero; a value no 32-bit int holds gives 0x80000000, as
// the processor's own conversion does.
int32_t ToFixed(double value)
{
    // A double holds both bounds exactly, and NaN fails the test.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Keeps a clipped position on the clip rectangle: rounding may leave a cut
// point a hair outside it.
float InsideLimits(float value, float low, float high)
{
    // The negated comparison sends NaN to the low limit.
    if (!(value >= low))
        return low;
    if (!(value <= high))
        return high;
    return value;
}

} // namespace

void DrawTriangleStrip(const TriVertex* vertices, int32_t count, MemoryImage* texture,
                       const Color& color, int32_t, const Rect& clip, void* destBits,
                       int32_t destPitch, int32_t formatCode, bool bilinear, bool vertexColor)
{
    const float minX = static_cast<float>(clip.mX);
    // The limit is the last pixel inside: mX = 10 and mWidth = 20 give 29. The 64-bit sum cannot
    // overflow.
    const float maxX = static_cast<float>(int64_t{clip.mX} + clip.mWidth - 1);
    const float minY = static_cast<float>(clip.mY);
    const float maxY = static_cast<float>(int64_t{clip.mY} + clip.mHeight - 1);
    const FillColor fillColor = {color.mAlpha, color.mRed, color.mGreen, color.mBlue};
    const bool globalColor = color != Color::White;
    // Must precede the reading of mHasAlpha and mHasTrans below.
    if (texture)
        texture->UpdateAlphaFlags();
    const bool textured = texture != nullptr;
    // Bilinear samples can mix in the zero texels read beyond the texel count, so they count as
    // having alpha even for an opaque texture.
    const bool textureAlpha = textured && (texture->mHasAlpha || texture->mHasTrans || bilinear);
    if (count < 3 || clip.mWidth <= 0 || clip.mHeight <= 0 || !destBits)
        return;

    FillTexture fillTexture;
    double textureWidth = 0;
    double textureHeight = 0;
    if (textured)
    {
        fillTexture.mTexels = texture->GetBits();
        fillTexture.mWidth = texture->GetWidth();
        // Without texels the count stays 0, and every fetch reads 0.
        fillTexture.mCount = fillTexture.mTexels ? texture->GetWidth() * texture->GetHeight() : 0;
        textureWidth = texture->GetWidth();
        textureHeight = texture->GetHeight();
    }

    TriVertex* polygon[kClipListSize];
    FillVertex fan[kClipListSize];
    for (int32_t k = 0; k + 2 < count; ++k)
    {
        // Odd triangles swap their last two corners to keep the winding. The const_cast is sound
        // because clipping writes to pool records, not to these vertices.
        TriVertex* triangle[3] = {const_cast<TriVertex*>(&vertices[k]),
                                  const_cast<TriVertex*>(&vertices[k + ((k & 1) ? 2 : 1)]),
                                  const_cast<TriVertex*>(&vertices[k + ((k & 1) ? 1 : 2)])};
        // Drops this triangle alone; later ones in the strip still draw.
        if (!IsDrawable(*triangle[0]) || !IsDrawable(*triangle[1]) || !IsDrawable(*triangle[2]))
            continue;
        const int32_t n = ClipPolygonToRect(triangle, polygon, minX, maxX, minY, maxY);
        if (n < 3)
            continue;
        for (int32_t i = 0; i < n; ++i)
        {
            const TriVertex& from = *polygon[i];
            FillVertex& to = fan[i];
            // The array is reused between triangles, so this clears values that the branches below
            // may leave unset.
            to = FillVertex{};
            to.x = ToFixed(static_cast<double>(InsideLimits(from.x, minX, maxX)) * 65536.0);
            to.y = ToFixed(static_cast<double>(InsideLimits(from.y, minY, maxY)) * 65536.0);
            if (textured)
            {
                // A u of 0.5 on a texture 64 wide becomes 32 texels, or 2097152 in 16.16.
                to.u = ToFixed(static_cast<double>(from.u) * textureWidth * 65536.0);
                to.v = ToFixed(static_cast<double>(from.v) * textureHeight * 65536.0);
            }
            if (vertexColor)
            {
                // Each 8-bit channel becomes the integer part: 0x80 is stored as 0x800000.
                to.a = static_cast<int32_t>(((from.color >> 24) & 0xFF) << 16);
                to.r = static_cast<int32_t>(((from.color >> 16) & 0xFF) << 16);
                to.g = static_cast<int32_t>(((from.color >> 8) & 0xFF) << 16);
                to.b = static_cast<int32_t>((from.color & 0xFF) << 16);
            }
        }
        FillVertex corners[3];
        // Clipping a triangle to a rectangle leaves a convex polygon, so a fan from its first
        // vertex covers it; five vertices give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        for (int32_t i = 2; i < n; ++i)
        {
            corners[0] = fan[0];
            corners[1] = fan[i - 1];
            corners[2] = fan[i];
            FillTriangle(textured, textureAlpha, vertexColor, globalColor, corners, destBits,
                         destPitch, &fillTexture, &fillColor, formatCode, bilinear);
        }
    }
}

} // namespace Vela
