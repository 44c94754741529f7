#pragma once

namespace Vela
{

struct Vector3
{
    float x = 0;
    float y = 0;
    float z = 0;
};

// 3x3 single-precision matrix for 2D affine transforms, m[row][column].
// Points are column vectors (x, y, 1); translation lives in m[0][2], m[1][2].
class TransformMatrix3
{
public:
    float m[3][3];

    TransformMatrix3() { LoadIdentity(); }
    // False leaves the elements unset for callers that fill them at once.
    explicit TransformMatrix3(bool loadIdentity)
    {
        if (loadIdentity)
            LoadIdentity();
    }

    void LoadIdentity();

    TransformMatrix3 operator*(const TransformMatrix3& other) const;
    // Full product with the column vector (x, y, z).
    Vector3 operator*(const Vector3& vector) const;

    // x' = m00 x + m01 y + m02, y' = m10 x + m11 y + m12.
    void TransformPoint(float& x, float& y) const;

    // Each applies after the existing operations (M becomes E x M).
    void Translate(float tx, float ty);
    void RotateRad(float angle);
    void Scale(float sx, float sy);
};

} // namespace Vela
