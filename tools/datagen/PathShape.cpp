/*
 * Describes a line as a chain of straight runs and arcs and turns it into path points and track
 * pieces. Line and Turn append a primitive at the current end and move that end on, so the order
 * of the calls is the course of the line. Transform can then scale and shift the finished shape,
 * Sample walks it at even steps, and Build uses Sample for the points and the primitives
 * themselves for the track pieces. Lengths are in pixels and headings in degrees, with y growing
 * downward, so a positive sweep turns clockwise on the screen.
 */
#include "tools/datagen/PathShape.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr double kUnit = Vela::CLevelPath::kPixelsPerUnit;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// The heading folded into 0 to 360.
double Normalized(double heading)
{
    double h = std::fmod(heading, 360.0);
    return h < 0 ? h + 360.0 : h;
}

// The point at distance s along a primitive.
void PointOn(const PathShape::Primitive& p, double s, double* x, double* y)
{
    if (!p.arc)
    {
        *x = p.x + std::cos(Radians(p.heading)) * s;
        *y = p.y + std::sin(Radians(p.heading)) * s;
        return;
    }
    // The arc's centre lies square to the heading, on the side it turns to. From (0, 0) with
    // heading 0, radius 100 and sweep 90, the centre is (0, 100); after a quarter turn the point
    // is (100, 100).
    const double side = p.sweep >= 0 ? 90.0 : -90.0;
    const double cx = p.x + std::cos(Radians(p.heading + side)) * p.radius;
    const double cy = p.y + std::sin(Radians(p.heading + side)) * p.radius;
    const double turned = (p.sweep >= 0 ? 1.0 : -1.0) * (s / p.radius) * 180.0 / kPi;
    const double toStart = p.heading - side;
    *x = cx + std::cos(Radians(toStart + turned)) * p.radius;
    *y = cy + std::sin(Radians(toStart + turned)) * p.radius;
}

// The run's track kind by its slant, or dotted for a heading between the
// sixteen the tile pictures are drawn for.
int32_t RunKind(double heading)
{
    const double h = Normalized(heading);
    const int32_t step = static_cast<int32_t>(std::lround(h / 22.5)) % 16;
    // The second test accepts a heading just below 360, which rounds to step 0 but is far from 0
    // degrees. A heading of 45 gives step 2, while 30 is 7.5 degrees from step 1 and becomes
    // dotted.
    if (std::fabs(h - step * 22.5) > 0.01 && std::fabs(h - 360.0) > 0.01)
        return Vela::CTrackPiece::kDotted;
    // Down the screen is 90 degrees: steps 4 and 12 are vertical, 0 and 8
    // horizontal; '\' runs head down-right or up-left.
    static const int32_t kKinds[16] = {
        Vela::CTrackPiece::kHorizontal, Vela::CTrackPiece::kFallingShallow,
        Vela::CTrackPiece::kFalling45,  Vela::CTrackPiece::kFallingSteep,
        Vela::CTrackPiece::kVertical,   Vela::CTrackPiece::kRisingSteep,
        Vela::CTrackPiece::kRising45,   Vela::CTrackPiece::kRisingShallow,
        Vela::CTrackPiece::kHorizontal, Vela::CTrackPiece::kFallingShallow,
        Vela::CTrackPiece::kFalling45,  Vela::CTrackPiece::kFallingSteep,
        Vela::CTrackPiece::kVertical,   Vela::CTrackPiece::kRisingSteep,
        Vela::CTrackPiece::kRising45,   Vela::CTrackPiece::kRisingShallow};
    return kKinds[step];
}

// The tube for a run, or -1 where no tube picture fits its slant.
int32_t TubeKind(int32_t runKind)
{
    switch (runKind)
    {
        case Vela::CTrackPiece::kVertical:
            return Vela::CTrackPiece::kTubeVertical;
        case Vela::CTrackPiece::kHorizontal:
            return Vela::CTrackPiece::kTubeHorizontal;
        case Vela::CTrackPiece::kRising45:
            return Vela::CTrackPiece::kTubeRising;
        case Vela::CTrackPiece::kFalling45:
            return Vela::CTrackPiece::kTubeFalling;
        default:
            return -1;
    }
}

// A tube's length field for a number of bodies: the layout rounds length /
// limit to the nearest whole number, and an exact multiple would round up.
uint32_t TubeLength(int32_t kind, int32_t bodies)
{
    const int32_t limit = kind == Vela::CTrackPiece::kTubeVertical     ? 46
                          : kind == Vela::CTrackPiece::kTubeHorizontal ? 44
                                                                       : 45;
    // Stays 5 below the multiple so that the quotient still rounds to the wanted count: three
    // vertical bodies give 133, and 133 / 46 = 2.89 rounds to 3.
    return static_cast<uint32_t>(bodies == 1 ? limit : limit * bodies - 5);
}

int32_t ConnectorFor(double heading)
{
    // Nearest of eight directions 45 degrees apart. The remainder brings headings close to a full
    // circle back to 0: 350 / 45 rounds to 8, which becomes 0.
    return static_cast<int32_t>(std::lround(Normalized(heading) / 45.0)) % 8;
}

} // namespace

PathShape& PathShape::Line(double length, int32_t tubes)
{
    Primitive p;
    p.x = mX;
    p.y = mY;
    p.heading = mHeading;
    p.length = length;
    p.tubes = tubes;
    mPrimitives.push_back(p);
    PointOn(p, length, &mX, &mY);
    return *this;
}

PathShape& PathShape::Turn(double radius, double sweep)
{
    Primitive p;
    p.arc = true;
    p.x = mX;
    p.y = mY;
    p.heading = mHeading;
    p.radius = radius;
    p.sweep = sweep;
    // For an arc the length is measured along the curve, so sampling can treat both kinds of
    // primitive alike.
    p.length = radius * Radians(std::fabs(sweep));
    mPrimitives.push_back(p);
    PointOn(p, p.length, &mX, &mY);
    // Changed only after the primitive is stored, because PointOn needs the heading at the start
    // of the arc.
    mHeading += sweep;
    return *this;
}

double PathShape::GetLength() const
{
    double length = 0;
    for (const Primitive& p : mPrimitives)
        length += p.length;
    return length;
}

// Scales about (cx, cy) and then shifts: x = 150 with cx = 100, scale 2 and dx = 10 becomes 210.
// Headings and sweeps stay, as an even scale doesn't change angles. The current end moves too, so
// more primitives can be added afterwards.
void PathShape::Transform(double scale, double cx, double cy, double dx, double dy)
{
    for (Primitive& p : mPrimitives)
    {
        p.x = (p.x - cx) * scale + cx + dx;
        p.y = (p.y - cy) * scale + cy + dy;
        p.length *= scale;
        p.radius *= scale;
    }
    mX = (mX - cx) * scale + cx + dx;
    mY = (mY - cy) * scale + cy + dy;
}

std::vector<Vela::CPathPoint> PathShape::Sample(double step) const
{
    std::vector<Vela::CPathPoint> points;
    double carried = 0; // distance into the next primitive of the next point
    for (const Primitive& p : mPrimitives)
    {
        double s = carried;
        // The small tolerance keeps a point that falls exactly on the end of a primitive despite
        // rounding.
        for (; s <= p.length + 1e-9; s += step)
        {
            double x, y;
            PointOn(p, s, &x, &y);
            points.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
        // Carries the rest of the step over the joint so that the spacing stays even. With step 5
        // and length 12, points lie at 0, 5 and 10, and the next primitive begins 3 in. One
        // shorter than the carried distance gets no point.
        carried = s - p.length;
    }
    return points;
}

void PathShape::Bounds(double* left, double* top, double* right, double* bottom) const
{
    // Measures points one pixel apart, so the bulge of an arc is found to within about a pixel. A
    // shape without primitives leaves left above right and top above bottom.
    const std::vector<Vela::CPathPoint> points = Sample(1.0);
    *left = *top = 1e9;
    *right = *bottom = -1e9;
    for (const Vela::CPathPoint& point : points)
    {
        *left = std::min(*left, static_cast<double>(point.mX));
        *right = std::max(*right, static_cast<double>(point.mX));
        *top = std::min(*top, static_cast<double>(point.mY));
        *bottom = std::max(*bottom, static_cast<double>(point.mY));
    }
}

void PathShape::Build(Vela::CLevelPath* path, bool alternate) const
{
    path->mPoints = Sample(kUnit);
    path->mTrackPieces.clear();
    const float pointCount = static_cast<float>(path->mPoints.size());
    double start = 0; // pixels along the line
    for (const Primitive& p : mPrimitives)
    {
        Vela::CTrackPiece piece;
        piece.mConnector = ConnectorFor(p.heading);
        piece.mAlternate = alternate ? 1 : 0;
        const int32_t kind = p.arc ? Vela::CTrackPiece::kDotted : RunKind(p.heading);
        double runStart = start;
        const int32_t tube = TubeKind(kind);
        // Arcs are dotted, and TubeKind gives -1 for those, so only straight runs at fitting
        // slants carry tubes. One body needs a run of at least 24 units; a shorter one is laid as
        // plain track.
        if (p.tubes > 0 && tube >= 0 && p.length >= (12.0 * p.tubes + 12.0) * kUnit)
        {
            // The tube covers about 12 units a body past its start; the run
            // goes on from just beyond it.
            Vela::CTrackPiece tubePiece = piece;
            tubePiece.mStart = static_cast<float>(start / kUnit + 1.0);
            tubePiece.mKind = tube;
            tubePiece.mLength = TubeLength(tube, p.tubes);
            path->mTrackPieces.push_back(tubePiece);
            // With one body the plain track resumes 22 units in. On a run of 30 units that leaves
            // 8 units of track after the tube.
            runStart = start + (1.0 + 12.0 * p.tubes + 9.0) * kUnit;
        }
        // A remainder of two units or less gets no piece of its own.
        if (runStart < start + p.length - 2 * kUnit)
        {
            // Starts are counted in path units, matching the point index, but lengths in pixels.
            piece.mStart = static_cast<float>(runStart / kUnit);
            piece.mKind = kind;
            piece.mLength = static_cast<uint32_t>(std::lround(start + p.length - runStart));
            path->mTrackPieces.push_back(piece);
        }
        start += p.length;
    }
    // Pieces never start past the last point.
    for (Vela::CTrackPiece& piece : path->mTrackPieces)
        piece.mStart = std::min(piece.mStart, pointCount - 2);
}

} // namespace DataGen
