/*
 * Does the matrix arithmetic for moving, turning and scaling 2D points. Translate, RotateRad and
 * Scale each start a step matrix as the identity, set its few elements and multiply it from the
 * left, so operations act in call order: Scale(2, 2) then Translate(5, 0) takes x = 3 to 11, the
 * reverse order takes it to 16.
 */
#include "framework/graphics/TransformMatrix3.h"

#include <cmath>

namespace Vela
{

void TransformMatrix3::LoadIdentity()
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m[row][column] = row == column ? 1.0f : 0.0f;
}

TransformMatrix3 TransformMatrix3::operator*(const TransformMatrix3& other) const
{
    TransformMatrix3 result(false);
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            // Products are exact in double; the sum is rounded to float after each addition.
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum = static_cast<float>(static_cast<double>(sum) +
                                         static_cast<double>(m[row][k]) * other.m[k][column]);
            result.m[row][column] = sum;
        }
    }
    return result;
}

Vector3 TransformMatrix3::operator*(const Vector3& vector) const
{
    Vector3 result;
    // With z = 0 the translation column drops out, so a direction is turned and scaled but not
    // moved.
    result.x = m[0][0] * vector.x + m[0][1] * vector.y + m[0][2] * vector.z;
    result.y = m[1][0] * vector.x + m[1][1] * vector.y + m[1][2] * vector.z;
    result.z = m[2][0] * vector.x + m[2][1] * vector.y + m[2][2] * vector.z;
    return result;
}

void TransformMatrix3::TransformPoint(float& x, float& y) const
{
    // Both results are worked out before x is overwritten, as newY needs the old x. The bottom row
    // is taken to be 0, 0, 1 and not read.
    float newX = m[0][0] * x + m[0][1] * y + m[0][2];
    float newY = m[1][0] * x + m[1][1] * y + m[1][2];
    x = newX;
    y = newY;
}

void TransformMatrix3::Translate(float tx, float ty)
{
    TransformMatrix3 step;
    step.m[0][2] = tx;
    step.m[1][2] = ty;
    *this = step * *this;
}

void TransformMatrix3::RotateRad(float angle)
{
    TransformMatrix3 step;
    float sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    float cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
    // A quarter turn (sine 1, cosine 0) takes (1, 0) to (0, -1): counterclockwise where y grows
    // downward.
    step.m[0][0] = cosine;
    step.m[0][1] = sine;
    step.m[1][0] = -sine;
    step.m[1][1] = cosine;
    *this = step * *this;
}

void TransformMatrix3::Scale(float sx, float sy)
{
    TransformMatrix3 step;
    step.m[0][0] = sx;
    step.m[1][1] = sy;
    *this = step * *this;
}

} // namespace Vela
