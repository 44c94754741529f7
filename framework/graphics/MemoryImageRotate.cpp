#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/ImageClipping.h"
#include "framework/graphics/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vela
{

namespace
{

// The four texels around a 16.16 position, weighted by coverage and alpha.
struct Sample
{
    uint32_t red, green, blue; // sums of weight x channel
    uint32_t coverage;         // sum of the weights
};

template <typename Texel>
inline bool Bilinear(const Texel& texel, int32_t u, int32_t v, Sample& out)
{
    // Odd fractions 1..65535 keep the products inside 32 bits.
    const uint32_t fx = (static_cast<uint32_t>(u) & 0xfffe) + 1;
    const uint32_t fy = (static_cast<uint32_t>(v) & 0xfffe) + 1;
    const uint32_t gx = 0x10000 - fx;
    const uint32_t gy = 0x10000 - fy;
    const int32_t x = u >> 16;
    const int32_t y = v >> 16;
    const uint32_t p00 = texel(x, y);
    const uint32_t p10 = texel(x + 1, y);
    const uint32_t p01 = texel(x, y + 1);
    const uint32_t p11 = texel(x + 1, y + 1);
    const uint32_t w00 = (((gx * gy) >> 16) * (p00 >> 24)) >> 16;
    const uint32_t w10 = (((fx * gy) >> 16) * (p10 >> 24)) >> 16;
    const uint32_t w01 = (((gx * fy) >> 16) * (p01 >> 24)) >> 16;
    const uint32_t w11 = (((fx * fy) >> 16) * (p11 >> 24)) >> 16;
    if ((w00 | w10 | w01 | w11) == 0)
        return false;
    auto sum = [&](int shift)
    {
        return w00 * PixelMath::Channel(p00, shift) + w10 * PixelMath::Channel(p10, shift) +
               w01 * PixelMath::Channel(p01, shift) + w11 * PixelMath::Channel(p11, shift);
    };
    out = {sum(16), sum(8), sum(0), w00 + w10 + w01 + w11};
    return true;
}

// Normal mode: mostly covered pixels are replaced, others mixed with the
// destination by its alpha.
inline uint32_t WriteNormal(const Sample& s, uint32_t d)
{
    if (s.coverage > 250)
        return PixelMath::Pack(255, s.red >> 8, s.green >> 8, s.blue >> 8);
    const uint32_t da = d >> 24;
    const uint32_t left = ((256 - s.coverage) * (256 - da)) >> 8;
    const uint32_t t = 256 - left;
    auto mix = [&](uint32_t sum, int shift)
    {
        return (((sum >> 8) << 8) +
                (256 - s.coverage) * ((da * PixelMath::Channel(d, shift)) >> 8)) /
               t;
    };
    return PixelMath::Pack(255 - left, mix(s.red, 16), mix(s.green, 8), mix(s.blue, 0));
}

// Float values outside this range are not converted to 16.16 integers.
constexpr float kFixedLimit = 2147483520.0f;

bool ToFixed(float value, int32_t& out)
{
    if (!(std::fabs(value) < kFixedLimit))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

} // namespace

void MemoryImage::BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                       const Color& color, int32_t drawMode)
{
    BltRotated(image, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                             const Color& color, int32_t drawMode, double angle, float centerX,
                             float centerY)
{
    FRect box;
    if (!RotatedBltBounds(x, y, srcRect, ImageClipping::InsideImage(clip, mWidth, mHeight), angle,
                          centerX, centerY, box))
        return;
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (!source)
        return;
    // The source rectangle must lie inside the source.
    if (ImageClipping::InsideImage(srcRect, source->mWidth, source->mHeight) != srcRect)
        return;
    uint32_t* bits = GetBits();
    if (!bits)
        return;
    const bool palettized = source->IsPalettized();
    const uint32_t* sourceBits = palettized ? nullptr : source->GetBits();
    if (!palettized && !sourceBits)
        return;

    const int32_t stride = source->mWidth;
    const int64_t origin = static_cast<int64_t>(srcRect.mY) * stride + srcRect.mX;
    const uint32_t* colorTable = source->mColorTable;
    const uint8_t* indices = source->mColorIndices;
    const bool white = color == Color::White;
    const uint32_t packed = color.ToInt();
    const uint32_t ca = packed >> 24;
    const uint32_t cr = PixelMath::Channel(packed, 16);
    const uint32_t cg = PixelMath::Channel(packed, 8);
    const uint32_t cb = PixelMath::Channel(packed, 0);
    // A coloured normal draw modulates each texel: alpha by the colour's
    // alpha, channels by its channels.
    const bool modulate = drawMode == DrawMode_Normal && !white;
    auto texel = [&](int32_t tx, int32_t ty) -> uint32_t
    {
        const int64_t at = origin + static_cast<int64_t>(ty) * stride + tx;
        const uint32_t p = palettized ? colorTable[indices[at]] : sourceBits[at];
        if (!modulate)
            return p;
        return PixelMath::Pack((p >> 24) * ca / 255, PixelMath::Channel(p, 16) * cr / 255,
                               PixelMath::Channel(p, 8) * cg / 255,
                               PixelMath::Channel(p, 0) * cb / 255);
    };

    const uint8_t* t = GetSaturationTable();
    const uint32_t kr = ca * cr / 255;
    const uint32_t kg = ca * cg / 255;
    const uint32_t kb = ca * cb / 255;
    auto write = [&](uint32_t& pixel, const Sample& s)
    {
        if (drawMode == DrawMode_Normal)
            pixel = WriteNormal(s, pixel);
        else if (white)
            pixel = PixelMath::AddChannels(pixel, s.red >> 8, s.green >> 8, s.blue >> 8, t);
        else
            pixel = PixelMath::AddChannels(pixel, ((s.red >> 8) * kr) >> 8, (s.green * kg) >> 16,
                                           (s.blue * kb) >> 16, t);
    };

    const float cosA = std::cos(static_cast<float>(angle));
    const float sinA = std::sin(static_cast<float>(angle));
    const int32_t du = static_cast<int32_t>(std::cos(angle) * 65536);
    const int32_t dv = static_cast<int32_t>(std::sin(angle) * 65536);
    const int32_t startX = static_cast<int32_t>(box.mX);
    const int32_t startY = static_cast<int32_t>(box.mY);
    const int32_t lastX = static_cast<int32_t>(box.mWidth - 1.0);
    const int64_t w16 = static_cast<int64_t>(srcRect.mWidth) << 16;
    const int64_t h16 = static_cast<int64_t>(srcRect.mHeight) << 16;
    const bool drawing = drawMode == DrawMode_Normal || drawMode == DrawMode_Additive;

    for (int32_t i = 0; drawing && i < box.mHeight; ++i)
    {
        const float relX = static_cast<float>(startX) - centerX - x;
        const float relY = static_cast<float>(startY + i) - centerY - y;
        int32_t uStart, vStart;
        if (!ToFixed((relX * cosA - relY * sinA + centerX) * 65536.0f, uStart) ||
            !ToFixed((relX * sinA + relY * cosA + centerY) * 65536.0f, vStart))
            continue;
        // The pixels of the row whose 2 x 2 texel footprint lies inside the source.
        int64_t start = 0;
        int64_t end = lastX;
        if (du <= -1)
        {
            if ((uStart >> 16) < 0)
                continue;
            const int64_t q = (w16 - uStart - 0x27fff) / du;
            if (q >= 0)
                start = q;
            end = std::min<int64_t>(end, (0x7fff - static_cast<int64_t>(uStart)) / du);
        }
        else if (du >= 1)
        {
            if ((uStart >> 16) >= srcRect.mWidth - 1)
                continue;
            const int64_t q = (0x10000 - static_cast<int64_t>(uStart)) / du;
            if (q > 0)
                start = q;
            end = std::min<int64_t>(end, (w16 - uStart - 0x17fff) / du);
        }
        else if (uStart < 0 || uStart >= w16 - 0x10000)
        {
            continue;
        }
        if (dv <= -1)
        {
            if ((vStart >> 16) < 0)
                continue;
            start = std::max<int64_t>(start, (h16 - vStart - 0x27fff) / dv);
            end = std::min<int64_t>(end, -(vStart / dv));
        }
        else if (dv >= 1)
        {
            if ((vStart >> 16) >= srcRect.mHeight - 1)
                continue;
            start = std::max<int64_t>(start, (0x10000 - static_cast<int64_t>(vStart)) / dv);
            end = std::min<int64_t>(end, (h16 - vStart - 0x17fff) / dv);
        }
        else if (vStart < 0 || vStart >= h16 - 0x10000)
        {
            continue;
        }
        if (start > end)
            continue;

        int64_t u = uStart + start * du;
        int64_t v = vStart + start * dv;
        uint32_t* row = bits + static_cast<int64_t>(startY + i) * mWidth + startX;
        // Positions move linearly, so a footprint inside the source at both
        // ends is inside all along; otherwise each pixel is checked.
        auto inside = [&](int64_t pu, int64_t pv)
        {
            return pu >= 0 && pv >= 0 && (pu >> 16) + 1 < srcRect.mWidth &&
                   (pv >> 16) + 1 < srcRect.mHeight;
        };
        const bool checked =
            !inside(u, v) || !inside(u + (end - start) * du, v + (end - start) * dv);
        Sample sample;
        for (int64_t k = start; k <= end; ++k, u += du, v += dv)
        {
            if (checked && !inside(u, v))
                continue;
            if (Bilinear(texel, static_cast<int32_t>(u), static_cast<int32_t>(v), sample))
                write(row[k], sample);
        }
    }
    NoteBitsChanged();
}

} // namespace Vela
