#include "tests/framework/graphics/MemoryImageTestSupport.h"

#include "framework/graphics/Color.h"

#include <random>

// The alpha flags of an image that is drawn into: after each draw only the
// drawn area is looked at again, and the flags must still be what a scan of
// every pixel gives.
using namespace Vela;
using Vela::Testing::ImageTest;

namespace
{

using MemoryImageAlphaFlags = ImageTest;

// Small beside the drawn areas, so that draws often remove a kind of pixel
// entirely.
constexpr int32_t kWidth = 10;
constexpr int32_t kHeight = 8;

struct Flags
{
    bool mHasTrans;
    bool mHasAlpha;
    bool operator==(const Flags&) const = default;
};

// What a scan of every pixel says.
Flags Scanned(const MemoryImage& image)
{
    Flags flags = {false, false};
    for (int64_t i = 0; i < image.GetPixelCount(); ++i)
    {
        const uint32_t alpha = image.mBits[i] >> 24;
        flags.mHasTrans |= alpha == 0;
        flags.mHasAlpha |= alpha != 0 && alpha != 255;
    }
    return flags;
}

TEST_F(MemoryImageAlphaFlags, FlagsAfterAreaDrawsMatchAScanOfEveryPixel)
{
    // Fills, clears and blits of every kind of colour over images that start
    // opaque, transparent or mixed, so that the pixels standing for a flag are
    // drawn over again and again.
    std::mt19937 random(5);
    const uint32_t starts[] = {0xff102030, 0x00000000, 0x80405060};
    std::vector<uint32_t> spritePixels(6 * 5);
    for (uint32_t& p : spritePixels)
    {
        const uint32_t kind = random() % 3;
        p = (kind == 0 ? 0u : kind == 1 ? 255u : 1 + random() % 254) << 24 | (random() & 0xffffff);
    }
    auto sprite = MakeImage(6, 5, spritePixels);
    for (uint32_t start : starts)
    {
        auto image = MakeImage(kWidth, kHeight, std::vector<uint32_t>(kWidth * kHeight, start));
        for (int step = 0; step < 300; ++step)
        {
            const Rect area(static_cast<int32_t>(random() % kWidth) - 2,
                            static_cast<int32_t>(random() % kHeight) - 2,
                            1 + static_cast<int32_t>(random() % 12),
                            1 + static_cast<int32_t>(random() % 12));
            const uint32_t alpha = random() % 3 == 0 ? 255 : random() % 2 ? 0 : random() % 256;
            const Color color(static_cast<int32_t>(random() % 256),
                              static_cast<int32_t>(random() % 256),
                              static_cast<int32_t>(random() % 256), static_cast<int32_t>(alpha));
            switch (random() % 4)
            {
                case 0:
                    image->FillRect(area, color, DrawMode_Normal);
                    break;
                case 1:
                    image->ClearRect(area);
                    break;
                case 2:
                    image->Blt(sprite.get(), area.mX, area.mY, Rect(0, 0, 6, 5), Color::White,
                               DrawMode_Normal);
                    break;
                default:
                    image->Blt(sprite.get(), area.mX, area.mY, Rect(1, 1, 4, 3), color,
                               random() % 2 ? DrawMode_Normal : DrawMode_Additive);
                    break;
            }
            // Sometimes several draws come before the flags are asked for.
            if (random() % 3 == 0)
                continue;
            image->UpdateAlphaFlags();
            const Flags flags = {image->mHasTrans, image->mHasAlpha};
            ASSERT_EQ(flags, Scanned(*image))
                << "start " << std::hex << start << std::dec << " step " << step;
        }
    }
}

TEST_F(MemoryImageAlphaFlags, OnlyTheDrawnAreaIsLookedAtAgain)
{
    auto image = MakeImage(kWidth, kHeight, std::vector<uint32_t>(kWidth * kHeight, 0x00000000));
    image->FillRect(Rect(3, 2, 5, 6), Color(1, 2, 3, 255), DrawMode_Normal);
    EXPECT_FALSE(image->mAlphaFlagsStale);
    EXPECT_EQ(image->mAlphaStaleArea, Rect(3, 2, 5, 6));
    image->ClearRect(Rect(8, 0, 2, 2));
    EXPECT_EQ(image->mAlphaStaleArea, Rect(3, 0, 7, 8));
    image->UpdateAlphaFlags();
    EXPECT_EQ(image->mAlphaStaleArea, Rect());
    EXPECT_TRUE(image->mHasTrans);

    // Any other change, and a picture whose flags were never scanned from its
    // pixels, go back to a whole scan.
    image->NoteBitsChanged();
    EXPECT_TRUE(image->mAlphaFlagsStale);
    MemoryImage late(&mApp);
    const std::vector<uint32_t> pixels(4, 0xff000000);
    late.SetBits(pixels.data(), 2, 2, false);
    late.FillRect(Rect(0, 0, 1, 1), Color(0, 0, 0, 255), DrawMode_Normal);
    EXPECT_TRUE(late.mAlphaFlagsStale);
}

TEST_F(MemoryImageAlphaFlags, ForcedFlagsAreNotTouched)
{
    auto image = MakeImage(2, 1, {0x00000000, 0x80000000});
    image->SetForcedAlphaFlags(false, false);
    image->FillRect(Rect(0, 0, 1, 1), Color(1, 2, 3, 100), DrawMode_Normal);
    image->UpdateAlphaFlags();
    EXPECT_FALSE(image->mHasTrans);
    EXPECT_FALSE(image->mHasAlpha);
}

} // namespace
