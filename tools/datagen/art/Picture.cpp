/*
 * Draws into a float canvas and converts it to and from 8-bit images. Fill and Stroke make a
 * coverage mask and hand it to Paint; Paint, Draw and DrawAt then send each covered pixel through
 * Compose, where the blend modes live. Stored colour is already multiplied by alpha, so whatever
 * takes or returns straight colour, such as Get, Recolor and ToImage, has to convert at its
 * border. The writers finish the path by going through ToImage, and the JPEG writer first fills
 * hidden pixels with BleedIntoTransparent.
 */
#include "tools/datagen/art/Picture.h"

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/ImageLibJPEGWriter.h"
#include "framework/graphics/ImageLibPNGWriter.h"
#include "tools/datagen/art/Path.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

// The incoming r, g and b must already be multiplied by a. Half-covering white (0.5, alpha 0.5)
// over opaque black gives 0.5 + 0 * 0.5 = 0.5 with alpha 0.5 + 1 * 0.5 = 1.
void Compose(Picture::Pixel& d, float r, float g, float b, float a, Blend blend)
{
    switch (blend)
    {
        case Blend::kOver:
            d.r = r + d.r * (1 - a);
            d.g = g + d.g * (1 - a);
            d.b = b + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
            break;
        case Blend::kAtop:
            // Alpha is left alone: the new part a * d.a and the kept part d.a * (1 - a) add up to
            // d.a again.
            d.r = r * d.a + d.r * (1 - a);
            d.g = g * d.a + d.g * (1 - a);
            d.b = b * d.a + d.b * (1 - a);
            break;
        case Blend::kBehind:
            d.r += r * (1 - d.a);
            d.g += g * (1 - d.a);
            d.b += b * (1 - d.a);
            // Alpha changes last because the three colours above need its old value. Over alpha
            // 0.75, opaque paint adds only a quarter of itself.
            d.a += a * (1 - d.a);
            break;
        case Blend::kErase:
            d.r *= 1 - a;
            d.g *= 1 - a;
            d.b *= 1 - a;
            d.a *= 1 - a;
            break;
        case Blend::kAdd:
            d.r = std::min(1.0f, d.r + r);
            d.g = std::min(1.0f, d.g + g);
            d.b = std::min(1.0f, d.b + b);
            d.a = std::min(1.0f, a + d.a * (1 - a));
            // No premultiplied channel may exceed alpha, or dividing it out would give more than
            // full colour. Adding 0.6 with alpha 0.6 to the same gives colour 1 but alpha 0.84,
            // which is raised to 1 here.
            d.a = std::max({d.a, d.r, d.g, d.b});
            break;
    }
}

uint8_t Byte(float v)
{
    // Rounds to nearest, so 0.5 becomes 128; values outside 0 to 1 are clamped before the cast.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

} // namespace

// Pixels start as all zeros, which is fully transparent. The width is widened before multiplying
// so that the product is formed in size_t.
Picture::Picture(int32_t width, int32_t height)
    : mWidth(width), mHeight(height), mPixels(static_cast<size_t>(width) * height)
{
}

Rgba Picture::Get(int32_t x, int32_t y) const
{
    const Pixel& p = At(x, y);
    // Without alpha there is nothing to divide by, so any colour left in the pixel is not
    // reported.
    if (p.a <= 0)
        return {};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Picture::Clear(const Rgba& color)
{
    std::fill(mPixels.begin(), mPixels.end(),
              Pixel{color.r * color.a, color.g * color.a, color.b * color.a, color.a});
}

// Mask coordinates are picture coordinates, so the loop covers just the overlap of the two and a
// mask may hang over any edge. Within this class the bare name Paint means this method, hence the
// qualified type.
void Picture::Paint(const Mask& mask, const DataGen::Paint& paint, Blend blend, float opacity)
{
    const int32_t x0 = std::max(0, mask.X0()), y0 = std::max(0, mask.Y0());
    const int32_t x1 = std::min(mWidth, mask.X0() + mask.Width());
    const int32_t y1 = std::min(mHeight, mask.Y0() + mask.Height());
    const bool solid = paint.IsSolid();
    // Asked for once even when the paint varies, so a shading function must also accept (0, 0),
    // wherever the mask lies.
    const Rgba fixed = paint.At(0, 0);
    for (int32_t y = y0; y < y1; ++y)
    {
        for (int32_t x = x0; x < x1; ++x)
        {
            const float cover = mask.At(x, y) * opacity;
            if (cover <= 0)
                continue;
            const Rgba c = solid ? fixed : paint.At(x + 0.5, y + 0.5);
            // Paint alpha 0.5 under a coverage of 0.5 gives 0.25, and a red of 0.8 then enters
            // Compose as 0.2.
            const float a = std::clamp(c.a, 0.0f, 1.0f) * cover;
            if (a <= 0)
                continue;
            Compose(At(x, y), c.r * a, c.g * a, c.b * a, a, blend);
        }
    }
}

void Picture::Fill(const Path& path, const DataGen::Paint& paint, const Affine& transform,
                   Blend blend)
{
    Paint(Mask::Fill(path, transform, mWidth, mHeight), paint, blend);
}

void Picture::Stroke(const std::vector<Vec2>& points, double width, const DataGen::Paint& paint,
                     bool closed, Blend blend)
{
    // There is no transform here: points and width are in picture pixels.
    Paint(Mask::Stroke(points, width, closed, mWidth, mHeight), paint, blend);
}

// Works backwards: each target pixel is mapped into the source and read there, so enlarging leaves
// no holes. The transform must be invertible, and the source must be another picture, since it is
// read while this one is being written.
void Picture::Draw(const Picture& source, const Affine& transform, float opacity, Blend blend)
{
    const Affine inverse = transform.Inverse();
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    const Vec2 corners[4] = {
        {0, 0},
        {static_cast<double>(source.mWidth), 0},
        {0, static_cast<double>(source.mHeight)},
        {static_cast<double>(source.mWidth), static_cast<double>(source.mHeight)}};
    for (const Vec2& c : corners)
    {
        // All four corners are needed, as a turn or mirroring can make any of them the outermost.
        const Vec2 p = transform.Apply(c);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(minX)) - 1);
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(minY)) - 1);
    const int32_t x1 = std::min(mWidth, static_cast<int32_t>(std::ceil(maxX)) + 1);
    const int32_t y1 = std::min(mHeight, static_cast<int32_t>(std::ceil(maxY)) + 1);
    // Made smaller: several samples per pixel.
    const int32_t samples = transform.MeanScale() < 0.8 ? 3 : 1;
    auto fetch = [&](int32_t x, int32_t y) -> Pixel
    {
        if (x < 0 || y < 0 || x >= source.mWidth || y >= source.mHeight)
            return {};
        return source.At(x, y);
    };
    for (int32_t y = y0; y < y1; ++y)
    {
        for (int32_t x = x0; x < x1; ++x)
        {
            Pixel sum;
            for (int32_t sy = 0; sy < samples; ++sy)
            {
                for (int32_t sx = 0; sx < samples; ++sx)
                {
                    const Vec2 p =
                        inverse.Apply({x + (sx + 0.5) / samples, y + (sy + 0.5) / samples});
                    // Pixel values belong to centres, so half a pixel comes off before splitting
                    // into index and fraction. Source x = 0.25 gives fx = -0.25, so index -1 and
                    // fraction 0.75: three quarters of column 0 and a quarter of the transparency
                    // outside.
                    const double fx = p.x - 0.5, fy = p.y - 0.5;
                    const int32_t ix = static_cast<int32_t>(std::floor(fx));
                    const int32_t iy = static_cast<int32_t>(std::floor(fy));
                    // Index -1 and the last index stay in, since one of their two neighbours is
                    // inside; fetch supplies transparency for the other.
                    if (ix < -1 || iy < -1 || ix >= source.mWidth || iy >= source.mHeight)
                        continue;
                    const float tx = static_cast<float>(fx - ix), ty = static_cast<float>(fy - iy);
                    const Pixel a = fetch(ix, iy), b = fetch(ix + 1, iy), c = fetch(ix, iy + 1),
                                d = fetch(ix + 1, iy + 1);
                    const float wa = (1 - tx) * (1 - ty), wb = tx * (1 - ty), wc = (1 - tx) * ty,
                                wd = tx * ty;
                    // Mixing premultiplied values gives transparent neighbours no say in the
                    // colour, so edges fade without darkening.
                    sum.r += a.r * wa + b.r * wb + c.r * wc + d.r * wd;
                    sum.g += a.g * wa + b.g * wb + c.g * wc + d.g * wd;
                    sum.b += a.b * wa + b.b * wb + c.b * wc + d.b * wd;
                    sum.a += a.a * wa + b.a * wb + c.a * wc + d.a * wd;
                }
            }
            // Averages the samples: at full opacity, 3 by 3 samples give 1/9. Skipped samples
            // still count as transparent, which softens the edges.
            const float k = opacity / (samples * samples);
            if (sum.a * k <= 0)
                continue;
            Compose(At(x, y), sum.r * k, sum.g * k, sum.b * k, std::min(1.0f, sum.a * k), blend);
        }
    }
}

void Picture::DrawAt(const Picture& source, int32_t x, int32_t y, float opacity, Blend blend)
{
    // Starting at -x or -y skips the part beyond the left or top edge: with x = -3, source column
    // 3 lands in column 0.
    for (int32_t j = std::max(0, -y); j < source.mHeight && y + j < mHeight; ++j)
    {
        for (int32_t i = std::max(0, -x); i < source.mWidth && x + i < mWidth; ++i)
        {
            const Pixel& s = source.At(i, j);
            if (s.a * opacity <= 0)
                continue;
            Compose(At(x + i, y + j), s.r * opacity, s.g * opacity, s.b * opacity, s.a * opacity,
                    blend);
        }
    }
}

// Transparent source pixels overwrite too, unlike in DrawAt.
void Picture::Place(const Picture& source, int32_t x, int32_t y)
{
    for (int32_t j = std::max(0, -y); j < source.mHeight && y + j < mHeight; ++j)
        for (int32_t i = std::max(0, -x); i < source.mWidth && x + i < mWidth; ++i)
            At(x + i, y + j) = source.At(i, j);
}

// The rectangle may reach outside the picture; those pixels stay transparent.
Picture Picture::Crop(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    Picture out(width, height);
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < mWidth && y + j < mHeight)
                out.At(i, j) = At(x + i, y + j);
    return out;
}

Mask Picture::Alpha() const
{
    Mask mask(0, 0, mWidth, mHeight);
    for (int32_t y = 0; y < mHeight; ++y)
        for (int32_t x = 0; x < mWidth; ++x)
            mask.Local(x, y) = At(x, y).a;
    return mask;
}

Picture Picture::Blurred(double radius) const
{
    // Each premultiplied channel blurred as a mask; the picture keeps its size.
    Picture out(mWidth, mHeight);
    // A mask holds one value per pixel, so the picture is taken apart, blurred four times with the
    // same radius and put together again.
    for (int32_t channel = 0; channel < 4; ++channel)
    {
        Mask m(0, 0, mWidth, mHeight);
        for (int32_t y = 0; y < mHeight; ++y)
            for (int32_t x = 0; x < mWidth; ++x)
            {
                const Pixel& p = At(x, y);
                m.Local(x, y) = channel == 0 ? p.r : channel == 1 ? p.g : channel == 2 ? p.b : p.a;
            }
        const Mask blurred = m.Blurred(radius);
        for (int32_t y = 0; y < mHeight; ++y)
            for (int32_t x = 0; x < mWidth; ++x)
            {
                Pixel& p = out.At(x, y);
                (channel == 0   ? p.r
                 : channel == 1 ? p.g
                 : channel == 2 ? p.b
                                : p.a) = blurred.At(x, y);
            }
    }
    return out;
}

void Picture::Recolor(const std::function<Rgba(const Rgba&, int32_t x, int32_t y)>& change)
{
    for (int32_t y = 0; y < mHeight; ++y)
    {
        for (int32_t x = 0; x < mWidth; ++x)
        {
            // The function gets the default colour for a fully transparent pixel. Of its result
            // only alpha is clamped; colour is kept as given.
            const Rgba c = change(Get(x, y), x, y);
            const float a = std::clamp(c.a, 0.0f, 1.0f);
            At(x, y) = {c.r * a, c.g * a, c.b * a, a};
        }
    }
}

void Picture::BleedIntoTransparent()
{
    // Averages of the drawn colours over ever coarser blocks fill the
    // pixels that have (almost) none of their own.
    struct Level
    {
        int32_t w, h;
        // Premultiplied sums; dividing by the summed alpha gives the alpha-weighted average, so
        // faint pixels count little.
        std::vector<Pixel> px;
    };
    std::vector<Level> levels;
    levels.push_back({mWidth, mHeight, mPixels});
    // Sizes are halved rounding up until one pixel is left: 5x3, 3x2, 2x1, 1x1.
    while (levels.back().w > 1 || levels.back().h > 1)
    {
        // Points into levels, so it must not be used after the push_back below, which can move the
        // elements.
        const Level& fine = levels.back();
        Level coarse{(fine.w + 1) / 2, (fine.h + 1) / 2, {}};
        coarse.px.resize(static_cast<size_t>(coarse.w) * coarse.h);
        for (int32_t y = 0; y < coarse.h; ++y)
            for (int32_t x = 0; x < coarse.w; ++x)
            {
                Pixel sum;
                for (int32_t j = 0; j < 2; ++j)
                    for (int32_t i = 0; i < 2; ++i)
                    {
                        // On an odd size the last column or row is counted twice instead of
                        // reading past the edge.
                        const int32_t fx = std::min(fine.w - 1, 2 * x + i);
                        const int32_t fy = std::min(fine.h - 1, 2 * y + j);
                        const Pixel& p = fine.px[static_cast<size_t>(fy) * fine.w + fx];
                        sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
                    }
                coarse.px[static_cast<size_t>(y) * coarse.w + x] = sum;
            }
        levels.push_back(std::move(coarse));
    }
    // From coarse to fine, each pixel's colour is its own where it has
    // weight, else the coarser level's.
    std::vector<Rgba> colour(1);
    {
        const Pixel& p = levels.back().px[0];
        // A picture with nothing drawn on it gets mid grey.
        colour[0] = p.a > 0 ? Rgba{p.r / p.a, p.g / p.a, p.b / p.a, 1} : Rgba{0.5f, 0.5f, 0.5f, 1};
    }
    // Begins one below the coarsest level, whose single colour is already set. Each round needs
    // the result of the level above it, so the order can't be turned round.
    for (int32_t l = static_cast<int32_t>(levels.size()) - 2; l >= 0; --l)
    {
        const Level& level = levels[l];
        const Level& coarse = levels[l + 1];
        std::vector<Rgba> next(static_cast<size_t>(level.w) * level.h);
        for (int32_t y = 0; y < level.h; ++y)
            for (int32_t x = 0; x < level.w; ++x)
            {
                const Pixel& p = level.px[static_cast<size_t>(y) * level.w + x];
                const Rgba& up = colour[static_cast<size_t>(y / 2) * coarse.w + x / 2];
                if (p.a <= 0)
                {
                    next[static_cast<size_t>(y) * level.w + x] = up;
                    continue;
                }
                const Rgba own{p.r / p.a, p.g / p.a, p.b / p.a, 1};
                // A summed alpha of 0.25 or more trusts the pixel's own colour fully; 0.1 takes 40
                // percent of it and the rest from the coarser level, which smooths the change at
                // faint edges.
                const float weight = std::min(1.0f, p.a * 4);
                next[static_cast<size_t>(y) * level.w + x] = up.Mix(own, weight);
            }
        colour.swap(next);
    }
    // Only the (nearly) transparent pixels change colour; alpha stays.
    for (int32_t y = 0; y < mHeight; ++y)
        for (int32_t x = 0; x < mWidth; ++x)
        {
            Pixel& p = At(x, y);
            if (p.a >= 1.0f / 255)
                continue;
            const Rgba& c = colour[static_cast<size_t>(y) * mWidth + x];
            p = {c.r * p.a, c.g * p.a, c.b * p.a, p.a};
            // Zero alpha keeps its colour in the unpremultiplied result.
            if (p.a <= 0)
                p = {c.r * 1e-6f, c.g * 1e-6f, c.b * 1e-6f, 1e-6f};
        }
}

bool Picture::IsOpaque() const
{
    // Judged on the byte that would be written, so 0.999 counts as opaque. One other value is
    // enough to stop.
    for (const Pixel& p : mPixels)
        if (Byte(p.a) != 255)
            return false;
    return true;
}

Picture Picture::FromImage(const Vela::ImageLib::Image& image)
{
    Picture out(image.mWidth, image.mHeight);
    // Relies on the image holding its pixels row by row without gaps, in the order used here.
    for (size_t i = 0; i < out.mPixels.size(); ++i)
    {
        const Rgba c = Rgba::FromArgb(image.mBits[i]);
        out.mPixels[i] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    }
    return out;
}

void Picture::ToImage(Vela::ImageLib::Image* image) const
{
    image->Create(mWidth, mHeight);
    for (size_t i = 0; i < mPixels.size(); ++i)
    {
        const Pixel& p = mPixels[i];
        const uint8_t a = Byte(p.a);
        uint32_t rgb = 0;
        // Tests the float, not the byte: an alpha of 1e-6 is written as 0 yet its colour still
        // goes out, which the filling in BleedIntoTransparent depends on.
        if (p.a > 0)
            rgb = static_cast<uint32_t>(Byte(p.r / p.a)) << 16 |
                  static_cast<uint32_t>(Byte(p.g / p.a)) << 8 | Byte(p.b / p.a);
        image->mBits[i] = static_cast<uint32_t>(a) << 24 | rgb;
    }
}

bool Picture::WritePng(const std::string& path) const
{
    Vela::ImageLib::Image image;
    ToImage(&image);
    return Vela::ImageLib::WritePNGImage(path, &image);
}

bool Picture::WriteJpegWithAlpha(const std::string& base) const
{
    // The bleeding is done on a copy, so the alpha written below comes from the untouched pixels.
    Picture colour = *this;
    const bool opaque = IsOpaque();
    if (!opaque)
        colour.BleedIntoTransparent();
    Vela::ImageLib::Image image;
    colour.ToImage(&image);
    if (!Vela::ImageLib::WriteJPEGImage(base + ".jpg", &image))
        return false;
    if (opaque)
        return true;
    for (size_t i = 0; i < mPixels.size(); ++i)
    {
        const uint32_t a = Byte(mPixels[i].a);
        // The same image is reused, now as opaque grey: alpha 0.5 becomes 0xFF808080.
        image.mBits[i] = 0xFF000000u | a << 16 | a << 8 | a;
    }
    return Vela::ImageLib::WritePNGImage(Vela::ImageLib::AlphaImagePath(base) + ".png", &image);
}

} // namespace DataGen
