/*
 * Builds paths from straight lines and circular arcs for a chosen layout and variation, and
 * returns one, two or three of them fitted to a fixed field. The helpers walk from a start point
 * and heading, so each Line or Turn begins where the previous one ended. MakeLayout derives sizes
 * from the field and the variation, and may reflect a path or add its reflected twin. Patterns can
 * stick out of the field while being built; the last step scales and centres all paths together,
 * so the sizes given here are upper limits.
 */
#include "tools/datagen/Shapes.h"

#include "tools/datagen/DataNames.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kLeft = kFieldLeft;
constexpr double kRight = kFieldRight;
constexpr double kTop = kFieldTop;
constexpr double kBottom = kFieldBottom;

// Right-angled turns round a shrinking rectangle: edge lengths are straight
// parts between the corners. tubes puts that many tube bodies on the first edge.
PathShape Spiral(double x, double y, double heading, double width, double height, double gap,
                 double radius, int32_t edges, double turn, int32_t tubes)
{
    PathShape shape(x, y, heading);
    // Each corner arc uses up radius at both ends of an edge, which leaves the side minus 2 *
    // radius as the straight part.
    double along = width - 2 * radius;
    double across = height - 2 * radius;
    for (int32_t e = 0; e < edges; ++e)
    {
        const double length = (e % 2 == 0) ? along : across;
        // Stopping here leaves the path ending on the corner arc that was added after the previous
        // edge.
        if (length < 24)
            break;
        shape.Line(length, e == 0 ? tubes : 0);
        if (e + 1 < edges)
            shape.Turn(radius, turn);
        // After the first three edges every edge is one gap shorter than
        // the one parallel to it before.
        if (e == 1)
            along -= gap;
        else if (e >= 2)
        {
            // Edge e is already laid, so the direction shortened is the one used next. With along
            // 700, across 500 and gap 84 the edges run 700, 500, 616, 416, 532.
            if (e % 2 == 0)
                across -= gap;
            else
                along -= gap;
        }
    }
    return shape;
}

// Back and forth along the heading, stepping sideways by a half turn each
// time; turn gives the side (+1 right, -1 left).
PathShape Serpentine(double x, double y, double heading, double length, int32_t runs,
                     double spacing, double turn, int32_t tubes)
{
    PathShape shape(x, y, heading);
    for (int32_t r = 0; r < runs; ++r)
    {
        shape.Line(length, (r == 0 || r == runs - 1) ? tubes : 0);
        if (r + 1 < runs)
        {
            // The side must alternate: from heading 0, +180 leads back and -180 restores 0. Two
            // half turns to the same side would close a loop onto the first run.
            const double side = (r % 2 == 0) ? turn : -turn;
            shape.Turn(spacing / 2, 180 * side);
        }
    }
    return shape;
}

// S-curves of arcs along the heading, then a half turn and back, bands times.
PathShape Waves(double x, double y, double heading, int32_t bands, int32_t humps, double radius,
                double bandTurnRadius, double turn)
{
    PathShape shape(x, y, heading);
    for (int32_t b = 0; b < bands; ++b)
    {
        shape.Line(20);
        // The opening -60 and closing 60 cancel, and each hump swings from -60 to 60 and back, so
        // a band ends on the heading it began with.
        shape.Turn(radius, -60);
        for (int32_t h = 0; h < humps; ++h)
            shape.Turn(radius, 120).Turn(radius, -120);
        shape.Turn(radius, 60);
        shape.Line(20);
        if (b + 1 < bands)
        {
            const double side = (b % 2 == 0) ? turn : -turn;
            shape.Turn(bandTurnRadius, 180 * side);
        }
    }
    return shape;
}

// Mirror image across the vertical line x = axis: headings reflect.
PathShape MirrorShape(const PathShape& shape, double axis)
{
    const std::vector<PathShape::Primitive>& primitives = shape.GetPrimitives();
    // Only the first primitive's start is read and the rest is rebuilt from lengths and sweeps, so
    // the shape must not be empty. With axis 400, x 100 becomes 700 and heading 135 becomes 45.
    PathShape mirrored(2 * axis - primitives.front().x, primitives.front().y,
                       180 - primitives.front().heading);
    for (const PathShape::Primitive& p : primitives)
    {
        if (p.arc)
            mirrored.Turn(p.radius, -p.sweep);
        else
            mirrored.Line(p.length, p.tubes);
    }
    return mirrored;
}

// Scales the paths down where they overflow the field and centres them in it.
void FitIntoField(std::vector<PathShape>& paths)
{
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const PathShape& path : paths)
    {
        double l, t, r, b;
        path.Bounds(&l, &t, &r, &b);
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
    // The 1.0 keeps small layouts from being enlarged. A box 1000 wide in a field 800 wide gives
    // 0.8, unless the height demands less.
    const double scale =
        std::min({1.0, (kRight - kLeft) / (right - left), (kBottom - kTop) / (bottom - top)});
    const double cx = (left + right) / 2;
    const double cy = (top + bottom) / 2;
    // Every path gets the same scale, centre and shift, which preserves the distances between
    // paths.
    for (PathShape& path : paths)
        path.Transform(scale, cx, cy, (kLeft + kRight) / 2 - cx, (kTop + kBottom) / 2 - cy);
}

} // namespace

std::vector<PathShape> MakeLayout(Layout layout, int32_t variation)
{
    const double width = kRight - kLeft;
    const double height = kBottom - kTop;
    const bool flip = (variation & 1) != 0; // enter from the other side
    // Bit 1 of variation adds a tube, independently of bit 0, which flips. Counts taken from
    // variation % 2 therefore change together with flip.
    const int32_t tubes = (variation & 2) != 0 ? 1 : 0;
    std::vector<PathShape> paths;
    // A value without a case leaves paths empty, and the loops in FitIntoField then do nothing.
    switch (layout)
    {
        case Layout::Spiral:
        {
            const double radius = 36;
            PathShape spiral = Spiral(kLeft + radius, kTop, 0, width, height, 84, radius,
                                      7 + variation % 2, 90, 1 + tubes);
            paths.push_back(flip ? MirrorShape(spiral, 400) : spiral);
            break;
        }
        case Layout::DiamondSpiral:
        {
            // Corner-on rectangle: 45-degree runs all the way.
            const double radius = 30;
            PathShape spiral(400, kTop, 135);
            double edge = 270;
            for (int32_t e = 0; e < 7 && edge > 30; ++e)
            {
                // The edge shrinks after every second run: 270, 270, 228, 228, 186, 186, 144.
                spiral.Line(edge, e == 0 ? 1 + tubes : 0);
                spiral.Turn(radius, -90);
                if (e % 2 == 1)
                    edge -= 42;
            }
            spiral.Line(30);
            paths.push_back(flip ? MirrorShape(spiral, 400) : spiral);
            break;
        }
        case Layout::Rows:
        {
            const int32_t runs = 3 + variation % 3;
            const double spacing = height / (runs - 1) - 4;
            // The run length leaves room for the half turn at the far end. The turn at the near
            // end bulges out by spacing / 2 as well, which is left to FitIntoField.
            PathShape rows =
                Serpentine(kLeft, kTop + 10, 0, width - spacing / 2, runs, spacing, 1, tubes);
            paths.push_back(flip ? MirrorShape(rows, 400) : rows);
            break;
        }
        case Layout::Columns:
        {
            const int32_t runs = 4 + variation % 3;
            const double spacing = width / (runs - 1) - 4;
            PathShape columns =
                Serpentine(kLeft, kTop, 90, height - spacing / 2, runs, spacing, -1, 1 + tubes);
            paths.push_back(flip ? MirrorShape(columns, 400) : columns);
            break;
        }
        case Layout::Waves:
        {
            const int32_t bands = 3 + variation % 2;
            // A half turn moves the path by twice its radius, so the bands spread from 30 below
            // the top to 30 above the bottom. Height 500 with 3 bands gives radius 110 and bands
            // 220 apart.
            PathShape waves =
                Waves(kLeft, kTop + 30, 0, bands, 3, 38, (height - 60) / (bands - 1) / 2, 1);
            paths.push_back(flip ? MirrorShape(waves, 400) : waves);
            break;
        }
        case Layout::Hook:
        {
            const double radius = 44;
            PathShape hook(kLeft + 10, kTop, 90);
            // Runs down, right, up, left along the top, then down inside and right again. The 4 *
            // radius + 120 taken off the top run puts the inner leg 188 from the first one, before
            // scaling.
            hook.Line(height - 2 * radius, 2 + tubes)
                .Turn(radius, -90)
                .Line(width - 2 * radius - 20)
                .Turn(radius, -90)
                .Line(height - 2 * radius - 40)
                .Turn(radius, -90)
                .Line(width - 4 * radius - 120)
                .Turn(radius, -90)
                .Line(height - 4 * radius - 120)
                .Turn(radius * 0.9, -90)
                .Line(120);
            paths.push_back(flip ? MirrorShape(hook, 400) : hook);
            break;
        }
        case Layout::TwinSpirals:
        {
            const double radius = 28;
            const double half = width / 2 - 24;
            PathShape left = Spiral(kLeft + radius, kTop, 0, half, height, 70, radius,
                                    6 + variation % 2, 90, tubes);
            paths.push_back(left);
            paths.push_back(MirrorShape(left, 400));
            break;
        }
        case Layout::TwinColumns:
        {
            const int32_t runs = 3 + variation % 2;
            const double spacing = (width / 2 - 30) / (runs - 1) - 4;
            // Three runs end at the bottom and four at the top, because the first run heads down.
            PathShape left =
                Serpentine(kLeft, kTop, 90, height - spacing / 2, runs, spacing, -1, 1 + tubes);
            paths.push_back(left);
            paths.push_back(MirrorShape(left, 400));
            break;
        }
        case Layout::TwinWaves:
        {
            PathShape upper = Waves(kLeft, kTop + 30, 0, 2, 3, 30, 42, 1);
            // Starting at the opposite corner with the opposite heading and the same turn side
            // makes this the upper path rotated by half a turn. Flipping swaps only their order in
            // the result.
            PathShape lower = Waves(kRight, kBottom - 30, 180, 2, 3, 30, 42, 1);
            paths.push_back(flip ? lower : upper);
            paths.push_back(flip ? upper : lower);
            break;
        }
        case Layout::ThreeLanes:
        {
            // Lanes of three runs, a clear bird's width and more between them.
            const double lane = width / 3;
            // Three runs span two spacings, so 60 stays free between lanes. A lane of 260 gives
            // spacing 100, with runs at 4, 104 and 204 and the next lane at 264.
            const double spacing = (lane - 60) / 2;
            for (int32_t k = 0; k < 3; ++k)
            {
                PathShape column = Serpentine(kLeft + k * lane + 4, kTop, 90, height - spacing / 2,
                                              3, spacing, -1, tubes);
                paths.push_back(column);
            }
            // The lanes stay where they are; only the order of the outer two changes.
            if (flip)
                std::swap(paths[0], paths[2]);
            break;
        }
    }
    // Must come after all paths are added, since the scale depends on their common bounds.
    FitIntoField(paths);
    return paths;
}

} // namespace DataGen
