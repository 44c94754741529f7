/*
 * Turns outlines and polylines into grids of per-pixel coverage and derives new grids by blurring,
 * growing, trimming and combining them. A filled path is flattened to polygons, whose edges leave
 * signed area in an accumulation buffer, and a running sum along each row turns that into
 * coverage. A stroke instead measures the distance from pixel centres to each segment. Each mask
 * carries its own origin in picture coordinates, so masks over different rectangles can be
 * combined: Local counts from that origin, while At takes picture coordinates and reads 0 outside
 * the rectangle.
 */
#include "tools/datagen/art/Mask.h"

#include "tools/datagen/art/Path.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

// Adds the signed area a line leaves to its right in each pixel to the
// accumulation rows (one extra cell at the end of each); the running sum of
// a row is then the coverage. The line lies within 0 <= x <= width.
void AccumulateLine(std::vector<double>& acc, int32_t width, int32_t rows, Vec2 p0, Vec2 p1)
{
    // A horizontal line spans no height and so adds no area, and the slope below would divide by
    // zero.
    if (p0.y == p1.y)
        return;
    // The line is walked downwards whatever its direction; the sign keeps the direction, so that
    // the left and right edges of a shape cancel in the running sum beyond it.
    double dir = 1.0;
    if (p0.y > p1.y)
    {
        std::swap(p0, p1);
        dir = -1.0;
    }
    // Two spare cells per row: a line at x = width writes to cells width and width + 1. Fill must
    // allocate and read rows with this same stride.
    const int32_t stride = width + 2;
    const double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    // Parts above the first row or below the last are dropped here, so callers need to clip in x
    // only.
    const int32_t firstRow = std::max(0, static_cast<int32_t>(std::floor(p0.y)));
    const int32_t endRow = std::min(rows, static_cast<int32_t>(std::ceil(p1.y)));
    for (int32_t y = firstRow; y < endRow; ++y)
    {
        const double top = std::max(static_cast<double>(y), p0.y);
        const double bottom = std::min(static_cast<double>(y + 1), p1.y);
        const double dy = bottom - top;
        if (dy <= 0)
            continue;
        // Rounding may take the ends a hair outside the row.
        const double xa = std::clamp(p0.x + (top - p0.y) * dxdy, 0.0, static_cast<double>(width));
        const double xb =
            std::clamp(p0.x + (bottom - p0.y) * dxdy, 0.0, static_cast<double>(width));
        const double d = dy * dir;
        double* row = &acc[static_cast<size_t>(y) * stride];
        const double x0 = std::min(xa, xb), x1 = std::max(xa, xb);
        const double x0floor = std::floor(x0);
        const int32_t x0i = static_cast<int32_t>(x0floor);
        const double x1ceil = std::ceil(x1);
        const int32_t x1i = static_cast<int32_t>(x1ceil);
        if (x1i <= x0i + 1)
        {
            // Within one pixel column: split by the mean x.
            const double xmf = 0.5 * (xa + xb) - x0floor;
            // A full-height line at x = 1.25 adds 0.75 to cell 1 and 0.25 to cell 2, so the
            // running sum gives pixel 1 three quarters and every later pixel 1.
            row[x0i] += d - d * xmf;
            row[x0i + 1] += d * xmf;
            continue;
        }
        // Across several columns the first and last cells get triangles (a0, am) and those between
        // get trapezoids; the shares add up to d. From x = 0.5 to 2.5 over a full row they are
        // 0.0625, 0.4375, 0.4375 and 0.0625, which sum up to 0.0625, 0.5, 0.9375 and 1.
        const double s = 1.0 / (x1 - x0);
        const double x0f = x0 - x0floor;
        const double a0 = 0.5 * s * (1.0 - x0f) * (1.0 - x0f);
        const double x1f = x1 - x1ceil + 1.0;
        const double am = 0.5 * s * x1f * x1f;
        row[x0i] += d * a0;
        if (x1i == x0i + 2)
            row[x0i + 1] += d * (1.0 - a0 - am);
        else
        {
            const double a1 = s * (1.5 - x0f);
            row[x0i + 1] += d * (a1 - a0);
            for (int32_t xi = x0i + 2; xi < x1i - 1; ++xi)
                row[xi] += d * s;
            const double a2 = a1 + (x1i - x0i - 3) * s;
            row[x1i - 1] += d * (1.0 - a2 - am);
        }
        row[x1i] += d * am;
    }
}

// A line cut at x = 0 and x = width; the parts outside are moved onto those
// edges, where they still count for the pixels to their right.
void AccumulateClipped(std::vector<double>& acc, int32_t width, int32_t rows, Vec2 p0, Vec2 p1)
{
    Vec2 cuts[4] = {p0, {}, {}, p1};
    int32_t count = 1;
    const double edges[2] = {0.0, static_cast<double>(width)};
    double ts[2];
    int32_t tCount = 0;
    for (double edge : edges)
    {
        // True only when the ends lie strictly on opposite sides of the edge, so the division
        // never meets a zero width.
        if ((p0.x - edge) * (p1.x - edge) < 0)
            ts[tCount++] = (edge - p0.x) / (p1.x - p0.x);
    }
    // A line running right to left meets x = width first, so the cuts are put back in order along
    // the line.
    if (tCount == 2 && ts[0] > ts[1])
        std::swap(ts[0], ts[1]);
    for (int32_t i = 0; i < tCount; ++i)
        cuts[count++] = Lerp(p0, p1, ts[i]);
    cuts[count++] = p1;
    for (int32_t i = 0; i + 1 < count; ++i)
    {
        Vec2 a = cuts[i], b = cuts[i + 1];
        const double mid = 0.5 * (a.x + b.x);
        const double x = std::clamp(mid, 0.0, static_cast<double>(width));
        // A piece outside becomes a vertical line on the edge with its height unchanged. Dropping
        // pieces left of x = 0 instead would lose the winding of the whole row.
        if (mid != x)
            a.x = b.x = x;
        a.x = std::clamp(a.x, 0.0, static_cast<double>(width));
        b.x = std::clamp(b.x, 0.0, static_cast<double>(width));
        AccumulateLine(acc, width, rows, a, b);
    }
}

// Box sizes of three passes that approximate a Gaussian of this sigma.
void BoxSizes(double sigma, int32_t sizes[3])
{
    // The widths must be odd to have a centre pixel, so the ideal width is bracketed by two odd
    // ones, and m is how many passes take the smaller. For sigma 2 the ideal is about 4.12, the
    // bracket 3 and 5, m is 1.5 and rounds to 2, giving 3, 3, 5.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int32_t lower = static_cast<int32_t>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int32_t upper = lower + 2;
    const double m =
        (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    const int32_t mCount = static_cast<int32_t>(std::lround(m));
    for (int32_t i = 0; i < 3; ++i)
        sizes[i] = std::max(1, i < mCount ? lower : upper);
}

// One box pass along a line of n values spaced by step.
void BoxLine(float* values, int32_t n, int32_t step, int32_t radius, std::vector<float>& scratch)
{
    // The line is overwritten in place, so the window has to read from a copy of the old values.
    scratch.resize(n);
    for (int32_t i = 0; i < n; ++i)
        scratch[i] = values[static_cast<size_t>(i) * step];
    // The divisor stays the full window size at the ends too, where values beyond the line count
    // as 0; coverage therefore fades out there.
    const float scale = 1.0f / (2 * radius + 1);
    double sum = 0;
    for (int32_t i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < n) ? scratch[i] : 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        values[static_cast<size_t>(i) * step] = static_cast<float>(sum * scale);
        // Slides the window on by one value, adding the one that enters and dropping the one that
        // leaves, so the cost per value does not grow with the radius.
        const int32_t in = i + radius + 1, out = i - radius;
        sum += (in < n ? scratch[in] : 0.0f) - (out >= 0 ? scratch[out] : 0.0f);
    }
}

} // namespace

// Negative sizes become 0. The cover is sized from the clamped members, which must stay declared
// before it.
Mask::Mask(int32_t x0, int32_t y0, int32_t width, int32_t height)
    : mX0(x0), mY0(y0), mWidth(std::max(0, width)), mHeight(std::max(0, height)),
      mCover(static_cast<size_t>(mWidth) * mHeight, 0.0f)
{
}

Mask Mask::Fill(const Path& path, const Affine& transform, int32_t clipWidth, int32_t clipHeight)
{
    const std::vector<std::vector<Vec2>> polygons = path.Flatten(transform);
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (const auto& polygon : polygons)
    {
        for (const Vec2& p : polygon)
        {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    // The limits of -1 and 1e6 keep shapes reaching far past the picture from overflowing the
    // integer casts, without changing the clipped rectangle for pictures up to that size.
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(std::max(minX, -1.0))));
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(std::max(minY, -1.0))));
    const int32_t x1 = std::min(clipWidth, static_cast<int32_t>(std::ceil(std::min(maxX, 1e6))));
    const int32_t y1 = std::min(clipHeight, static_cast<int32_t>(std::ceil(std::min(maxY, 1e6))));
    if (polygons.empty() || x1 <= x0 || y1 <= y0)
        return Mask();
    Mask mask(x0, y0, x1 - x0, y1 - y0);
    const int32_t w = mask.mWidth, h = mask.mHeight;
    std::vector<double> acc(static_cast<size_t>(w + 2) * h, 0.0);
    for (const auto& polygon : polygons)
    {
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            // Edges are taken relative to the mask's corner, and the modulo joins the last point
            // to the first, so each polygon is closed.
            const Vec2 a = polygon[i] - Vec2{static_cast<double>(x0), static_cast<double>(y0)};
            const Vec2 b = polygon[(i + 1) % polygon.size()] -
                           Vec2{static_cast<double>(x0), static_cast<double>(y0)};
            AccumulateClipped(acc, w, h, a, b);
        }
    }
    for (int32_t y = 0; y < h; ++y)
    {
        // The sum restarts on each row. Its absolute value makes the outline's direction
        // irrelevant, and the cap at 1 turns two overlapping contours of the same direction (sum
        // 2) into full coverage; contours of opposite direction cancel and leave a hole.
        double sum = 0;
        const double* row = &acc[static_cast<size_t>(y) * (w + 2)];
        float* out = &mask.mCover[static_cast<size_t>(y) * w];
        for (int32_t x = 0; x < w; ++x)
        {
            sum += row[x];
            out[x] = static_cast<float>(std::min(1.0, std::fabs(sum)));
        }
    }
    return mask;
}

Mask Mask::Stroke(const std::vector<Vec2>& points, const std::vector<double>& widths, bool closed,
                  int32_t clipWidth, int32_t clipHeight)
{
    if (points.empty() || widths.empty())
        return Mask();
    // Half the width at a point; points past the end of the list use the last width, which is how
    // a single width serves the whole line.
    auto radius = [&](size_t i) { return 0.5 * widths[std::min(i, widths.size() - 1)]; };
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const double r = radius(i) + 1;
        minX = std::min(minX, points[i].x - r), maxX = std::max(maxX, points[i].x + r);
        minY = std::min(minY, points[i].y - r), maxY = std::max(maxY, points[i].y + r);
    }
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(minX)));
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(minY)));
    const int32_t x1 = std::min(clipWidth, static_cast<int32_t>(std::ceil(maxX)));
    const int32_t y1 = std::min(clipHeight, static_cast<int32_t>(std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0)
        return Mask();
    Mask mask(x0, y0, x1 - x0, y1 - y0);
    const size_t n = points.size();
    // An open line has one segment fewer than points, but at least one, so a single point still
    // draws a round dot. A closed line adds the segment from the last point back to the first.
    const size_t segments = closed ? n : std::max<size_t>(1, n - 1);
    for (size_t s = 0; s < segments; ++s)
    {
        const size_t j = (s + 1) % n;
        const Vec2 a = points[s], b = points[n == 1 ? s : j];
        const double ra = radius(s), rb = radius(n == 1 ? s : j);
        const Vec2 ab = b - a;
        const double lengthSq = Dot(ab, ab);
        const double reach = std::max(ra, rb) + 1;
        const int32_t sx0 =
            std::max(x0, static_cast<int32_t>(std::floor(std::min(a.x, b.x) - reach)));
        const int32_t sx1 =
            std::min(x1, static_cast<int32_t>(std::ceil(std::max(a.x, b.x) + reach)));
        const int32_t sy0 =
            std::max(y0, static_cast<int32_t>(std::floor(std::min(a.y, b.y) - reach)));
        const int32_t sy1 =
            std::min(y1, static_cast<int32_t>(std::ceil(std::max(a.y, b.y) + reach)));
        for (int32_t y = sy0; y < sy1; ++y)
        {
            for (int32_t x = sx0; x < sx1; ++x)
            {
                const Vec2 p{x + 0.5, y + 0.5};
                // The nearest position on the segment, held between its ends, which is what rounds
                // the caps and joins. A segment of no length uses its first point.
                const double t =
                    lengthSq > 0 ? std::clamp(Dot(p - a, ab) / lengthSq, 0.0, 1.0) : 0.0;
                const double r = ra + (rb - ra) * t;
                const double d = Length(p - (a + ab * t));
                // Coverage falls from 1 to 0 over one pixel around the edge: with radius 2, a
                // centre 2.25 away gets 0.25.
                const float cover = static_cast<float>(std::clamp(r - d + 0.5, 0.0, 1.0));
                float& cell = mask.Local(x - x0, y - y0);
                // The larger value is kept rather than the sum, so joints where segments overlap
                // do not come out heavier.
                cell = std::max(cell, cover);
            }
        }
    }
    return mask;
}

Mask Mask::Blurred(double radius) const
{
    if (Empty() || radius <= 0)
        return *this;
    int32_t sizes[3];
    BoxSizes(radius, sizes);
    // Room for the spread of all three passes plus a spare pixel each: sizes 3, 3, 5 give 2 + 2 +
    // 3 = 7 on each side. The origin moves out by as much, possibly below 0.
    int32_t pad = 0;
    for (int32_t s : sizes)
        pad += s / 2 + 1;
    Mask out(mX0 - pad, mY0 - pad, mWidth + 2 * pad, mHeight + 2 * pad);
    for (int32_t y = 0; y < mHeight; ++y)
        std::copy_n(&mCover[static_cast<size_t>(y) * mWidth], mWidth, &out.Local(pad, y + pad));
    std::vector<float> scratch;
    for (int32_t pass = 0; pass < 3; ++pass)
    {
        const int32_t r = sizes[pass] / 2;
        for (int32_t y = 0; y < out.mHeight; ++y)
            BoxLine(&out.Local(0, y), out.mWidth, 1, r, scratch);
        // Columns use the same routine, stepping a whole row width between values.
        for (int32_t x = 0; x < out.mWidth; ++x)
            BoxLine(&out.Local(x, 0), out.mHeight, out.mWidth, r, scratch);
    }
    return out;
}

Mask Mask::Grown(double radius) const
{
    if (Empty() || radius <= 0)
        return *this;
    // Wide enough for every offset with a weight, so the writes below stay inside the enlarged
    // mask.
    const int32_t reach = static_cast<int32_t>(std::ceil(radius + 0.5));
    Mask out(mX0 - reach, mY0 - reach, mWidth + 2 * reach, mHeight + 2 * reach);
    struct Offset
    {
        int32_t dx, dy;
        float weight;
    };
    std::vector<Offset> disk;
    for (int32_t dy = -reach; dy <= reach; ++dy)
    {
        for (int32_t dx = -reach; dx <= reach; ++dx)
        {
            // For radius 2 the weight is 1 at distance 1, 0.5 at distance 2 and 0 at distance 3.
            const double w = std::clamp(radius + 0.5 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            if (w > 0)
                disk.push_back({dx, dy, static_cast<float>(w)});
        }
    }
    for (int32_t y = 0; y < mHeight; ++y)
    {
        for (int32_t x = 0; x < mWidth; ++x)
        {
            const float c = mCover[static_cast<size_t>(y) * mWidth + x];
            if (c <= 0)
                continue;
            for (const Offset& o : disk)
            {
                float& cell = out.Local(x + reach + o.dx, y + reach + o.dy);
                // Each covered pixel stamps the disk scaled by its own coverage, and the strongest
                // stamp wins, so soft edges stay soft.
                cell = std::max(cell, c * o.weight);
            }
        }
    }
    return out;
}

Mask Mask::Shifted(int32_t dx, int32_t dy) const
{
    Mask out = *this;
    // Only the origin moves, so the result may lie partly or wholly outside the picture.
    out.mX0 += dx;
    out.mY0 += dy;
    return out;
}

Mask Mask::Trimmed(float threshold) const
{
    // Starts as an inverted rectangle; x1 stays -1 if no pixel exceeds the threshold. The bounds
    // are inclusive, hence the + 1 in the sizes below.
    int32_t x0 = mWidth, y0 = mHeight, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < mHeight; ++y)
        for (int32_t x = 0; x < mWidth; ++x)
            if (mCover[static_cast<size_t>(y) * mWidth + x] > threshold)
            {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return Mask();
    Mask out(mX0 + x0, mY0 + y0, x1 - x0 + 1, y1 - y0 + 1);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            out.Local(x - x0, y - y0) = mCover[static_cast<size_t>(y) * mWidth + x];
    return out;
}

Mask Mask::Clipped(int32_t width, int32_t height) const
{
    // The overlap of the mask's rectangle with the picture, in picture coordinates.
    const int32_t x0 = std::max(0, mX0), y0 = std::max(0, mY0);
    const int32_t x1 = std::min(width, mX0 + mWidth), y1 = std::min(height, mY0 + mHeight);
    if (x1 <= x0 || y1 <= y0)
        return Mask();
    Mask out(x0, y0, x1 - x0, y1 - y0);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            out.Local(x - x0, y - y0) = At(x, y);
    return out;
}

Mask Mask::Union(const Mask& other) const
{
    // An empty mask is left out early so that its origin cannot stretch the joint rectangle.
    if (other.Empty())
        return *this;
    if (Empty())
        return other;
    const int32_t x0 = std::min(mX0, other.mX0), y0 = std::min(mY0, other.mY0);
    const int32_t x1 = std::max(mX0 + mWidth, other.mX0 + other.mWidth);
    const int32_t y1 = std::max(mY0 + mHeight, other.mY0 + other.mHeight);
    Mask out(x0, y0, x1 - x0, y1 - y0);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            out.Local(x - x0, y - y0) = std::max(At(x, y), other.At(x, y));
    return out;
}

Mask Mask::Intersect(const Mask& other) const
{
    // Coverages multiply, so two halves give a quarter. The rectangle stays that of this mask, and
    // pixels outside the other become 0.
    Mask out = *this;
    for (int32_t y = 0; y < mHeight; ++y)
        for (int32_t x = 0; x < mWidth; ++x)
            out.Local(x, y) *= other.At(x + mX0, y + mY0);
    return out;
}

Mask Mask::Subtract(const Mask& other) const
{
    Mask out = *this;
    for (int32_t y = 0; y < mHeight; ++y)
        for (int32_t x = 0; x < mWidth; ++x)
            out.Local(x, y) *= 1.0f - other.At(x + mX0, y + mY0);
    return out;
}

void Mask::Scale(float factor)
{
    // Only the upper end is capped, so the factor is expected not to be negative; coverage cut off
    // at 1 cannot be scaled back.
    for (float& c : mCover)
        c = std::min(1.0f, c * factor);
}

} // namespace DataGen
