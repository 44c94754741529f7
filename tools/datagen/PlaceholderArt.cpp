/*
 * Draws the stage pictures, fonts, a silent sound and the mouse cursors of the data set from plain
 * shapes and constant tables. A stage picture is chosen by its name and coloured by its stage's
 * palette, then drawn on one canvas and written as PNG. A font becomes two files that must agree:
 * an atlas drawn through the system font and a text descriptor listing where each glyph lies in
 * it. Sounds and cursors are built in memory and returned as the bytes of a whole file.
 */
#include "tools/datagen/PlaceholderArt.h"

#include "framework/fonts/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/cursor/CursorFileWriter.h"
#include "tools/datagen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// Sky, hills, ground and track colours of each stage.
struct StagePalette
{
    uint32_t skyTop, skyBottom, hills, ground, track, pole;
};
// WriteStagePicture uses the stage number directly as the row, so callers must pass a number from
// 0 to kStageCount - 1.
const StagePalette kPalettes[kStageCount] = {
    {0xFF6FB7E8, 0xFFD8F0FF, 0xFF5E9E4A, 0xFF3F7A2E, 0xFFF2E6B0, 0xFF8A5A32},
    {0xFF5AA0D8, 0xFFBFE4F2, 0xFF3E8A7A, 0xFF2E6A5E, 0xFFE8F4F0, 0xFF6E5640},
    {0xFFE8A860, 0xFFFCE2B0, 0xFFC88A4A, 0xFFA8703A, 0xFFFFF0D0, 0xFF7A4A2A},
    {0xFF3E7EC8, 0xFFA8D4F0, 0xFF4A7A9E, 0xFF345E7E, 0xFFF0F0FF, 0xFF5E4A3A},
    {0xFF5A3E8A, 0xFFE8A0B8, 0xFF6A4A7A, 0xFF4A3258, 0xFFFFE0F0, 0xFF4A3A4A},
};

// Starting the backward search at position 0 leaves the start of the text as the only place a
// match can be found.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Rolling hills of a colour, transparent above them.
void Hills(Canvas& canvas, uint32_t color, double base, double amplitude, double waves)
{
    for (int32_t x = 0; x < canvas.GetWidth(); ++x)
    {
        // Whole waves across the width, so tiles join without a seam.
        const double top = base - amplitude * std::sin(2 * kPi * waves * x / canvas.GetWidth());
        // Each column is filled from its crest to the bottom edge. With a height of 600, layer0
        // passes base 270 and amplitude 18, so its crests run between rows 252 and 288; y grows
        // downward, so a positive sine raises the hill.
        for (int32_t y = static_cast<int32_t>(top); y < canvas.GetHeight(); ++y)
            canvas.Blend(x, y, color);
    }
}

// Takes the name with "el/" already cut off. The 45 and 135 degree tubes are a row of discs along
// a diagonal; all others are a framed rectangle.
void DrawTube(Canvas& canvas, const std::string& name, uint32_t color)
{
    const int32_t w = canvas.GetWidth();
    const int32_t h = canvas.GetHeight();
    // The palette colour keeps its red, green and blue but gets alpha 0xD0, so what lies behind
    // the tube shows through a little.
    const uint32_t body = (color & 0x00FFFFFF) | 0xD0000000;
    const uint32_t rim = Canvas::Mix(color, 0xFF000000, 0.35);
    if (StartsWith(name, "tube_45") || StartsWith(name, "tube_135"))
    {
        const bool rising = StartsWith(name, "tube_45");
        for (int32_t t = 0; t < std::min(w, h); ++t)
        {
            // A rising tube starts at the right edge and moves left as the rows go down: in a
            // 32-pixel cell, row 0 is at column 31 and row 31 at column 0.
            const double cx = rising ? w - 1 - t : t;
            canvas.FillEllipse(cx + 0.5, t + 0.5, w * 0.3, h * 0.3, body);
        }
        canvas.FillEllipse(w / 2.0, h / 2.0, w * 0.12, h * 0.12, rim);
        return;
    }
    canvas.FillRect(0, 0, w, h, body);
    canvas.Frame(rim);
    // An inner end is known by a name that ends in 't' and has no "_c" in it. The caller's "tube_"
    // prefix means there is a last character to read.
    if (name.back() == 't' && name.find("_c") == std::string::npos)
        canvas.FillRect(w / 4, h / 4, w / 2, h / 2, rim); // the inner ends are darker
}

void DrawPiece(Canvas& canvas, const std::string& name, const StagePalette& palette)
{
    const bool alternate = name.find("_1") != std::string::npos;
    const uint32_t color = alternate ? Canvas::Mix(palette.track, 0xFF000000, 0.25) : palette.track;
    const double w = canvas.GetWidth();
    const double h = canvas.GetHeight();
    // The dark disc must come first: the second one is 1.5 pixels smaller and leaves it showing as
    // a rim.
    canvas.FillEllipse(w / 2, h / 2, w / 2, h / 2, Canvas::Mix(color, 0xFF000000, 0.4));
    canvas.FillEllipse(w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5, color);
}

} // namespace

// The table is built on the first call and lives until the program ends, so pointers and
// references into it stay valid.
const std::vector<PlaceholderArt::FontStyle>& PlaceholderArt::FontStyles()
{
    static const std::vector<FontStyle> kStyles = {
        {"FONT_GENERAL", "general", 14, true, {1, 1, 1, 1}},
        {"FONT_GENERAL_BLACK", "general_black", 14, true, {0, 0, 0, 1}},
        {"FONT_MINI_SCORE", "mini_score", 11, true, {1, 1, 1, 1}},
        {"FONT_NUMBER_SMALL", "number_small", 12, true, {1, 1, 1, 1}},
        {"FONT_STAGE", "stage", 36, true, {1, 0.9f, 0.4f, 1}},
        {"FONT_STAGE_NAME", "stage_name", 20, true, {1, 1, 1, 1}},
        {"FONT_STAT_SCORES_BIG", "stat_scores_big", 24, true, {1, 0.85f, 0.2f, 1}},
        {"FONT_STAT_TEXT", "stat_text", 12, false, {0.15f, 0.1f, 0.05f, 1}},
        {"FONT_STAT_WHITE", "stat_white", 13, true, {1, 1, 1, 1}},
        {"FONT_STAT_YELOW", "stat_yelow", 13, true, {1, 0.85f, 0.2f, 1}},
        {"FONT_TUTORIAL", "tutorial", 8, false, {1, 1, 1, 1}},
    };
    return kStyles;
}

// Compares the id as text, row by row, and returns a pointer into the shared table, or nullptr for
// an id it doesn't hold. The caller doesn't own the result.
const PlaceholderArt::FontStyle* PlaceholderArt::FindFontStyle(const std::string& id)
{
    for (const FontStyle& style : FontStyles())
    {
        if (id == style.id)
            return &style;
    }
    return nullptr;
}

// Branches are tried from top to bottom, so "el/tube_" and "el/connector" must stay ahead of the
// general "el/" test, which would take them too. A name that fits no branch draws nothing, and the
// canvas is still written; the result only reports the writing.
bool PlaceholderArt::WriteStagePicture(const std::string& file, const std::string& name, Size size,
                                       int32_t stage)
{
    const StagePalette& palette = kPalettes[stage];
    Canvas canvas(size.width, size.height);
    const int32_t w = size.width;
    const int32_t h = size.height;
    if (name == "layer0")
    {
        canvas.VerticalGradient(palette.skyTop, palette.skyBottom);
        // Mixing the hills halfway with the lower sky colour makes them look distant behind the
        // stronger hills of layer1.
        Hills(canvas, Canvas::Mix(palette.hills, palette.skyBottom, 0.5), h * 0.45, 18, 2);
    }
    else if (name == "layer1")
        Hills(canvas, palette.hills, h * 0.35, h * 0.15, w >= 800 ? 2 : 1);
    else if (name == "layer2")
    {
        Hills(canvas, palette.ground, h * 0.3, h * 0.12, 1);
        canvas.FillRect(0, h * 2 / 3, w, h, Canvas::Mix(palette.ground, 0xFF000000, 0.2));
    }
    else if (StartsWith(name, "stolb/"))
    {
        // The variant is the last character of the name taken as one digit. Each step lightens the
        // wood by 8 percent, so variant 3 is mixed 24 percent with white.
        const int32_t variant = name.back() - '0';
        const uint32_t wood = Canvas::Mix(palette.pole, 0xFFFFFFFF, 0.08 * variant);
        canvas.FillRect(w / 2 - 18, 20, 36, h - 20, wood);
        canvas.FillRect(w / 2 - 18, 20, 6, h - 20, Canvas::Mix(wood, 0xFFFFFFFF, 0.25));
        // The cap is centred on the top edge of the post at row 20 and covers rows 4 to 36, so it
        // has to be drawn after the shaft.
        canvas.FillEllipse(w / 2.0, 20, 30, 16, Canvas::Mix(wood, 0xFF000000, 0.2));
        for (int32_t y = 80; y < h; y += 90)
            canvas.FillRect(w / 2 - 18, y, 36, 4, Canvas::Mix(wood, 0xFF000000, 0.3));
    }
    else if (StartsWith(name, "el/tube_"))
        DrawTube(canvas, name.substr(3), palette.track);
    else if (StartsWith(name, "el/connector"))
    {
        // One digit again: connector 3 gets a face mixed 30 percent of the way from the track
        // colour to the pole colour.
        const int32_t number = name.back() - '0';
        canvas.FillEllipse(w / 2.0, h / 2.0, w / 2.0, h / 2.0,
                           Canvas::Mix(palette.pole, 0xFF000000, 0.3));
        canvas.FillEllipse(w / 2.0, h / 2.0, w / 2.0 - 3, h / 2.0 - 3,
                           Canvas::Mix(palette.track, palette.pole, number / 10.0));
    }
    else if (StartsWith(name, "el/"))
        DrawPiece(canvas, name.substr(3), palette);
    else if (name == "warning")
    {
        for (int32_t y = 0; y < h; ++y)
        {
            // Half the width of the triangle at this row. In a 40 x 40 picture row 0 is 1 pixel
            // wide, row 20 is 21 and row 39 is 39.
            const int32_t half = (y * w) / (2 * h);
            canvas.FillRect(w / 2 - half, y, 2 * half + 1, 1, 0xFFF0C020);
        }
        canvas.FillRect(w / 2 - 1, h / 3, 3, h / 3, 0xFF202020);
        canvas.FillRect(w / 2 - 1, h * 3 / 4, 3, 3, 0xFF202020);
    }
    else if (name == "deadline")
    {
        canvas.FillRect(0, 0, w / 2, h, 0xE0D02020);
        // The right half takes the spare column of an odd width: 15 pixels split into 7 and 8.
        canvas.FillRect(w / 2, 0, w - w / 2, h, 0xE0F0F0F0);
    }
    else if (name == "deadline_connector")
    {
        canvas.FillEllipse(w / 2.0, h / 2.0, w / 2.0, h / 2.0, 0xFF802020);
        canvas.FillEllipse(w / 2.0, h / 2.0, w / 4.0, h / 4.0, 0xFFF0F0F0);
    }
    return canvas.WritePng(file);
}

// Measures the glyphs, draws them side by side, turns the drawing into an alpha mask, then
// describes it. The three loops over characters 32 to 126 must keep the same order and cell width,
// or the descriptor's rectangles miss their glyphs.
bool PlaceholderArt::WriteFont(const std::string& folder, const FontStyle& style)
{
    Vela::SysFont font(nullptr, "Sans", style.points, 0, style.bold);
    const int32_t ascent = font.GetAscent();
    const int32_t height = font.GetHeight();
    constexpr int32_t kPad = 2; // room for glyphs that overhang their advance
    int32_t atlasWidth = 0;
    std::vector<int32_t> widths;
    for (int32_t c = 32; c < 127; ++c)
    {
        widths.push_back(font.CharWidth(static_cast<char>(c)));
        // A glyph with an advance of 9 takes a cell of 13 pixels, 2 of padding on each side.
        atlasWidth += widths.back() + 2 * kPad;
    }

    Vela::MemoryImage atlas;
    atlas.Create(atlasWidth, height);
    uint32_t* bits = atlas.GetBits();
    // Opaque black under white text lets the brightness of a pixel be read later as its coverage.
    std::fill(bits, bits + atlasWidth * height, 0xFF000000u);
    {
        Vela::Graphics g(&atlas);
        g.SetFont(&font);
        g.SetColor(Vela::Color(255, 255, 255));
        int32_t x = 0;
        for (int32_t c = 32; c < 127; ++c)
        {
            g.DrawString(std::string(1, static_cast<char>(c)), x + kPad, ascent);
            x += widths[c - 32] + 2 * kPad;
        }
    }
    // White glyphs whose coverage is their alpha.
    Canvas canvas(atlasWidth, height);
    bits = atlas.GetBits();
    for (int32_t i = 0; i < atlasWidth * height; ++i)
    {
        const uint32_t p = bits[i];
        // The brightest channel counts as the coverage: 0xFF808080 becomes 0x80FFFFFF,
        // half-transparent white.
        const uint32_t coverage = std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu});
        canvas.GetBits()[i] = coverage << 24 | 0x00FFFFFFu;
    }
    // The atlas goes first, so no descriptor is written for an atlas that failed.
    if (!canvas.WritePng(folder + "/" + style.file + ".png"))
        return false;

    // Character literals of the descriptor language: quotes inside the other kind.
    auto literal = [](int32_t c) -> std::string
    {
        if (c == '\'')
            return "\"'\"";
        // The backslash is doubled inside its quotes in the descriptor.
        if (c == '\\')
            return "'\\\\'";
        std::string quoted(3, '\'');
        quoted[1] = static_cast<char>(c);
        return quoted;
    };
    std::ostringstream chars, rects, offsets, advances;
    int32_t x = 0;
    for (int32_t c = 32; c < 127; ++c)
    {
        const char* separator = c == 32 ? "" : ", ";
        const int32_t w = widths[c - 32];
        chars << separator << literal(c);
        // The rectangle takes in the padding, the offset of -2 moves the picture back by it, and
        // the advance stays the font's own. For a first glyph with advance 4 that gives (0, 0, 8,
        // height), and the next one starts at x = 8.
        rects << separator << "(" << x << ", 0, " << w + 2 * kPad << ", " << height << ")";
        offsets << separator << "(" << -kPad << ", 0)";
        advances << separator << w;
        x += w + 2 * kPad;
    }
    char color[96];
    std::snprintf(color, sizeof(color), "(%.3f, %.3f, %.3f, %.3f)", style.color[0], style.color[1],
                  style.color[2], style.color[3]);
    // Binary mode keeps the line ends as single newlines on Windows too.
    std::ofstream out(folder + "/" + style.file + ".txt", std::ios::binary);
    out << "# Placeholder font " << style.id << ": " << style.points << " points"
        << (style.bold ? ", bold" : "") << ".\n"
        << "Define Chars (" << chars.str() << ");\n"
        << "CreateLayer Main;\n"
        << "LayerSetImage Main '" << style.file << ".png';\n"
        << "LayerSetAscent Main " << ascent << ";\n"
        << "LayerSetImageMap Main Chars (" << rects.str() << ");\n"
        << "LayerSetCharOffsets Main Chars (" << offsets.str() << ");\n"
        << "LayerSetCharWidths Main Chars (" << advances.str() << ");\n"
        << "LayerSetColorMult Main " << color << ";\n";
    // A failed open or write leaves the stream in a failed state, which turns into false here.
    return static_cast<bool>(out);
}

std::vector<uint8_t> PlaceholderArt::SilentWav(int32_t milliseconds)
{
    constexpr uint32_t kRate = 22050;
    // 100 ms gives 2205 samples. The product is taken in 32 bits, so the length must not be
    // negative nor exceed 194783 ms.
    const uint32_t samples = kRate * static_cast<uint32_t>(milliseconds) / 1000;
    const uint32_t dataSize = samples * 2;
    // The 44-byte header, then silence.
    std::vector<uint8_t> bytes(44 + dataSize, 0);
    // Both helpers advance this one position, so the calls below must follow the field order of
    // the header.
    size_t at = 0;
    auto text = [&](const char* four)
    {
        for (int32_t i = 0; i < 4; ++i)
            bytes[at++] = static_cast<uint8_t>(four[i]);
    };
    auto word = [&](uint32_t value, int32_t size)
    {
        // Low byte first, as WAV needs: 22050 is 0x5622 and is stored as 22 56 00 00.
        for (int32_t i = 0; i < size; ++i)
            bytes[at++] = static_cast<uint8_t>(value >> (8 * i));
    };
    text("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
    // data.
    word(36 + dataSize, 4);
    text("WAVE");
    text("fmt ");
    word(16, 4);
    word(1, 2); // PCM
    word(1, 2); // mono
    word(kRate, 4);
    // Bytes per second, then bytes per sample frame and bits per sample; all three follow from
    // 16-bit mono.
    word(kRate * 2, 4);
    word(2, 2);
    word(16, 2);
    text("data");
    word(dataSize, 4);
    return bytes;
}

std::vector<uint8_t> PlaceholderArt::Cursor(int32_t index)
{
    return Platform::CursorFileWriter::Write(CursorPicture(index), 32);
}

// Valid for index 0 to 13; the mark at the end takes its colour from the same eight-entry table at
// index - 8.
Platform::CursorImage PlaceholderArt::CursorPicture(int32_t index)
{
    // The bird colours of the cursors 0 to 7; the special birds are grey
    // with a mark of their own.
    static const uint32_t kColors[8] = {0xFFE03030, 0xFF30A0E0, 0xFF40C040, 0xFFF0D020,
                                        0xFFB050E0, 0xFFF08020, 0xFFF070B0, 0xFF40E0D0};
    Platform::CursorImage image;
    image.width = image.height = 32;
    // The hot spot lies just inside the arrow's tip.
    image.hotX = image.hotY = 1;
    image.pixels.assign(32 * 32, 0);
    const uint32_t fill = index < 8 ? kColors[index] : 0xFFC0C0C0;
    // An arrow: a triangle down the left with a tail.
    for (int32_t y = 0; y < 22; ++y)
    {
        // The rows widen by two pixels every three rows: row 9 ends at column 6 and the last, row
        // 21, at column 14.
        for (int32_t x = 0; x <= y * 2 / 3 && x < 16; ++x)
        {
            const bool edge = x == 0 || x == y * 2 / 3 || y == 21;
            image.pixels[y * 32 + x] = edge ? 0xFF000000 : fill;
        }
    }
    for (int32_t y = 16; y < 28; ++y)
    {
        // The tail is 4 pixels wide and shifts right by one every third row, from columns 6 to 9
        // at row 16 to columns 9 to 12 at row 27. It overwrites the lower rows of the triangle.
        for (int32_t x = 6 + (y - 16) / 3; x < 10 + (y - 16) / 3; ++x)
            image.pixels[y * 32 + x] = (x == 6 + (y - 16) / 3) ? 0xFF000000 : fill;
    }
    if (index >= 8)
    {
        // The special bird's mark: a dot whose place tells them apart.
        const int32_t cx = 18 + (index - 8) % 3 * 4;
        // Three dots to a row: index 8 is centred at (18, 22) and index 13 at (26, 27), so the 5 x
        // 5 dots stay inside the 32 x 32 picture.
        const int32_t cy = 22 + (index - 8) / 3 * 5;
        for (int32_t y = cy - 2; y <= cy + 2; ++y)
            for (int32_t x = cx - 2; x <= cx + 2; ++x)
                image.pixels[y * 32 + x] = kColors[index - 8];
    }
    return image;
}

} // namespace DataGen
