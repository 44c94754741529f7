#pragma once

#include "game/play/LevelRecords.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Vela
{

// One path of a level: the polyline along which a chain rolls, the track
// pieces drawn along it and, on stage maps, the level spots. A position on
// the path is a float in path units: unit k is point k, and the fraction
// lies between point k and point k + 1.
//
// The placing operations take any bird-like record with the float fields
// x, y (top-left corner of the 36-pixel sprite), pathPos and pathSpeed.
class CLevelPath
{
public:
    static constexpr int32_t kFileSize = 124;
    static constexpr int32_t kPixelsPerUnit = 4;
    static constexpr float kHalfBird = 18;
    static constexpr float kOffPath = -100;

    // As stored in the path record; the reader has already mirrored the end
    // figure and moved it to the figure's top-left corner.
    int32_t mEndFigureX = 0;
    int32_t mEndFigureY = 0;
    int32_t mUnused = 0;
    float mFirstMark = 0;
    float mSecondMark = 0;
    uint32_t mBaseSpeedX100 = 0;

    std::vector<CPathPoint> mPoints;
    std::vector<CTrackPiece> mTrackPieces;
    std::vector<CMarkerPoint> mMarkers; // read only when asked for

    int32_t mIndex = 0;   // 0-based place of the path in the file
    float mBaseSpeed = 0; // path units per update

    uint32_t GetPointCount() const { return static_cast<uint32_t>(mPoints.size()); }

    // Advances the bird by its path speed and places it; off the path it
    // stands at (-100, -100) and the result is false.
    template <class Bird> bool PointAt(Bird& bird) const
    {
        const float p = bird.pathPos + bird.pathSpeed;
        bird.pathPos = p;
        // Truncation toward zero: anything above -1 starts in segment 0, so a path needs
        // two points to have one.
        const int64_t lastSegmentEnd = static_cast<int64_t>(mPoints.size()) - 1;
        if (lastSegmentEnd < 1 || !(p > -1.0f) || !(p < static_cast<float>(lastSegmentEnd)))
        {
            bird.x = kOffPath;
            bird.y = kOffPath;
            return false;
        }
        const int32_t i = static_cast<int32_t>(p);
        const float f = p - static_cast<float>(i);
        const CPathPoint& a = mPoints[i];
        const CPathPoint& b = mPoints[i + 1];
        bird.x = (b.mX - a.mX) * f + a.mX - kHalfBird;
        bird.y = (b.mY - a.mY) * f + a.mY - kHalfBird;
        return true;
    }

    // The chain speed at the bird's position: the base speed, falling to
    // 0.01 at the last point.
    template <class Bird> float SpeedAt(const Bird& bird) const
    {
        if (bird.pathPos <= 0)
            return mBaseSpeed;
        return mBaseSpeed -
               (bird.pathPos / static_cast<float>(GetPointCount())) * (mBaseSpeed - 0.01f);
    }

    template <class Bird> bool IsAtEnd(const Bird& bird) const
    {
        return bird.pathPos + bird.pathSpeed >= static_cast<float>(GetPointCount());
    }
    template <class Bird> bool IsPastFirstMark(const Bird& bird) const
    {
        return bird.pathPos > mFirstMark;
    }
    template <class Bird> bool IsPastSecondMark(const Bird& bird) const
    {
        return bird.pathPos > mSecondMark;
    }
    // Past ten thirteenths of the path.
    template <class Bird> bool IsInDanger(const Bird& bird) const
    {
        return bird.pathPos > static_cast<float>(GetPointCount()) * 0.7692308f;
    }
    // Within the last 100 units; the difference wraps on shorter paths, which
    // are therefore never near their end.
    template <class Bird> bool IsNearEnd(const Bird& bird) const
    {
        return bird.pathPos > static_cast<float>(GetPointCount() - 100u);
    }

    static int32_t PixelsToUnits(int32_t pixels) { return pixels >> 2; }
};

// Distance in pixels along the path from bird a to bird b.
template <class Bird> float BirdPathDistance(const Bird& a, const Bird& b)
{
    return (b.pathPos - a.pathPos) * static_cast<float>(CLevelPath::kPixelsPerUnit);
}

} // namespace Vela
