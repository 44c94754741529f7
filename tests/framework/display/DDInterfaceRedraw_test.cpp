/*
 * Draws on the display's screen image, presents it with Redraw, and reads the pixels of the window
 * back to compare them. Init has to come first; until then Redraw returns false and leaves the
 * screen alone. Presenting takes one of three ways, a blit to the window, a flip, or a straight
 * full-screen blit, and the tests go through all of them. Comparisons across depths look at the
 * top five bits of each channel, while those on a 32-bit screen are exact.
 */
#include "tests/framework/display/DisplayFixture.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TransformMatrix3.h"
#include "framework/graphics/TriVertex.h"
#include "framework/rasterizer/TriangleFillTable.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace Vela::Test
{
namespace
{

class DDInterfaceRedrawTest : public DisplayFixture
{
protected:
    // Four coloured bands, drawn through a drawing context on the screen image.
    void DrawBands()
    {
        Graphics g(mDisplay->GetScreenImage());
        const Color colors[] = {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255),
                                Color(255, 255, 255)};
        for (int i = 0; i < 4; ++i)
        {
            g.SetColor(colors[i]);
            g.FillRect(0, i * kHeight / 4, kWidth, kHeight / 4);
        }
    }

    // The bands as the screen shows them; the top bits of each channel are
    // what every depth keeps.
    static uint32_t Band(int32_t y)
    {
        // 0xF8 is 255 with the low three bits cleared, to match the mask used on the screen's
        // pixels.
        const uint32_t colors[] = {0xF80000, 0x00F800, 0x0000F8, 0xF8F8F8};
        // Needs kHeight to be a multiple of 4. With a height of 122, say, a band would be 30 rows,
        // and row 120 would give index 4, past the end of colors.
        return colors[y / (kHeight / 4)];
    }

    // Compares the whole window with the bands. A failed ASSERT leaves only this function: the
    // test is marked as failed but goes on after the call.
    void ExpectBandsShown(const char* what)
    {
        const std::vector<uint32_t> screen = ScreenOfWindow();
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                ASSERT_EQ(screen[static_cast<size_t>(y * kWidth + x)] & 0xF8F8F8, Band(y))
                    << what << " at " << x << "," << y;
    }

    // A 12x10 opaque picture whose every pixel differs from the bands.
    static void MakePicture(MemoryImage& picture)
    {
        picture.Create(12, 10);
        // The last pixel is 0x30A0F0 + 119 * 0x010203 = 0xA89055. The sum stays within 24 bits, so
        // it does not run into the alpha byte, and the picture stays opaque.
        for (int32_t i = 0; i < 12 * 10; ++i)
            picture.GetBits()[i] = 0xFF000000u | static_cast<uint32_t>(0x30A0F0 + i * 0x010203);
        // The pixels were written straight through GetBits, so the image has to be told that they
        // changed.
        picture.NoteBitsChanged();
    }

    // The screen shows exactly the 32-bit screen image.
    void ExpectImageShown(const char* what)
    {
        const std::vector<uint8_t> drawn = Rows(mDisplay->GetScreenImage());
        const std::vector<uint32_t> screen = ScreenOfWindow();
        // Four bytes per pixel are needed for the copy below, so this check works on a 32-bit
        // desktop only.
        ASSERT_EQ(drawn.size(), screen.size() * 4) << "a 32-bit screen image";
        for (size_t i = 0; i < screen.size(); ++i)
        {
            uint32_t pixel = 0;
            // Copies the bytes because the row data is a byte array, which must not be read
            // through a uint32_t pointer.
            std::memcpy(&pixel, &drawn[i * 4], 4);
            // Leaves out the top byte, which is not a colour, but compares all eight bits of each
            // channel, unlike the check for the bands.
            ASSERT_EQ(screen[i] & 0xFFFFFF, pixel & 0xFFFFFF)
                << what << " at " << i % kWidth << "," << i / kWidth;
        }
    }
};

TEST_F(DDInterfaceRedrawTest, NothingIsPresentedBeforeTheFirstInit)
{
    const std::vector<uint32_t> before = ScreenOfWindow();
    EXPECT_FALSE(mDisplay->Redraw());
    EXPECT_EQ(ScreenOfWindow(), before);
}

TEST_F(DDInterfaceRedrawTest, PresentsTheScreenImageOnEveryDesktop)
{
    const Desktop desktops[] = {{16, false}, {16, true}, {32, false}};
    for (const Desktop& desktop : desktops)
    {
        for (bool windowed : {true, false})
        {
            UseDesktop(desktop,
                       [&](Platform::DesktopSettings& s) { s.modeBitsOverride = desktop.mBits; });
            ASSERT_EQ(InitDisplay(windowed), DDInterface::RESULT_OK) << mDisplay->mErrorString;
            DrawBands();
            ASSERT_TRUE(mDisplay->Redraw()) << mDisplay->mErrorString;
            ExpectBandsShown(windowed ? "windowed" : "full screen");
        }
    }
}

TEST_F(DDInterfaceRedrawTest, FullScreenWithoutFlippingBlitsStraightToTheScreen)
{
    ASSERT_EQ(InitDisplay(false), DDInterface::RESULT_OK);
    // While a system dialog is open, full screen presents with a blit instead of a flip.
    mApp->mInSystemDialog = true;
    DrawBands();
    ASSERT_TRUE(mDisplay->Redraw());
    ExpectBandsShown("system dialog");
}

TEST_F(DDInterfaceRedrawTest, WaitingForTheBlankStillPresents)
{
    mApp->mWaitForVSync = true;
    mApp->mNoWindowedVSync = false;
    ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
    DrawBands();
    // One present more than the three misses after which polling stops. A count of 3 and not 4
    // shows that the last present did not poll.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(mDisplay->Redraw());
    ExpectBandsShown("after waiting");
    EXPECT_EQ(mDisplay->mScanLineFailCount, 3) << "the display stops polling after three misses";
}

TEST_F(DDInterfaceRedrawTest, ARectangleUpdatesOnlyThatPart)
{
    ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
    DrawBands();
    ASSERT_TRUE(mDisplay->Redraw());
    // The whole image turns black, but only the part is presented. The part is columns 10 to 39
    // and rows 20 to 59, and the bands of the first Redraw must still stand around it.
    Graphics g(mDisplay->GetScreenImage());
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, kWidth, kHeight);
    const Rect part(10, 20, 30, 40);
    ASSERT_TRUE(mDisplay->Redraw(&part));
    const std::vector<uint32_t> screen = ScreenOfWindow();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            ASSERT_EQ(screen[static_cast<size_t>(y * kWidth + x)] & 0xF8F8F8,
                      part.Contains(x, y) ? 0u : Band(y))
                << x << "," << y;
}

// A window, or full screen the back buffer, is given only what may differ from the frame: each
// frame still shows exactly what was drawn, wherever it was drawn, also after a frame given in
// part and after a write the image could not follow.
TEST_F(DDInterfaceRedrawTest, FramesShowEverythingDrawnSinceTheFramesBefore)
{
    for (bool windowed : {true, false})
    {
        ASSERT_EQ(InitDisplay(windowed), DDInterface::RESULT_OK);
        DrawBands();
        ASSERT_TRUE(mDisplay->Redraw());
        // Holds what each pixel of the screen should show. It is kept up through all the frames,
        // so a spot that is lost in one frame is still found in a later one.
        std::vector<uint32_t> model;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                model.push_back(Band(y));
        // Fetched after Init for each mode, since a pointer from an earlier Init need not be the
        // current image.
        DDImage* image = mDisplay->GetScreenImage();
        // Draws a rectangle and enters the same pixels in the model. The model has to clip by
        // hand: of a 9 pixel wide spot at kWidth - 4 only four columns count, and the rest would
        // land in the next row or past the end.
        const auto fill = [&](const Rect& rect, uint32_t rgb)
        {
            Graphics g(image);
            g.SetColor(Color(static_cast<int32_t>(rgb >> 16),
                             static_cast<int32_t>(rgb >> 8 & 0xff),
                             static_cast<int32_t>(rgb & 0xff)));
            g.FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
            for (int32_t y = std::max(rect.mY, 0); y < std::min(rect.mY + rect.mHeight, kHeight);
                 ++y)
                for (int32_t x = std::max(rect.mX, 0);
                     x < std::min(rect.mX + rect.mWidth, kWidth); ++x)
                    model[static_cast<size_t>(y * kWidth + x)] = rgb & 0xF8F8F8;
        };
        // Checks against the model, not the image, so an error in drawing shows up as well as one
        // in presenting.
        const auto expectShown = [&](int32_t frame)
        {
            const std::vector<uint32_t> screen = ScreenOfWindow();
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < kWidth; ++x)
                    ASSERT_EQ(screen[static_cast<size_t>(y * kWidth + x)] & 0xF8F8F8,
                              model[static_cast<size_t>(y * kWidth + x)])
                        << (windowed ? "windowed" : "full screen") << ", frame " << frame
                        << " at " << x << "," << y;
        };
        for (int32_t frame = 0; frame < 8; ++frame)
        {
            // Two spots far apart on the same rows, and one reaching out of the image. A
            // spot drawn once is still missing from the page flipped away from.
            fill(Rect(3 + frame * 5, 4 + frame * 3, 6, 5), 0x00FF00);
            // This spot moves left while the first one moves right, so the changed areas differ
            // from frame to frame on rows they partly share.
            fill(Rect(kWidth - 12 - frame * 2, 6 + frame * 3, 7, 4), 0xFF00FF);
            fill(Rect(kWidth - 4, kHeight - 3 - frame, 9, 9), 0x0000FF);
            // Drawn in this frame only. Full screen, frame 6 is shown on the other page, which has
            // not been given this spot, so the display must still remember it then.
            if (frame == 5)
                fill(Rect(kWidth / 2, kHeight / 2, 3, 3), 0xFFFF00);
            if (frame == 2)
            {
                // Given in part: the rest is given with the next frame.
                const Rect part(0, 0, 8, 8);
                ASSERT_TRUE(mDisplay->Redraw(&part));
                // Skips the check, because most of what this frame drew is not on the screen yet.
                // The model has it already, so the check of frame 3 fails if the rest is not
                // caught up.
                continue;
            }
            if (frame == 4)
            {
                // Written behind the drawing's back, and told so.
                ASSERT_TRUE(image->LockSurface());
                image->UnlockSurface();
                fill(Rect(0, 0, kWidth, 2), 0xFFFFFF);
                // The image cannot know which pixels were written while its surface was locked.
                // After this note it can no longer rely on its record of changes for the next
                // frame.
                image->NoteUnknownWrite();
            }
            ASSERT_TRUE(mDisplay->Redraw());
            expectShown(frame);
        }
    }
}

// Pictures drawn turned, at a fraction of a pixel, through a matrix or as textured triangles,
// with no kept background put on the screen image, reach the screen as they reach the image.
TEST_F(DDInterfaceRedrawTest, FramesShowTurnedMovedAndMappedPictures)
{
    MemoryImage picture;
    MakePicture(picture);
    // The game fills the table at start; without it matrix and triangle draws draw nothing.
    InitTriangleFillers();
    TransformMatrix3 turned;
    // The scale is the same in both directions, so its order with the rotation does not change the
    // result.
    turned.Scale(1.5f, 1.5f);
    turned.RotateRad(0.6f);
    // A vertex is a position, a place in the texture from 0 to 1, and a colour. The first triangle
    // has colour 0 throughout, the second a different one at each corner, so plain and coloured
    // mapping are both drawn.
    const TriVertex triangles[2][3] = {
        {{0, 0, 0, 0, 0}, {20, 0, 1, 0, 0}, {0, 16, 0, 1, 0}},
        {{20, 4, 0, 0, 0xFF00FF00u}, {4, 20, 1, 1, 0xFFFF00FFu}, {20, 20, 0, 1, 0xFF0000FFu}},
    };
    struct Case
    {
        const char* mWhat;
        std::function<void(DDImage*)> mDraw;
    };
    // The lambdas hold references to the picture, the matrix and the triangles, which live until
    // the test ends.
    const Case cases[] = {
        {"turned and moved",
         [&](DDImage* image)
         {
             Graphics g(image);
             g.DrawImageRotated(&picture, 30.0f, 20.0f, 0.6);
             g.DrawImageF(&picture, 90.5f, 70.25f);
         }},
        {"matrix",
         [&](DDImage* image)
         {
             Graphics g(image);
             g.DrawImageMatrix(&picture, turned, Rect(0, 0, 12, 10), 40.5f, 50.25f);
         }},
        {"triangles",
         [&](DDImage* image)
         {
             image->BltTrianglesTex(&picture, triangles, 2, Rect(0, 0, kWidth, kHeight),
                                    Color::White, 0, 110.5f, 70.0f, false);
         }},
    };
    for (const Case& c : cases)
    {
        for (bool windowed : {true, false})
        {
            ASSERT_EQ(InitDisplay(windowed), DDInterface::RESULT_OK);
            DrawBands();
            // Puts the bands on the screen first, so that the picture is the only change left for
            // the next Redraw. If a way of drawing did not record the area it touched, the old
            // bands would still show there.
            ASSERT_TRUE(mDisplay->Redraw());
            DDImage* image = mDisplay->GetScreenImage();
            const std::vector<uint8_t> before = Rows(image);
            c.mDraw(image);
            // Without this check, a draw call that did nothing would pass, as image and screen
            // would still agree.
            ASSERT_NE(Rows(image), before) << c.mWhat << " draws on the screen image";
            ASSERT_TRUE(mDisplay->Redraw());
            ExpectImageShown(
                (std::string(c.mWhat) + (windowed ? ", windowed" : ", full screen")).c_str());
        }
    }
}

TEST_F(DDInterfaceRedrawTest, AFailedPresentReportsItsStep)
{
    struct Case
    {
        bool mWindowed;
        bool mInSystemDialog;
        const char* mText;
    };
    // One row for each way of presenting. The last two differ only in the dialog flag, which turns
    // the flip into a blit, and the text names the step.
    const Case cases[] = {
        {true, false, "Redraw Windowed: DDERR_SURFACELOST"},
        {false, false, "Redraw FullScreen Flip: DDERR_SURFACELOST"},
        {false, true, "Redraw FullScreen Blt: DDERR_SURFACELOST"},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(InitDisplay(c.mWindowed), DDInterface::RESULT_OK);
        mApp->mInSystemDialog = c.mInSystemDialog;
        // Comes after Init, so that the surfaces are good when made and the first call to fail is
        // the one that presents.
        Platform::LoseAllSurfaces();
        EXPECT_FALSE(mDisplay->Redraw());
        EXPECT_EQ(mDisplay->mErrorString, c.mText);
        // The flag has to be cleared on the failing path as well as after a good present.
        EXPECT_FALSE(mDisplay->mInRedraw);
        // Initialising again brings the display back.
        ASSERT_EQ(InitDisplay(c.mWindowed), DDInterface::RESULT_OK);
        EXPECT_TRUE(mDisplay->Redraw());
        // The application is shared by the cases, and the next one calls Init before it sets this
        // flag.
        mApp->mInSystemDialog = false;
    }
}

TEST_F(DDInterfaceRedrawTest, TheVideoMemoryScreenDrawsIntoTheOffscreenSurface)
{
    for (bool windowed : {true, false})
    {
        ASSERT_EQ(InitDisplay(windowed), DDInterface::RESULT_OK);
        mDisplay->RebuildScreenImage(true);
        // Fetched after the rebuild, which changes the surface that the screen image draws on.
        DDImage* screen = mDisplay->GetScreenImage();
        EXPECT_EQ(screen->mSurface, mDisplay->mSecondarySurface);
        EXPECT_TRUE(screen->mVideoOnly);
        EXPECT_TRUE(screen->mWantVideoMemory);
        EXPECT_TRUE(mDisplay->Redraw());
        // Going back has to undo both the surface and the video-only state, without another Init.
        mDisplay->RebuildScreenImage(false);
        EXPECT_EQ(mDisplay->GetScreenImage()->mSurface, mDisplay->mDrawSurface);
        EXPECT_FALSE(mDisplay->GetScreenImage()->mVideoOnly);
    }
}

} // namespace
} // namespace Vela::Test
