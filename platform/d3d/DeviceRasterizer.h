#pragma once

#include "platform/d3d/PixelPipeline.h"

#include <cstdint>

namespace Platform
{

enum class TargetLayout
{
    Rgb565,
    Rgb555,
    Rgb8888,
    Rgb888
};

// A vertex as the device reads it from the caller's buffer.
struct DeviceVertex
{
    double mX = 0;
    double mY = 0;
    uint32_t mDiffuse = 0xFFFFFFFF;
    // Texture coordinate sets 0 and 1: u, v.
    double mTex[2][2] = {{0, 0}, {0, 0}};
};

// The locked render target and the part of it a draw may touch.
struct DrawTarget
{
    uint8_t* mBits = nullptr;
    int32_t mPitch = 0;
    TargetLayout mLayout = TargetLayout::Rgb8888;
    // The viewport in pixels: left, top, right, bottom (exclusive).
    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mRight = 0;
    int32_t mBottom = 0;
};

// Per-stage choices the rasterizer makes for each primitive.
struct StageSampling
{
    // Which coordinate set of the vertex the stage reads.
    int32_t mCoordSet = 0;
    bool mMagLinear = false;
    bool mMinLinear = false;
};

// Turns the device's primitives into pixels: culls, clips triangles to the
// viewport and hands them to the span walk with the draw's pixel program.
// Pixel centres lie on whole coordinates; a triangle covers a centre inside
// it, or on a top or left edge (the walk's fill convention).
class DeviceRasterizer
{
public:
    DeviceRasterizer(const DrawTarget& target, PixelState& state, const StageSampling* stages,
                     DWORD cullMode);

    void Triangle(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c);
    // A line covers one pixel per column (or row) along its longer axis,
    // from its first end up to but not including its second.
    void Line(const DeviceVertex& a, const DeviceVertex& b);
    void Point(const DeviceVertex& a);

private:
    // A vertex as clipping sees it: position, colour channels (a, r, g, b)
    // and stage 0's coordinates in texels.
    struct ClipVertex
    {
        double mValues[8];
    };
    static constexpr int kMaxPolygon = 12;

    void ChooseFilters(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c);
    void SetStage1Planes(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c);
    void SetStage1Line(const DeviceVertex& a, const DeviceVertex& b);
    ClipVertex ToClip(const DeviceVertex& v, const double (&shift)[2][2]) const;
    int32_t ClipToViewport(ClipVertex* polygon, int32_t count) const;
    void WalkFan(const ClipVertex* polygon, int32_t count, bool varyingColor);
    void Plot(int32_t x, int32_t y, const ClipVertex& at);

    DrawTarget mTarget;
    PixelState& mState;
    StageSampling mStages[2];
    DWORD mCullMode;
    // Texture sizes of both stages (1 without a texture).
    double mTexelScale[2][2];
};

} // namespace Platform
