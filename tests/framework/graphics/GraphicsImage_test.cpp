/*
 * Checks which image call each drawing method of Graphics ends in, and with what numbers. RunCases
 * sets up a fresh context for each table entry, runs its lambda and compares the text recorded by
 * the destination. The tables cover direct image drawing, cels, and transforms that are reduced to
 * a simpler call where possible. The last test swaps in a global 3D predicate and has to remove it
 * again.
 */
#include "framework/graphics/DrawnBy3D.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/TransformMatrix3.h"
#include "tests/framework/graphics/RecordingImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Vela;
using Calls = std::vector<std::string>;

namespace
{

// One table entry: draw runs in the prepared context, and expected is the complete list of
// recorded calls in order. An empty list asserts that nothing is drawn.
struct DrawCase
{
    const char* name;
    std::function<void(Graphics&, Image*)> draw;
    Calls expected;
};

// Each case draws a source into a context translated by (2, 3) and clipped
// to (2, 3, 50, 50); the source is 10 x 10, or 40 x 20 in 4 x 2 cels for the
// cel cases.
void RunCases(const std::vector<DrawCase>& cases, int32_t srcWidth, int32_t srcHeight,
              int32_t columns = 1, int32_t rows = 1)
{
    // New images and a new Graphics for each case keep modes set by one lambda, such as
    // colourizing or fast stretch, out of the next.
    for (const DrawCase& c : cases)
    {
        RecordingImage dest(100, 100);
        RecordingImage source(srcWidth, srcHeight);
        source.mNumCols = columns;
        source.mNumRows = rows;
        Graphics g(&dest);
        // Translate has to come before ClipRect: the clip is given in translated coordinates,
        // which is how 0,0 becomes 2,3.
        g.Translate(2, 3);
        g.ClipRect(0, 0, 50, 50);
        // This colour should appear in a call only when a case turns colourizing on; the other
        // cases expect ffffffff.
        g.SetColor(Color(0x10, 0x20, 0x30));
        c.draw(g, &source);
        EXPECT_EQ(dest.mCalls, c.expected) << c.name;
        // Drawing must leave the source image untouched.
        EXPECT_TRUE(source.mCalls.empty()) << c.name;
    }
}

// The clip as it appears in calls that hand it on to the image. Plain and mirrored blits lack it,
// because their rectangles are already cut when they are recorded.
const char* const kClip = "clip(2,3,50,50) #ffffffff m0";

// The tail holds what is recorded after the clip, such as the angle or the fast flag. Matrix calls
// put the source rectangle there too, and are written out in full.
std::string WithClip(const std::string& head, const std::string& tail = "")
{
    return head + " " + kClip + tail;
}

} // namespace

TEST(GraphicsImage, BlitsAreTranslatedClippedAndDispatched)
{
    // Cuts move the source window along with the destination. At x -5 the image starts at -3 after
    // translation, 5 columns left of the clip, so source columns 5 to 9 are drawn at 2. A window
    // that leaves the image is different: 7 + 4 exceeds 10, and the whole draw is dropped instead
    // of being trimmed.
    RunCases(
        {
            {"whole image cut on the left",
             [](Graphics& g, Image* s) { g.DrawImage(s, -5, 0); },
             {"Blt @2,3 (5,0,5,10) #ffffffff m0"}},
            {"whole image outside the clip",
             [](Graphics& g, Image* s) { g.DrawImage(s, 60, 0); },
             {}},
            {"colourized, additive",
             [](Graphics& g, Image* s)
             {
                 g.SetColorizeImages(true);
                 g.SetDrawMode(DrawMode_Additive);
                 g.DrawImage(s, 0, 0);
             },
             {"Blt @2,3 (0,0,10,10) #ff102030 m1"}},
            {"source window cut at the top",
             [](Graphics& g, Image* s) { g.DrawImage(s, 0, -2, Rect(1, 1, 4, 4)); },
             {"Blt @2,3 (1,3,4,2) #ffffffff m0"}},
            {"source window reaching past the right edge",
             [](Graphics& g, Image* s) { g.DrawImage(s, 0, 0, Rect(7, 0, 4, 4)); },
             {}},
            {"source window reaching past the bottom edge",
             [](Graphics& g, Image* s) { g.DrawImage(s, 0, 0, Rect(0, 7, 4, 4)); },
             {}},
            {"negative source windows are refused",
             [](Graphics& g, Image* s)
             {
                 // Four refused draws share one empty list, so a single one getting through fails
                 // the case.
                 g.DrawImage(s, 0, 0, Rect(-1, 0, 4, 4));
                 g.DrawImage(s, 0, 0, Rect(0, -1, 4, 4));
                 g.DrawImage(s, 0, 0, Rect(2, 2, -1, 3));
                 g.DrawImageMirror(s, 0, 0, Rect(-2, 0, 4, 4), true);
             },
             {}},
            {"mirror cut on the left drops source columns on the right",
             [](Graphics& g, Image* s) { g.DrawImageMirror(s, -5, 0, true); },
             {"BltMirror @2,3 (0,0,5,10) #ffffffff m0"}},
            {"mirror cut on the right drops source columns on the left",
             [](Graphics& g, Image* s) { g.DrawImageMirror(s, 45, -1, Rect(0, 0, 10, 10), true); },
             {"BltMirror @47,3 (5,1,5,9) #ffffffff m0"}},
            {"mirror flag clear",
             [](Graphics& g, Image* s) { g.DrawImageMirror(s, 0, 0, false); },
             {"Blt @2,3 (0,0,10,10) #ffffffff m0"}},
            {"float position",
             [](Graphics& g, Image* s)
             {
                 // Float positions keep their fraction and are not cut beforehand: the second draw
                 // starts at x 1, left of the clip edge at 2, with its full window.
                 g.DrawImageF(s, 1.5f, 2.25f);
                 g.DrawImageF(s, -1, 0, Rect(1, 2, 3, 4));
             },
             {WithClip("BltF @3.5,5.25 (0,0,10,10)"), WithClip("BltF @1,3 (1,2,3,4)")}},
            {"stretched",
             [](Graphics& g, Image* s)
             {
                 g.DrawImageStretched(s, Rect(1, 1, 20, 30), Rect(0, 0, 5, 5));
                 // The flag is set between the two draws, so only the second call carries the fast
                 // mark.
                 g.SetFastStretch(true);
                 g.DrawImageStretched(s, Rect(-1, 0, 2, 3), Rect(1, 1, 5, 5));
             },
             {WithClip("StretchBlt (3,4,20,30) (0,0,5,5)"),
              WithClip("StretchBlt (1,3,2,3) (1,1,5,5)", " fast")}},
            {"rotated about the middle, halves truncated",
             [](Graphics& g, Image* s)
             {
                 // Without a centre, half the window size is used in whole numbers: 10 x 10 gives
                 // 5,5 and 5 x 3 gives 2,1. The centre is relative to the window, not to the
                 // image.
                 g.DrawImageRotated(s, 1.5f, 2.5f, 0.5);
                 Rect odd(1, 1, 5, 3);
                 g.DrawImageRotated(s, 1.5f, 2.5f, 0.5, &odd);
             },
             {WithClip("BltRotated @3.5,5.5 (0,0,10,10)", " angle 0.5 centre 5,5"),
              WithClip("BltRotated @3.5,5.5 (1,1,5,3)", " angle 0.5 centre 2,1")}},
            {"rotated about a given centre",
             [](Graphics& g, Image* s)
             {
                 g.DrawImageRotated(s, 1, 2, 0.25, 3, 4);
                 Rect window(2, 2, 4, 4);
                 g.DrawImageRotatedF(s, 1, 2, -1.0, 1.5f, 2.5f, &window);
             },
             {WithClip("BltRotated @3,5 (0,0,10,10)", " angle 0.25 centre 3,4"),
              WithClip("BltRotated @3,5 (2,2,4,4)", " angle -1 centre 1.5,2.5")}},
            {"matrix with linear blend",
             [](Graphics& g, Image* s)
             {
                 // Scaling first leaves the later translation unscaled, hence 4 and 5 in the last
                 // column. The context's translation is not multiplied into the matrix but added
                 // to the position: 1.5 + 2 gives 3.5.
                 TransformMatrix3 matrix;
                 matrix.Scale(2, 3);
                 matrix.Translate(4, 5);
                 g.SetLinearBlend(true);
                 g.DrawImageMatrix(s, matrix, Rect(0, 0, 8, 8), 1.5f, 0);
             },
             {"BltMatrix @3.5,3 [2 0 4; 0 3 5] clip(2,3,50,50) #ffffffff m0 (0,0,8,8) "
              "smooth"}},
        },
        10, 10);
}

TEST(GraphicsImage, CelsPickTheirWindowAndSkipOutsideTheGrid)
{
    // A 40 x 20 source in 4 x 2 cels has cels of 10 x 10. Cel 5 is column 5 % 4 = 1 and row 5 / 4
    // = 1, so its window starts at 10,10.
    RunCases(
        {
            {"cel number wraps into rows",
             [](Graphics& g, Image* s) { g.DrawImageCel(s, 0, 0, 5); },
             {"Blt @2,3 (10,10,10,10) #ffffffff m0"}},
            {"cel numbers outside the grid",
             [](Graphics& g, Image* s)
             {
                 // Valid numbers run from 0 to 7, so 8 is the first one past the end.
                 g.DrawImageCel(s, 0, 0, 8);
                 g.DrawImageCel(s, 0, 0, -1);
             },
             {}},
            {"column and row",
             [](Graphics& g, Image* s) { g.DrawImageCel(s, 0, 0, 3, 1); },
             {"Blt @2,3 (30,10,10,10) #ffffffff m0"}},
            {"column or row outside the grid",
             [](Graphics& g, Image* s)
             {
                 // Column and row are checked separately. Column 4 of row 0 must draw nothing, not
                 // wrap to the first cel of row 1.
                 g.DrawImageCel(s, 0, 0, 4, 0);
                 g.DrawImageCel(s, 0, 0, 0, 2);
                 g.DrawImageCelF(s, 0, 0, -1, 0);
                 g.DrawImageRotatedCelF(s, 0, 0, 0, -1, 0.5, 0, 0);
                 g.DrawImageRotatedCel(s, 0, 0, 4, 0, 0.5, 0, 0);
                 g.DrawImageTransformCel(s, 0, 0, 0, 2, Transform());
             },
             {}},
            {"float cel, plain and mirrored at the truncated position",
             [](Graphics& g, Image* s)
             {
                 // The same position gives 3.75,5.25 for the plain form and 3,5 for the mirrored
                 // one, which goes through the whole-pixel mirror call and is therefore cut to the
                 // clip without passing it on.
                 g.DrawImageCelF(s, 1.75f, 2.25f, 1, 0);
                 g.DrawImageCelF(s, 1.75f, 2.25f, 1, 0, true);
             },
             {WithClip("BltF @3.75,5.25 (10,0,10,10)"),
              "BltMirror @3,5 (10,0,10,10) #ffffffff m0"}},
            {"rotated cels",
             [](Graphics& g, Image* s)
             {
                 g.DrawImageRotatedCelF(s, 1, 2, 2, 1, 0.5, 3.5f, 4);
                 g.DrawImageRotatedCel(s, 1, 2, 3, 0, 0.5, 3, 4);
             },
             {WithClip("BltRotated @3,5 (20,10,10,10)", " angle 0.5 centre 3.5,4"),
              WithClip("BltRotated @3,5 (30,0,10,10)", " angle 0.5 centre 3,4")}},
            {"transformed cel is centred on the position",
             [](Graphics& g, Image* s) { g.DrawImageTransformCel(s, 20, 30, 1, 1, Transform()); },
             {WithClip("BltF @17.5,28.5 (10,10,10,10)")}},
        },
        40, 20, 4, 2);
}

TEST(GraphicsImage, TransformsDrawTheirSimpleFormDirectly)
{
    // Builds the draw function for a table entry, so that the cases differ only in the transform,
    // the position mode and the window.
    auto transformed = [](std::function<void(Transform&)> setUp, bool floatPosition,
                          Rect srcRect = Rect(0, 0, 10, 10))
    {
        // Captures by copy, because the returned function runs after this call's parameters are
        // gone.
        return [=](Graphics& g, Image* s)
        {
            Transform transform;
            setUp(transform);
            g.DrawImageTransform(s, transform, srcRect, 20, 30, floatPosition);
        };
    };
    auto none = [](Transform&) {};
    auto rotate = [](Transform& t) { t.RotateRad(0.5f); };
    // The first translation moves the rotation centre: 5 - 2 and 5 - 1 give 3,4. The second shifts
    // the result, so x is 20 + 2 + 3 - 3 = 22 and y is 30 + 3 - 4 = 29.
    auto rotateAbout = [](Transform& t)
    {
        t.RotateRad(0.5f);
        t.mTransX1 = 2;
        t.mTransY1 = 1;
        t.mTransX2 = 3;
    };
    // The 10 x 10 window grows to 20 x 30 and is centred on the position. For x that is 22 + 1.5 -
    // 10 = 13.5, recorded as 13 even though a float position is asked for.
    auto scale = [](Transform& t)
    {
        t.Scale(2, 3);
        t.mTransX2 = 1.5f;
    };
    // A negative scale has no plain stretched form here, so this case ends in the matrix call.
    auto mirror = [](Transform& t) { t.Scale(-1, 1); };
    // The position names the middle of the window: an unscaled 10 x 10 source lands at 22 - 4.5 =
    // 17.5 and 33 - 4.5 = 28.5, or at 17,28 when truncated. The matrix call instead receives the
    // translated position 22,33 itself.
    RunCases(
        {
            {"plain, float", transformed(none, true), {WithClip("BltF @17.5,28.5 (0,0,10,10)")}},
            {"plain, truncated", transformed(none, false), {"Blt @17,28 (0,0,10,10) #ffffffff m0"}},
            {"plain, whole image",
             [](Graphics& g, Image* s) { g.DrawImageTransform(s, Transform(), 20, 30); },
             {WithClip("BltF @17.5,28.5 (0,0,10,10)")}},
            {"rotated, float",
             transformed(rotate, true),
             {WithClip("BltRotated @17.5,28.5 (0,0,10,10)", " angle 0.5 centre 5,5")}},
            {"rotated about a pre-translated centre, truncated",
             transformed(rotateAbout, false),
             {WithClip("BltRotated @22,29 (0,0,10,10)", " angle 0.5 centre 3,4")}},
            {"rotated odd window, truncated",
             transformed(rotate, false, Rect(1, 1, 5, 3)),
             {WithClip("BltRotated @20,32 (1,1,5,3)", " angle 0.5 centre 2,1")}},
            {"scaled",
             transformed(scale, true),
             {WithClip("StretchBlt (13,18,20,30) (0,0,10,10)")}},
            {"complex goes through the matrix",
             transformed(mirror, false),
             {"BltMatrix @22,33 [-1 0 0; 0 1 0] clip(2,3,50,50) #ffffffff m0 (0,0,10,10)"}},
        },
        10, 10);
}

TEST(GraphicsImage, FloatTransformsOnA3DDestinationUseTheMatrix)
{
    // The predicate tells the images apart by width: the destination is 100 wide and counts as 3D,
    // the 10 wide source does not.
    SetDrawnBy3DTest([](const Image* image) { return image->GetWidth() == 100; });
    // Even an identity transform takes the matrix call when its position is a float. Truncated
    // positions keep the plain blit, as on other destinations.
    RunCases(
        {
            {"float position",
             [](Graphics& g, Image* s) { g.DrawImageTransform(s, Transform(), 20, 30); },
             {"BltMatrix @22,33 [1 0 0; 0 1 0] clip(2,3,50,50) #ffffffff m0 (0,0,10,10)"}},
            {"truncated position",
             [](Graphics& g, Image* s)
             { g.DrawImageTransform(s, Transform(), Rect(0, 0, 10, 10), 20, 30, false); },
             {"Blt @17,28 (0,0,10,10) #ffffffff m0"}},
        },
        10, 10);
    // The predicate outlives this test's objects, so it must be cleared or later tests would see
    // 100 wide images as 3D. The EXPECT checks in RunCases do not return early, so a failed
    // comparison still reaches this line.
    SetDrawnBy3DTest(nullptr);
}
