#include "tools/datagen/art/FontArt.h"

#include "tools/datagen/art/GlyphRenderer.h"
#include "tools/datagen/art/Picture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace DataGen
{

namespace
{

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr int32_t kAtlasWidth = 512;

// Printable ASCII and the punctuation of the 8-bit set a text may use.
std::vector<uint8_t> Characters(const GlyphRenderer& renderer)
{
    std::vector<uint8_t> chars;
    for (int32_t c = 32; c < 127; ++c)
        chars.push_back(static_cast<uint8_t>(c));
    for (uint8_t c : {0x85, 0x91, 0x92, 0x93, 0x94, 0x96, 0x97, 0xA9, 0xAE, 0xB0, 0xB7, 0xD7})
    {
        if (renderer.HasGlyph(c))
            chars.push_back(c);
    }
    return chars;
}

// A character as a literal of the descriptor language: the other kind of
// quote around a quote, an escaped backslash.
std::string Literal(uint8_t c)
{
    if (c == '\'')
        return "\"'\"";
    if (c == '\\')
        return "'\\\\'";
    return std::string("'") + static_cast<char>(c) + "'";
}

struct Cell
{
    Picture picture;                  // the glyph of one layer, with a clear border
    int32_t offsetX = 0, offsetY = 0; // from the pen and the baseline
    int32_t x = 0, y = 0;             // in the atlas
};

struct Layer
{
    std::string name;
    int32_t order;
    std::vector<Cell> cells; // one per character
};

// The paint is given in line coordinates: the pen at x 0, the baseline at y 0.
Cell MakeCell(const Mask& full, const Paint& paint)
{
    Cell cell;
    const Mask mask = full.Trimmed();
    if (mask.Empty())
        return cell;
    cell.picture = Picture(mask.Width() + 2, mask.Height() + 2);
    const double dx = mask.X0() - 1, dy = mask.Y0() - 1;
    cell.picture.Paint(
        mask.Shifted(1 - mask.X0(), 1 - mask.Y0()),
        Paint::Function([&](double x, double y) { return paint.At(x + dx, y + dy); }));
    cell.offsetX = mask.X0() - 1;
    cell.offsetY = mask.Y0() - 1;
    return cell;
}

} // namespace

const std::vector<FontArt::Look>& FontArt::Looks()
{
    const Rgba dark = Rgba::Hex(0x24160A, 0.9f);
    const Rgba shadow = Rgba::Hex(0x000000, 0.45f);
    const Rgba none{};
    const Rgba white = Rgba::Hex(0xFFFFFF), cream = Rgba::Hex(0xF2EEE6);
    const Rgba gold = Rgba::Hex(0xFFF4A8), amber = Rgba::Hex(0xF29A18);
    static const std::vector<Look> kLooks = {
        {"FONT_GENERAL", "general", 14, "DejaVuSans-Bold.ttf", white, cream, 1.3f, dark, 1, 2, 1.2f,
         shadow},
        {"FONT_GENERAL_BLACK", "general_black", 14, "DejaVuSans-Bold.ttf", Rgba::Hex(0x3A2818),
         Rgba::Hex(0x1A1008), 0, none, 0, 1, 0.6f, Rgba::Hex(0xFFFFFF, 0.55f)},
        {"FONT_MINI_SCORE", "mini_score", 11, "DejaVuSans-Bold.ttf", white, Rgba::Hex(0xFFF0C0),
         1.2f, dark, 0, 1, 0.8f, shadow},
        {"FONT_NUMBER_SMALL", "number_small", 12, "DejaVuSans-Bold.ttf", white, cream, 1.2f, dark,
         1, 1, 0.8f, shadow},
        // The play screen's banners stand over whatever the board shows, a
        // full arcade grid too: a wide dark halo keeps them legible there.
        {"FONT_STAGE", "stage", 36, "DejaVuSans-Bold.ttf", gold, amber, 3.0f, Rgba::Hex(0x3A1A04),
         1, 2, 4.0f, Rgba::Hex(0x000000, 0.9f)},
        {"FONT_STAGE_NAME", "stage_name", 20, "DejaVuSans-Bold.ttf", white, Rgba::Hex(0xCFE8FF),
         2.2f, Rgba::Hex(0x10284A), 0, 2, 3.0f, Rgba::Hex(0x000000, 0.85f)},
        // The level result screen writes the big score a quarter of its line
        // below the top of its label: the lead keeps the figures clear of it.
        {"FONT_STAT_SCORES_BIG", "stat_scores_big", 24, "DejaVuSans-Bold.ttf", gold, amber, 2.0f,
         Rgba::Hex(0x4A2206), 1, 2, 1.5f, shadow, 7},
        // The level result writes a row's value 4 pixels below the top of
        // its label: the lead makes the labels' ascent the values'
        // (FONT_STAT_YELOW, 16) and 4, so that both stand on one baseline.
        {"FONT_STAT_TEXT", "stat_text", 12, "DejaVuSans.ttf", Rgba::Hex(0x3E2A16),
         Rgba::Hex(0x2A1A0C), 0, none, 0, 0, 0, none, 5},
        // The white and yellow texts stand on the light boards too: a firm
        // dark outline keeps them legible there. The high-score dialog
        // writes its first white line at its box's top: the lead sets it on
        // the box's rail.
        {"FONT_STAT_WHITE", "stat_white", 13, "DejaVuSans-Bold.ttf", white, cream, 1.5f,
         Rgba::Hex(0x1A2434), 1, 1, 0.8f, shadow, 3},
        {"FONT_STAT_YELOW", "stat_yelow", 13, "DejaVuSans-Bold.ttf", Rgba::Hex(0xFFF27A),
         Rgba::Hex(0xFFBE1A), 1.5f, Rgba::Hex(0x3A2206), 1, 1, 0.8f, shadow},
        // Written on the light menu board, dark like the other board texts,
        // and small enough for the help's lines 12 pixels apart.
        {"FONT_TUTORIAL", "tutorial", 9, "DejaVuSans.ttf", Rgba::Hex(0x2E2216), Rgba::Hex(0x1A120A),
         0, none, 0, 1, 0.6f, Rgba::Hex(0xFFFFFF, 0.5f)},
    };
    return kLooks;
}

const FontArt::Look* FontArt::Find(const std::string& id)
{
    for (const Look& look : Looks())
    {
        if (id == look.id)
            return &look;
    }
    return nullptr;
}

bool FontArt::Write(const std::string& folder, const Look& look, std::string* error)
{
    const int32_t pixels = (look.points * 96 + 36) / 72;
    const std::unique_ptr<GlyphRenderer> renderer =
        GlyphRenderer::Open(std::string(kFontFolder) + look.face, pixels);
    if (!renderer)
    {
        *error = std::string("cannot open the font ") + kFontFolder + look.face;
        return false;
    }
    const std::vector<uint8_t> chars = Characters(*renderer);
    const int32_t ascent = renderer->Ascent() + look.lead;
    const int32_t capTop = [&]
    {
        const GlyphRenderer::Glyph h = renderer->Render('H');
        return h.coverage.Empty() ? -pixels * 3 / 4 : h.coverage.Y0();
    }();
    // The fill runs from the capitals' tops to the baseline.
    const Paint fill = Paint::Linear({0, static_cast<double>(capTop)}, {0, 0},
                                     {{0, look.top}, {0.35, look.top}, {1, look.bottom}});

    std::vector<Layer> layers;
    if (look.shadowColor.a > 0)
        layers.push_back({"Shadow", -2, {}});
    if (look.outline > 0)
        layers.push_back({"Outline", -1, {}});
    layers.push_back({"Main", 0, {}});
    std::vector<int32_t> advances;
    for (uint8_t c : chars)
    {
        const GlyphRenderer::Glyph glyph = renderer->Render(c);
        advances.push_back(glyph.advance);
        const Mask outline = look.outline > 0 ? glyph.coverage.Grown(look.outline) : glyph.coverage;
        for (Layer& layer : layers)
        {
            if (layer.name == "Main")
                layer.cells.push_back(MakeCell(glyph.coverage, fill));
            else if (layer.name == "Outline")
                layer.cells.push_back(MakeCell(outline, look.outlineColor));
            else
                layer.cells.push_back(
                    MakeCell(outline.Shifted(look.shadowX, look.shadowY).Blurred(look.shadowBlur),
                             look.shadowColor));
        }
    }

    // Shelves of cells; (0, 0) is one clear pixel for the empty glyphs.
    int32_t x = 1, y = 0, shelf = 1;
    for (Layer& layer : layers)
    {
        for (Cell& cell : layer.cells)
        {
            if (cell.picture.Width() == 0)
                continue;
            if (x + cell.picture.Width() > kAtlasWidth)
            {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            cell.x = x;
            cell.y = y;
            x += cell.picture.Width();
            shelf = std::max(shelf, cell.picture.Height());
        }
    }
    Picture atlas(kAtlasWidth, y + shelf);
    for (const Layer& layer : layers)
        for (const Cell& cell : layer.cells)
            atlas.Place(cell.picture, cell.x, cell.y);
    if (!atlas.WritePng(folder + "/" + look.file + ".png"))
    {
        *error = folder + "/" + look.file + ".png: cannot be written";
        return false;
    }

    // The font's height is the fill's: the outline and shadow layers map
    // their glyphs while their offsets still lift them out of the line, so
    // that they do not make the line taller than the face.
    int32_t fillHeight = 0;
    for (const Cell& cell : layers.back().cells)
        fillHeight = std::max(fillHeight, cell.picture.Height() + cell.offsetY + ascent);
    const int32_t lineOffset = ascent + renderer->Descent() - fillHeight;

    std::ostringstream text;
    text << "# " << look.id << ": " << look.face << " at " << pixels << " pixels";
    if (look.outline > 0)
        text << ", outlined";
    if (look.shadowColor.a > 0)
        text << ", with a shadow";
    text << ".\n";
    if (layers.size() > 1)
        text << "# The outline and shadow glyphs are mapped while lifted out of the line, so that\n"
                "# only the fill's glyphs set the height of a line.\n";
    auto list = [&](auto item)
    {
        std::ostringstream out;
        out << "(";
        for (size_t i = 0; i < chars.size(); ++i)
            out << (i ? ", " : "") << item(i);
        out << ")";
        return out.str();
    };
    text << "Define Chars " << list([&](size_t i) { return Literal(chars[i]); }) << ";\n";
    text << "Define Widths " << list([&](size_t i) { return std::to_string(advances[i]); })
         << ";\n";
    std::vector<std::string> pairs;
    std::vector<int32_t> kerns;
    for (uint8_t a : chars)
    {
        for (uint8_t b : chars)
        {
            if (a >= 127 || b >= 127 || a == ' ' || b == ' ')
                continue;
            if (a == '\'' || b == '\'' || a == '"' || b == '"' || a == '\\' || b == '\\')
                continue;
            const int32_t k = renderer->Kerning(a, b);
            if (k != 0)
            {
                pairs.push_back(std::string("'") + static_cast<char>(a) + static_cast<char>(b) +
                                "'");
                kerns.push_back(k);
            }
        }
    }
    if (!pairs.empty())
    {
        text << "Define Pairs (";
        for (size_t i = 0; i < pairs.size(); ++i)
            text << (i ? ", " : "") << pairs[i];
        text << ");\nDefine Kerns (";
        for (size_t i = 0; i < kerns.size(); ++i)
            text << (i ? ", " : "") << kerns[i];
        text << ");\n";
    }
    const bool lifted = layers.size() > 1;
    if (lifted)
        text << "Define Lifted " << list([](size_t) { return std::string("(0, -200)"); }) << ";\n";
    for (const Layer& layer : layers)
    {
        const std::string& n = layer.name;
        const std::string rects = list(
            [&](size_t i)
            {
                const Cell& c = layer.cells[i];
                char rect[64];
                std::snprintf(rect, sizeof(rect), "(%d, %d, %d, %d)", c.x, c.y,
                              std::max(1, c.picture.Width()), std::max(1, c.picture.Height()));
                return std::string(rect);
            });
        const std::string offsets = list(
            [&](size_t i)
            {
                const Cell& c = layer.cells[i];
                return "(" + std::to_string(c.offsetX) + ", " + std::to_string(c.offsetY + ascent) +
                       ")";
            });
        const bool fill = layer.order == 0;
        text << "\nCreateLayer " << n << ";\n"
             << "LayerSetImage " << n << " '" << look.file << ".png';\n"
             << "LayerSetAscent " << n << " " << ascent << ";\n";
        if (!fill)
            text << "LayerSetCharOffsets " << n << " Chars Lifted;\n";
        else
            text << "LayerSetCharOffsets " << n << " Chars " << offsets << ";\n";
        text << "LayerSetImageMap " << n << " Chars " << rects << ";\n";
        if (!fill)
            text << "LayerSetCharOffsets " << n << " Chars " << offsets << ";\n";
        text << "LayerSetCharWidths " << n << " Chars Widths;\n";
        if (!pairs.empty())
            text << "LayerSetKerningPairs " << n << " Pairs Kerns;\n";
        if (layer.order != 0)
            text << "LayerSetBaseOrder " << n << " " << layer.order << ";\n";
        if (lineOffset != 0)
            text << "LayerSetLineSpacingOffset " << n << " " << lineOffset << ";\n";
    }
    std::ofstream out(folder + "/" + look.file + ".txt", std::ios::binary);
    out << text.str();
    if (!out)
    {
        *error = folder + "/" + look.file + ".txt: cannot be written";
        return false;
    }
    return true;
}

} // namespace DataGen
