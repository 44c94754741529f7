/*
 * Sends rotated, stretched, mirrored and matrix blits to surface images in three pixel formats and
 * compares the raw surface words. Expected values come either from arithmetic worked out in the
 * tests or from drawing the same thing a second way: from a palettized copy, with the rotate
 * shortcuts switched off, or through an intermediate picture. Start must come before any image is
 * made, and OnSurface leaves the destination with its surface as sole store, so a non-null mBits
 * afterwards means memory was used. The shortcut switch outlives a call, so the tests that turn it
 * off turn it on again before they can fail.
 */
#include "framework/graphics/KeptMixes.h"
#include "framework/graphics/RotateShortcuts.h"
#include "framework/graphics/SurfaceRows.h"
#include "framework/rasterizer/TriangleFillTable.h"
#include "tests/framework/display/DisplayFixture.h"

#include "platform/ddraw/DirectDrawInterfaces.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

// Rotated, stretched, mirrored and matrix blits onto surface images: drawn
// on the surface in its own format, or handed to the memory image code.
namespace Vela::Test
{
namespace
{

constexpr int32_t kSide = 12;
constexpr double kPi = 3.14159265358979323846;

// The first field is the desktop's bit depth, the second chooses 5-5-5 over 5-6-5.
// MatrixBlitsUseTheSurfacesFormat lists its expected words in this order, so the two must change
// together.
const Desktop kDesktops[] = {{16, false}, {16, true}, {32, false}};

const char* Name(const Desktop& desktop)
{
    return desktop.mBits == 32 ? "32-bit" : desktop.mRgb555 ? "555" : "565";
}

class DDImageTransformedTest : public DisplayFixture
{
protected:
    void Start(Desktop desktop)
    {
        UseDesktop(desktop);
        ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
        InitTriangleFillers();
    }

    // An opaque image whose picture lives in its surface.
    std::unique_ptr<DDImage> OnSurface(uint32_t color, int32_t width = kSide,
                                       int32_t height = kSide)
    {
        // The colour needs an alpha of 0xff: a translucent one would make CreateSurface fail, and
        // a clear one would send later draws to memory.
        auto image =
            Picture(std::vector<uint32_t>(static_cast<size_t>(width) * height, color), width);
        EXPECT_TRUE(image->CreateSurface());
        // Comes after CreateSurface, which copies the picture over; in the other order the only
        // copy would be gone.
        image->FreeMemoryCopies();
        return image;
    }

    // Leaves the picture in memory, for tests that decide themselves when, or whether, the surface
    // is made.
    std::unique_ptr<DDImage> Picture(const std::vector<uint32_t>& pixels, int32_t width)
    {
        auto image = std::make_unique<DDImage>(mDisplay);
        image->SetBits(pixels.data(), width, static_cast<int32_t>(pixels.size()) / width);
        return image;
    }

    // A plain MemoryImage has no surface, so the display cannot copy from it and the software
    // kernels have to read it.
    std::unique_ptr<MemoryImage> Source(const std::vector<uint32_t>& pixels, int32_t width)
    {
        auto image = std::make_unique<MemoryImage>(mApp.get());
        image->SetBits(pixels.data(), width, static_cast<int32_t>(pixels.size()) / width);
        return image;
    }

    std::unique_ptr<MemoryImage> PalettizedSource(const std::vector<uint32_t>& pixels,
                                                  int32_t width)
    {
        auto image = Source(pixels, width);
        // Palettizing works only for pictures with few distinct words, which is why the tests draw
        // their random texels from small sets instead of making each one up.
        EXPECT_TRUE(image->Palettize());
        return image;
    }

    // Every byte of the surface's pixels from the seed, the bits outside the channels too.
    static void FillWithNoise(DDImage& image, uint32_t seed)
    {
        EXPECT_TRUE(image.LockSurface());
        const DDSURFACEDESC& desc = image.mLockedSurfaceDesc;
        // The generator gives the same sequence for the same seed, so two surfaces filled with one
        // seed start out identical and can be compared after drawing.
        std::mt19937 fill(seed);
        for (uint32_t row = 0; row < desc.dwHeight; ++row)
        {
            uint8_t* bytes = static_cast<uint8_t*>(desc.lpSurface) + row * desc.lPitch;
            // Counts the bytes of the pixels alone, for example 48 x 16 / 8 = 96 in a 48-pixel
            // row, so the padding up to lPitch stays untouched.
            for (uint32_t k = 0; k < desc.dwWidth * desc.ddpfPixelFormat.dwRGBBitCount / 8; ++k)
                bytes[k] = static_cast<uint8_t>(fill());
        }
        image.UnlockSurface();
    }

    // The surface's pixel bytes, row after row without the padding.
    static std::vector<uint8_t> Bytes(DDImage& image)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(image.LockSurface());
        // The rows are described and read while the lock is held, since the surface's memory may
        // be used only until UnlockSurface.
        SurfaceRows rows;
        EXPECT_TRUE(SurfaceRows::Of(&image, rows));
        bytes.resize(static_cast<size_t>(rows.mRowBytes) * static_cast<size_t>(rows.mHeight));
        rows.Read(rows.Whole(), bytes.data(), static_cast<size_t>(rows.mRowBytes));
        image.UnlockSurface();
        return bytes;
    }

    // The raw surface word of a pixel.
    static uint32_t Word(DDImage& image, int32_t x, int32_t y)
    {
        EXPECT_TRUE(image.LockSurface());
        const DDSURFACEDESC& desc = image.mLockedSurfaceDesc;
        const int32_t bytes = static_cast<int32_t>(desc.ddpfPixelFormat.dwRGBBitCount) / 8;
        // Zero at first, so a 16-bit pixel copied into the low two bytes reads as its plain value.
        // At 32 bits the top byte comes along, whatever a writer left there.
        uint32_t value = 0;
        std::memcpy(&value,
                    static_cast<const uint8_t*>(desc.lpSurface) + int64_t{y} * desc.lPitch +
                        x * bytes,
                    static_cast<size_t>(bytes));
        image.UnlockSurface();
        return value;
    }

    // Sets the bit a 5-5-5 surface leaves over in every pixel, as other writers may.
    static void SetSpareBits(DDImage& image)
    {
        ASSERT_TRUE(image.LockSurface());
        const DDSURFACEDESC& desc = image.mLockedSurfaceDesc;
        // The red mask tells the layouts apart: 0x7C00 is 5-5-5, which leaves bit 15 free. In
        // 5-6-5 that bit belongs to red, so such a surface must be left alone.
        if (desc.ddpfPixelFormat.dwRGBBitCount == 16 && desc.ddpfPixelFormat.dwRBitMask == 0x7C00)
            for (uint32_t y = 0; y < desc.dwHeight; ++y)
                for (uint32_t x = 0; x < desc.dwWidth; ++x)
                    reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.lpSurface) +
                                                int64_t{y} * desc.lPitch)[x] |= 0x8000;
        image.UnlockSurface();
    }

    // An opaque colour as the surface stores it.
    uint32_t Native(uint32_t argb) const
    {
        const uint32_t r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
        if (mDesktopBits == 32)
            return argb & 0xffffff;
        // Low bits are cut off, not rounded. 0x804020 becomes 16 << 10 | 8 << 5 | 4 = 0x4104 here,
        // and 16 << 11 | 16 << 5 | 4 = 0x8204 with six green bits.
        if (mDisplay->mGreenBits == 5)
            return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    }
};

TEST_F(DDImageTransformedTest, AFloatBlitAtAWholePositionLeavesTheEdgesOfTheSourceOut)
{
    // An opaque texel met on its sample point weighs 254; the destination
    // keeps 2 / 256 of itself.
    struct Case
    {
        Desktop mDesktop;
        uint32_t mDest;
        uint32_t mDrawn;
    };
    // On black, 0x80 gives 128 x 254 / 256 = 127 = 0x7F. White adds 255 x 2 / 256 = 1, hence 0x80.
    // The 16-bit formats weigh their own narrow channels: red 16 becomes 15 and blue 4 becomes 3,
    // while green is 16 in 5-6-5 and 8 in 5-5-5, giving 15 and 7.
    const Case cases[] = {
        {{32, false}, 0x000000, 0x7F3F1F},
        {{32, false}, 0xFFFFFF, 0x804020},
        {{16, false}, 0x0000, 15 << 11 | 15 << 5 | 3},
        {{16, true}, 0x0000, 15 << 10 | 7 << 5 | 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Name(c.mDesktop));
        Start(c.mDesktop);
        // mDest is a surface word without alpha, so the matching opaque colour is chosen here.
        auto dest = OnSurface(c.mDest == 0 ? 0xff000000 : 0xffffffff);
        auto source = Source(std::vector<uint32_t>(12, 0xff804020), 4);
        dest->BltF(source.get(), 2, 2, Rect(0, 0, 4, 3), Rect(0, 0, kSide, kSide), Color::White,
                   DrawMode_Normal);
        // The area looked at is larger than the 4 by 3 source placed at (2, 2), so its left and
        // right columns and its last row are seen to stay undrawn.
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 7; ++x)
            {
                // Source columns 1 and 2, rows 0 and 1.
                const bool drawn = x >= 3 && x <= 4 && y >= 2 && y <= 3;
                EXPECT_EQ(Word(*dest, x, y), drawn ? c.mDrawn : c.mDest) << x << ", " << y;
            }
        EXPECT_EQ(dest->mLockCount, 0);
        EXPECT_EQ(dest->mBits, nullptr) << "the surface holds the newer picture";
    }
}

TEST_F(DDImageTransformedTest, RotatedWritesByModeAndColour)
{
    Start({32, false});
    struct Case
    {
        const char* mName;
        uint32_t mTexel;
        Color mColor;
        int32_t mMode;
        uint32_t mExpected;
    };
    // For the last case, red 255 at weight 127 gives 126, and the destination keeps 160 x 129 /
    // 256 = 80, together 206 = 0xCE. Green is scaled by 1 / 256 to nothing and leaves 80 = 0x50.
    // Blue is halved to 63, and 63 + 80 = 143 = 0x8F.
    const Case cases[] = {
        {"transparent source, normal", 0x00ffffff, Color::White, DrawMode_Normal, 0xA0A0A0},
        {"transparent source, additive", 0x00ffffff, Color::White, DrawMode_Additive, 0xA0A0A0},
        {"colour alpha 0, normal", 0xff804020, Color(255, 255, 255, 0), DrawMode_Normal, 0xA0A0A0},
        {"colour alpha 0, additive", 0xff804020, Color(255, 255, 255, 0), DrawMode_Additive,
         0xA0A0A0},
        // Red saturates; green 63 and blue 31 are added.
        {"additive white", 0xff804020, Color::White, DrawMode_Additive, 0xFFDFBF},
        // Any mode but normal adds.
        {"mode 2 adds", 0xff804020, Color::White, 2, 0xFFDFBF},
        // Weights (254 x 128) >> 8 = 127, channels x (colour + 1) / 256,
        // plus 129 / 256 of the destination.
        {"coloured normal", 0xffffffff, Color(255, 0, 127, 128), DrawMode_Normal, 0xCE508F},
    };
    for (const Case& c : cases)
    {
        auto dest = OnSurface(0xffa0a0a0);
        auto source = Source(std::vector<uint32_t>(9, c.mTexel), 3);
        // An angle of 0 puts the texels on their sample points, so the weights are exact. Pixel
        // (2, 1) shows source column 1; (1, 1) would be column 0, the left edge that is not drawn.
        dest->BltRotated(source.get(), 1, 1, Rect(0, 0, 3, 3), Rect(0, 0, kSide, kSide), c.mColor,
                         c.mMode, 0.0, 0, 0);
        EXPECT_EQ(Word(*dest, 2, 1), c.mExpected) << c.mName;
        EXPECT_EQ(Word(*dest, 1, 1), 0xA0A0A0u) << c.mName;
    }
}

TEST_F(DDImageTransformedTest, EveryKernelOfARotationDrawsAlike)
{
    // Plain texels go through the vector kernels where the processor has
    // them; a palettized copy of the same picture always through the
    // per-pixel ones. Both must draw the same words.
    std::mt19937 random(17);
    // Forty words are few enough to palettize. Every fourth is opaque and the others have random
    // alphas.
    std::vector<uint32_t> colors;
    for (int i = 0; i < 40; ++i)
        colors.push_back(static_cast<uint32_t>(random()) | (i % 4 == 0 ? 0xff000000u : 0));
    std::vector<uint32_t> pixels(41 * 29);
    for (uint32_t& p : pixels)
        p = colors[random() % colors.size()];
    struct Case
    {
        float mX, mY;
        double mAngle;
        Color mColor;
        // Rows of other lengths than whole groups of eight end in a ragged piece.
        int32_t mWidth = 41;
    };
    // The cases pair unturned and turned draws with fractional and negative positions, so that
    // rows are also cut by the destination's edges. Widths such as 10, 21 and 38 are no multiples
    // of eight.
    const Case cases[] = {
        {3.25f, 2.75f, 0.0, Color::White},
        {3.25f, 2.75f, 0.0, Color(30, 160, 250, 170)},
        {5.5f, -4.0f, 0.3, Color::White},
        {-6.0f, 8.5f, 2.0, Color(255, 10, 200, 255)},
        {10.0f, 10.0f, -1.2, Color(0, 0, 0, 90)},
        {0.0f, 0.0f, 3.14159, Color::White},
        {1.5f, 3.7f, 0.0, Color::White, 10},
        {1.5f, 3.7f, 0.0, Color(200, 90, 20, 140), 21},
        {-2.5f, 0.25f, 0.0, Color::White, 38},
        {2.0f, 1.0f, 0.2, Color::White, 12},
        {4.0f, 2.0f, -0.1, Color(60, 60, 250, 200), 30},
    };
    for (const Desktop& desktop : kDesktops)
    {
        SCOPED_TRACE(Name(desktop));
        Start(desktop);
        auto plain = Source(pixels, 41);
        auto palettized = PalettizedSource(pixels, 41);
        for (const Case& c : cases)
        {
            auto first = OnSurface(0xff5a3c1e, 48, 40);
            auto second = OnSurface(0xff5a3c1e, 48, 40);
            // Both destinations get the spare bit, so a kernel that treats it differently from the
            // other shows up in the comparison of whole words. It changes 5-5-5 surfaces only.
            SetSpareBits(*first);
            SetSpareBits(*second);
            // Each source has a destination of its own with the same starting contents, so any
            // difference comes from how the source was read.
            for (auto [dest, source] :
                 {std::pair(first.get(), plain.get()), std::pair(second.get(), palettized.get())})
                dest->BltRotated(source, c.mX, c.mY, Rect(0, 0, c.mWidth, 29), Rect(0, 0, 48, 40),
                                 c.mColor, DrawMode_Normal, c.mAngle, c.mWidth / 2, 14);
            for (int32_t y = 0; y < 40; ++y)
                for (int32_t x = 0; x < 48; ++x)
                    ASSERT_EQ(Word(*first, x, y), Word(*second, x, y))
                        << c.mAngle << " at " << x << ", " << y;
        }
    }
}

// Unturned blits through the shortcuts (the translation walk, the vector and table kernels) and
// through the general walk and per-pixel writes give the same words: in every layout, from
// plain and palettized sources, normal and additive, white and coloured, partly outside the
// clip, over words with and without their spare bits.
TEST_F(DDImageTransformedTest, UnturnedBlitsDrawAsTheGeneralPathDoes)
{
    std::mt19937 random(29);
    // The masks sort the words by alpha: a fifth are fully clear, a fifth keep a random alpha, and
    // the rest lose two alpha bits and so stay at 0x9f or below.
    std::vector<uint32_t> colors;
    for (int i = 0; i < 50; ++i)
        colors.push_back(static_cast<uint32_t>(random()) & (i % 5 == 0   ? 0x00ffffffu
                                                            : i % 5 == 1 ? 0xffffffffu
                                                                         : 0x9fffffffu));
    // A third of the texels are made opaque. That gives at most 50 x 2 = 100 distinct words, still
    // few enough for a palette.
    std::vector<uint32_t> pixels(41 * 29);
    for (uint32_t& p : pixels)
        p = colors[random() % colors.size()] | (random() % 3 == 0 ? 0xff000000u : 0);
    const Color colours[] = {Color::White, Color(30, 160, 250, 170), Color(255, 255, 255, 60),
                             Color(200, 0, 90, 255)};
    std::uniform_real_distribution<float> position(-20, 30);
    for (const Desktop& desktop : kDesktops)
    {
        SCOPED_TRACE(Name(desktop));
        Start(desktop);
        auto plain = Source(pixels, 41);
        auto palettized = PalettizedSource(pixels, 41);
        for (int32_t round = 0; round < 80; ++round)
        {
            // Every third round snaps the position to half pixels, the others to 1 / 65536 of a
            // pixel, so both coarse and very fine fractions occur.
            const float step = round % 3 == 0 ? 2.0f : 65536.0f;
            const float x = std::round(position(random) * step) / step;
            const float y = std::round(position(random) * step) / step;
            const int32_t width = 1 + static_cast<int32_t>(random() % 41);
            // The rectangle ends at the picture's right edge, since 41 - width + width = 41, and
            // its rows reach 3 + 25 = 28 at most, inside the 29 there are.
            const Rect src(41 - width, static_cast<int32_t>(random() % 4), width, 25);
            // The clip starts between -4 and 7 and is 44 by 34, so it may stick out of the 48 by
            // 40 destination on any side.
            const Rect clip(static_cast<int32_t>(random() % 12) - 4,
                            static_cast<int32_t>(random() % 12) - 4, 44, 34);
            MemoryImage* source = round % 4 == 3 ? palettized.get() : plain.get();
            const Color& colour = colours[round % 4];
            const int32_t mode = round % 5 == 4 ? DrawMode_Additive : DrawMode_Normal;
            const uint32_t seed = static_cast<uint32_t>(random());
            // Called twice per round and must do the same both times. It therefore takes nothing
            // from random, and makes its own destination from the fixed seed.
            auto drawn = [&]
            {
                auto dest = OnSurface(0xff000000, 48, 40);
                EXPECT_TRUE(dest->LockSurface());
                const DDSURFACEDESC& desc = dest->mLockedSurfaceDesc;
                // A fresh copy of the seed, so the second call repeats the same background.
                uint32_t state = seed;
                for (uint32_t row = 0; row < desc.dwHeight; ++row)
                {
                    uint8_t* bytes = static_cast<uint8_t*>(desc.lpSurface) + row * desc.lPitch;
                    for (uint32_t k = 0; k < desc.dwWidth * 4; ++k)
                    {
                        state = state * 1664525u + 1013904223u;
                        // Every other round leaves the 32-bit layout's top bytes clear.
                        const bool top = desc.ddpfPixelFormat.dwRGBBitCount == 32 && k % 4 == 3;
                        // The loop runs four steps per pixel in each layout, but at 16 bits just
                        // the first 96 of a row's 192 steps store a byte. Without this test the
                        // rest would run past the row's pixels.
                        if (k < desc.dwWidth * desc.ddpfPixelFormat.dwRGBBitCount / 8)
                            bytes[k] = top && seed % 2 ? 0 : static_cast<uint8_t>(state >> 24);
                    }
                }
                dest->UnlockSurface();
                // BltF and an unturned BltRotated take turns, because both entry points can lead
                // to the shortcuts.
                if (round % 2)
                    dest->BltF(source, x, y, src, clip, colour, mode);
                else
                    dest->BltRotated(source, x, y, src, clip, colour, mode, 0.0, 20, 12);
                return Bytes(*dest);
            };
            const std::vector<uint8_t> shortcut = drawn();
            SetRotateShortcuts(false);
            const std::vector<uint8_t> general = drawn();
            // Switched on again before the ASSERT, which leaves the test on a mismatch and would
            // otherwise leave the shortcuts off for the tests that follow.
            SetRotateShortcuts(true);
            ASSERT_EQ(shortcut, general) << "round " << round;
        }
    }
}

// A turned picture with transparent margins, in a strip of pictures: the pixels that read only
// the margins are left out of its rows, and every pixel still gets the general path's word, in
// every layout (spare bits set), plain and palettized, white, coloured and added, at angles
// where the rows cut the margins from every side.
TEST_F(DDImageTransformedTest, TurnedPicturesWithEmptyMarginsDrawAsTheGeneralPathDoes)
{
    std::mt19937 random(43);
    // These local sizes hide the display's constants of the same names inside this test.
    constexpr int32_t kWidth = 30;
    constexpr int32_t kHeight = 72;
    // Few enough words to palettize: colour bits in the margins, any alpha inside.
    std::vector<uint32_t> margins;
    std::vector<uint32_t> insides;
    for (int32_t i = 0; i < 60; ++i)
    {
        const uint32_t colour = static_cast<uint32_t>(random()) & 0xffffff;
        margins.push_back(colour);
        // Every third inner word is opaque and the others take any alpha, while the margin words
        // keep alpha 0 with colour bits that must not show. Together that is at most 120 words.
        insides.push_back(colour | (i % 3 == 0 ? 0xff000000u : (random() % 256) << 24));
    }
    std::vector<uint32_t> pixels(kWidth * kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
        {
            // Cels 24 rows high, each showing a different part.
            const int32_t row = y % 24;
            const int32_t cel = y / 24;
            // Cel 0 fills columns 6 to 18 and rows 4 to 16, cel 1 columns 9 to 19 and rows 5 to
            // 16, cel 2 columns 12 to 20 and rows 6 to 16. The margins thus differ from cel to
            // cel, and bounds worked out for one do not fit another.
            const bool inside = x >= 6 + cel * 3 && x < 19 + cel && row >= 4 + cel && row < 17;
            const std::vector<uint32_t>& words = inside ? insides : margins;
            pixels[static_cast<size_t>(y * kWidth + x)] = words[random() % words.size()];
        }
    const Color colours[] = {Color::White, Color(30, 160, 250, 170), Color(200, 0, 90, 255)};
    std::uniform_real_distribution<float> position(-6, 20);
    std::uniform_real_distribution<double> turn(-kPi, kPi);
    for (const Desktop& desktop : kDesktops)
    {
        SCOPED_TRACE(Name(desktop));
        Start(desktop);
        auto plain = Source(pixels, kWidth);
        auto palettized = PalettizedSource(pixels, kWidth);
        for (int32_t round = 0; round < 60; ++round)
        {
            const float x = position(random);
            const float y = position(random);
            // Every tenth round is a quarter turn, where destination rows run along source
            // columns; the others take any angle.
            const double angle = round % 10 == 0 ? kPi / 2 : turn(random);
            // Picks one cel by its rows. A draw that reads beyond the rectangle would pick up
            // texels of the neighbouring cel and differ from the general path.
            const Rect src(0, 24 * static_cast<int32_t>(round % 3), kWidth, 24);
            MemoryImage* source = round % 4 == 3 ? palettized.get() : plain.get();
            const Color& colour = colours[round % 3];
            const int32_t mode = round % 7 == 6 ? DrawMode_Additive : DrawMode_Normal;
            auto drawn = [&]
            {
                auto dest = OnSurface(0xff000000, 48, 40);
                FillWithNoise(*dest, static_cast<uint32_t>(round));
                // The turning centre (15, 12) is the middle of the 30 by 24 cel.
                dest->BltRotated(source, x, y, src, Rect(0, 0, 48, 40), colour, mode, angle, 15,
                                 12);
                return Bytes(*dest);
            };
            const std::vector<uint8_t> shortcut = drawn();
            SetRotateShortcuts(false);
            const std::vector<uint8_t> general = drawn();
            SetRotateShortcuts(true);
            ASSERT_EQ(shortcut, general) << "round " << round;
        }
    }
}

// A grid draws one picture many times a frame at one fraction of a pixel, and what its texels
// mix to is kept between those draws: every draw still equals the general path's, with the
// picture's pixels changed in place between draws, in other colours and at other fractions,
// over a part of the picture opaque enough to hide what lies under it and one that shows
// nothing, over pixels with bits
// outside their channels, and with the draws of each round marked as repeating (kept from
// their first, compared once a round).
TEST_F(DDImageTransformedTest, OnePictureDrawnManyTimesAtOneFractionDrawsAsTheGeneralPathDoes)
{
    std::mt19937 random(31);
    std::vector<uint32_t> pixels(40 * 30);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        // Columns 3 to 36 of rows 8 to 19 are opaque, and the rows from 22 on are clear. Elsewhere
        // about a third of the texels are forced opaque and the rest have random alphas.
        const bool opaque = i % 40 >= 3 && i % 40 < 37 && i / 40 >= 8 && i / 40 < 20;
        const bool clear = i / 40 >= 22;
        pixels[i] = clear ? static_cast<uint32_t>(random()) & 0xffffff
                          : static_cast<uint32_t>(random()) |
                                (opaque || random() % 3 == 0 ? 0xff000000u : 0);
    }
    const Color colours[] = {Color::White, Color(30, 160, 250, 170)};
    for (const bool repeating : {false, true})
        for (const Desktop& desktop : kDesktops)
        {
            SCOPED_TRACE(testing::Message() << Name(desktop) << (repeating ? ", repeating" : ""));
            Start(desktop);
            auto source = Source(pixels, 40);
            // Runs the whole sequence, in-place changes included, so both passes must start from
            // the same texels and the same noise.
            auto drawAll = [&]
            {
                auto dest = OnSurface(0xff405060, 120, 90);
                FillWithNoise(*dest, 5);
                // Twelve rounds fill a grid of four columns and three rows. The steps of 25 pixels
                // are narrower than the 36-pixel picture, so neighbours overlap and later draws
                // blend over earlier ones.
                for (int32_t round = 0; round < 12; ++round)
                {
                    // Changed in place: the same memory holds other texels.
                    if (round == 6 || round == 9)
                    {
                        uint32_t* bits = source->GetBits();
                        // Flips the top alpha bit, red and blue of every seventh texel. Round 9
                        // undoes what round 6 did, so rounds 6 to 8 show the changed picture and
                        // rounds 9 to 11 the first one again.
                        for (int32_t i = 0; i < 40 * 30; i += 7)
                            bits[i] ^= 0x80ff00ffu;
                        // The texels were written straight through the pointer, so the image has
                        // to be told that results worked out from the old ones no longer hold.
                        source->NoteBitsChanged();
                    }
                    // Lives until the end of the round, so it spans both draws of the loop below.
                    std::optional<KeptMixes::Repeating> scope;
                    if (repeating)
                        scope.emplace();
                    // Rounds 10 and 11 move to another horizontal fraction, for which mixes kept
                    // at 0.25 are of no use.
                    const float fraction = round < 10 ? 0.25f : 0.625f;
                    // The second copy lies a whole 3 pixels to the right, so it has the same
                    // fraction as the first and can use what that one kept.
                    for (int32_t copy = 0; copy < (repeating ? 2 : 1); ++copy)
                        dest->BltF(source.get(),
                                   static_cast<float>(round % 4) * 25.0f + fraction + copy * 3,
                                   static_cast<float>(round / 4) * 28.0f + 0.5f, Rect(2, 1, 36, 27),
                                   Rect(0, 0, 120, 90), colours[round % 5 == 4 ? 1 : 0],
                                   DrawMode_Normal);
                }
                return Bytes(*dest);
            };
            const std::vector<uint8_t> kept = drawAll();
            // Sets the first picture again, so that the general pass begins with the same texels
            // as the pass before it.
            source->SetBits(pixels.data(), 40, 30);
            SetRotateShortcuts(false);
            const std::vector<uint8_t> general = drawAll();
            SetRotateShortcuts(true);
            source->SetBits(pixels.data(), 40, 30);
            ASSERT_EQ(kept, general);
        }
}

TEST_F(DDImageTransformedTest, AQuarterTurnSkipsTheRowsOutsideTheSource)
{
    Start({32, false});
    // Column 3 of the source is white; turned about the centre it lies on row 2.
    std::vector<uint32_t> pixels(25, 0xff000000);
    for (int y = 0; y < 5; ++y)
        pixels[y * 5 + 3] = 0xffffffff;
    auto source = Source(pixels, 5);
    auto dest = OnSurface(0xff102030, 5, 5);
    // Column 3 lies 3 - 2.5 = 0.5 to the right of the centre, and the turn carries it 0.5 above,
    // to row 2.5 - 0.5 = 2. As in an unturned blit, some edge texels are left out, so rows 2 to 4
    // of columns 1 to 3 are drawn.
    dest->BltRotated(source.get(), 0, 0, Rect(0, 0, 5, 5), Rect(0, 0, 5, 5), Color::White,
                     DrawMode_Normal, kPi / 2, 2.5f, 2.5f);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
        {
            const uint32_t word = Word(*dest, x, y);
            if (!(y >= 2 && x >= 1 && x <= 3))
                EXPECT_EQ(word, 0x102030u) << x << ", " << y;
            else if (y == 2)
                EXPECT_GE(word & 0xff, 0xfcu) << x << ", " << y;
            else
                EXPECT_LE(word & 0xff, 0x03u) << x << ", " << y;
        }
}

TEST_F(DDImageTransformedTest, TranslucentDestinationsAreDrawnInMemory)
{
    Start({32, false});
    auto source = Source(std::vector<uint32_t>(9, 0xff804020), 3);
    auto dest = Picture(std::vector<uint32_t>(kSide * kSide, 0x00000000), kSide);
    ASSERT_TRUE(dest->CreateSurface()) << "transparent pixels get a colour key";
    dest->BltF(source.get(), 1, 1, Rect(0, 0, 3, 3), Rect(0, 0, kSide, kSide), Color::White,
               DrawMode_Normal);
    // Once memory is drawn on, the surface is out of date. It has to go, or a later read could
    // bring the old picture back.
    EXPECT_EQ(dest->mSurface, nullptr) << "the memory picture is the newer one";
    ASSERT_NE(dest->mBits, nullptr);
    // Pixel (2, 1) shows source column 1, row 0, at the weight of 254: 0x80 becomes 0x7f, 0x40
    // becomes 0x3f and 0x20 becomes 0x1f.
    EXPECT_EQ(dest->mBits[kSide + 2], 0xff7f3f1fu);

    // A translucent image cannot have a surface: its matrix blits and fast
    // stretches are drawn in memory as well.
    auto translucent = Picture(std::vector<uint32_t>(kSide * kSide, 0x80000000), kSide);
    // The position is the middle of the drawn picture, so three texels centred on 4 reach from 2.5
    // to 5.5 and (3, 3) lies inside. The matrix blit stores the colour unweighted, unlike the
    // stretch below.
    translucent->BltMatrix(source.get(), 4, 4, TransformMatrix3(), Rect(0, 0, kSide, kSide),
                           Color::White, DrawMode_Normal, Rect(0, 0, 3, 3), false);
    EXPECT_EQ(translucent->GetBits()[3 * kSide + 3], 0xff804020u);
    translucent->StretchBlt(source.get(), Rect(6, 6, 6, 6), Rect(0, 0, 3, 3),
                            Rect(0, 0, kSide, kSide), Color::White, DrawMode_Normal, true);
    EXPECT_EQ(translucent->GetBits()[7 * kSide + 7], 0xff7f3f1fu);
}

TEST_F(DDImageTransformedTest, FastStretchesSampleNearestColumns)
{
    Start({32, false});
    // Each texel's blue value is its column number plus one, so a drawn row spells out which
    // columns were sampled.
    auto source = Source({0xff000001, 0xff000002, 0xff000003, 0xff000004}, 4);
    struct Case
    {
        const char* mName;
        Rect mDest;
        Rect mClip;
        bool mMirror;
        std::vector<uint32_t> mRow;
    };
    const Case cases[] = {
        {"twice the size",
         Rect(0, 0, 8, 1),
         Rect(0, 0, kSide, kSide),
         false,
         {1, 1, 2, 2, 3, 3, 4, 4}},
        {"half the size", Rect(0, 0, 2, 1), Rect(0, 0, kSide, kSide), false, {1, 3}},
        {"cut on the left",
         Rect(0, 0, 8, 1),
         Rect(3, 0, kSide, kSide),
         false,
         {0, 0, 0, 2, 3, 3, 4, 4}},
        {"mirrored", Rect(0, 0, 4, 1), Rect(0, 0, kSide, kSide), true, {4, 3, 2, 1}},
        // The first source column used maps to the clip's right edge.
        {"mirrored, cut on the right", Rect(0, 0, 4, 1), Rect(0, 0, 3, kSide), true, {4, 3, 2, 0}},
    };
    // Cutting must not restart the sampling. With the clip at x = 3, the first pixel drawn reads
    // column 3 x 4 / 8 = 1, whose value is 2, just as it would uncut. At half size the columns
    // read are 0 and 2, values 1 and 3.
    for (const Case& c : cases)
    {
        auto dest = OnSurface(0xff000000);
        if (c.mMirror)
            dest->StretchBltMirror(source.get(), c.mDest, Rect(0, 0, 4, 1), c.mClip, Color::White,
                                   DrawMode_Normal, true);
        else
            dest->StretchBlt(source.get(), c.mDest, Rect(0, 0, 4, 1), c.mClip, Color::White,
                             DrawMode_Normal, true);
        std::vector<uint32_t> row;
        for (int32_t x = 0; x < static_cast<int32_t>(c.mRow.size()); ++x)
            row.push_back(Word(*dest, x, 0) & 0xff);
        EXPECT_EQ(row, c.mRow) << c.mName;
    }
}

TEST_F(DDImageTransformedTest, StretchKernelsInEveryFormat)
{
    // A transparent pixel is left alone by every kernel; an opaque one is
    // written (additive adds it to black).
    for (const Desktop& desktop : kDesktops)
    {
        SCOPED_TRACE(Name(desktop));
        Start(desktop);
        auto source = Source({0x00ffffff, 0xff808080}, 2);
        // Mode, colour and mirroring give eight combinations for each desktop.
        for (int32_t mode : {DrawMode_Normal, DrawMode_Additive})
            for (const Color& color : {Color::White, Color(255, 255, 255, 200)})
                for (bool mirror : {false, true})
                {
                    auto dest = OnSurface(0xff000000);
                    const Rect target(2, 2, 2, 1);
                    if (mirror)
                        dest->StretchBltMirror(source.get(), target, Rect(0, 0, 2, 1),
                                               Rect(0, 0, kSide, kSide), color, mode, true);
                    else
                        dest->StretchBlt(source.get(), target, Rect(0, 0, 2, 1),
                                         Rect(0, 0, kSide, kSide), color, mode, true);
                    // The transparent texel lands on x = 2, or on x = 3 when mirrored. The opaque
                    // one takes the other place, 5 - clear.
                    const int32_t clear = mirror ? 3 : 2;
                    EXPECT_EQ(Word(*dest, clear, 2), 0u) << mode << mirror;
                    // Masked to the channel bits, so a spare bit alone does not count as something
                    // drawn.
                    EXPECT_NE(Word(*dest, 5 - clear, 2) & Native(0xffffff), 0u) << mode << mirror;
                }
    }
}

TEST_F(DDImageTransformedTest, AdditiveStretchWithColourAlphaZeroAddsNothing)
{
    Start({16, false});
    auto dest = OnSurface(0xff804020);
    const uint32_t before = Word(*dest, 0, 0);
    auto source = Source(std::vector<uint32_t>(4, 0xffffffff), 2);
    dest->StretchBlt(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, kSide, kSide),
                     Color(255, 255, 255, 0), DrawMode_Additive, true);
    EXPECT_EQ(Word(*dest, 0, 0), before);
    // Confirms that the word compared above really was the converted colour, 0x8204 in 5-6-5.
    EXPECT_EQ(before, Native(0xff804020));
}

TEST_F(DDImageTransformedTest, WhatIsLeftAndFreedWhenNothingOrMemoryDraws)
{
    Start({32, false});
    auto source = Source(std::vector<uint32_t>(4, 0xffffffff), 2);
    // The memory copy goes when the surface takes a draw, so its presence tells whether the
    // surface was treated as changed.
    auto keeps = [&](DDImage& image) { return image.mBits != nullptr; };

    // Wholly outside the clip: nothing drawn, the memory copy kept.
    auto dest = Picture(std::vector<uint32_t>(kSide * kSide, 0xff000000), kSide);
    ASSERT_TRUE(dest->CreateSurface());
    dest->StretchBlt(source.get(), Rect(20, 20, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, kSide, kSide),
                     Color::White, DrawMode_Normal, true);
    EXPECT_TRUE(keeps(*dest));

    // A mirrored blit in another mode draws nothing but frees the copies.
    dest->BltMirror(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, 2);
    EXPECT_FALSE(keeps(*dest));
    EXPECT_EQ(Word(*dest, 0, 0), 0u);

    // A smooth stretch onto an image with transparent pixels goes to memory.
    std::vector<uint32_t> keyed(kSide * kSide, 0xff000000);
    // A single clear pixel, far from the target rectangle, is enough to send the whole draw to
    // memory.
    keyed[0] = 0x00000000;
    auto transparent = Picture(keyed, kSide);
    ASSERT_TRUE(transparent->CreateSurface());
    transparent->StretchBlt(source.get(), Rect(4, 4, 4, 4), Rect(0, 0, 2, 2),
                            Rect(0, 0, kSide, kSide), Color::White, DrawMode_Normal, false);
    EXPECT_TRUE(keeps(*transparent));
    EXPECT_EQ(transparent->GetBits()[5 * kSide + 5], 0xfffefefeu);

    // Onto an opaque surface it is drawn through a picture of the destination's size.
    auto opaque = OnSurface(0xff000000);
    opaque->StretchBlt(source.get(), Rect(4, 4, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, kSide, kSide),
                       Color::White, DrawMode_Normal, false);
    EXPECT_FALSE(keeps(*opaque));
    EXPECT_EQ(Word(*opaque, 5, 5) & 0xffffff, 0xfefefeu);
}

TEST_F(DDImageTransformedTest, ASmoothStretchDrawsAsItsWholePictureWould)
{
    // Drawn row by row, it matches the stretched picture blitted whole: grown
    // and shrunk, rows whose lengths leave ragged ends in any register width,
    // rectangles reaching the destination's edges, and a picture drawn a
    // block of rows at a time on 16-bit surfaces, the last block shorter.
    std::vector<uint32_t> pixels;
    // The alphas go round in threes: clear, opaque, and 40 + i x 9, which runs from 58 at i = 2 to
    // 193 at i = 17. The colour multipliers make neighbouring texels differ in all channels.
    for (uint32_t i = 0; i < 20; ++i)
        pixels.push_back((i % 3 == 0   ? 0u
                          : i % 3 == 1 ? 255u
                                       : 40 + i * 9)
                             << 24 |
                         (i * 37 & 0xff) << 16 | (i * 71 & 0xff) << 8 | (i * 113 & 0xff));
    constexpr int32_t kWide = 41;
    struct Case
    {
        Rect mDest;
        Color mColor;
        int32_t mMode;
        int32_t mWidth = kWide;
        int32_t mHeight = kSide;
    };
    const Case cases[] = {
        {Rect(0, 0, 260, 70), Color(250, 120, 60, 200), DrawMode_Normal, 260, 70},
        {Rect(1, 1, 9, 7), Color::White, DrawMode_Normal},
        {Rect(1, 1, 9, 7), Color(200, 120, 60, 150), DrawMode_Normal},
        {Rect(2, 3, 3, 2), Color::White, DrawMode_Additive},
        {Rect(0, 2, 11, 3), Color(90, 255, 30, 255), DrawMode_Additive},
        {Rect(0, 0, 41, 12), Color::White, DrawMode_Normal},
        {Rect(3, 1, 37, 10), Color(30, 200, 250, 90), DrawMode_Normal},
        {Rect(1, 0, 19, 12), Color::White, DrawMode_Additive},
        {Rect(0, 5, 41, 7), Color(200, 40, 120, 170), DrawMode_Additive},
        {Rect(4, 9, 23, 3), Color::White, DrawMode_Normal},
    };
    for (const Desktop& desktop : kDesktops)
    {
        SCOPED_TRACE(Name(desktop));
        Start(desktop);
        auto source = Source(pixels, 5);
        for (const Case& c : cases)
        {
            auto byRows = OnSurface(0xff406080, c.mWidth, c.mHeight);
            byRows->StretchBlt(source.get(), c.mDest, Rect(0, 0, 5, 4),
                               Rect(0, 0, c.mWidth, c.mHeight), c.mColor, c.mMode, false);
            auto whole = OnSurface(0xff406080, c.mWidth, c.mHeight);
            MemoryImage picture(mApp.get());
            picture.Create(c.mDest.mWidth, c.mDest.mHeight);
            const Rect all(0, 0, c.mDest.mWidth, c.mDest.mHeight);
            // The reference passes colour and mode to both steps, the stretch into the picture and
            // the blit from it. The row by row draw has to match the outcome of that pair.
            picture.StretchBltSmooth(source.get(), all, FRect(0, 0, 5, 4), c.mColor, c.mMode);
            whole->Blt(&picture, c.mDest.mX, c.mDest.mY, all, c.mColor, c.mMode);
            // Compares the whole destination, so a write outside the target rectangle fails as
            // well.
            for (int32_t y = 0; y < c.mHeight; ++y)
                for (int32_t x = 0; x < c.mWidth; ++x)
                    ASSERT_EQ(Word(*byRows, x, y), Word(*whole, x, y))
                        << c.mDest.mWidth << "x" << c.mDest.mHeight << " at " << x << ", " << y;
        }
    }
}

TEST_F(DDImageTransformedTest, AnImageSmoothlyStretchedOntoItselfReadsItsOldPicture)
{
    // Source rows 0 to 3 grown onto rows 2 to 7: rows 2 and 3 are drawn
    // before they are read, and must be read as they were.
    const uint32_t colors[] = {0xff000000, 0xffffffff, 0xff3080c0};
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            pixels.push_back(colors[(x + 2 * y) % 3]);
    for (bool onSurface : {false, true})
    {
        SCOPED_TRACE(onSurface ? "on the surface" : "in memory");
        Start({32, false});
        auto image = Picture(pixels, 8);
        auto reference = Picture(pixels, 8);
        // The reference reads from a separate image with the same pixels, so its source cannot
        // change while it is drawn.
        auto copy = Source(pixels, 8);
        if (onSurface)
        {
            ASSERT_TRUE(image->CreateSurface());
            image->FreeMemoryCopies();
            ASSERT_TRUE(reference->CreateSurface());
        }
        else
        {
            // The picture is opaque and would otherwise move to a surface; the forced flags keep
            // both images on the memory path.
            image->SetForcedAlphaFlags(true, false);
            reference->SetForcedAlphaFlags(true, false);
        }
        image->StretchBlt(image.get(), Rect(2, 2, 6, 6), Rect(0, 0, 3, 4), Rect(0, 0, 8, 8),
                          Color::White, DrawMode_Normal, false);
        reference->StretchBlt(copy.get(), Rect(2, 2, 6, 6), Rect(0, 0, 3, 4), Rect(0, 0, 8, 8),
                              Color::White, DrawMode_Normal, false);
        const uint32_t* drawn = image->GetBits();
        const uint32_t* expected = reference->GetBits();
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(drawn, drawn + 64),
                  std::vector<uint32_t>(expected, expected + 64));
    }
}

TEST_F(DDImageTransformedTest, OpaqueSurfaceSourcesAreStretchedByTheDisplay)
{
    Start({16, false});
    auto source = OnSurface(0xfff80000, 2, 2);
    auto dest = OnSurface(0xff000000);
    dest->StretchBlt(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, kSide, kSide),
                     Color::White, DrawMode_Normal, true);
    // The 2 by 2 source grows to 4 by 4, so (3, 3) is its last pixel and (4, 4) is already
    // outside. 0xf8 >> 3 is 31, and 31 << 11 = 0xF800.
    EXPECT_EQ(Word(*dest, 3, 3), 0xF800u);
    EXPECT_EQ(Word(*dest, 4, 4), 0u);
    EXPECT_EQ(source->mNativeAlpha, nullptr) << "no software kernel read the source";
}

TEST_F(DDImageTransformedTest, MatrixBlitsUseTheSurfacesFormat)
{
    // One word for each entry of kDesktops, in its order. The 32-bit word has its top byte set
    // because the matrix blit stores the alpha too, so Native, which leaves it out, would not
    // match here.
    const uint32_t expected[] = {0x11AA, 0x08CA, 0xFF123456};
    int i = 0;
    for (const Desktop& desktop : kDesktops)
    {
        SCOPED_TRACE(Name(desktop));
        Start(desktop);
        auto source = Source(std::vector<uint32_t>(4, 0xff123456), 2);
        auto dest = OnSurface(0xff000000);
        dest->BltMatrix(source.get(), 4, 4, TransformMatrix3(), Rect(0, 0, kSide, kSide),
                        Color::White, DrawMode_Normal, Rect(0, 0, 2, 2), false);
        // Two texels centred on 4 cover pixels 3 and 4 in both directions, which leaves (5, 5)
        // outside.
        EXPECT_EQ(Word(*dest, 3, 3), expected[i++]);
        EXPECT_EQ(Word(*dest, 5, 5), 0u);
        EXPECT_EQ(dest->mBits, nullptr);
        EXPECT_EQ(dest->mLockCount, 0);
    }
}

TEST_F(DDImageTransformedTest, AVideoOnlyScreenIsNotTouched)
{
    Start({32, false});
    mDisplay->RebuildScreenImage(true);
    // Fetched after the rebuild, so that the draws go to the screen image the display holds now.
    DDImage* screen = mDisplay->GetScreenImage();
    auto source = Source(std::vector<uint32_t>(16, 0xffffffff), 4);
    const Rect all(0, 0, kWidth, kHeight);
    screen->BltRotated(source.get(), 1, 1, Rect(0, 0, 4, 4), all, Color::White, 0, 0.5, 2, 2);
    screen->StretchBlt(source.get(), Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), all, Color::White, 0,
                       true);
    screen->StretchBltMirror(source.get(), Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), all, Color::White, 0,
                             true);
    screen->BltMatrix(source.get(), 4, 4, TransformMatrix3(), all, Color::White, 0,
                      Rect(0, 0, 4, 4), true);
    EXPECT_EQ(screen->mLockCount, 0);
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(mDisplay->mSecondarySurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // Row 2, column 3 lies under all four draws, so any of them that reached the surface would
    // leave white there.
    const uint8_t* row = static_cast<const uint8_t*>(desc.lpSurface) + 2 * desc.lPitch;
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(row)[3], 0u);
    mDisplay->mSecondarySurface->Unlock(desc.lpSurface);
}

} // namespace
} // namespace Vela::Test
