/*
 * Draws triangles, lines and points into a draw target. Each primitive first settles the filters
 * and the second stage's coordinates in mState, then turns its vertices into ClipVertex values.
 * Triangles are clipped to the viewport and walked as a fan by a function instantiated for the
 * target and texture layout; lines and points go pixel by pixel through Plot. Because mState is
 * rewritten for each primitive, primitives sharing it must be drawn one after another.
 */
#include "platform/d3d/DeviceRasterizer.h"

#include <algorithm>
#include <cmath>

namespace Platform
{
namespace
{

using WalkFn = void (*)(const SpanVertex* vertices, uint8_t* bits, int32_t pitch,
                        const PixelState& state);
using PlotFn = void (*)(uint8_t* pixel, int32_t x, int32_t y, const SpanAttributes& at,
                        const PixelState& state);

template <class Target, TexelLayout Layout, bool kTextured, bool kVarying, bool kGeneric>
void WalkWith(const SpanVertex* vertices, uint8_t* bits, int32_t pitch, const PixelState& state)
{
    WalkTriangle(vertices, bits, pitch,
                 DeviceShader<Target, Layout, kTextured, kVarying, kGeneric>(state));
}

// Single pixels use only the generic, varying shader, so a plot function depends just on the
// target and on whether there is a texture.
template <class Target, bool kTextured>
void PlotWith(uint8_t* pixel, int32_t x, int32_t y, const SpanAttributes& at,
              const PixelState& state)
{
    const DeviceShader<Target, TexelLayout::Argb8888, kTextured, true, true> shader(state);
    shader(*reinterpret_cast<typename Target::Pixel*>(pixel), at, x, y);
}

template <class Target, bool kVarying> WalkFn TexturedWalk(TexelLayout layout)
{
    switch (layout)
    {
        case TexelLayout::Argb4444:
            return &WalkWith<Target, TexelLayout::Argb4444, true, kVarying, false>;
        case TexelLayout::Rgb565:
            return &WalkWith<Target, TexelLayout::Rgb565, true, kVarying, false>;
        case TexelLayout::Palette8:
            return &WalkWith<Target, TexelLayout::Palette8, true, kVarying, false>;
        default:
            return &WalkWith<Target, TexelLayout::Argb8888, true, kVarying, false>;
    }
}

// Picks among 12 instances per target: two generic, two untextured, and eight for four texture
// layouts with or without varying colour. The generic case is tested first and ignores layout and
// varying, which keeps the number of instances down. kAny only fills the template parameter where
// the layout plays no part in the choice.
template <class Target>
WalkFn WalkFor(TexelLayout layout, bool textured, bool varying, bool generic)
{
    constexpr TexelLayout kAny = TexelLayout::Argb8888;
    if (generic)
        return textured ? &WalkWith<Target, kAny, true, true, true>
                        : &WalkWith<Target, kAny, false, true, true>;
    if (!textured)
        return varying ? &WalkWith<Target, kAny, false, true, false>
                       : &WalkWith<Target, kAny, false, false, false>;
    return varying ? TexturedWalk<Target, true>(layout) : TexturedWalk<Target, false>(layout);
}

WalkFn ChooseWalk(TargetLayout target, TexelLayout layout, bool textured, bool varying,
                  bool generic)
{
    switch (target)
    {
        case TargetLayout::Rgb565:
            return WalkFor<TargetRgb565>(layout, textured, varying, generic);
        case TargetLayout::Rgb555:
            return WalkFor<TargetRgb555>(layout, textured, varying, generic);
        case TargetLayout::Rgb888:
            return WalkFor<TargetRgb888>(layout, textured, varying, generic);
        default:
            return WalkFor<TargetRgb8888>(layout, textured, varying, generic);
    }
}

PlotFn ChoosePlot(TargetLayout target, bool textured)
{
    switch (target)
    {
        case TargetLayout::Rgb565:
            return textured ? &PlotWith<TargetRgb565, true> : &PlotWith<TargetRgb565, false>;
        case TargetLayout::Rgb555:
            return textured ? &PlotWith<TargetRgb555, true> : &PlotWith<TargetRgb555, false>;
        case TargetLayout::Rgb888:
            return textured ? &PlotWith<TargetRgb888, true> : &PlotWith<TargetRgb888, false>;
        default:
            return textured ? &PlotWith<TargetRgb8888, true> : &PlotWith<TargetRgb8888, false>;
    }
}

int32_t BytesPerPixel(TargetLayout layout)
{
    switch (layout)
    {
        case TargetLayout::Rgb565:
        case TargetLayout::Rgb555:
            return 2;
        case TargetLayout::Rgb888:
            return 3;
        default:
            return 4;
    }
}

// Checks the position only; texture coordinates may still be infinite or NaN after this.
bool Finite(const DeviceVertex& v)
{
    return std::isfinite(v.mX) && std::isfinite(v.mY);
}

double ChannelOf(uint32_t color, int shift)
{
    return static_cast<double>((color >> shift) & 0xFF);
}

// Converts to 16.16 fixed point, rounding instead of cutting off: 1.5 becomes 98304. The value
// must lie within about -32768 to 32768 to fit 32 bits.
int32_t ToFixed(double value)
{
    return static_cast<int32_t>(std::lrint(value * 65536.0));
}

// A 16.16 channel value, 0 .. 255.
uint32_t ChannelFixed(double value)
{
    return static_cast<uint32_t>(ToFixed(std::clamp(value, 0.0, 255.0)));
}

// Solves value = p[0] x + p[1] y + p[2] through three points; false when
// they lie on a line.
bool Plane(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c, double va,
           double vb, double vc, double (&p)[3])
{
    // Cramer's rule on offsets from a. With a = (0,0), b = (4,0), c = (0,2) and values 0, 8, 2,
    // det is 8 and the plane is 2x + 1y + 0.
    const double x1 = b.mX - a.mX;
    const double y1 = b.mY - a.mY;
    const double x2 = c.mX - a.mX;
    const double y2 = c.mY - a.mY;
    const double det = x1 * y2 - x2 * y1;
    if (det == 0)
        return false;
    const double d1 = vb - va;
    const double d2 = vc - va;
    p[0] = (d1 * y2 - d2 * y1) / det;
    p[1] = (x1 * d2 - x2 * d1) / det;
    p[2] = va - p[0] * a.mX - p[1] * a.mY;
    return true;
}

} // namespace

// stages must point to two entries, one per texture stage. A stage without a texture gets scale 1,
// so its coordinates pass through unchanged.
DeviceRasterizer::DeviceRasterizer(const DrawTarget& target, PixelState& state,
                                   const StageSampling* stages, DWORD cullMode)
    : mTarget(target), mState(state), mCullMode(cullMode)
{
    for (int s = 0; s < 2; ++s)
    {
        mStages[s] = stages[s];
        const bool textured = mState.mHasTexture[s];
        mTexelScale[s][0] = textured ? mState.mTexture[s].mWidth : 1;
        mTexelScale[s][1] = textured ? mState.mTexture[s].mHeight : 1;
        mState.mTexture[s].mLinear = mStages[s].mMagLinear;
    }
}

// Picks the filter for each stage by comparing the primitive's area in pixels with its area in
// texels. Both are twice the true area, so the factor cancels out. Half of a 10 x 10 pixel square
// showing half of a 64 x 64 texture compares 4096 with 100 and takes the minification filter.
// Lines and points have no area on either side and take the magnification filter.
void DeviceRasterizer::ChooseFilters(const DeviceVertex& a, const DeviceVertex& b,
                                     const DeviceVertex& c)
{
    for (int s = 0; s < 2; ++s)
    {
        if (!mState.mHasTexture[s])
            continue;
        const StageSampling& stage = mStages[s];
        if (stage.mMagLinear == stage.mMinLinear)
        {
            mState.mTexture[s].mLinear = stage.mMagLinear;
            continue;
        }
        // More than one texel per pixel is minification.
        const int set = stage.mCoordSet;
        const double pixels =
            std::fabs((b.mX - a.mX) * (c.mY - a.mY) - (b.mY - a.mY) * (c.mX - a.mX));
        const double texels =
            std::fabs((b.mTex[set][0] - a.mTex[set][0]) * (c.mTex[set][1] - a.mTex[set][1]) -
                      (b.mTex[set][1] - a.mTex[set][1]) * (c.mTex[set][0] - a.mTex[set][0])) *
            mTexelScale[s][0] * mTexelScale[s][1];
        mState.mTexture[s].mLinear = texels > pixels ? stage.mMinLinear : stage.mMagLinear;
    }
}

// Expresses the second stage's coordinates, in texels, as planes over the screen position.
// ClipVertex carries only the first stage's coordinates, so these take another way to the pixels;
// being functions of x and y, they are not affected by clipping.
void DeviceRasterizer::SetStage1Planes(const DeviceVertex& a, const DeviceVertex& b,
                                       const DeviceVertex& c)
{
    const int set = mStages[1].mCoordSet;
    const double w = mTexelScale[1][0];
    const double h = mTexelScale[1][1];
    if (!Plane(a, b, c, a.mTex[set][0] * w, b.mTex[set][0] * w, c.mTex[set][0] * w, mState.mU1) ||
        !Plane(a, b, c, a.mTex[set][1] * h, b.mTex[set][1] * h, c.mTex[set][1] * h, mState.mV1))
    {
        // Without a plane, the coordinates stay constant at those of a.
        mState.mU1[0] = mState.mU1[1] = mState.mV1[0] = mState.mV1[1] = 0;
        mState.mU1[2] = a.mTex[set][0] * w;
        mState.mV1[2] = a.mTex[set][1] * h;
    }
}

void DeviceRasterizer::SetStage1Line(const DeviceVertex& a, const DeviceVertex& b)
{
    // Along the line the coordinates run from one end's to the other's.
    const int set = mStages[1].mCoordSet;
    const double dx = b.mX - a.mX;
    const double dy = b.mY - a.mY;
    const double length = dx * dx + dy * dy;
    const double scale[2] = {mTexelScale[1][0], mTexelScale[1][1]};
    double* planes[2] = {mState.mU1, mState.mV1};
    for (int i = 0; i < 2; ++i)
    {
        const double from = a.mTex[set][i] * scale[i];
        const double change = b.mTex[set][i] * scale[i] - from;
        // The slope points along the line and is flat across it. A line from (0,0) to (4,0) whose
        // u runs from 0 to 8 texels gets 8 * 4 / 16 = 2 per pixel in x and 0 in y. Point passes
        // the same vertex twice; the length is then 0, and the planes hold that vertex's
        // coordinates.
        planes[i][0] = length > 0 ? change * dx / length : 0;
        planes[i][1] = length > 0 ? change * dy / length : 0;
        planes[i][2] = from - planes[i][0] * a.mX - planes[i][1] * a.mY;
    }
}

// Packs a vertex as x, y, alpha, red, green, blue, u, v, so that clipping can blend all eight
// alike; WalkFan and Plot read them by the same indices. The shift is in whole textures and so is
// added before scaling: u = 5.25 with shift -5 and width 64 gives 16 texels.
DeviceRasterizer::ClipVertex DeviceRasterizer::ToClip(const DeviceVertex& v,
                                                      const double (&shift)[2][2]) const
{
    const int set = mStages[0].mCoordSet;
    ClipVertex out;
    out.mValues[0] = v.mX;
    out.mValues[1] = v.mY;
    out.mValues[2] = ChannelOf(v.mDiffuse, 24);
    out.mValues[3] = ChannelOf(v.mDiffuse, 16);
    out.mValues[4] = ChannelOf(v.mDiffuse, 8);
    out.mValues[5] = ChannelOf(v.mDiffuse, 0);
    out.mValues[6] = (v.mTex[set][0] + shift[0][0]) * mTexelScale[0][0];
    out.mValues[7] = (v.mTex[set][1] + shift[0][1]) * mTexelScale[0][1];
    return out;
}

// Cuts a convex polygon against one viewport edge after another and returns the new corner count,
// or 0 when nothing is left. Each edge adds at most one corner, so a triangle ends with at most 7.
// The result is copied back over polygon, which must have room for kMaxPolygon entries.
int32_t DeviceRasterizer::ClipToViewport(ClipVertex* polygon, int32_t count) const
{
    // The edges lie half a pixel outside the viewport's outer centres, where
    // no pixel centre can fall on them.
    struct Edge
    {
        int axis;
        double bound;
        bool keepAbove;
    };
    // With mLeft 0 and mRight 640 the bounds are -0.5 and 639.5, which keeps the centres 0 to 639.
    const Edge edges[4] = {{0, mTarget.mLeft - 0.5, true},
                           {1, mTarget.mTop - 0.5, true},
                           {0, mTarget.mRight - 0.5, false},
                           {1, mTarget.mBottom - 0.5, false}};
    ClipVertex scratch[kMaxPolygon];
    for (const Edge& edge : edges)
    {
        int32_t out = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            // For i = 0 the previous corner is the last one, which closes the polygon.
            const ClipVertex& a = polygon[(i + count - 1) % count];
            const ClipVertex& b = polygon[i];
            const double da = a.mValues[edge.axis] - edge.bound;
            const double db = b.mValues[edge.axis] - edge.bound;
            const bool aIn = edge.keepAbove ? da >= 0 : da <= 0;
            const bool bIn = edge.keepAbove ? db >= 0 : db <= 0;
            if (aIn != bIn && out < kMaxPolygon)
            {
                // One end is inside and the other outside, so da and db differ and the division is
                // defined. With da = -1 and db = 3 the cut lies at t = 0.25.
                const double t = da / (da - db);
                ClipVertex& cut = scratch[out++];
                for (int k = 0; k < 8; ++k)
                    cut.mValues[k] = a.mValues[k] + t * (b.mValues[k] - a.mValues[k]);
                // Exactly on the edge, whatever the rounding.
                cut.mValues[edge.axis] = edge.bound;
            }
            // The cut is stored before b, which keeps the corners in order around the polygon.
            if (bIn && out < kMaxPolygon)
                scratch[out++] = b;
        }
        count = out;
        std::copy(scratch, scratch + count, polygon);
        if (count < 3)
            return 0;
    }
    return count;
}

// Converts the corners to fixed point and draws the convex polygon as count - 2 triangles around
// corner 0. The walk function is chosen once, as all of them share layout and state. Corners lie
// within the viewport's edges by now, so their positions fit 16.16 as long as the viewport's
// coordinates stay below 32768.
void DeviceRasterizer::WalkFan(const ClipVertex* polygon, int32_t count, bool varyingColor)
{
    const bool textured = mState.mHasTexture[0];
    const WalkFn walk = ChooseWalk(mTarget.mLayout, mState.mTexture[0].mLayout, textured,
                                   varyingColor, mState.mStage1);
    SpanVertex fan[kMaxPolygon];
    for (int32_t i = 0; i < count; ++i)
    {
        const double* v = polygon[i].mValues;
        SpanVertex& s = fan[i];
        s.x = ToFixed(v[0]);
        s.y = ToFixed(v[1]);
        s.a = static_cast<int32_t>(ChannelFixed(v[2]));
        s.r = static_cast<int32_t>(ChannelFixed(v[3]));
        s.g = static_cast<int32_t>(ChannelFixed(v[4]));
        s.b = static_cast<int32_t>(ChannelFixed(v[5]));
        s.u = static_cast<int32_t>(TexelFixed(v[6]));
        s.v = static_cast<int32_t>(TexelFixed(v[7]));
    }
    for (int32_t i = 2; i < count; ++i)
    {
        const SpanVertex corners[3] = {fan[0], fan[i - 1], fan[i]};
        walk(corners, mTarget.mBits, mTarget.mPitch, mState);
    }
}

void DeviceRasterizer::Triangle(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c)
{
    // NaN or infinite positions would defeat the comparisons below and could not be converted to
    // fixed point.
    if (!Finite(a) || !Finite(b) || !Finite(c))
        return;
    // Positive: clockwise as seen on the screen (y grows downward).
    const double cross = (b.mX - a.mX) * (c.mY - a.mY) - (b.mY - a.mY) * (c.mX - a.mX);
    // For (0,0), (10,0), (0,10) the cross product is 100: clockwise, and dropped only under
    // D3DCULL_CW. Triangles without area are dropped under every cull mode.
    if (cross == 0 || (mCullMode == D3DCULL_CCW && cross < 0) ||
        (mCullMode == D3DCULL_CW && cross > 0))
        return;
    const double minX = std::min({a.mX, b.mX, c.mX});
    const double maxX = std::max({a.mX, b.mX, c.mX});
    const double minY = std::min({a.mY, b.mY, c.mY});
    const double maxY = std::max({a.mY, b.mY, c.mY});
    const double left = mTarget.mLeft - 0.5;
    const double top = mTarget.mTop - 0.5;
    const double right = mTarget.mRight - 0.5;
    const double bottom = mTarget.mBottom - 0.5;
    // A triangle that only touches an edge covers no pixel centre, hence the inclusive
    // comparisons.
    if (maxX <= left || minX >= right || maxY <= top || minY >= bottom)
        return;

    // The filter and the planes are worked out from the whole triangle, before clipping changes
    // its corners.
    ChooseFilters(a, b, c);
    if (mState.mStage1 && mState.mHasTexture[1])
        SetStage1Planes(a, b, c);
    // With three equal colours the cheaper walk without colour interpolation can be used, and
    // mDiffuse holds that one colour.
    const bool varying = a.mDiffuse != b.mDiffuse || a.mDiffuse != c.mDiffuse;
    mState.mDiffuse = a.mDiffuse;

    // Wrapped coordinates move by whole textures toward 0, where they fit
    // the walk's fixed point.
    double shift[2][2] = {{0, 0}, {0, 0}};
    const int set = mStages[0].mCoordSet;
    if (mState.mHasTexture[0])
    {
        const bool wrap[2] = {mState.mTexture[0].mWrapU, mState.mTexture[0].mWrapV};
        for (int i = 0; i < 2; ++i)
        {
            const double low = std::min({a.mTex[set][i], b.mTex[set][i], c.mTex[set][i]});
            // With a lowest u of 5.25 the shift is -5; with -2.3 it is 3, giving 0.7. All three
            // corners move by the same whole number, so a wrapping texture shows the same texels.
            // Coordinates that do not wrap must stay put, since moving them would change the
            // texels they reach. Lines and points pass a zero shift.
            if (wrap[i] && std::isfinite(low))
                shift[0][i] = -std::floor(low);
        }
    }

    ClipVertex polygon[kMaxPolygon] = {ToClip(a, shift), ToClip(b, shift), ToClip(c, shift)};
    int32_t count = 3;
    // Clipping is skipped for triangles wholly inside, which are drawn from their own three
    // corners.
    if (minX < left || maxX > right || minY < top || maxY > bottom)
        count = ClipToViewport(polygon, count);
    if (count >= 3)
        WalkFan(polygon, count, varying);
}

// Draws one pixel from interpolated values. The bounds test protects the target's memory, because
// Line limits only its major axis and the other coordinate can fall outside.
void DeviceRasterizer::Plot(int32_t x, int32_t y, const ClipVertex& at)
{
    if (x < mTarget.mLeft || x >= mTarget.mRight || y < mTarget.mTop || y >= mTarget.mBottom)
        return;
    SpanAttributes attributes;
    attributes.a = ChannelFixed(at.mValues[2]);
    attributes.r = ChannelFixed(at.mValues[3]);
    attributes.g = ChannelFixed(at.mValues[4]);
    attributes.b = ChannelFixed(at.mValues[5]);
    attributes.u = TexelFixed(at.mValues[6]);
    attributes.v = TexelFixed(at.mValues[7]);
    // The row offset is computed in 64 bits, so a large y times the pitch does not overflow.
    uint8_t* pixel = mTarget.mBits + static_cast<int64_t>(y) * mTarget.mPitch +
                     static_cast<int64_t>(x) * BytesPerPixel(mTarget.mLayout);
    ChoosePlot(mTarget.mLayout, mState.mHasTexture[0])(pixel, x, y, attributes, mState);
}

// Steps one pixel at a time along the longer axis and interpolates the rest. The start pixel is
// drawn and the end pixel is not, so joined lines do not draw their shared pixel twice. A line of
// no length draws nothing.
void DeviceRasterizer::Line(const DeviceVertex& a, const DeviceVertex& b)
{
    if (!Finite(a) || !Finite(b))
        return;
    const double dx = b.mX - a.mX;
    const double dy = b.mY - a.mY;
    if (dx == 0 && dy == 0)
        return;
    ChooseFilters(a, b, b);
    if (mState.mStage1 && mState.mHasTexture[1])
        SetStage1Line(a, b);
    const double shift[2][2] = {{0, 0}, {0, 0}};
    const ClipVertex from = ToClip(a, shift);
    const ClipVertex to = ToClip(b, shift);

    // The major axis has the larger extent, so length below is not zero.
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const int major = xMajor ? 0 : 1;
    const double start = from.mValues[major];
    const double length = to.mValues[major] - start;
    // Only the steps that can land inside the viewport are walked.
    const double low = xMajor ? mTarget.mLeft : mTarget.mTop;
    const double high = xMajor ? mTarget.mRight : mTarget.mBottom;
    // Clamping to one step beyond the viewport keeps far-off ends within integer range and the
    // loop short.
    const double first = std::clamp(std::floor(start + 0.5), low - 1, high + 1);
    const double last = std::clamp(std::floor(to.mValues[major] + 0.5), low - 1, high + 1);
    // The range is half open and is moved up by one for lines that run backwards. From 2 to 6 it
    // covers 2 to 5; from 6 to 2 it covers 3 to 6, so the end pixel is left out either way.
    const int64_t begin = static_cast<int64_t>(std::min(first, last)) + (last < first ? 1 : 0);
    const int64_t end = static_cast<int64_t>(std::max(first, last)) + (last < first ? 1 : 0);
    for (int64_t i = std::max<int64_t>(begin, static_cast<int64_t>(low));
         i < std::min<int64_t>(end, static_cast<int64_t>(high)); ++i)
    {
        // Rounding can place a pixel just before the start: with start 2.4, step 2 would give a
        // negative t. The clamp keeps the values between those of the two ends.
        const double t = std::clamp((static_cast<double>(i) - start) / length, 0.0, 1.0);
        ClipVertex at;
        for (int k = 0; k < 8; ++k)
            at.mValues[k] = from.mValues[k] + t * (to.mValues[k] - from.mValues[k]);
        const double minor = std::floor(at.mValues[1 - major] + 0.5);
        // Written as a negated range test so that NaN is skipped too; the limits make the cast to
        // 32 bits valid.
        if (!(minor >= -1e9 && minor <= 1e9))
            continue;
        const int32_t m = static_cast<int32_t>(minor);
        const int32_t n = static_cast<int32_t>(i);
        Plot(xMajor ? n : m, xMajor ? m : n, at);
    }
}

// Draws the pixel whose centre is nearest, with halves rounding up: 2.5 goes to 3. The viewport
// test is made on doubles, before the casts, so that huge positions cannot overflow an integer.
void DeviceRasterizer::Point(const DeviceVertex& a)
{
    if (!Finite(a))
        return;
    const double x = std::floor(a.mX + 0.5);
    const double y = std::floor(a.mY + 0.5);
    if (!(x >= mTarget.mLeft && x < mTarget.mRight && y >= mTarget.mTop && y < mTarget.mBottom))
        return;
    const double shift[2][2] = {{0, 0}, {0, 0}};
    ChooseFilters(a, a, a);
    if (mState.mStage1 && mState.mHasTexture[1])
        SetStage1Line(a, a);
    Plot(static_cast<int32_t>(x), static_cast<int32_t>(y), ToClip(a, shift));
}

} // namespace Platform
