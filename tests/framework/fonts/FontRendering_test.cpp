#include "framework/fonts/FontData.h"
#include "framework/fonts/ImageFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "tests/framework/fonts/FontTestApp.h"
#include "tests/framework/resources/PngFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Vela;
using Vela::Testing::FontTestApp;
using Vela::Testing::WritePng;

namespace
{

constexpr uint32_t R = 0xFFFF0000;
constexpr uint32_t G = 0xFF00FF00;
constexpr uint32_t _ = 0;
constexpr uint32_t kBlack = 0xFF000000;

// 'A' (red) and 'B' (green) glyphs of 3x4 side by side.
const std::vector<uint32_t> kAtlas = {
    _, R, _, G, G, _, //
    R, _, R, G, _, G, //
    R, R, R, G, G, _, //
    R, _, R, G, G, G, //
};

std::vector<uint32_t> Render(Font& font, const std::string& text, int x, int y, int width = 10,
                             int height = 6)
{
    MemoryImage image;
    std::vector<uint32_t> clear(width * height, kBlack);
    image.SetBits(clear.data(), width, height);
    Graphics graphics(&image);
    graphics.SetColor(Color::White);
    font.DrawString(&graphics, x, y, text, Color::White, Rect(0, 0, width, height));
    uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + width * height);
}

// The atlas glyphs pasted at the given places into a black 10x6 picture.
std::vector<uint32_t> Expected(int ax, int ay, int bx, int by)
{
    std::vector<uint32_t> pixels(60, kBlack);
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 3; ++x)
        {
            if (kAtlas[y * 6 + x] != 0)
                pixels[(ay + y) * 10 + ax + x] = kAtlas[y * 6 + x];
            if (kAtlas[y * 6 + 3 + x] != 0)
                pixels[(by + y) * 10 + bx + x] = kAtlas[y * 6 + 3 + x];
        }
    }
    return pixels;
}

} // namespace

TEST(FontRendering, DescriptorFontDrawsItsGlyphs)
{
    TempFolder folder;
    FontTestApp app;
    WritePng(folder.Path("images/atlas.png"), 6, 4, kAtlas);
    std::string path = folder.Write("fonts/test.txt",
                                    "# test font\n"
                                    "Define Glyphs ('A', 'B');\n"
                                    "CreateLayer Main;\n"
                                    "LayerSetImage Main '../images/atlas.png';\n"
                                    "LayerSetImageMap Main Glyphs ((0, 0, 3, 4), (3, 0, 3, 4));\n"
                                    "LayerSetCharWidths Main Glyphs (4, 4);\n"
                                    "LayerSetKerningPairs Main ('AB') (-1);\n"
                                    "LayerSetAscent Main 4;\n");
    ImageFont font(&app, path);
    ASSERT_TRUE(font.mFontData->mInitialized) << app.mFatalErrors.size();
    // Baseline 5: glyph tops at 1; B follows A's width 4 less the kerning 1.
    EXPECT_EQ(Render(font, "AB", 1, 5), Expected(1, 1, 4, 1));
    EXPECT_EQ(font.StringWidth("AB"), 7);
}

TEST(FontRendering, StripFontFromTheManifestDrawsItsGlyphs)
{
    TempFolder folder;
    FontTestApp app;
    WritePng(folder.Path("strip.png"), 6, 4, kAtlas);
    folder.Write("strip.txt", "2 3\nA 3\nB 3\n");
    std::string manifest = "<ResourceManifest><Resources id=\"Fonts\">"
                           "<Font id=\"FONT_STRIP\" path=\"" +
                           folder.Path("strip.txt") + "\" image=\"" + folder.Path("strip.png") +
                           "\"/></Resources></ResourceManifest>";
    ResourceManager manager(&app);
    ASSERT_TRUE(manager.ReadManifestFile(folder.Write("data.xml", manifest)));
    ASSERT_TRUE(manager.LoadResources("Fonts")) << manager.GetErrorText();
    Font* font = manager.GetFontThrow("FONT_STRIP");
    EXPECT_EQ(font->GetAscent(), 3);
    // Strip glyphs hang from baseline - ascent; the space is 2 wide; b maps to B.
    EXPECT_EQ(Render(*font, "A b", 0, 4), Expected(0, 1, 5, 1));
}

namespace
{

constexpr uint32_t B = 0xFF0000FF;
constexpr uint32_t W = 0xFFFFFFFF;
constexpr uint32_t M = 0xFFFF00FF;

// 'A': 4x4 in quadrants of red, green, blue and white; 'B': 4x4 magenta beside it.
const std::vector<uint32_t> kQuadrants = {
    R, R, G, G, M, M, M, M, //
    R, R, G, G, M, M, M, M, //
    B, B, W, W, M, M, M, M, //
    B, B, W, W, M, M, M, M, //
};

// What the smooth stretch makes of them: its final blend of an opaque texel
// over the new image's empty pixels gives (255 x 255) >> 8 = 254.
uint32_t Stretched(uint32_t color)
{
    return color - (color & 0x00010101);
}

class ScaledFontRendering : public ::testing::Test
{
protected:
    TempFolder mFolder;
    FontTestApp mApp;

    std::unique_ptr<ImageFont> MakeFont(const std::string& extra)
    {
        WritePng(mFolder.Path("quad.png"), 8, 4, kQuadrants);
        auto font = std::make_unique<ImageFont>(
            &mApp,
            mFolder.Write("quad.txt", "CreateLayer Main; LayerSetImage Main 'quad.png';\n"
                                      "LayerSetImageMap Main ('A', 'B') "
                                      "((0, 0, 4, 4), (4, 0, 4, 4));\n"
                                      "LayerSetCharWidths Main ('A', 'B') (5, 5);\n"
                                      "LayerSetAscent Main 4; LayerSetOffset Main (1, 0);\n" +
                                          extra));
        EXPECT_TRUE(font->mFontData->mInitialized);
        return font;
    }
};

// A black picture of the given width with solid blocks pasted in.
struct Picture
{
    int mWidth;
    std::vector<uint32_t> mPixels;

    Picture(int width, int height) : mWidth(width), mPixels(width * height, kBlack) {}
    void Fill(int x, int y, int width, int height, uint32_t color)
    {
        for (int row = y; row < y + height; ++row)
            std::fill_n(mPixels.begin() + row * mWidth + x, width, color);
    }
};

} // namespace

TEST_F(ScaledFontRendering, DoubleScaleStretchesEveryGlyph)
{
    auto font = MakeFont("");
    font->SetScale(2.0);
    EXPECT_EQ(font->StringWidth("AB"), 20);
    EXPECT_EQ(font->GetAscent(), 8);
    // Baseline 9, ascent 8: tops at 1; the layer offset of 1 becomes 2.
    std::vector<uint32_t> pixels = Render(*font, "AB", 0, 9, 24, 10);

    // The stretch blends across the quadrant borders (columns and rows 3
    // and 4 of the glyph); elsewhere each quadrant keeps its colour.
    Picture expected(24, 10);
    expected.Fill(2, 1, 3, 3, Stretched(R));
    expected.Fill(7, 1, 3, 3, Stretched(G));
    expected.Fill(2, 6, 3, 3, Stretched(B));
    expected.Fill(7, 6, 3, 3, Stretched(W));
    expected.Fill(12, 1, 8, 8, Stretched(M));
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 0; x < 24; ++x)
        {
            uint32_t pixel = pixels[y * 24 + x];
            bool border =
                x >= 2 && x < 10 && y >= 1 && y < 9 && (x == 5 || x == 6 || y == 4 || y == 5);
            if (!border)
                EXPECT_EQ(pixel, expected.mPixels[y * 24 + x]) << x << "," << y;
            else
                EXPECT_TRUE(pixel != kBlack && (pixel >> 24) == 0xFF) << x << "," << y;
        }
    }
    // Across the top border red fades into green.
    EXPECT_GT(pixels[1 * 24 + 5] & 0xFF0000, pixels[1 * 24 + 6] & 0xFF0000);
    EXPECT_LT(pixels[1 * 24 + 5] & 0x00FF00, pixels[1 * 24 + 6] & 0x00FF00);
}

TEST_F(ScaledFontRendering, HalfThePointSizeShrinksEveryGlyph)
{
    auto font = MakeFont("LayerSetPointSize Main 16;");
    font->SetPointSize(8);
    EXPECT_EQ(font->StringWidth("AB"), 4);
    EXPECT_EQ(font->GetAscent(), 2);
    // Each 2x2 quadrant becomes one pixel; the offset of 1 becomes 0.
    Picture expected(10, 6);
    expected.Fill(0, 1, 1, 1, Stretched(R));
    expected.Fill(1, 1, 1, 1, Stretched(G));
    expected.Fill(0, 2, 1, 1, Stretched(B));
    expected.Fill(1, 2, 1, 1, Stretched(W));
    expected.Fill(2, 1, 2, 2, Stretched(M));
    EXPECT_EQ(Render(*font, "AB", 0, 3), expected.mPixels);
}
