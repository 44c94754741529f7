#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/StillPicture.h"
#include "tests/framework/display/DisplayFixture.h"

#include <cstring>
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
    std::vector<uint8_t> Rows(DDImage* screen)
    {
        EXPECT_TRUE(screen->LockSurface());
        const DDSURFACEDESC& desc = screen->mLockedSurfaceDesc;
        const size_t rowBytes = desc.dwWidth * desc.ddpfPixelFormat.dwRGBBitCount / 8;
        std::vector<uint8_t> rows;
        for (uint32_t y = 0; y < desc.dwHeight; ++y)
        {
            const uint8_t* row = static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch;
            rows.insert(rows.end(), row, row + rowBytes);
        }
        screen->UnlockSurface();
        return rows;
    }

    // Something the drawings below do not depend on when they cover the image.
    void Scribble(DDImage* screen, uint32_t seed)
    {
        ASSERT_TRUE(screen->LockSurface());
        const DDSURFACEDESC& desc = screen->mLockedSurfaceDesc;
        for (uint32_t y = 0; y < desc.dwHeight; ++y)
        {
            uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch;
            for (uint32_t x = 0; x < desc.dwWidth * desc.ddpfPixelFormat.dwRGBBitCount / 8; ++x)
                row[x] = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
        }
        screen->UnlockSurface();
    }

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
    static MemoryImage OpaquePicture()
    {
        MemoryImage back = Picture(kWidth, kHeight, 0);
        for (int64_t i = 0; i < back.GetPixelCount(); ++i)
            back.GetBits()[i] |= 0xff000000;
        back.NoteBitsChanged();
        return back;
    }
};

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
        still.Take(screen, state, draw);
        EXPECT_EQ(Rows(screen), expected) << bits << " bits: the taking frame is drawn as usual";
        ASSERT_TRUE(still.Holds(state));
        EXPECT_FALSE(still.Holds({1, 2, 4}));
        Scribble(screen, 3);
        ASSERT_TRUE(still.Put(screen));
        EXPECT_EQ(Rows(screen), expected) << bits << " bits";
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
        back.NoteBitsChanged();
        auto draw = [&]
        {
            Graphics g(screen);
            g.DrawImage(&back, 0, 0);
        };
        Scribble(screen, 4);
        const std::vector<uint8_t> under = Rows(screen);
        draw();
        const std::vector<uint8_t> expected = Rows(screen);
        ASSERT_NE(expected, under);

        StillPicture still;
        const StillPicture::State state = {7};
        Scribble(screen, 4);
        still.Take(screen, state, draw);
        EXPECT_EQ(Rows(screen), expected) << bits << " bits: drawn over what was there";
        EXPECT_FALSE(still.Holds(state));
        EXPECT_TRUE(still.Refused(state));
        EXPECT_FALSE(still.Refused({8}));
        EXPECT_FALSE(still.Put(screen));
    }
}

} // namespace
} // namespace Vela::Test
