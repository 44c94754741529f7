#include "framework/fonts/FontData.h"
#include "framework/fonts/ImageFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "tests/framework/fonts/FontTestApp.h"
#include "tests/framework/resources/PngFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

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

std::vector<uint32_t> Render(Font& font, const std::string& text, int x, int y)
{
    MemoryImage image;
    std::vector<uint32_t> clear(10 * 6, kBlack);
    image.SetBits(clear.data(), 10, 6);
    Graphics graphics(&image);
    graphics.SetColor(Color::White);
    font.DrawString(&graphics, x, y, text, Color::White, Rect(0, 0, 10, 6));
    uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + 60);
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
