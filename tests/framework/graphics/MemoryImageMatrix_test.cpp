/*
 * Checks blits through a matrix and textured triangles on memory images: where the pixels land,
 * how alpha and vertex colours combine, and what happens without a usable texture. The fixture
 * prepares the triangle fillers before each test, then each test draws into a fresh destination
 * and compares it with computed or tabulated colours.
 */
#include "framework/rasterizer/TriangleFillTable.h"
#include "tests/framework/graphics/MemoryImageTestSupport.h"

using namespace Vela;
using Vela::Testing::ImageTest;

namespace
{

class MemoryImageMatrix : public ImageTest
{
protected:
    void SetUp() override { InitTriangleFillers(); }

    // A 4 x 4 opaque source with a different colour in every pixel.
    std::unique_ptr<MemoryImage> Numbered()
    {
        std::vector<uint32_t> pixels;
        // Only red varies, in steps of 16, so a misplaced pixel can be identified: i = 5 gives
        // 0xff504080.
        for (uint32_t i = 0; i < 16; ++i)
            pixels.push_back(0xff000000u | (i * 16) << 16 | 0x4080);
        return MakeImage(4, 4, pixels);
    }
};

TEST_F(MemoryImageMatrix, TheIdentityCentresTheSourceOnThePosition)
{
    auto source = Numbered();
    auto dest = MakeImage(16, 16, std::vector<uint32_t>(256, 0xff000000));
    dest->BltMatrix(source.get(), 10.5f, 10.5f, TransformMatrix3(), Rect(0, 0, 16, 16),
                    Color::White, DrawMode_Normal, Rect(0, 0, 4, 4), false);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            // Half of 4 taken from 10.5 is 8.5; a further half-pixel shift puts the source on
            // columns and rows 8 to 11.
            const bool inside = x >= 8 && x < 12 && y >= 8 && y < 12;
            const uint32_t expected =
                inside ? source->GetBits()[(y - 8) * 4 + (x - 8)] : 0xff000000u;
            ASSERT_EQ(dest->GetBits()[y * 16 + x], expected) << x << ", " << y;
        }
}

TEST_F(MemoryImageMatrix, AForcedOpaqueDestinationIgnoresItsAlpha)
{
    // Half-white over pixels whose alpha is 128: the forced flags say opaque.
    auto source = MakeImage(2, 2, std::vector<uint32_t>(4, 0x80ffffff));
    for (bool forced : {true, false})
    {
        auto dest = MakeImage(8, 8, std::vector<uint32_t>(64, 0x80808080));
        if (forced)
            dest->SetForcedAlphaFlags(false, false);
        dest->BltMatrix(source.get(), 4, 4, TransformMatrix3(), Rect(0, 0, 8, 8), Color::White,
                        DrawMode_Normal, Rect(0, 0, 2, 2), false);
        // Opaque: a weighted sum; else divided by the combined coverage.
        EXPECT_EQ(dest->GetBits()[3 * 8 + 3], forced ? 0xffbebebeu : 0xbfd4d4d4u);
    }
}

TEST_F(MemoryImageMatrix, NothingIsDrawnFromAnImageWithoutPixels)
{
    auto dest = MakeImage(8, 8, std::vector<uint32_t>(64, 0xff000000));
    const int32_t changes = dest->mChangeCount;
    Image bare;
    dest->BltMatrix(&bare, 4, 4, TransformMatrix3(), Rect(0, 0, 8, 8), Color::White,
                    DrawMode_Normal, Rect(0, 0, 2, 2), false);
    EXPECT_EQ(Pixels(*dest), std::vector<uint32_t>(64, 0xff000000));
    // The change is counted although no pixel differs, whereas Blt from such an image leaves the
    // counter alone.
    EXPECT_EQ(dest->mChangeCount, changes + 1);
}

TEST_F(MemoryImageMatrix, TrianglesUseVertexColoursOnlyWhenTheyHaveSome)
{
    auto texture = MakeImage(2, 2, std::vector<uint32_t>(4, 0xff00ff00));
    Image bare;
    struct Case
    {
        const char* mName;
        Image* mTexture;
        uint32_t mVertexColor;
        uint32_t mExpected;
    };
    // A vertex colour of 0 means "none", not transparent black. Modulating multiplies per channel:
    // green 255 x 0 and red 0 x 128 leave opaque black.
    const Case cases[] = {
        {"colours 0: the texture as it is", texture.get(), 0, 0xff00ff00},
        {"colours set: modulated", texture.get(), 0xff800000, 0xff000000},
        {"no texture, no colours: nothing", &bare, 0, 0xff102030},
        {"no texture: the vertex colour", &bare, 0xffff0000, 0xffff0000},
    };
    for (const Case& c : cases)
    {
        auto dest = MakeImage(8, 8, std::vector<uint32_t>(64, 0xff102030));
        const uint32_t k = c.mVertexColor;
        const TriVertex triangle[1][3] = {{{0, 0, 0, 0, k}, {4, 0, 1, 0, k}, {0, 4, 0, 1, k}}};
        dest->BltTrianglesTex(c.mTexture, triangle, 1, Rect(0, 0, 8, 8), Color::White,
                              DrawMode_Normal, 2, 3, false);
        // Moved by (2, 3), without a half-pixel shift.
        EXPECT_EQ(dest->GetBits()[3 * 8 + 2], c.mExpected) << c.mName;
        EXPECT_EQ(dest->GetBits()[3 * 8 + 1], 0xff102030u) << c.mName;
        EXPECT_EQ(dest->GetBits()[2 * 8 + 2], 0xff102030u) << c.mName;
    }
}

} // namespace
