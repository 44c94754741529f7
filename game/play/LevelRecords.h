#pragma once

#include <cstdint>

namespace Vela
{

// The fixed-size records of a level file, as they stand on disk (little-endian,
// field by field; see LevelData.cpp for the layout).

// A picture of the application's image list placed on the stage background.
struct CDecorItem
{
    static constexpr int32_t kFileSize = 44;
    static constexpr int32_t kNameSize = 32;

    char mName[kNameSize] = {}; // always NUL-terminated in memory
    int32_t mX = 0;             // left edge on the screen
    int32_t mY = 0;             // top edge on the screen
    uint8_t mBack = 0;          // non-zero: drawn behind the near background layers
    uint8_t mMirror = 0;        // non-zero: drawn mirrored left to right
};

// Sends a flying bird that reaches it on in its own direction.
struct CDeflector
{
    static constexpr int32_t kFileSize = 24;

    float mSpeedX = 0;
    float mSpeedY = 0;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mUnused = 0;
    float mAngle = 0; // radians from straight up, positive to the left
};

// The centre of a place where a coin can appear.
struct CCoinPoint
{
    static constexpr int32_t kFileSize = 8;

    int32_t mX = 0;
    int32_t mY = 0;
};

// One point of a path's polyline, screen pixels; consecutive points are one
// path unit (4 pixels) apart.
struct CPathPoint
{
    static constexpr int32_t kFileSize = 8;

    float mX = 0;
    float mY = 0;
};

// A level spot of a stage map.
struct CMarkerPoint
{
    static constexpr int32_t kFileSize = 8;

    int32_t mX = 0;
    int32_t mY = 0;
};

// A stretch of drawn track, from its start to the start of the next piece.
struct CTrackPiece
{
    static constexpr int32_t kFileSize = 20;

    // Kinds: dotted line, vertical and horizontal runs, the diagonals of the
    // two slants (steep, 45 degrees, shallow) and the four tubes.
    static constexpr int32_t kDotted = 0;
    static constexpr int32_t kVertical = 1;
    static constexpr int32_t kRisingSteep = 2; // '/' slant
    static constexpr int32_t kRising45 = 3;
    static constexpr int32_t kRisingShallow = 4;
    static constexpr int32_t kHorizontal = 5;
    static constexpr int32_t kFallingShallow = 6; // '\' slant
    static constexpr int32_t kFalling45 = 7;
    static constexpr int32_t kFallingSteep = 8;
    static constexpr int32_t kTubeVertical = 18;
    static constexpr int32_t kTubeHorizontal = 19;
    static constexpr int32_t kTubeRising = 20;  // '/' slant
    static constexpr int32_t kTubeFalling = 21; // '\' slant
    static constexpr int32_t kConnectorCount = 8;

    float mStart = 0; // path units
    int32_t mKind = 0;
    int32_t mConnector = 0; // 0 to 7
    int32_t mAlternate = 0; // non-zero: the alternate tile pictures
    uint32_t mLength = 0;   // tiles of diagonal runs and tubes
};

} // namespace Vela
