/*
 * Draws one fixed scene twice on each of three desktops, first with 3D off and then with it on,
 * and compares the two pictures pixel by pixel. Render starts the display in the wanted mode,
 * builds new images, draws the scene and hands back the pixels of the draw surface, so neither
 * pass reuses the other's images. The pictures need not be identical: a pixel may match a close
 * neighbour instead, a few may match nothing, and the average difference has its own limit.
 */
#include "tests/framework/display/D3DFixture.h"

#include "framework/fonts/SysFont.h"

#include <cmath>
#include <cstdlib>

namespace Vela::Test
{
namespace
{

// The same scene drawn in 2D and through the 3D renderer.
class Display3DSceneTest : public D3DFixture
{
protected:
    // Images of the scene: opaque, translucent with a soft edge, and one
    // with transparent holes.
    struct Images
    {
        std::unique_ptr<MemoryImage> mOpaque;
        std::unique_ptr<MemoryImage> mSoft;
        std::unique_ptr<MemoryImage> mHoles;
        std::unique_ptr<MemoryImage> mGradient;
    };

    Images MakeImages()
    {
        Images images;
        images.mOpaque = MakeImage(40, 30, Pattern(40, 30));
        std::vector<uint32_t> soft(32 * 32);
        for (int32_t y = 0; y < 32; ++y)
        {
            for (int32_t x = 0; x < 32; ++x)
            {
                const double distance = std::hypot(x - 15.5, y - 15.5);
                // Alpha is 255 up to 8 pixels from the centre and then falls by 32 a pixel: at
                // distance 12 it is 255 - 4 * 32 = 127, and from about 16 on it is 0. The clamp
                // comes before the cast because a negative double has no defined unsigned value.
                const uint32_t alpha =
                    static_cast<uint32_t>(std::clamp(255.0 - (distance - 8) * 32, 0.0, 255.0));
                soft[static_cast<size_t>(y) * 32 + x] = alpha << 24 | 0xFFC040;
            }
        }
        images.mSoft = MakeImage(32, 32, soft);
        std::vector<uint32_t> holes = Pattern(24, 24);
        // The width of 24 is a multiple of 3, so the holes line up as whole columns: x = 0, 3, 6
        // and so on in each row.
        for (size_t i = 0; i < holes.size(); i += 3)
            holes[i] = 0;
        images.mHoles = MakeImage(24, 24, holes);
        std::vector<uint32_t> gradient(32 * 24);
        // Red reaches 31 * 8 = 248 and green 23 * 10 = 230, so neither spills into the next
        // channel.
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 32; ++x)
                gradient[static_cast<size_t>(y) * 32 + x] = 0xFF000080u |
                                                            static_cast<uint32_t>(x * 8) << 16 |
                                                            static_cast<uint32_t>(y * 10) << 8;
        images.mGradient = MakeImage(32, 24, gradient);
        return images;
    }

    void DrawScene(Graphics& g, Images& images)
    {
        g.SetColor(Color(30, 60, 90));
        g.FillRect(0, 0, kWidth, kHeight);
        g.DrawImage(images.mOpaque.get(), 4, 4);
        g.DrawImage(images.mSoft.get(), 30, 20);
        g.DrawImage(images.mHoles.get(), 70, 6);
        // Draw mode and colorizing stay set on the Graphics, so each is switched back after the
        // one image it is meant for.
        g.SetDrawMode(1);
        g.DrawImage(images.mSoft.get(), 100, 10);
        g.SetDrawMode(0);
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 128, 64, 160));
        g.DrawImage(images.mOpaque.get(), 110, 50);
        g.SetColorizeImages(false);
        g.SetColor(Color(200, 255, 100, 128));
        g.FillRect(20, 60, 50, 20);
        g.SetColor(Color(255, 255, 255));
        g.DrawLine(5, 100, 150, 100);
        g.DrawLine(80, 60, 80, 115);
        g.DrawImageMirror(images.mOpaque.get(), 10, 85, true);
        // Scaled and turned images are smooth: the 2D and 3D filters differ
        // on sharp steps.
        g.DrawImageStretched(images.mGradient.get(), Rect(60, 84, 48, 30), Rect(0, 0, 32, 24));
        g.DrawImageRotated(images.mGradient.get(), 122.0f, 85.0f, 0.5);
        SysFont font(mApp.get(), "SansSerif", 10);
        g.SetFont(&font);
        g.SetColor(Color(255, 255, 0));
        g.DrawString("3D", 130, 40);
    }

    std::vector<uint32_t> Render(bool is3D)
    {
        // EXPECT, because an ASSERT cannot return from a function that has a result; after a
        // failed start the drawing still goes on.
        EXPECT_EQ(Init3D(is3D), DDInterface::RESULT_OK) << mDisplay->mErrorString;
        Images images = MakeImages();
        Graphics g(Screen());
        DrawScene(g, images);
        return DrawSurfacePixels();
    }
};

TEST_F(Display3DSceneTest, TheSceneIn3DMatchesThe2DOne)
{
    for (const Desktop desktop : {Desktop{32, false}, Desktop{16, false}, Desktop{16, true}})
    {
        UseDesktop(desktop);
        const std::vector<uint32_t> flat = Render(false);
        const std::vector<uint32_t> accelerated = Render(true);
        ASSERT_EQ(flat.size(), accelerated.size());
        // Each pixel agrees within a small step with the same place, or one
        // up to two pixels away, in the other picture: the edges of turned
        // shapes lie apart that much, as the 2D turn leaves out edge pixels
        // it cannot sample fully.
        const int32_t step = desktop.mBits == 16 ? 16 : 8;
        // The largest difference in one of the three colour bytes; the top byte is left out.
        // 0x102030 against 0x182230 gives 8.
        auto distance = [](uint32_t a, uint32_t b)
        {
            int32_t worst = 0;
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int32_t>((a >> shift) & 0xFF) -
                                                 static_cast<int32_t>((b >> shift) & 0xFF)));
            return worst;
        };
        int32_t far = 0;
        int64_t total = 0;
        for (int32_t y = 0; y < kHeight; ++y)
        {
            for (int32_t x = 0; x < kWidth; ++x)
            {
                const uint32_t mine = accelerated[static_cast<size_t>(y) * kWidth + x];
                total += distance(mine, flat[static_cast<size_t>(y) * kWidth + x]);
                int32_t nearest = 255;
                for (int32_t dy = -2; dy <= 2; ++dy)
                    for (int32_t dx = -2; dx <= 2; ++dx)
                        if (x + dx >= 0 && x + dx < kWidth && y + dy >= 0 && y + dy < kHeight)
                            nearest = std::min(
                                nearest,
                                distance(mine,
                                         flat[static_cast<size_t>(y + dy) * kWidth + x + dx]));
                if (nearest > step)
                    ++far;
            }
        }
        const double mean = static_cast<double>(total) / flat.size();
        // Fewer than one pixel in 200 may lack a match nearby; a picture of 19200 pixels could
        // have 95 of them.
        EXPECT_LT(far, static_cast<int32_t>(flat.size() / 200)) << desktop.mBits;
        // The mean compares equal places only, so it reacts to a scene shifted by a pixel or two,
        // which the neighbour search forgives.
        EXPECT_LT(mean, 6.0) << desktop.mBits;
    }
}

} // namespace
} // namespace Vela::Test
