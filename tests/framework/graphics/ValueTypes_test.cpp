/*
 * Pins the exact results of the small graphics value types: how colours pack, how rectangles meet,
 * and when a transform stops being a plain rotation or scale and becomes a matrix. The cases need
 * no display.
 */
#include "framework/graphics/Color.h"
#include "framework/graphics/FRect.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vela;

// A top byte of 0 becomes alpha 255, so a packed word cannot give a fully transparent colour; an
// alpha of 1 is kept.
TEST(Color, FromPackedWordTreatsAlphaZeroAsOpaque)
{
    struct Case
    {
        uint32_t packed;
        Color expected;
    } cases[] = {
        {0x00FF8000u, Color(255, 128, 0, 255)},
        {0x80FF8000u, Color(255, 128, 0, 128)},
        {0xFF000000u, Color(0, 0, 0, 255)},
        {0x01020304u, Color(2, 3, 4, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Color(c.packed), c.expected) << std::hex << c.packed;
}

TEST(Color, PackingAndComparison)
{
    EXPECT_EQ(Color(1, 2, 3, 4).ToInt(), 0x04010203u);
    EXPECT_FALSE(Color(1, 2, 3, 4) == Color(1, 2, 3, 5));
    EXPECT_TRUE(Color(1, 2, 3, 4) != Color(1, 2, 3, 5));
    // Out-of-range members spill into the neighbouring byte.
    EXPECT_EQ(Color(256, 0, 0, 0).ToInt(), 0x01000000u);
    EXPECT_EQ(Color().ToInt(), 0xFF000000u);
    const int32_t table[3] = {10, 20, 30};
    EXPECT_EQ(Color(table), Color(10, 20, 30, 255));
    EXPECT_EQ(Color::White.ToInt(), 0xFFFFFFFFu);
}

// Rectangles that touch give an empty one at the shared edge: right edge 10 minus left edge 10 is
// width 0, with height 5 kept. A gap between them gives all zeros.
TEST(Rect, Intersection)
{
    struct Case
    {
        Rect a, b, expected;
    } cases[] = {
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect(10, 0, 0, 5)},
        {Rect(0, 0, 10, 10), Rect(11, 0, 5, 5), Rect(0, 0, 0, 0)},
        {Rect(0, 0, 10, 10), Rect(2, 3, 4, 20), Rect(2, 3, 4, 7)},
        {Rect(5, 5, 10, 10), Rect(0, 0, 8, 8), Rect(5, 5, 3, 3)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a.Intersection(c.b), c.expected);
        EXPECT_EQ(c.b.Intersection(c.a), c.expected);
    }
    EXPECT_EQ(FRect(0, 0, 1, 1).Intersection(FRect(1, 0, 1, 1)), FRect(1, 0, 0, 1));
    EXPECT_EQ(FRect(0, 0, 1, 1).Intersection(FRect(1.5, 0, 1, 1)), FRect(0, 0, 0, 0));
}

static void ExpectMatrixEq(const TransformMatrix3& a, const TransformMatrix3& b)
{
    // Compared exactly, so both sides must do the same operations in the same order.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(a.m[r][c], b.m[r][c]) << r << "," << c;
}

TEST(Transform, StaysSimpleUntilOperationsMix)
{
    Transform t;
    t.RotateRad(0.5f);
    t.RotateRad(0.5f);
    EXPECT_FALSE(t.mComplex);
    EXPECT_FLOAT_EQ(t.mRot, 1.0f);

    t.Scale(2, 2);
    EXPECT_TRUE(t.mComplex);
    TransformMatrix3 expected;
    expected.RotateRad(1.0f);
    expected.Scale(2, 2);
    ExpectMatrixEq(t.GetMatrix(), expected);

    // Scales multiply per axis: 2 * 0.5 = 1 and 3 * 2 = 6.
    Transform scaled;
    scaled.Scale(2, 3);
    scaled.Scale(0.5f, 2);
    EXPECT_FALSE(scaled.mComplex);
    EXPECT_FLOAT_EQ(scaled.mScaleX, 1.0f);
    EXPECT_FLOAT_EQ(scaled.mScaleY, 6.0f);
    EXPECT_EQ(scaled.GetMatrix().m[1][1], 6.0f);

    // A negative scale needs the matrix even when it is the only operation.
    Transform mirrored;
    mirrored.Scale(-1, 1);
    EXPECT_TRUE(mirrored.mComplex);
    EXPECT_EQ(mirrored.GetMatrix().m[0][0], -1.0f);
}

TEST(TransformMatrix3, RotationAndTranslationOrder)
{
    TransformMatrix3 rotation;
    rotation.RotateRad(static_cast<float>(M_PI / 2));
    float x = 1, y = 0;
    // A quarter turn takes (1, 0) to (0, -1), which is upwards where y grows down.
    rotation.TransformPoint(x, y);
    EXPECT_NEAR(x, 0.0f, 1e-6);
    EXPECT_NEAR(y, -1.0f, 1e-6);

    // Translate applies after the scale: (1, 1) -> (2, 2) -> (12, 2).
    TransformMatrix3 m;
    m.Scale(2, 2);
    m.Translate(10, 0);
    x = 1, y = 1;
    m.TransformPoint(x, y);
    EXPECT_EQ(x, 12.0f);
    EXPECT_EQ(y, 2.0f);

    // The third component of 1 lets the translation count: 2 * 1 + 10 * 1 = 12.
    Vector3 v = m * Vector3{1, 1, 1};
    EXPECT_EQ(v.x, 12.0f);
    EXPECT_EQ(v.z, 1.0f);
}
