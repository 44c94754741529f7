/*
 * Draws on DDImage objects and checks which of their two stores took the result: the DirectDraw
 * surface in mSurface or the memory pixels in mBits. SetUp starts the display, Opaque makes a
 * picture that may live on a surface, and Pixel reads the outcome through GetBits, which fetches
 * the surface's pixels back when the memory copy is gone. Because that read can bring mBits back,
 * a test looks at mBits before it asks for a pixel. The drawing paths round differently, so an
 * exact colour can also tell which path ran.
 */
#include "tests/framework/display/DisplayFixture.h"

#include "platform/ddraw/DirectDrawInterfaces.h"

#include <vector>

// Where a surface image draws: on its surface for opaque pictures, in memory
// otherwise, and what it keeps of its memory copies.
namespace Vela::Test
{
namespace
{

constexpr int32_t kSide = 12;

class DDImageDrawTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
    }

    // The colour's alpha byte must be 0xff. With a lower alpha the picture counts as transparent
    // or translucent and its draws go to memory, not to the surface.
    std::unique_ptr<DDImage> Opaque(uint32_t color = 0xff123456)
    {
        auto image = std::make_unique<DDImage>(mDisplay);
        const std::vector<uint32_t> pixels(kSide * kSide, color);
        image->SetBits(pixels.data(), kSide, kSide);
        return image;
    }

    static uint32_t Pixel(DDImage& image, int32_t x, int32_t y)
    {
        return image.GetBits()[y * image.GetWidth() + x];
    }
};

TEST_F(DDImageDrawTest, OpaqueImagesDrawOnTheirSurfaceAndDropTheMemoryCopy)
{
    auto image = Opaque();
    image->FillRect(Rect(1, 1, 2, 2), Color(255, 255, 255), DrawMode_Normal);
    EXPECT_NE(image->mSurface, nullptr);
    EXPECT_EQ(image->mBits, nullptr);
    // The 32-bit surface fill writes 254 for 255.
    EXPECT_EQ(Pixel(*image, 1, 1), 0xfffefefeu);
    EXPECT_EQ(Pixel(*image, 3, 3), 0xff123456u);

    // The Pixel calls above read the picture back into memory, so the next null check shows that
    // the line dropped the copy afresh.
    image->DrawLine(0.5, 6.5, 8.5, 10.5, Color(255, 255, 255), DrawMode_Normal);
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(Pixel(*image, 0, 6), 0xfffefefeu);

    image->Blt(image.get(), 0, 0, Rect(0, 0, 1, 1), Color(255, 255, 255), 2);
    EXPECT_EQ(image->mBits, nullptr) << "another draw mode draws nothing but drops the copies";
}

TEST_F(DDImageDrawTest, StraightLinesAreFills)
{
    struct Case
    {
        double mX1, mY1, mX2, mY2;
        Rect mFilled;
    };
    // Coordinates are rounded down and both end pixels are filled, whichever way the line runs:
    // 10.7 and 3.2 give columns 10 and 3, so 10 - 3 + 1 = 8 pixels starting at x = 3.
    const Case cases[] = {
        {10.7, 5, 3.2, 5, Rect(3, 5, 8, 1)},
        {4, 9.9, 4, 1.5, Rect(4, 1, 1, 9)},
    };
    for (const Case& c : cases)
    {
        auto image = Opaque(0xff000000);
        image->DrawLine(c.mX1, c.mY1, c.mX2, c.mY2, Color(255, 255, 255), DrawMode_Normal);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                ASSERT_EQ(Pixel(*image, x, y), c.mFilled.Contains(x, y) ? 0xfffefefeu : 0xff000000u)
                    << x << "," << y;
    }
}

TEST_F(DDImageDrawTest, BlitsPickTheirPathFromTheSource)
{
    struct Case
    {
        const char* mWhat;
        uint32_t mSource;
        bool mSourceHasSurface;
        bool mSourceInVideoMemory;
        bool mVolatile;
        int32_t mMode;
        uint32_t mExpected;
    };
    // Onto 0x123456: the expected colours follow the surface formulas.
    const Case cases[] = {
        {"surface to surface", 0xff804020, true, false, false, DrawMode_Normal, 0xff804020},
        {"colour key", 0x00804020, true, false, false, DrawMode_Normal, 0xff123456},
        // Video memory is not read into a system-memory image by the display.
        {"from video memory", 0xff804020, true, true, false, DrawMode_Normal, 0xff804020},
        {"copy", 0xff804020, false, false, false, DrawMode_Normal, 0xff804020},
        {"runs", 0x80ff8040, false, false, false, DrawMode_Normal, 0xff895a4b},
        {"volatile", 0x80ff8040, false, false, true, DrawMode_Normal, 0xff885a4b},
        {"additive", 0xff804020, false, false, false, DrawMode_Additive, 0xff927476},
    };
    for (const Case& c : cases)
    {
        auto dest = Opaque();
        auto source = std::make_unique<DDImage>(mDisplay);
        // The second texel is opaque black and lies outside the one-pixel source rectangle. A path
        // that copied one texel too many would turn (4, 4) black.
        const uint32_t pixels[] = {c.mSource, 0xff000000};
        source->SetBits(pixels, 2, 1);
        source->SetVolatile(c.mVolatile);
        // Set before CreateSurface, so that the surface is made in the wanted kind of memory.
        source->mWantVideoMemory = c.mSourceInVideoMemory;
        if (c.mSourceHasSurface)
        {
            ASSERT_TRUE(source->CreateSurface());
        }
        // The additive case sums the channels: 0x12 + 0x80 = 0x92, 0x34 + 0x40 = 0x74, 0x56 + 0x20
        // = 0x76. The runs and volatile cases blend the same texel but round differently, which
        // leaves red at 0x89 and 0x88.
        dest->Blt(source.get(), 3, 4, Rect(0, 0, 1, 1), Color::White, c.mMode);
        EXPECT_EQ(Pixel(*dest, 3, 4), c.mExpected) << c.mWhat;
        EXPECT_EQ(Pixel(*dest, 4, 4), 0xff123456u) << c.mWhat;
        EXPECT_EQ(Pixel(*dest, 2, 4), 0xff123456u) << c.mWhat;
        // Only the cached paths build the source's display-format copy.
        const bool byDisplay = c.mSourceHasSurface && !c.mSourceInVideoMemory;
        EXPECT_EQ(source->mNativeAlpha != nullptr, !byDisplay && !c.mVolatile) << c.mWhat;
    }
}

TEST_F(DDImageDrawTest, BlitsUnderOneHeldLockLandAroundASurfaceCopy)
{
    // The screen stays locked while a frame is drawn; a surface-to-surface
    // copy in between takes the lock again, and the kernel blits after it
    // must still find the pixels.
    auto dest = Opaque();
    auto translucent = std::make_unique<DDImage>(mDisplay);
    const uint32_t pixels[] = {0x80ff8040};
    translucent->SetBits(pixels, 1, 1);
    auto opaque = Opaque(0xff804020);
    ASSERT_TRUE(opaque->CreateSurface());
    // This outer lock is held across all three blits, and the pixels are compared after it is
    // released.
    ASSERT_TRUE(dest->LockSurface());
    dest->Blt(translucent.get(), 1, 1, Rect(0, 0, 1, 1), Color::White, DrawMode_Normal);
    dest->Blt(opaque.get(), 2, 2, Rect(0, 0, 1, 1), Color::White, DrawMode_Normal);
    dest->Blt(translucent.get(), 3, 3, Rect(0, 0, 1, 1), Color::White, DrawMode_Normal);
    ASSERT_TRUE(dest->UnlockSurface());
    EXPECT_EQ(Pixel(*dest, 1, 1), 0xff895a4bu);
    EXPECT_EQ(Pixel(*dest, 2, 2), 0xff804020u);
    EXPECT_EQ(Pixel(*dest, 3, 3), 0xff895a4bu);
    EXPECT_EQ(Pixel(*dest, 4, 4), 0xff123456u);
}

TEST_F(DDImageDrawTest, TranslucentImagesDrawInMemory)
{
    auto image = std::make_unique<DDImage>(mDisplay);
    const std::vector<uint32_t> pixels(kSide * kSide, 0x80102030);
    image->SetBits(pixels.data(), kSide, kSide);
    // An alpha of 0x80 is neither clear nor opaque, so no surface can hold this picture and the
    // fill has to work on mBits.
    image->FillRect(Rect(0, 0, 1, 1), Color(255, 255, 255), DrawMode_Normal);
    EXPECT_EQ(image->mSurface, nullptr);
    EXPECT_FALSE(image->CreateSurface());
    ASSERT_NE(image->mBits, nullptr);
    EXPECT_EQ(image->mBits[0] >> 24, 255u) << "the memory fill blends over";
}

TEST_F(DDImageDrawTest, AVideoOnlyScreenIsNotTouchedBySoftware)
{
    mDisplay->RebuildScreenImage(true);
    DDImage* screen = mDisplay->GetScreenImage();
    screen->FillRect(Rect(0, 0, 10, 10), Color(255, 0, 0), DrawMode_Normal);
    screen->DrawLine(0, 0, 9, 5, Color(255, 0, 0), DrawMode_Additive);
    auto source = Opaque();
    screen->Blt(source.get(), 0, 0, Rect(0, 0, kSide, kSide), Color::White, DrawMode_Normal);
    EXPECT_EQ(screen->mLockCount, 0);
    EXPECT_EQ(screen->GetBits(), nullptr) << "nothing reads a video-only surface back";
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    // GetBits gives nothing for this screen, so the display's own surface is locked to see that
    // its first pixel is still zero. DirectDraw needs dwSize filled in beforehand.
    ASSERT_EQ(mDisplay->mSecondarySurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(*static_cast<uint32_t*>(desc.lpSurface), 0u);
    mDisplay->mSecondarySurface->Unlock(desc.lpSurface);
}

TEST_F(DDImageDrawTest, ALayerMovesToItsSurfaceOnceItsLastTransparentPixelIsCovered)
{
    // An offscreen image drawn in memory while it has a transparent pixel;
    // its flags follow each draw without a scan of the whole picture.
    std::vector<uint32_t> pixels(kSide * kSide, 0xff000000);
    // Index 5 is pixel (5, 0). The blit and the two fills at (0, 1) below miss it, so they leave
    // the layer with a transparent pixel.
    pixels[5] = 0x00000000;
    DDImage layer(mDisplay);
    layer.SetBits(pixels.data(), kSide, kSide);
    auto spot = Opaque(0xff445566);
    layer.Blt(spot.get(), 8, 8, Rect(0, 0, 2, 2), Color::White, DrawMode_Normal);
    layer.FillRect(Rect(0, 1, 1, 1), Color(9, 9, 9, 128), DrawMode_Normal);
    EXPECT_EQ(layer.mSurface, nullptr);
    EXPECT_NE(Pixel(layer, 9, 9), 0xff000000u) << "drawn in memory";
    layer.FillRect(Rect(0, 1, 1, 1), Color(9, 9, 9, 255), DrawMode_Normal);
    // This fill covers the last transparent pixel but is itself still drawn in memory; the surface
    // appears with the next draw.
    layer.FillRect(Rect(5, 0, 1, 1), Color(9, 9, 9, 255), DrawMode_Normal);
    EXPECT_EQ(layer.mSurface, nullptr);
    layer.FillRect(Rect(0, 0, 2, 2), Color(255, 255, 255), DrawMode_Normal);
    EXPECT_NE(layer.mSurface, nullptr);
    // White tells the paths apart: the surface fill stores (255 x 255) >> 8 = 254, where a fill in
    // memory keeps the full value.
    EXPECT_EQ(Pixel(layer, 0, 0), 0xfffefefeu) << "drawn by the surface fill";
}

TEST_F(DDImageDrawTest, WithoutASurfaceTheMemoryPictureIsKept)
{
    // A display that was never initialised makes no surfaces.
    MakeDisplay();
    auto image = Opaque();
    image->FillRect(Rect(0, 0, 4, 4), Color(255, 255, 255), DrawMode_Normal);
    image->DrawLine(0, 0, 7, 3, Color(255, 255, 255), DrawMode_Normal);
    EXPECT_EQ(image->mSurface, nullptr);
    ASSERT_NE(image->mBits, nullptr);
    // Both draws cover this pixel, yet it keeps its colour: an opaque picture is not drawn in
    // memory instead when its surface cannot be made.
    EXPECT_EQ(image->mBits[0], 0xff123456u);
}

} // namespace
} // namespace Vela::Test
