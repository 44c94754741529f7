/*
 * These tests draw noise and pictures onto the display's screen image, read the pixels back with
 * Rows and compare the bytes. The first fixture supplies the noise and the pictures, and the
 * second adds a kept background with a moving drawing over it. A case usually takes a picture,
 * spoils the screen and puts the picture back. Whether the spoiling was announced to the image
 * decides whether a put may copy only the written rows or has to copy them all. Any test that
 * needs the screen must call InitDisplay first and fetch the screen image afterwards.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/StillPicture.h"
#include "framework/graphics/TransformMatrix3.h"
#include "framework/graphics/TriVertex.h"
#include "tests/framework/display/DisplayFixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A kept picture puts back exactly what its drawing made, and only drawings that cover
// the whole image are kept.
namespace Vela::Test
{
namespace
{

class StillPictureTest : public DisplayFixture
{
protected:
    // The StillPicture counters and switches are static, so they outlive a test. Each test starts
    // with no mismatches counted, and with counting on.
    void SetUp() override
    {
        DisplayFixture::SetUp();
        StillPicture::sMismatches = 0;
        StillPicture::sCountMismatches = true;
    }
    // A failed ASSERT leaves the test body early, so the static switches are turned off here
    // rather than in the test that turned them on.
    void TearDown() override
    {
        StillPicture::sCheckPuts = false;
        StillPicture::sCountMismatches = false;
        DisplayFixture::TearDown();
    }


    // Something the drawings below do not depend on when they cover the image; written
    // through a lock, and noted as a writer must unless it is to be missed.
    void Scribble(DDImage* screen, uint32_t seed, const Rect& area = Rect(0, 0, kWidth, kHeight),
                  bool noted = true)
    {
        // Without this note the image does not learn of the bytes written below, so a put that
        // copies only the written rows leaves them standing.
        if (noted)
            screen->NoteUnknownWrite();
        // A failure here returns from Scribble only; the calling test is marked failed but runs
        // on.
        ASSERT_TRUE(screen->LockSurface());
        const DDSURFACEDESC& desc = screen->mLockedSurfaceDesc;
        const uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
        for (int32_t y = area.mY; y < area.mY + area.mHeight; ++y)
        {
            // Rows are stepped by the surface's own pitch, which may be larger than the width
            // times the bytes per pixel.
            uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch;
            // The area must lie inside the image, as nothing clips it. Columns are counted in
            // bytes: Rect(20, 30, 40, 10) at 32 bits fills bytes 80 to 239 of rows 30 to 39. The
            // same seed and area give the same bytes again, which lets a test restore an identical
            // backdrop. The top byte of the generator is used because its low bits repeat after
            // short periods.
            for (uint32_t x = area.mX * bytes; x < (area.mX + area.mWidth) * bytes; ++x)
                row[x] = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
        }
        screen->UnlockSurface();
    }

    // The shift by 8 leaves the colour in the low 24 bits and the top byte clear. With a mask of 0
    // the alpha is therefore 0 everywhere, and OpaquePicture and Sprite can set it afterwards with
    // a plain OR.
    static MemoryImage Picture(int32_t width, int32_t height, uint32_t alphaMask)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (static_cast<uint32_t>(i * 37) & alphaMask) |
                        static_cast<uint32_t>(i * 2654435761u) >> 8;
        MemoryImage image(nullptr);
        image.SetBits(pixels.data(), width, height);
        return image;
    }

    // The screen's size, opaque everywhere.
    static MemoryImage OpaquePicture(uint32_t mix = 0)
    {
        MemoryImage back = Picture(kWidth, kHeight, 0);
        // The mix is applied before the alpha is forced to 255, so no mix can make the picture
        // translucent. A mix such as 0x5a5a5a changes the colour of every pixel, which gives a
        // second picture that cannot be mistaken for the first.
        for (int64_t i = 0; i < back.GetPixelCount(); ++i)
            back.GetBits()[i] = (back.GetBits()[i] ^ mix) | 0xff000000;
        // The pixels were changed through the pointer from GetBits, so the image has to be told.
        back.NoteBitsChanged();
        return back;
    }
};

// Three seeds give three different backdrops: one under the reference drawing, one under the
// taking frame and one under the put. A pixel that let its backdrop through would differ between
// them and break the equality.
TEST_F(StillPictureTest, AKeptPictureIsWhatTheDrawingMadeWhateverWasUnder)
{
    for (int32_t bits : {16, 32})
    {
        UseDesktop({bits, false});
        ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
        DDImage* screen = mDisplay->GetScreenImage();
        // Opaque over the whole image, then translucent and transparent pixels on top.
        MemoryImage back = OpaquePicture();
        MemoryImage sprite = Picture(50, 40, 0xff000000);
        auto draw = [&]
        {
            // A new Graphics for each call means no drawing state carries over from the reference
            // drawing to the one made by Take.
            Graphics g(screen);
            g.DrawImage(&back, 0, 0);
            g.DrawImage(&sprite, 30, 20);
            g.DrawImageMirror(&sprite, 90, 70, true);
        };
        Scribble(screen, 1);
        draw();
        const std::vector<uint8_t> expected = Rows(screen);

        StillPicture still;
        const StillPicture::State state = {1, 2, 3};
        Scribble(screen, 2);
        // Take runs the drawing itself, so the frame on which a picture is kept still has to look
        // like any other frame.
        still.Take(screen, state, draw);
        EXPECT_EQ(Rows(screen), expected) << bits << " bits: the taking frame is drawn as usual";
        ASSERT_TRUE(still.Holds(state));
        // The states differ in their last number alone, and that must be enough for the picture
        // not to count as held.
        EXPECT_FALSE(still.Holds({1, 2, 4}));
        Scribble(screen, 3);
        ASSERT_TRUE(still.Put(screen));
        EXPECT_EQ(Rows(screen), expected) << bits << " bits";
        // After Forget the same state no longer matches, and Put reports false because there is
        // nothing to copy.
        still.Forget();
        EXPECT_FALSE(still.Holds(state));
        EXPECT_FALSE(still.Put(screen));
    }
}

TEST_F(StillPictureTest, ADrawingThatLeavesPixelsShowingIsNotKept)
{
    for (int32_t bits : {16, 32})
    {
        UseDesktop({bits, false});
        ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
        DDImage* screen = mDisplay->GetScreenImage();
        MemoryImage back = OpaquePicture();
        // One translucent pixel in a corner shows what is under it.
        back.GetBits()[back.GetPixelCount() - 1] &= 0x80ffffff;
        // The mask above lowered the last pixel's alpha from 255 to 128 and left its colour alone,
        // so this single pixel decides that the drawing may not be kept.
        back.NoteBitsChanged();
        auto draw = [&]
        {
            Graphics g(screen);
            g.DrawImage(&back, 0, 0);
        };
        // Seed 4 is used again before Take. The last pixel mixes with what lies under it, so the
        // two drawings can be compared only over the same backdrop.
        Scribble(screen, 4);
        const std::vector<uint8_t> under = Rows(screen);
        draw();
        const std::vector<uint8_t> expected = Rows(screen);
        // Guards against a drawing that did nothing, which would make the later comparison pass
        // without proving anything.
        ASSERT_NE(expected, under);

        StillPicture still;
        const StillPicture::State state = {7};
        Scribble(screen, 4);
        still.Take(screen, state, draw);
        EXPECT_EQ(Rows(screen), expected) << bits << " bits: drawn over what was there";
        EXPECT_FALSE(still.Holds(state));
        // Refused tells a state that was tried and not kept from one that was never tried, such as
        // {8}.
        EXPECT_TRUE(still.Refused(state));
        EXPECT_FALSE(still.Refused({8}));
        EXPECT_FALSE(still.Put(screen));
    }
}

// The frames of a moving drawing over a kept background, each put as a whole.
class StillPicturePutsTest : public StillPictureTest
{
protected:
    using Draw = std::function<void(DDImage* screen, int32_t step)>;

    // The members are built with the fixture, before SetUp and before any InitDisplay. That works
    // because the picture helpers are static and take no screen.
    MemoryImage mBack = OpaquePicture();
    MemoryImage mSprite = Sprite();
    MemoryImage mOpaque = OpaquePicture();
    StillPicture mStill;

    // Opaque, translucent and transparent pixels.
    static MemoryImage Sprite()
    {
        MemoryImage sprite = Picture(30, 20, 0);
        // Every third pixel is opaque and the others step through the alphas: pixel 1 gets 53,
        // pixel 2 gets 106, and pixel 5 gets 265 & 0xff = 9. Pixels 256 and 512 come out as 0,
        // fully transparent. The OR relies on Picture having left the top byte clear.
        for (int64_t i = 0; i < sprite.GetPixelCount(); ++i)
            sprite.GetBits()[i] |= (i % 3 == 0 ? 255u : static_cast<uint32_t>(i * 53) & 0xff) << 24;
        sprite.NoteBitsChanged();
        return sprite;
    }

    // The background is opaque over the whole image, which is the condition for being kept. It
    // must be taken again after each InitDisplay, and it leaves the screen showing exactly the
    // kept picture.
    void TakeBackground(DDImage* screen)
    {
        mStill.Take(screen, {1},
                    [&]
                    {
                        Graphics g(screen);
                        g.DrawImage(&mBack, 0, 0);
                    });
        ASSERT_TRUE(mStill.Holds({1}));
    }

    // Frame after frame: the background put back, then the drawing at that step.
    std::vector<std::vector<uint8_t>> Frames(DDImage* screen, const Draw& draw, bool whole)
    {
        std::vector<std::vector<uint8_t>> frames;
        for (int32_t step = 0; step < 4; ++step)
        {
            // Noting an unknown write makes the next put copy the whole picture. Without it the
            // put relies on the record of what the previous frame drew, and a row missing from
            // that record would keep old pixels.
            if (whole)
                screen->NoteUnknownWrite();
            // EXPECT is used because ASSERT can only stand in a function that returns nothing.
            EXPECT_TRUE(mStill.Put(screen));
            draw(screen, step);
            frames.push_back(Rows(screen));
        }
        return frames;
    }
};

// Whole puts give the reference frames. The same steps are then repeated with puts of the written
// rows only, so a drawing call that records too small an area shows up as a frame with leftovers
// of an earlier step.
TEST_F(StillPicturePutsTest, PutsOfTheWrittenRowsGiveTheFramesOfWholePuts)
{
    // These four values turn, skew and enlarge at once: the determinant is 0.8 * 1.1 + 0.9 * 0.6 =
    // 1.42. The area drawn is thus neither upright nor the size of the sprite.
    TransformMatrix3 turn;
    turn.m[0][0] = 0.8f;
    turn.m[0][1] = -0.9f;
    turn.m[1][0] = 0.6f;
    turn.m[1][1] = 1.1f;
    struct Kind
    {
        const char* mName;
        Draw mDraw;
    };
    // Each moves with the step, partly off the image at some steps.
    const Kind kinds[] = {
        {"fill", [&](DDImage* s, int32_t i) { s->FillRect(Rect(i * 50 - 20, 10, 40, 30), Color(9, 200, 40), DrawMode_Normal); }},
        {"additive fill", [&](DDImage* s, int32_t i) { s->FillRect(Rect(10, i * 40 - 10, 60, 25), Color(90, 20, 40, 128), DrawMode_Additive); }},
        {"line", [&](DDImage* s, int32_t i) { s->DrawLine(i * 40 + 0.5, 3.25, 150.0 - i * 30, 110.5, Color(255, 0, 0), DrawMode_Normal); }},
        {"straight line", [&](DDImage* s, int32_t i) { s->DrawLine(5, i * 30, 150, i * 30, Color(0, 0, 255), DrawMode_Normal); }},
        {"blit", [&](DDImage* s, int32_t i) { s->Blt(&mSprite, i * 45 - 10, i * 30 - 5, Rect(0, 0, 30, 20), Color::White, DrawMode_Normal); }},
        {"coloured additive blit", [&](DDImage* s, int32_t i) { s->Blt(&mSprite, 140 - i * 45, i * 30, Rect(0, 0, 30, 20), Color(200, 100, 50, 180), DrawMode_Additive); }},
        {"opaque blit", [&](DDImage* s, int32_t i) { s->Blt(&mOpaque, i * 37, 100 - i * 30, Rect(10, 10, 40, 30), Color::White, DrawMode_Normal); }},
        {"mirror", [&](DDImage* s, int32_t i) { s->BltMirror(&mSprite, i * 45 - 10, 60, Rect(0, 0, 30, 20), Color::White, DrawMode_Normal); }},
        {"float blit", [&](DDImage* s, int32_t i) { s->BltF(&mSprite, i * 41.3f - 7.5f, 50.7f, Rect(0, 0, 30, 20), Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal); }},
        {"rotated", [&](DDImage* s, int32_t i) { s->BltRotated(&mSprite, 20.0f + i * 35, 40.5f, Rect(0, 0, 30, 20), Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal, 0.3 + i, 15.0f, 10.0f); }},
        {"rotated additive", [&](DDImage* s, int32_t i) { s->BltRotated(&mSprite, 100.0f - i * 35, 70.0f, Rect(0, 0, 30, 20), Rect(0, 0, kWidth, kHeight), Color(100, 200, 50), DrawMode_Additive, -0.7 * i, 0.0f, 0.0f); }},
        {"fast stretch", [&](DDImage* s, int32_t i) { s->StretchBlt(&mSprite, Rect(i * 40 - 15, 20, 55, 47), Rect(0, 0, 30, 20), Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal, true); }},
        {"smooth stretch", [&](DDImage* s, int32_t i) { s->StretchBlt(&mSprite, Rect(20, i * 35 - 12, 71, 33), Rect(0, 0, 30, 20), Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal, false); }},
        {"opaque stretch", [&](DDImage* s, int32_t i) { s->StretchBlt(&mOpaque, Rect(i * 40, 30, 37, 50), Rect(5, 5, 20, 20), Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal, true); }},
        {"stretched mirror", [&](DDImage* s, int32_t i) { s->StretchBltMirror(&mSprite, Rect(130 - i * 40, 40, 60, 30), Rect(0, 0, 30, 20), Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal, true); }},
        {"matrix", [&](DDImage* s, int32_t i) { s->BltMatrix(&mSprite, 10.0f + i * 40, 60.0f, turn, Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal, Rect(0, 0, 30, 20), i % 2 == 0); }},
        {"triangles", [&](DDImage* s, int32_t i)
         {
             // The two triangles share the edge from (40, 5) to (10, 30) and together reach all
             // four corners of the texture. The offset moves them from (-10, 50) at step 0 to
             // (110, 20) at step 3.
             const TriVertex triangles[2][3] = {{{0, 0, 0, 0, 0}, {40, 5, 1, 0, 0}, {10, 30, 0, 1, 0}},
                                                {{40, 5, 1, 0, 0}, {50, 35, 1, 1, 0}, {10, 30, 0, 1, 0}}};
             s->BltTrianglesTex(&mSprite, triangles, 2, Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal, i * 40.0f - 10, 50.0f - i * 10, true);
         }},
        {"clip", [&](DDImage* s, int32_t i) { s->BltF(&mSprite, 5.0f, 5.0f + i * 20, Rect(0, 0, 30, 20), Rect(10, 10, 12, 100), Color::White, DrawMode_Normal); }},
        // Through the memory pixels, put back whole on the surface.
        {"memory clear", [&](DDImage* s, int32_t i) { s->ClearRect(Rect(i * 30, 20, 30, 30)); }},
        {"graphics", [&](DDImage* s, int32_t i)
         {
             // Drawing through Graphics adds a translation and a clip, so the rows recorded must
             // match where the pixels end up and not the coordinates passed in.
             Graphics g(s);
             g.Translate(i * 20, 5);
             g.ClipRect(0, 0, 100, 80);
             g.DrawImage(&mSprite, 10, 10);
             g.DrawImageRotated(&mSprite, 50.0f, 30.0f, 0.5 * i);
             g.DrawRect(Rect(2, 2, 30 + i, 20));
         }},
    };
    for (int32_t bits : {16, 32})
    {
        UseDesktop({bits, false});
        ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
        DDImage* screen = mDisplay->GetScreenImage();
        TakeBackground(screen);
        for (const Kind& kind : kinds)
        {
            // The reference run leaves step 3 on the screen, so the first put of the second run
            // already has to clear away a drawing made before that run began.
            const auto wholeFrames = Frames(screen, kind.mDraw, true);
            EXPECT_EQ(Frames(screen, kind.mDraw, false), wholeFrames) << bits << " bits: " << kind.mName;
            // All the kinds one after the other, frame after frame.
        }
        // With all kinds in one frame the record has to hold many separate areas at once, not just
        // the last one.
        auto all = [&](DDImage* s, int32_t step)
        {
            for (const Kind& kind : kinds)
                kind.mDraw(s, step);
        };
        const auto wholeFrames = Frames(screen, all, true);
        EXPECT_EQ(Frames(screen, all, false), wholeFrames) << bits << " bits: all kinds";
    }
}

// Each case puts the picture, does one write and then scribbles without a note. If the write made
// the next put whole, the scribble is covered and the picture is back; if not, the scribble
// survives.
TEST_F(StillPicturePutsTest, AfterAWriteThatIsNotFollowedTheNextPutIsWhole)
{
    ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
    DDImage* screen = mDisplay->GetScreenImage();
    MemoryImage otherBack = OpaquePicture(0x5a5a5a);
    StillPicture other;
    auto takeOther = [&]
    {
        other.Take(screen, {2}, [&] { screen->Blt(&otherBack, 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal); });
        ASSERT_TRUE(other.Holds({2}));
    };
    // Taken once up front so that the case which puts the other picture has one to put.
    takeOther();
    struct Case
    {
        const char* mName;
        std::function<void()> mWrite;
        // Whether the screen must equal the kept picture again after the second put.
        bool mWhole;
    };
    const Case cases[] = {
        // Control: the put copies back the written rows only.
        {"nothing", [] {}, false},
        {"memory pixels asked for", [&] { screen->GetBits(); }, true},
        {"memory pixels changed", [&] { screen->NoteBitsChanged(); }, true},
        {"another picture put", [&] { other.Put(screen); }, true},
        {"another picture taken", takeOther, true},
        {"surface set again", [&] { screen->SetSurface(screen->mSurface); }, true},
    };
    for (const Case& c : cases)
    {
        // Taking the background anew gives each case a clean start, whatever the case before left
        // on the screen.
        TakeBackground(screen);
        const std::vector<uint8_t> picture = Rows(screen);
        ASSERT_TRUE(mStill.Put(screen));
        c.mWrite();
        Scribble(screen, 5, Rect(20, 30, 40, 10), false);
        ASSERT_TRUE(mStill.Put(screen)) << c.mName;
        // Compares two truths, so the control case passes only if the scribble is still visible.
        EXPECT_EQ(Rows(screen) == picture, c.mWhole) << c.mName;
    }
}

// Putting part of one picture changes the screen under another, and the other's next put has to
// repair it.
TEST_F(StillPicturePutsTest, APartOfAnotherPictureIsFollowedAsAWrite)
{
    ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
    DDImage* screen = mDisplay->GetScreenImage();
    StillPicture other;
    MemoryImage otherBack = OpaquePicture(0x5a5a5a);
    // The other picture is taken first because taking it draws over the whole screen; the
    // background must be what is showing when the part is put.
    other.Take(screen, {2}, [&] { screen->Blt(&otherBack, 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal); });
    TakeBackground(screen);
    const std::vector<uint8_t> picture = Rows(screen);
    ASSERT_TRUE(other.Put(screen, Rect(30, 40, 50, 20)));
    // Makes sure the part really changed something, so the final equality means a repair.
    ASSERT_NE(Rows(screen), picture);
    ASSERT_TRUE(mStill.Put(screen));
    EXPECT_EQ(Rows(screen), picture);
}

// With sCheckPuts on, a put finds pixels that changed without being recorded. A recorded blit must
// not count as a mismatch, while the unannounced scribble must.
TEST_F(StillPicturePutsTest, TheCheckTellsAWriteThatIsNotFollowed)
{
    ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
    DDImage* screen = mDisplay->GetScreenImage();
    StillPicture::sCheckPuts = true;
    TakeBackground(screen);
    const std::vector<uint8_t> picture = Rows(screen);
    ASSERT_TRUE(mStill.Put(screen));
    screen->Blt(&mSprite, 10, 10, Rect(0, 0, 30, 20), Color::White, DrawMode_Normal);
    ASSERT_TRUE(mStill.Put(screen));
    EXPECT_EQ(StillPicture::sMismatches, 0);
    // The 4 x 4 patch lies clear of the sprite drawn at (10, 10), so no recorded area hides it.
    // Its 16 pixels add one mismatch, counted for the put and not per pixel.
    Scribble(screen, 6, Rect(100, 50, 4, 4), false);
    ASSERT_TRUE(mStill.Put(screen));
    EXPECT_EQ(StillPicture::sMismatches, 1);
    // The put is made whole then.
    EXPECT_EQ(Rows(screen), picture);
}

} // namespace
} // namespace Vela::Test
