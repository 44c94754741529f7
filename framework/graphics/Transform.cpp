/*
 * Gathers rotations and scales in a few fields and builds the matrix from them only when it is
 * asked for. Once a rotation would meet a scale, MakeComplex builds the matrix from the fields a
 * last time, and later operations multiply straight into it.
 */
#include "framework/graphics/Transform.h"

namespace Vela
{

void Transform::Reset()
{
    mNeedCalcMatrix = true;
    mComplex = false;
    mHaveRot = false;
    mHaveScale = false;
    mTransX1 = mTransY1 = 0;
    mTransX2 = mTransY2 = 0;
    mScaleX = mScaleY = 1;
    mRot = 0;
}

void Transform::RotateRad(float angle)
{
    if (!mComplex && mHaveScale)
        MakeComplex();
    if (mComplex)
    {
        mMatrix.RotateRad(angle);
        return;
    }
    mRot += angle;
    mNeedCalcMatrix = true;
    mHaveRot = true;
}

void Transform::Scale(float sx, float sy)
{
    if (!mComplex && (mHaveRot || mTransX1 != 0 || mTransY1 != 0 || sx < 0 || sy < 0))
        MakeComplex();
    if (mComplex)
    {
        mMatrix.Scale(sx, sy);
        return;
    }
    mScaleX *= sx;
    mScaleY *= sy;
    mNeedCalcMatrix = true;
    mHaveScale = true;
}

void Transform::MakeComplex()
{
    if (mComplex)
        return;
    mComplex = true;
    // Must run before the caller multiplies: what the fields gathered reaches the matrix only
    // here.
    UpdateMatrix();
}

void Transform::UpdateMatrix()
{
    if (!mNeedCalcMatrix)
        return;
    mNeedCalcMatrix = false;
    mMatrix.LoadIdentity();
    mMatrix.m[0][2] = mTransX1;
    mMatrix.m[1][2] = mTransY1;
    if (mHaveScale)
    {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    }
    else if (mHaveRot)
    {
        // Multiplies from the left, so the first translation, already in the matrix, is turned
        // too.
        mMatrix.RotateRad(mRot);
    }
    if (mTransX2 != 0 || mTransY2 != 0)
        mMatrix.Translate(mTransX2, mTransY2);
}

const TransformMatrix3& Transform::GetMatrix()
{
    UpdateMatrix();
    return mMatrix;
}

} // namespace Vela
