/*
 * Follows an image's pixels as they pass between mBits in memory and the DirectDraw surface in
 * mSurface, and checks that no step loses the newest copy. Start brings up a display in a chosen
 * pixel format, Image builds a picture for it, and SurfacePixel and Describe look at the surface
 * itself rather than at what GetBits converts from it. Tests call Start first, because images are
 * made for the current display. Many steps free one store on purpose, so that the next read has to
 * come from the other.
 */
#include "tests/framework/display/DisplayFixture.h"

#include "platform/ddraw/DirectDrawInterfaces.h"

#include <vector>

// How an image's picture moves between memory and its surface.
namespace Vela::Test
{
namespace
{

class DDImageSurfaceTest : public DisplayFixture
{
protected:
    void Start(Desktop desktop)
    {
        UseDesktop(desktop);
        // An ASSERT leaves just this function, not the test that called it, and it can stand here
        // because the function returns void.
        ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
    }

    std::unique_ptr<DDImage> Image(const std::vector<uint32_t>& pixels, int32_t width)
    {
        auto image = std::make_unique<DDImage>(mDisplay);
        // The height follows from the pixel count, so the count has to be a multiple of the width.
        image->SetBits(pixels.data(), width, static_cast<int32_t>(pixels.size()) / width);
        return image;
    }

    static DDSURFACEDESC Describe(IDirectDrawSurface* surface)
    {
        DDSURFACEDESC desc = {};
        // DirectDraw identifies the structure by its size, so dwSize is set before the call.
        desc.dwSize = sizeof(desc);
        surface->GetSurfaceDesc(&desc);
        return desc;
    }

    // The raw surface value of pixel i of the image.
    static uint32_t SurfacePixel(DDImage& image, int32_t i)
    {
        EXPECT_TRUE(image.LockSurface());
        const DDSURFACEDESC& desc = image.mLockedSurfaceDesc;
        const int32_t bytes = static_cast<int32_t>(desc.ddpfPixelFormat.dwRGBBitCount) / 8;
        // Rows lie lPitch bytes apart, which can be more than the pixels take. In an image 3 wide,
        // pixel 4 is in row 4 / 3 = 1 at column 4 % 3 = 1.
        const uint8_t* row = static_cast<const uint8_t*>(desc.lpSurface) +
                             static_cast<size_t>(i / image.GetWidth()) * desc.lPitch;
        // Starts at zero because a 16-bit pixel fills just the two low bytes.
        uint32_t value = 0;
        std::memcpy(&value, row + (i % image.GetWidth()) * bytes, static_cast<size_t>(bytes));
        image.UnlockSurface();
        return value;
    }
};

TEST_F(DDImageSurfaceTest, OnlyImagesWithoutTranslucentPixelsGetSurfaces)
{
    Start({16, false});
    struct Case
    {
        uint32_t mSecondPixel;
        bool mSurface;
        bool mColorKey;
    };
    // The second pixel alone decides the outcome: opaque needs no key, alpha 0 is shown by a
    // colour key, and alpha 0x80 rules a surface out.
    const Case cases[] = {
        {0xff00ff00, true, false}, {0x0000ff00, true, true}, {0x8000ff00, false, false}};
    for (const Case& c : cases)
    {
        auto image = Image({0xffff0000, c.mSecondPixel, 0xff0000ff, 0xffffffff}, 2);
        EXPECT_EQ(image->CreateSurface(), c.mSurface);
        EXPECT_EQ(image->mSurface != nullptr, c.mSurface);
        if (image->mSurface)
        {
            EXPECT_EQ((Describe(image->mSurface).dwFlags & DDSD_CKSRCBLT) != 0, c.mColorKey);
        }
        ASSERT_NE(image->mBits, nullptr) << "making the surface keeps the memory copy";
    }
}

TEST_F(DDImageSurfaceTest, TheColorKeyIsAValueNoVisiblePixelUses)
{
    struct Case
    {
        Desktop mDesktop;
        std::vector<uint32_t> mPixels;
        uint32_t mKey;
    };
    const Case cases[] = {
        // The first transparent pixel's colour, converted at 16 bits, raw at 32.
        {{16, false}, {0xff000000, 0x00123456, 0x00ffffff}, 0x11AAu},
        {{32, false}, {0xff000000, 0x00123456, 0x00ffffff}, 0x123456u},
        // It collides with a visible pixel: the lowest value nobody visible uses.
        {{16, false}, {0x00ff0000, 0xffff0000}, 0u},
        {{16, false}, {0x00ff0000, 0xffff0000, 0xff000000, 0xff000008, 0x00000000}, 2u},
        {{16, true}, {0x00ff0000, 0xffff0000, 0xff000000}, 1u},
        {{32, false}, {0x00123456, 0xff123456}, 0u},
        {{32, false}, {0x00123456, 0xff123456, 0xff000000, 0xff000001}, 2u},
    };
    // In 5-6-5, 0x123456 gives 2 << 11 | 13 << 5 | 10 = 0x11AA. In the fourth case red collides,
    // and black and 0xff000008 take the values 0 and 1, so the key becomes 2.
    for (const Case& c : cases)
    {
        Start(c.mDesktop);
        auto image = Image(c.mPixels, static_cast<int32_t>(c.mPixels.size()));
        ASSERT_TRUE(image->CreateSurface());
        const DDSURFACEDESC desc = Describe(image->mSurface);
        ASSERT_NE(desc.dwFlags & DDSD_CKSRCBLT, 0u);
        EXPECT_EQ(desc.ddckCKSrcBlt.dwColorSpaceLowValue, c.mKey) << c.mPixels.size();
        EXPECT_EQ(desc.ddckCKSrcBlt.dwColorSpaceHighValue, c.mKey);
        for (size_t i = 0; i < c.mPixels.size(); ++i)
        {
            const uint32_t value = SurfacePixel(*image, static_cast<int32_t>(i));
            // Checked in both directions: a visible pixel must not equal the key, and each
            // transparent pixel must be stored as the key even if its own colour differs, as
            // 0x00ffffff does in the first case.
            EXPECT_EQ(value == c.mKey, (c.mPixels[i] >> 24) == 0) << i;
        }
    }
}

TEST_F(DDImageSurfaceTest, PixelsReadBackOpaqueWithTheLowBitsClear)
{
    struct Case
    {
        Desktop mDesktop;
        uint32_t mPixel;
        uint32_t mSurface;
        uint32_t mReadBack;
    };
    const Case cases[] = {
        {{16, false}, 0xffffffff, 0xFFFF, 0xFFF8FCF8},
        {{16, false}, 0xff123456, 0x11AA, 0xFF103450},
        {{16, true}, 0xffffffff, 0x7FFF, 0xFFF8F8F8},
        {{16, true}, 0xff123456, 0x08CA, 0xFF103050},
        {{32, false}, 0xff123456, 0x123456, 0xFF123456},
    };
    // Narrow channels are shifted back up without filling the low bits: 0x11AA holds 2, 13 and 10,
    // which return as 2 << 3 = 0x10, 13 << 2 = 0x34 and 10 << 3 = 0x50.
    for (const Case& c : cases)
    {
        Start(c.mDesktop);
        auto image = Image({c.mPixel}, 1);
        ASSERT_TRUE(image->CreateSurface());
        EXPECT_EQ(SurfacePixel(*image, 0), c.mSurface);
        // Drop the memory copy as a draw on the surface would, then read back.
        image->FreeMemoryCopies();
        ASSERT_EQ(image->mBits, nullptr);
        const uint32_t* bits = image->GetBits();
        ASSERT_NE(bits, nullptr);
        EXPECT_EQ(bits[0], c.mReadBack);
        // The picture is one pixel, so bits[1] lies just past it. Memory rebuilt from a surface
        // must carry the guard word as well.
        EXPECT_EQ(bits[1], MemoryImage::kGuardWord);
    }
}

TEST_F(DDImageSurfaceTest, OnlyTheOutermostLockPairTouchesTheSurface)
{
    Start({32, false});
    // A size no other surface has, to find this image's surface among the live ones.
    auto image = Image(std::vector<uint32_t>(3 * 7, 0xff102030), 3);
    auto surfaceLocked = [&]
    {
        bool locked = false;
        int32_t found = 0;
        for (const Platform::SurfaceInfo& info : Platform::LiveSurfaces())
        {
            if (info.width == 3 && info.height == 7)
            {
                locked = info.locked;
                ++found;
            }
        }
        EXPECT_EQ(found, 1);
        return locked;
    };
    // The nesting count goes 1, 2, 1, 0, and the surface is released on the step to 0. No
    // CreateSurface call is needed before the first lock.
    ASSERT_TRUE(image->LockSurface());
    ASSERT_TRUE(image->LockSurface());
    EXPECT_TRUE(surfaceLocked());
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_TRUE(surfaceLocked());
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_FALSE(surfaceLocked());
    EXPECT_FALSE(image->UnlockSurface()) << "an unlock too many is refused";
    EXPECT_EQ(image->mLockCount, 0);
}

TEST_F(DDImageSurfaceTest, ThePictureSurvivesEveryMoveBetweenMemoryAndSurface)
{
    Start({32, false});
    const std::vector<uint32_t> pixels = {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0};
    auto image = Image(pixels, 2);
    auto expectPicture = [&](const char* step)
    {
        const uint32_t* bits = image->GetBits();
        ASSERT_NE(bits, nullptr) << step;
        // Opaque pixels on a 32-bit surface come back bit for bit, so the pictures can be compared
        // exactly after each move.
        EXPECT_EQ(std::vector<uint32_t>(bits, bits + 4), pixels) << step;
    };

    ASSERT_TRUE(image->CreateSurface());
    image->FreeMemoryCopies();
    image->FreeSurface(); // reads back: the surface held the only copy
    EXPECT_EQ(image->mSurface, nullptr);
    expectPicture("free surface");

    ASSERT_TRUE(image->CreateSurface());
    image->FreeMemoryCopies();
    image->SetVideoMemory(true);
    EXPECT_EQ(image->mSurface, nullptr);
    expectPicture("to video memory");
    // The change of memory kind released the surface; GetSurface makes a new one, whose pointer
    // must outlive the repeated request.
    IDirectDrawSurface* surface = image->GetSurface();
    image->SetVideoMemory(true);
    EXPECT_EQ(image->mSurface, surface) << "the same choice again changes nothing";

    image->FreeMemoryCopies();
    image->FreeNativeCaches();
    EXPECT_EQ(image->mSurface, nullptr);
    expectPicture("free native caches");

    // After a surface draw, purging keeps the picture in the surface.
    image->FillRect(Rect(0, 0, 0, 0), Color::White, DrawMode_Normal);
    ASSERT_TRUE(image->mSurfaceHoldsPixels);
    // Brings a memory copy back so that PurgeBits has something to drop.
    image->GetBits();
    image->PurgeBits();
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_NE(image->mSurface, nullptr);
    expectPicture("purge");

    ASSERT_TRUE(image->Palettize());
    EXPECT_EQ(image->mSurface, nullptr);
    image->ApplyStorageFlags();
    EXPECT_NE(image->mSurface, nullptr) << "the surface comes back after a display change";
    expectPicture("palettize and apply");
}

TEST_F(DDImageSurfaceTest, ADrawInMemoryReleasesTheSurfaceWithoutReadingItBack)
{
    Start({32, false});
    auto image = Image({0xff102030, 0x00000000}, 2);
    ASSERT_TRUE(image->CreateSurface());
    // Transparent pixels keep the image on the memory path.
    image->FillRect(Rect(0, 0, 1, 1), Color(1, 2, 3), DrawMode_Normal);
    EXPECT_EQ(image->mSurface, nullptr);
    // Reading the old surface back would give 0x102030. The exact 1, 2, 3 also shows a memory
    // fill, as the surface fill would store (1 x 255) >> 8 = 0 for red.
    EXPECT_EQ(image->GetBits()[0], 0xff010203u);
}

TEST_F(DDImageSurfaceTest, AdoptedSurfacesStayAndTakeMemoryDrawing)
{
    Start({32, false});
    DDImage* screen = mDisplay->GetScreenImage();
    EXPECT_TRUE(screen->mAdopted);
    EXPECT_EQ(screen->GetWidth(), kWidth);
    screen->FillRect(Rect(0, 0, kWidth, kHeight), Color(10, 20, 30), DrawMode_Normal);
    // Clearing goes through memory; the display's surface must keep the result.
    screen->ClearRect(Rect(2, 3, 4, 5));
    EXPECT_EQ(screen->mSurface, mDisplay->mDrawSurface);
    // With the memory copy gone, the values below can come from nowhere but the surface.
    screen->FreeMemoryCopies();
    const uint32_t* bits = screen->GetBits();
    // This is the top left pixel of the cleared rectangle. The surface holds no alpha, so cleared
    // pixels read back as opaque black.
    EXPECT_EQ(bits[3 * kWidth + 2], 0xff000000u);
    // An opaque 32-bit fill maps each channel c to (c x 255) >> 8.
    EXPECT_EQ(bits[0], 0xff09131du);
    // Adopted images keep their surface through cache and purge requests.
    screen->FreeAllCaches();
    screen->PurgeBits();
    EXPECT_EQ(screen->mSurface, mDisplay->mDrawSurface);
}

} // namespace
} // namespace Vela::Test
