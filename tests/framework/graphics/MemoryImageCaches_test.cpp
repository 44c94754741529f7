/*
 * Checks, value by value, the per-pixel data an image derives from its pixels: alpha run lengths,
 * colours packed for the display, and runs over those packed colours. Alpha runs need just the
 * pixels, while the other two also take the display interface, so UseDisplay sets its masks before
 * they are asked for. Images are tried both with 32-bit pixels and palettized, and the two forms
 * must agree.
 */
#include "tests/framework/graphics/MemoryImageTestSupport.h"

using namespace Vela;
using Vela::Testing::ImageTest;

using MemoryImageCaches = ImageTest;

namespace
{

// Every pixel gets the same colour, so alpha alone can split a run. The value must fit in 8 bits.
uint32_t Alpha(uint32_t alpha)
{
    return alpha << 24 | 0x336699;
}

// The caches hold one entry per pixel and carry no length, so the caller passes the count.
std::vector<uint8_t> Bytes(const uint8_t* data, int64_t count)
{
    return std::vector<uint8_t>(data, data + count);
}

} // namespace

TEST_F(MemoryImageCaches, RLAlphaRunBytes)
{
    struct Case
    {
        const char* name;
        int32_t width, height;
        std::vector<uint32_t> alphas;
        // Each byte counts the pixels left in its run, itself included, so a draw can start in
        // mid-run: alphas 128, 128, 128 give 3, 2, 1.
        std::vector<uint8_t> runs;
    };
    // Alpha falls into three classes: 0, 255 and all between, so 1, 254, 77 form one run. In the 2
    // by 2 case four equal pixels give 2, 1, 2, 1 and not 4, 3, 2, 1.
    const Case cases[] = {
        {"three classes", 6, 1, {0, 0, 255, 128, 128, 128}, {2, 1, 1, 3, 2, 1}},
        {"partial alphas form one class", 4, 1, {1, 254, 77, 0}, {3, 2, 1, 1}},
        {"one column", 1, 3, {255, 255, 255}, {1, 1, 1}},
        {"runs end with the row", 2, 2, {0, 0, 0, 0}, {2, 1, 2, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> pixels;
        for (uint32_t alpha : c.alphas)
            pixels.push_back(Alpha(alpha));
        auto image = MakeImage(c.width, c.height, pixels);
        EXPECT_EQ(Bytes(image->GetRLAlphaData(), image->GetPixelCount()), c.runs);
        // The palettized form classifies through its palette the same way.
        MemoryImage palettized(*image);
        // Without this, run bytes made before palettizing could be compared below instead of ones
        // read through the palette.
        palettized.FreeSoftwareCaches();
        ASSERT_TRUE(palettized.Palettize());
        EXPECT_EQ(Bytes(palettized.GetRLAlphaData(), image->GetPixelCount()), c.runs);
    }
}

TEST_F(MemoryImageCaches, LongRunsAreCappedAt255)
{
    auto image = MakeImage(300, 1, std::vector<uint32_t>(300, 0xffffffff));
    const std::vector<uint8_t> runs = Bytes(image->GetRLAlphaData(), 300);
    // Pixel 44 has 256 pixels left and is capped to 255; pixel 45 has exactly 255, and the count
    // falls from there.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(runs[i], i < 45 ? 255 : 300 - i) << "pixel " << i;
}

TEST_F(MemoryImageCaches, NativeAlphaPacking)
{
    struct Format
    {
        const char* name;
        int32_t depth;
        uint32_t red, green, blue;
    };
    const Format formats[] = {
        {"8888", 32, 0xff0000, 0xff00, 0xff},
        {"565", 16, 0xf800, 0x7e0, 0x1f},
        {"555", 16, 0x7c00, 0x3e0, 0x1f},
    };
    const std::vector<uint32_t> pixels = {0x80ff8040, 0xffffffff, 0x00ffffff, 0x01ffffff,
                                          0xfe123456};
    // Alpha stays in the top byte and the colour below is multiplied by alpha / 255, rounded down,
    // then cut to the display's bits. For 0x80ff8040 the channels become 80, 40, 20, which 565
    // packs as 0x8204.
    const std::vector<uint32_t> expected[] = {
        {0x80804020, 0xffffffff, 0x00000000, 0x01010101, 0xfe113355},
        {0x80008204, 0xff00ffff, 0x00000000, 0x01000000, 0xfe00118a},
        {0x80004104, 0xff007fff, 0x00000000, 0x01000000, 0xfe0008ca},
    };
    for (int f = 0; f < 3; ++f)
    {
        SCOPED_TRACE(formats[f].name);
        UseDisplay(formats[f].depth, formats[f].red, formats[f].green, formats[f].blue);
        auto image = MakeImage(5, 1, pixels);
        const uint32_t* native = image->GetNativeAlphaData(mApp.mDDInterface);
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(native, native + 5), expected[f]);
        // Additive runs: nothing to add where the colour bits are all zero.
        const std::vector<uint8_t> additive = Bytes(image->GetRLAdditiveData(mApp.mDDInterface), 5);
        // The fourth pixel, 0x01ffffff, decides this: its channels of 1 survive in 8888 but drop
        // to 0 in 16 bits, where it joins the transparent pixel's run.
        if (f == 0)
            EXPECT_EQ(additive, (std::vector<uint8_t>{2, 1, 1, 2, 1}));
        else
            EXPECT_EQ(additive, (std::vector<uint8_t>{2, 1, 2, 1, 1}));
    }
}

TEST_F(MemoryImageCaches, PalettizedCachesUseThePalette)
{
    UseDisplay(16, 0xf800, 0x7e0, 0x1f);
    auto image = MakeImage(4, 1, {0xffffffff, 0x00000000, 0x00000000, 0xffffffff});
    ASSERT_TRUE(image->Palettize());
    const uint32_t* native = image->GetNativeAlphaData(mApp.mDDInterface);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native[0], 0xff00ffffu);
    EXPECT_EQ(native[1], 0u);
    EXPECT_EQ(Bytes(image->GetRLAdditiveData(mApp.mDDInterface), 4),
              (std::vector<uint8_t>{1, 2, 1, 1}));
    // Building both caches must not bring the 32-bit pixels back.
    EXPECT_EQ(image->mBits, nullptr);
}

TEST_F(MemoryImageCaches, NoDisplayNoNativeCache)
{
    auto image = MakeImage(1, 1, {0xffffffff});
    EXPECT_EQ(image->GetNativeAlphaData(nullptr), nullptr);
    EXPECT_EQ(image->GetRLAdditiveData(nullptr), nullptr);
    // Alpha runs depend on no display format, so they are still made.
    EXPECT_NE(image->GetRLAlphaData(), nullptr);
}

TEST_F(MemoryImageCaches, DisplayFormatDescription)
{
    UseDisplay(16, 0xf800, 0x7e0, 0x1f);
    // Bound once and read again after the second UseDisplay, so that call must update this same
    // object.
    const DDInterface& d = *mApp.mDDInterface;
    EXPECT_EQ((std::vector<int32_t>{d.mRedBits, d.mGreenBits, d.mBlueBits, d.mRedShift,
                                    d.mGreenShift, d.mBlueShift}),
              (std::vector<int32_t>{5, 6, 5, 11, 5, 0}));
    UseDisplay(16, 0x7c00, 0x3e0, 0x1f);
    EXPECT_EQ((std::vector<int32_t>{d.mRedBits, d.mGreenBits, d.mBlueBits, d.mRedShift,
                                    d.mGreenShift, d.mBlueShift}),
              (std::vector<int32_t>{5, 5, 5, 10, 5, 0}));
}
