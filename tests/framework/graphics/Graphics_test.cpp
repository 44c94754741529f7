/*
 * Checks the state a Graphics keeps and the geometry it hands on, with an image and a font that
 * record calls instead of drawing. Coordinates are first moved by the translation, then cut to the
 * clip, and only then reach the image, so the expected strings are in image coordinates. Text is
 * the exception: it goes to the font with its position untranslated. State can be saved and
 * restored through a stack, which copies of a Graphics start without.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "tests/framework/graphics/RecordingFont.h"
#include "tests/framework/graphics/RecordingImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Vela;
using Calls = std::vector<std::string>;

TEST(Graphics, NewContextState)
{
    RecordingImage image(100, 60);
    Graphics g(&image);
    EXPECT_EQ(g.mDestImage, &image);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 100, 60));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.GetFont(), nullptr);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.mColorizeImages || g.mFastStretch || g.mLinearBlend);
    EXPECT_TRUE(g.mWriteColoredString);
    EXPECT_EQ(g.mTransX, 0);
    EXPECT_EQ(g.mTransY, 0);

    // No image: the static empty image, a 0 x 0 clip, and drawing is harmless.
    Graphics measuring(nullptr);
    EXPECT_EQ(measuring.mDestImage, &Image::Empty());
    EXPECT_EQ(measuring.mClipRect, Rect(0, 0, 0, 0));
    measuring.SetColor(Color::White);
    measuring.FillRect(0, 0, 10, 10);
    measuring.DrawLine(0, 0, 10, 10);
    measuring.DrawImage(&image, 0, 0);
}

// Everything changed after PushState, from translation and clip to the public escape flag, must
// come back with PopState. The Translate(5, 6) before the push is part of the saved state and
// stays.
TEST(Graphics, StateStackAndCopies)
{
    RecordingImage image(100, 100);
    RecordingFont font;
    Graphics g(&image);
    g.PopState(); // empty stack: nothing happens
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 100, 100));

    g.Translate(5, 6);
    g.PushState();
    g.Translate(10, 10);
    g.ClipRect(0, 0, 20, 20);
    g.SetColor(Color(1, 2, 3, 4));
    g.SetFont(&font);
    g.SetDrawMode(DrawMode_Additive);
    g.SetColorizeImages(true);
    g.SetFastStretch(true);
    g.SetLinearBlend(true);
    g.mWriteColoredString = false;

    // Copies take the current state but not the saved ones.
    std::unique_ptr<Graphics> copy(g.Create());
    EXPECT_EQ(copy->mTransX, 15);
    // The clip is given in translated coordinates: 5 + 10 = 15 across and 6 + 10 = 16 down.
    EXPECT_EQ(copy->mClipRect, Rect(15, 16, 20, 20));
    EXPECT_EQ(copy->GetFont(), &font);
    // The copy has nothing saved, so this changes nothing, even though the source still has one
    // saved state.
    copy->PopState();
    EXPECT_EQ(copy->mTransX, 15);

    g.PopState();
    EXPECT_EQ(g.mTransX, 5);
    EXPECT_EQ(g.mTransY, 6);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 100, 100));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.GetFont(), nullptr);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.mColorizeImages || g.mFastStretch || g.mLinearBlend);
    EXPECT_TRUE(g.mWriteColoredString);
    // The stack is empty again after the first pop, so this one leaves the translation alone.
    g.PopState();
    EXPECT_EQ(g.mTransX, 5);
}

// The first clip starts at (15, 25) and its width of 200 is cut to 100 - 15 = 85. The second spans
// x from 5 to 15 and meets the clip only at its left edge, which leaves a width of 0 with the
// position kept. A clip that misses altogether gives an all-zero rectangle.
TEST(Graphics, ClipRectNarrowsInTranslatedCoordinates)
{
    RecordingImage image(100, 100);
    Graphics g(&image);
    g.Translate(10, 20);
    g.ClipRect(5, 5, 200, 30);
    EXPECT_EQ(g.mClipRect, Rect(15, 25, 85, 30));
    g.Translate(-20, 0);
    g.ClipRect(15, 5, 10, 10); // touches the clip only at its edge
    EXPECT_EQ(g.mClipRect, Rect(15, 25, 0, 10));
    g.ClipRect(100, 100, 5, 5); // misses it
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 0, 0));
}

struct ShapeCase
{
    const char* name;
    std::function<void(Graphics&)> draw;
    Calls expected;
};

// The clip covers x from 10 to 59 and y from 20 to 69. An outline covers one pixel more than its
// width and height, so DrawRect(0, 0, 49, 49) just fits and stays one call. One that does not fit
// becomes four fills in the order top, bottom, left, right, each cut by itself: at x = 8 the left
// edge falls outside and is passed on empty, while the right edge at x = 17 remains.
TEST(Graphics, ShapesAreTranslatedAndClipped)
{
    const std::vector<ShapeCase> cases = {
        {"fill inside",
         [](Graphics& g) { g.FillRect(1, 2, 3, 4); },
         {"FillRect (11,22,3,4) #ff102030 m0"}},
        {"fill cut by clip",
         [](Graphics& g) { g.FillRect(-20, 0, 40, 100); },
         {"FillRect (10,20,20,50) #ff102030 m0"}},
        {"fill outside still calls with empty",
         [](Graphics& g) { g.FillRect(200, 0, 5, 5); },
         {"FillRect (0,0,0,0) #ff102030 m0"}},
        {"fill transparent draws nothing",
         [](Graphics& g)
         {
             // With alpha 0 no call reaches the image at all, unlike a fill outside the clip,
             // which still arrives as an empty rectangle.
             g.SetColor(Color(255, 255, 255, 0));
             g.SetDrawMode(DrawMode_Additive);
             g.FillRect(0, 0, 5, 5);
             g.DrawRect(0, 0, 5, 5);
         },
         {}},
        {"additive mode is passed",
         [](Graphics& g)
         {
             g.SetDrawMode(DrawMode_Additive);
             g.FillRect(0, 0, 1, 1);
         },
         {"FillRect (10,20,1,1) #ff102030 m1"}},
        {"outline inside is one call",
         [](Graphics& g) { g.DrawRect(0, 0, 9, 9); },
         {"DrawRect (10,20,9,9) #ff102030 m0"}},
        {"outline touching the clip's far edges",
         [](Graphics& g) { g.DrawRect(0, 0, 49, 49); },
         {"DrawRect (10,20,49,49) #ff102030 m0"}},
        {"outline cut becomes four clipped edges",
         [](Graphics& g) { g.DrawRect(-2, 0, 9, 9); },
         {"FillRect (10,20,8,1) #ff102030 m0", "FillRect (10,29,8,1) #ff102030 m0",
          "FillRect (0,0,0,0) #ff102030 m0", "FillRect (17,21,1,8) #ff102030 m0"}},
        {"outline of negative width is clipped edge by edge",
         [](Graphics& g) { g.DrawRect(0, 0, -3, 4); },
         {"FillRect (0,0,0,0) #ff102030 m0", "FillRect (0,0,0,0) #ff102030 m0",
          "FillRect (10,21,1,3) #ff102030 m0", "FillRect (0,0,0,0) #ff102030 m0"}},
    };
    for (const ShapeCase& c : cases)
    {
        // A new image per case keeps the recorded calls apart.
        RecordingImage image(100, 100);
        Graphics g(&image);
        g.Translate(10, 20);
        g.ClipRect(0, 0, 50, 50);
        g.SetColor(Color(0x10, 0x20, 0x30));
        c.draw(g);
        EXPECT_EQ(image.mCalls, c.expected) << c.name;
    }
}

struct LineCase
{
    int x1, y1, x2, y2;
    Calls expected;
};

// Both ends are inclusive. The diagonal from (-2, 0) to (8, 10) enters at x = 0 with y = 2 and
// leaves at x = 4 with y = 6. Swapping the ends of the horizontal line gives the same call. The
// four misses named by side end or start just one pixel outside, and the last line is at y = -6
// when it reaches x = 0.
TEST(Graphics, LinesAreClippedToTheFirstAndLastPixelsInside)
{
    // Clip (0, 0, 5, 10) after a translation of (1, 1).
    const std::vector<LineCase> cases = {
        {-11, 4, 9, 4, {"DrawLine 0,5 4,5 #ff000000 m0"}},
        {9, 4, -11, 4, {"DrawLine 0,5 4,5 #ff000000 m0"}},
        {0, -11, 0, 19, {"DrawLine 1,0 1,9 #ff000000 m0"}},
        {-3, -1, 7, 9, {"DrawLine 0,2 4,6 #ff000000 m0"}},
        {1, 1, 2, 3, {"DrawLine 2,2 3,4 #ff000000 m0"}},
        {-11, -11, -2, 5, {}}, // left of the clip
        {5, 0, 9, 3, {}},      // right of it
        {-1, -11, 3, -2, {}},  // above it
        {-1, 9, 3, 12, {}},    // below it
        {-11, 20, 20, -11, {"DrawLine 4,7 2,9 #ff000000 m0"}},
        {-11, 3, 3, -11, {}}, // passes the top-left corner
    };
    for (const LineCase& c : cases)
    {
        RecordingImage image(100, 100);
        Graphics g(&image);
        // Clipping comes before the translation here, so the clip stays at the image origin while
        // the lines move by (1, 1).
        g.ClipRect(0, 0, 5, 10);
        g.Translate(1, 1);
        g.DrawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(image.mCalls, c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(Graphics, DrawStringGoesThroughTheFont)
{
    RecordingImage image(100, 100);
    RecordingFont font;
    Graphics g(&image);
    g.DrawString("no font", 1, 2);
    g.SetFont(&font);
    g.SetColor(Color(1, 2, 3));
    g.Translate(5, 5);
    g.ClipRect(0, 0, 10, 10);
    g.DrawString("text", 3, 4);
    // A count of one also shows that the call made before SetFont drew nothing and was not kept
    // for later.
    ASSERT_EQ(font.mCalls.size(), 1u);
    const RecordingFont::Call& call = font.mCalls[0];
    EXPECT_EQ(call.mGraphics, &g);
    EXPECT_EQ(call.mX, 3); // the font applies the translation itself
    EXPECT_EQ(call.mY, 4);
    EXPECT_EQ(call.mText, "text");
    EXPECT_EQ(call.mColor, Color(1, 2, 3));
    // The clip arrives in image coordinates, although the position beside it is still
    // untranslated.
    EXPECT_EQ(call.mClip, Rect(5, 5, 10, 10));
    EXPECT_TRUE(image.mCalls.empty());
}
