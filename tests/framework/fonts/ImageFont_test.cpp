/*
 * Builds image fonts from small descriptor texts and checks which layers they pick, how they scale
 * and measure, and where, in which colour and in what order they draw. The fixture writes an atlas
 * into a temporary folder, and MakeFont loads a descriptor that refers to it. Changes of size,
 * scale or tags reach the active layers and metrics when the font is next prepared, which
 * measuring does by itself. Drawing is observed through reported rectangles and widths, recorded
 * blits or image pixels.
 */
#include "framework/fonts/FontData.h"
#include "framework/fonts/GlyphPool.h"
#include "framework/fonts/ImageFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/fonts/BlitRecorder.h"
#include "tests/framework/fonts/FontTestApp.h"
#include "tests/framework/resources/PngFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Vela;
using Vela::Testing::FontTestApp;
using Vela::Testing::WriteSolidPng;

namespace
{

class ImageFontTest : public ::testing::Test
{
protected:
    TempFolder mFolder;
    FontTestApp mApp;

    ImageFontTest() { WriteSolidPng(mFolder.Path("atlas.png"), 16, 8); }

    std::unique_ptr<ImageFont> MakeFont(const std::string& descriptor)
    {
        auto font = std::make_unique<ImageFont>(&mApp, mFolder.Write("font.txt", descriptor));
        EXPECT_TRUE(font->mFontData->mInitialized) << descriptor;
        return font;
    }
    // Names of the active layers in drawing order.
    static std::vector<std::string> ActiveNames(ImageFont& font)
    {
        font.Prepare();
        std::vector<std::string> names;
        for (const ActiveFontLayer& active : font.mActiveLayerList)
        {
            // The name is found by searching the map for the active layer's base pointer. The
            // map's keys are upper case, so Small comes out as SMALL.
            for (const auto& [name, layer] : font.mFontData->mFontLayerMap)
            {
                if (layer == active.mBaseFontLayer)
                    names.push_back(name);
            }
        }
        return names;
    }
    // Draws text at the baseline y into a fresh transparent image and returns it.
    std::unique_ptr<MemoryImage> Render(ImageFont& font, const std::string& text, int y,
                                        const Color& color, int32_t* width = nullptr)
    {
        auto image = std::make_unique<MemoryImage>(&mApp);
        std::vector<uint32_t> clear(16 * 8, 0);
        image->SetBits(clear.data(), 16, 8);
        Graphics graphics(image.get());
        font.DrawStringEx(&graphics, 0, y, text, color, Rect(0, 0, 16, 8), nullptr, width);
        return image;
    }
};

// A glyph 'A' of 4x4 white pixels in one layer per given name.
std::string Layers(const std::vector<std::string>& names, const std::string& extra = "")
{
    // The extra commands come last, so they can override what the loop set: a later
    // LayerSetCharWidths for L1 replaces its width 4 by 1. Without such changes, each layer
    // advances 4 pixels per 'A' and has its top 4 above the baseline.
    std::string text;
    for (const std::string& name : names)
    {
        text += "CreateLayer " + name + "; LayerSetImage " + name + " 'atlas.png';\n" +
                "LayerSetImageMap " + name + " ('A') ((0, 0, 4, 4));\n" + "LayerSetCharWidths " +
                name + " ('A') (4); LayerSetAscent " + name + " 4;\n";
    }
    return text + extra;
}

} // namespace

TEST_F(ImageFontTest, ChoosesLayersBySizeAndTags)
{
    // The upper bound 12 is inclusive and -1 means no upper bound: size 12 picks Small, 13 and 40
    // pick Big, and size -1 falls below both ranges. Bold and Plain have no range, so only tags
    // decide about them.
    auto font = MakeFont("SetDefaultPointSize 12;\n"
                         "CreateLayer Small; LayerPointRange Small 0 12;\n"
                         "CreateLayer Big; LayerPointRange Big 13 -1;\n"
                         "CreateLayer Bold; LayerRequireTags Bold ('bold');\n"
                         "CreateLayer Plain; LayerExcludeTags Plain ('BOLD', 'THIN');\n");
    struct Case
    {
        int pointSize;
        std::vector<std::string> tags;
        std::vector<std::string> active;
    } cases[] = {
        {12, {}, {"SMALL", "PLAIN"}},      {13, {}, {"BIG", "PLAIN"}}, {-1, {}, {"PLAIN"}},
        {12, {"bold"}, {"SMALL", "BOLD"}}, {40, {"Thin"}, {"BIG"}},
    };
    for (const Case& c : cases)
    {
        ImageFont copy(*font);
        copy.SetPointSize(c.pointSize);
        for (const std::string& tag : c.tags)
            EXPECT_TRUE(copy.AddTag(tag));
        EXPECT_EQ(ActiveNames(copy), c.active) << c.pointSize;
    }

    // Tags are kept in upper case. AddTag and RemoveTag ignore the case of their argument and
    // return whether the set changed, while HasTag compares exactly, so HasTag("bold") is false
    // although the tag was added under that spelling.
    EXPECT_TRUE(font->AddTag("bold"));
    EXPECT_FALSE(font->AddTag("BOLD"));
    EXPECT_TRUE(font->HasTag("BOLD"));
    EXPECT_FALSE(font->HasTag("bold"));
    EXPECT_EQ(ActiveNames(*font), (std::vector<std::string>{"SMALL", "BOLD"}));
    EXPECT_TRUE(font->RemoveTag("Bold"));
    EXPECT_FALSE(font->RemoveTag("bold"));
    EXPECT_EQ(ActiveNames(*font), (std::vector<std::string>{"SMALL", "PLAIN"}));
}

TEST_F(ImageFontTest, ScalesMetricsAndWidthsByPointSize)
{
    // The layer's values are given for 16 points, so the factor is the point size divided by 16.
    // The pair AV has kerning -3 plus spacing 1, which is -2, and the two are scaled as one sum.
    auto font = MakeFont("SetDefaultPointSize 16;\n"
                         "CreateLayer Main; LayerSetImage Main 'atlas.png';\n"
                         "LayerSetImageMap Main ('A', 'V') ((0, 0, 5, 8), (5, 0, 7, 8));\n"
                         "LayerSetCharWidths Main ('A', 'V') (5, 7);\n"
                         "LayerSetKerningPairs Main ('AV') (-3);\n"
                         "LayerSetSpacing Main 1; LayerSetPointSize Main 16;\n"
                         "LayerSetAscent Main 10; LayerSetAscentPadding Main 3;\n"
                         "LayerSetLineSpacingOffset Main 5;\n"
                         "SetCharMap ('a') ('A');\n");
    EXPECT_EQ(font->GetAscent(), 10);
    EXPECT_EQ(font->GetHeight(), 8);
    EXPECT_EQ(font->mActiveLayerList.front().mOwnsImage, false);

    // Each scaled value is truncated by itself before adding. At 24 points the ascent is 15, the
    // padding trunc(4.5) = 4 and the line spacing offset trunc(7.5) = 7; AV is 7 - 3 + 10 = 14 and
    // VA is 10 + 1 + 7 = 18.
    struct Case
    {
        int pointSize;
        int ascent, height, padding, lineSpacing;
        int widthA, widthAV, widthVA;
    } cases[] = {
        // factor 1: A 5, then V 7 with kerning -3 + spacing 1
        {16, 10, 8, 3, 5, 5, 10, 13},
        // factor 1.5: A 7, V 10, kerning trunc(1.5 x -2) = -3, spacing alone trunc(1.5) = 1
        {24, 15, 12, 4, 7, 7, 14, 18},
        // factor 0.75: A 3, V 5, kerning trunc(-1.5) = -1, spacing trunc(0.75) = 0
        {12, 7, 6, 2, 3, 3, 7, 8},
    };
    for (const Case& c : cases)
    {
        font->SetPointSize(c.pointSize);
        font->Prepare();
        EXPECT_EQ(font->GetAscent(), c.ascent) << c.pointSize;
        EXPECT_EQ(font->GetHeight(), c.height) << c.pointSize;
        EXPECT_EQ(font->GetAscentPadding(), c.padding) << c.pointSize;
        EXPECT_EQ(font->GetLineSpacingOffset(), c.lineSpacing) << c.pointSize;
        EXPECT_EQ(font->CharWidth('A'), c.widthA) << c.pointSize;
        // The lower-case 'a' is mapped to 'A' for both the width and the kerning lookup, so this
        // is the width of AV.
        EXPECT_EQ(font->StringWidth("aV"), c.widthAV) << c.pointSize;
        EXPECT_EQ(font->StringWidth("VA"), c.widthVA) << c.pointSize;
        // At the layer's own size the loaded image is used as it is; at another size the layer has
        // a scaled copy that it owns.
        EXPECT_EQ(font->mActiveLayerList.front().mOwnsImage, c.pointSize != 16);
    }

    // The metrics keep their values until the font is next prepared.
    font->SetPointSize(16);
    EXPECT_EQ(font->GetAscent(), 7);
    font->StringWidth("A");
    EXPECT_EQ(font->GetAscent(), 10);

    // The scale multiplies on top of the point size: kerning and spacing together are -2 at 16
    // points and become -4, giving 10 - 4 + 14 = 20.
    font->SetScale(2.0);
    EXPECT_EQ(font->StringWidth("AV"), 2 * 5 + (-4) + 2 * 7);
}

TEST_F(ImageFontTest, DrawnWidthMatchesTheMeasuredWidth)
{
    auto font = MakeFont("SetDefaultPointSize 16;\n"
                         "CreateLayer Main; LayerSetImage Main 'atlas.png';\n"
                         "LayerSetImageMap Main ('A', 'V') ((0, 0, 5, 8), (5, 0, 7, 8));\n"
                         "LayerSetCharWidths Main ('A', 'V') (5, 7);\n"
                         "LayerSetKerningPairs Main ('AV') (2);\n"
                         "LayerSetSpacing Main 1; LayerSetPointSize Main 16;\n");
    // Sizes with a fractional factor show whether drawing truncates the same pieces as measuring.
    // At 12 points A is 3, V is 5, AV adds trunc(0.75 x 3) = 2 and VA adds trunc(0.75) = 0, so
    // AVAVA is 9 + 10 + 4 = 23.
    for (int pointSize : {12, 16, 24, 31})
    {
        font->SetPointSize(pointSize);
        int32_t width = -1;
        Render(*font, "AVAVA", 8, Color::White, &width);
        EXPECT_EQ(width, font->StringWidth("AVAVA")) << pointSize;
    }
}

TEST_F(ImageFontTest, PlacesGlyphsWithOffsetsAndAscent)
{
    auto font = MakeFont(Layers({"Main"}, "LayerSetOffset Main (1, 2);\n"
                                          "LayerSetCharOffsets Main ('A') ((3, -1));\n"));
    Graphics graphics(nullptr);
    std::vector<Rect> rects;
    int32_t width = 0;
    font->DrawStringEx(&graphics, 10, 20, "AA", Color::White, Rect(), &rects, &width);
    // x = pen + 3 + 1, y = baseline - 1 + 2 - ascent 4
    EXPECT_EQ(rects, (std::vector<Rect>{Rect(14, 17, 4, 4), Rect(18, 17, 4, 4)}));
    // Offsets move the glyph but not the pen, which advances 4 for each character.
    EXPECT_EQ(width, 8);
}

TEST_F(ImageFontTest, AClipOfSomeRowsDrawsTheGlyphsInThemAndLeavesTheRestOut)
{
    // Main covers rows 16-19 at baseline 20, its shadow three rows lower 19-22; each band of
    // one row (moved down with the context) gets the blits of both glyphs of each layer there.
    auto font = MakeFont(Layers({"Main", "Shadow"}, "LayerSetOffset Shadow (0, 3);\n"));
    for (int32_t moved : {0, 5, 31})
    {
        for (int32_t row = 13; row <= 25; ++row)
        {
            // Row 19 lies in both layers and expects 2 + 2 = 4 blits, while rows 13 to 15 and 23
            // to 25 expect none.
            const int32_t expected = (row >= 16 && row <= 19 ? 2 : 0) +
                                     (row >= 19 && row <= 22 ? 2 : 0);
            Testing::BlitRecorder target;
            Graphics graphics(&target);
            graphics.Translate(0, moved);
            graphics.ClipRect(0, row, 100, 1);
            graphics.SetColor(Color(1, 2, 3));
            font->DrawString(&graphics, 0, 20, "AA", Color::White, Rect());
            EXPECT_EQ(static_cast<int32_t>(target.mBlits.size()), expected)
                << "row " << row << " moved " << moved;
            for (const auto& blit : target.mBlits)
                EXPECT_EQ(blit.y, row + moved);
            EXPECT_EQ(graphics.GetColor(), Color(1, 2, 3));
            EXPECT_FALSE(graphics.GetColorizeImages());
        }
    }
}

TEST_F(ImageFontTest, AppliesColourMultiplyAddAndDrawMode)
{
    // The multiplier scales a channel, and the addend counts in units of 255 with the sum held at
    // 255: 250 + 0.04 x 255 is 260 and becomes 255. The 49 in the last case fits a multiplier 0.5
    // kept as 127 of 255, as 100 x 127 / 255 is 49.8; green is 10 + 51 = 61.
    struct Case
    {
        const char* layer;
        Color color;
        Color drawn;
        int drawMode;
    } cases[] = {
        {"LayerSetColorMult Main (1, 0.5, 0, 1);", Color(255, 255, 255), Color(255, 127, 0), 0},
        {"LayerSetColorAdd Main (0.04, 0, 0, 0);", Color(250, 100, 0), Color(255, 100, 0), 0},
        {"LayerSetColorMult Main (0.5, 1, 1, 1); LayerSetColorAdd Main (0, 0.2, 0, 0);"
         "LayerSetDrawMode Main 1;",
         Color(100, 10, 20, 128), Color(49, 61, 20, 128), 1},
    };
    for (const Case& c : cases)
    {
        auto font = MakeFont(Layers({"Main"}, c.layer));
        Testing::BlitRecorder target;
        Graphics graphics(&target);
        graphics.SetColor(Color(1, 2, 3));
        font->DrawString(&graphics, 0, 4, "A", c.color, Rect());
        ASSERT_EQ(target.mBlits.size(), 1u);
        EXPECT_EQ(target.mBlits[0].color, c.drawn) << c.layer;
        EXPECT_EQ(target.mBlits[0].drawMode, c.drawMode) << c.layer;
        EXPECT_EQ(graphics.GetColor(), Color(1, 2, 3));
        EXPECT_EQ(graphics.GetDrawMode(), 0);
        EXPECT_FALSE(graphics.GetColorizeImages());
    }
}

TEST_F(ImageFontTest, DrawsByOrderBuckets)
{
    // One order keeps the order of adding: character by character, layer by layer.
    struct Case
    {
        // Layers with a lower order are drawn first. The character order is added to the base
        // order, so -1 + 2 = 1 puts Blue after Red at 0. Orders below -128 are held there, which
        // makes -129 and -128 equal, and the glyphs interleave again.
        const char* orders;
        std::string drawn;
    } cases[] = {
        {"", "RBRB"},
        {"LayerSetBaseOrder Blue -1;", "BBRR"},
        {"LayerSetBaseOrder Red 1;", "BBRR"},
        {"LayerSetBaseOrder Blue -500; LayerSetBaseOrder Red 500;", "BBRR"},
        {"LayerSetBaseOrder Blue 500; LayerSetBaseOrder Red -500;", "RRBB"},
        {"LayerSetBaseOrder Blue -129; LayerSetBaseOrder Red -128;", "RBRB"},
        {"LayerSetCharOrders Blue ('A') (-1);", "BBRR"},
        {"LayerSetCharOrders Blue ('A') (-1); LayerSetBaseOrder Blue 2;", "RRBB"},
    };
    for (const Case& c : cases)
    {
        auto font =
            MakeFont(Layers({"Red", "Blue"}, std::string("LayerSetColorMult Red (1, 0, 0, 1);\n"
                                                         "LayerSetColorMult Blue (0, 0, 1, 1);\n") +
                                                 c.orders));
        Testing::BlitRecorder target;
        Graphics graphics(&target);
        font->DrawString(&graphics, 0, 4, "AA", Color::White, Rect());
        std::string drawn;
        for (const auto& blit : target.mBlits)
            drawn += blit.color.mRed == 255 ? 'R' : 'B';
        EXPECT_EQ(drawn, c.drawn) << c.orders;
    }
}

TEST_F(ImageFontTest, TheGlyphPoolHoldsAtMost4096Commands)
{
    // L1 is 1 wide, the others 4; a character advances by its widest drawn layer.
    struct Case
    {
        // A character takes one command per layer. With three layers, 4096 commands hold 1365
        // whole characters and one command more, so the width is 1365 x 4 + 1 = 5461.
        int layers;
        int width;
    } cases[] = {
        {1, 4096}, {2, 2048 * 4}, {3, 1365 * 4 + 1}, // the last command is L1 of character 1366
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> names = {"L1", "L2", "L3"};
        names.resize(c.layers);
        auto font = MakeFont(Layers(names, "LayerSetCharWidths L1 ('A') (1);"));
        Graphics graphics(nullptr);
        std::vector<Rect> rects;
        int32_t width = 0;
        std::string text(5000, 'A');
        font->DrawStringEx(&graphics, 0, 0, text, Color::White, Rect(), &rects, &width);
        EXPECT_EQ(rects.size(), 4096u) << c.layers;
        EXPECT_EQ(width, c.width) << c.layers;
        // Measuring is not bound by the pool and counts all 5000 characters.
        EXPECT_EQ(font->StringWidth(text), c.layers == 1 ? 5000 : 5000 * 4);
    }
}

// Offsets and spacing at the ends of the int range: glyphs land at most 2^30
// from the origin, so that a translated context still draws them safely.
TEST_F(ImageFontTest, GlyphPlacesAreHeldNearTheOrigin)
{
    constexpr int32_t kFar = 1 << 30;
    struct Case
    {
        const char* extra;
        Rect first;
        Rect last;
    } cases[] = {
        {"LayerSetOffset Main (2147483647, -2147483648);", Rect(kFar, -kFar, 4, 4),
         Rect(kFar, -kFar, 4, 4)},
        {"LayerSetSpacing Main 2147483647;", Rect(10, 16, 4, 4), Rect(kFar, 16, 4, 4)},
        {"LayerSetCharOffsets Main ('A') ((-2147483648, 2147483647));", Rect(-kFar, kFar, 4, 4),
         Rect(-kFar, kFar, 4, 4)},
    };
    for (const Case& c : cases)
    {
        auto font = MakeFont(Layers({"Main"}, c.extra));
        auto image = std::make_unique<MemoryImage>(&mApp);
        std::vector<uint32_t> clear(16 * 8, 0);
        image->SetBits(clear.data(), 16, 8);
        Graphics graphics(image.get());
        graphics.Translate(1000, -1000);
        std::vector<Rect> rects;
        int32_t width = 0;
        // The reported rectangles do not include the context's translation: the first one in the
        // spacing case is at x 10, not 1010.
        font->DrawStringEx(&graphics, 10, 20, "AAA", Color::White, Rect(), &rects, &width);
        ASSERT_EQ(rects.size(), 3u) << c.extra;
        EXPECT_EQ(rects.front(), c.first) << c.extra;
        EXPECT_EQ(rects.back(), c.last) << c.extra;
        EXPECT_LE(std::abs(int64_t{width}), int64_t{kFar} + 10) << c.extra;
    }
}

// A scaled copy larger than any image, or than a strip of glyphs needs,
// fails the font at that size instead of being made.
TEST_F(ImageFontTest, ScalingBeyondTheImageLimitsFailsTheFont)
{
    struct Case
    {
        // These commands follow the basic Main layer, whose glyph is 4 x 4. The factor is the
        // default size divided by the layer's size 1, so 64 gives a glyph 256 wide, which is still
        // made.
        const char* descriptor;
        bool draws;
    } cases[] = {
        // 4x4 glyphs at 2048 times their size: 8192 x 8192 pixels.
        {"SetDefaultPointSize 2048; LayerSetPointSize Main 1;", false},
        // Two glyphs of 4 at 2100 times: 16800 wide.
        {"SetDefaultPointSize 2100; LayerSetPointSize Main 1;"
         "LayerSetImageMap Main ('B') ((0, 0, 4, 1));",
         false},
        {"SetDefaultPointSize 64; LayerSetPointSize Main 1;", true},
    };
    for (const Case& c : cases)
    {
        auto font = MakeFont(Layers({"Main"}, c.descriptor));
        // A layer whose scaled image cannot be made is not active, so width and ascent fall to 0
        // rather than to unscaled values.
        EXPECT_EQ(font->mActiveLayerList.empty(), !c.draws) << c.descriptor;
        EXPECT_EQ(font->StringWidth("A"), c.draws ? 4 * 64 : 0) << c.descriptor;
        EXPECT_EQ(font->GetAscent(), c.draws ? 4 * 64 : 0) << c.descriptor;
        // The failure belongs to the size and not to the font data: at 2 points the factor is 2
        // and the width 4 x 2 = 8.
        font->SetPointSize(2);
        EXPECT_EQ(font->StringWidth("A"), 8) << c.descriptor; // a sane size draws again
    }
}

TEST_F(ImageFontTest, AFontThatFailedToLoadMeasuresAndDrawsNothing)
{
    ImageFont font(&mApp, mFolder.Path("missing.txt"));
    EXPECT_FALSE(font.mFontData->mInitialized);
    EXPECT_EQ(font.StringWidth("abc"), 0);
    int32_t width = 7;
    auto image = Render(font, "abc", 4, Color::White, &width);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(image->GetBits()[0], 0u);
    EXPECT_EQ(font.GetDefine("x"), "");
}

TEST_F(ImageFontTest, CopiesShareTheFontData)
{
    // Main sets no point size, so size 9 does not scale it; only the scale 2.0 counts in the width
    // measured at the end, 2 x (4 + 4) = 16.
    auto font = MakeFont(Layers({"Main"}, "Define Pair (1, 2); SetDefaultPointSize 9;"));
    font->AddTag("bold");
    font->SetScale(2.0);
    std::unique_ptr<Font> copy(font->Duplicate());
    auto* imageCopy = static_cast<ImageFont*>(copy.get());
    EXPECT_EQ(imageCopy->mFontData, font->mFontData);
    EXPECT_EQ(font->mFontData->mRefCount, 2);
    EXPECT_TRUE(imageCopy->HasTag("BOLD"));
    EXPECT_EQ(imageCopy->GetPointSize(), 9);
    EXPECT_EQ(imageCopy->GetDefaultPointSize(), 9);
    EXPECT_EQ(imageCopy->GetDefine("pair"), "(1, 2)");

    font->Prepare();
    std::unique_ptr<Font> prepared(font->Duplicate());
    auto& active = static_cast<ImageFont*>(prepared.get())->mActiveLayerList.front();
    // At scale 2.0 the layer owns a scaled image. A duplicate of a prepared font needs one of its
    // own, since sharing it would give one image two owners.
    EXPECT_TRUE(active.mOwnsImage);
    EXPECT_NE(active.mScaledImage, font->mActiveLayerList.front().mScaledImage);

    // Dropping the original must not free the data that the copies still count on.
    font.reset();
    EXPECT_EQ(imageCopy->StringWidth("AA"), 16);
}
