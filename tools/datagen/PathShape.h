#pragma once

#include "game/play/CLevelPath.h"

#include <cstdint>
#include <vector>

namespace DataGen
{

// A path as a level designer draws it: straight runs and arcs joined end to
// end. Headings are degrees, 0 to the right and 90 down the screen, so a
// positive turn bends to the right of the direction of travel.
class PathShape
{
public:
    struct Primitive
    {
        bool arc = false;
        double x = 0, y = 0; // start point
        double heading = 0;  // at the start
        double length = 0;   // pixels along the path
        double radius = 0;   // arcs
        double sweep = 0;    // arcs, degrees; positive turns right
        int32_t tubes = 0;   // runs: tube bodies laid at the run's start, 0 none
    };

    PathShape(double x, double y, double heading) : mX(x), mY(y), mHeading(heading) {}

    PathShape& Line(double length, int32_t tubes = 0);
    PathShape& Turn(double radius, double sweep);
    // A sharp corner: the next run takes this heading.
    PathShape& Head(double heading)
    {
        mHeading = heading;
        return *this;
    }

    double GetX() const { return mX; }
    double GetY() const { return mY; }
    double GetHeading() const { return mHeading; }
    double GetLength() const;
    const std::vector<Primitive>& GetPrimitives() const { return mPrimitives; }

    // Scales about (cx, cy) and moves by (dx, dy); headings stay.
    void Transform(double scale, double cx, double cy, double dx, double dy);
    // Left, top, right and bottom of the drawn line.
    void Bounds(double* left, double* top, double* right, double* bottom) const;

    // The path's points, 4 pixels apart along the line, and its track pieces:
    // runs by their slant, arcs dotted, tubes where asked for. Connectors
    // follow the heading at each piece's start; alternate selects the
    // alternate tile pictures.
    void Build(Vela::CLevelPath* path, bool alternate) const;

private:
    // Points every step pixels along the line.
    std::vector<Vela::CPathPoint> Sample(double step) const;

    double mX, mY, mHeading;
    std::vector<Primitive> mPrimitives;
};

} // namespace DataGen
