#pragma once

#include "framework/graphics/TransformMatrix3.h"

namespace Vela
{

// A 2D transform kept as one rotation or one scale (plus translations) for as
// long as one rotated or stretched blit can draw it; the first operation that
// cannot be expressed that way freezes it into the matrix for good.
class Transform
{
public:
    TransformMatrix3 mMatrix{false};
    bool mNeedCalcMatrix = true;
    bool mComplex = false;
    bool mHaveRot = false;
    bool mHaveScale = false;
    float mTransX1 = 0; // before the rotation
    float mTransY1 = 0;
    float mTransX2 = 0; // after everything else
    float mTransY2 = 0;
    float mScaleX = 1;
    float mScaleY = 1;
    float mRot = 0;

    Transform() { Reset(); }

    void Reset();
    void RotateRad(float angle);
    void Scale(float sx, float sy);
    void MakeComplex();
    void UpdateMatrix();
    const TransformMatrix3& GetMatrix();
};

} // namespace Vela
