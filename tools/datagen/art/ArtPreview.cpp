/*
 * Draws sheets of the game's art for looking over and writes them as PNG files: the fonts, the
 * cursors, enlarged bird strips, and for each stage a mock-up of the play field and a row of its
 * poles. ArtPreview::Write makes them in that order and stops at the first sheet that fails. The
 * strips and stage pictures come through one Loader, which notes the first missing file and
 * carries on, so the other sheets are still made and the run fails at the end. The data paths are
 * relative to the working directory.
 */
#include "tools/datagen/art/ArtPreview.h"

#include "framework/app/VelaAppBase.h"
#include "framework/fonts/ImageFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/cursor/CursorFileReader.h"
#include "tools/datagen/DataNames.h"
#include "tools/datagen/ImageLists.h"
#include "tools/datagen/art/FontArt.h"
#include "tools/datagen/art/Path.h"
#include "tools/datagen/art/Picture.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace DataGen
{

namespace
{

// Loads each picture once and shares it between the sheets. A missing one is stored as an empty
// Picture, so it is not tried again and the drawing goes on without it. Of several missing files
// the first is named.
class Loader
{
public:
    // The string belongs to the caller and has to outlive the loader.
    explicit Loader(std::string* error) : mError(error) {}

    // A picture by its path without extension, with its alpha file applied.
    const Picture& Get(const std::string& path)
    {
        auto found = mCache.find(path);
        if (found != mCache.end())
            return found->second;
        // GetImage returns a bare pointer, which the unique_ptr deletes once the pixels are in the
        // Picture.
        std::unique_ptr<Vela::ImageLib::Image> image(Vela::ImageLib::GetImage(path, true));
        Picture picture;
        if (image)
            picture = Picture::FromImage(*image);
        else if (mError->empty())
            *mError = path + ": missing or unreadable";
        // A std::map does not move its elements when it grows, so a reference returned earlier
        // stays good while more pictures load. Write depends on this when it holds three layers at
        // once.
        return mCache.emplace(path, std::move(picture)).first->second;
    }

private:
    std::string* mError;
    std::map<std::string, Picture> mCache;
};

// x and y give the top left corner of the picture and may be fractions.
void DrawF(Picture& sheet, const Picture& picture, double x, double y)
{
    sheet.Draw(picture, Affine::Translate(x, y));
}

// The board of a level: track pieces and tubes placed as the level start
// places them, at the offsets the board drawing adds.
void DrawTrackSample(Picture& sheet, Loader& load, const std::string& folder)
{
    auto el = [&](const std::string& name) -> const Picture&
    { return load.Get(folder + "el/" + name); };
    // A track tile at a path point P: the record holds P - 18, the drawing adds (13, 31).
    auto tile = [&](const std::string& name, double px, double py)
    { DrawF(sheet, el(name), px - 18 + 13, py - 18 + 31); };
    // A tile at path point (140, 90) gets its corner at (135, 103), as -18 + 13 is -5 and -18 + 31
    // is 13. This run and the next two use the plain piece for their first half and its "_1"
    // variant for the second, which puts both side by side.
    for (int32_t k = 0; k < 24; ++k)
        tile(k < 12 ? "ballss" : "ballss_1", 140 + k * 5.2, 90);
    for (int32_t k = 0; k < 14; ++k)
        tile(k < 7 ? "h" : "h_1", 290 + k * 10, 90);
    for (int32_t k = 0; k < 8; ++k)
        tile(k < 4 ? "v" : "v_1", 450, 60 + k * 10);
    // Diagonals: each kind climbing from its start, moving as the layout moves.
    const char* names[6] = {"part1", "part2", "part3", "part4", "part5", "part6"};
    // Pixels moved per tile, with y growing downwards: the first three kinds rise to the right,
    // the last three sink to the right.
    const double steps[6][2] = {{2.5, -6}, {4.5, -4.5}, {6, -2.5}, {6, 2.5}, {4.5, 4.5}, {2.5, 6}};
    for (int32_t kind = 0; kind < 6; ++kind)
    {
        for (int32_t k = 0; k < 8; ++k)
        {
            // Here the number at the end is the kind: the fourth run changes from "part4" to
            // "part1_4" after four tiles.
            const std::string name = k < 4 ? names[kind] : "part1_" + std::to_string(kind + 1);
            // Rising runs start at y 120 and sinking ones at 70, which keeps the path points of
            // all six between 70 and 120.
            tile(name, 500 + kind * 40 + k * steps[kind][0],
                 (kind < 3 ? 120 : 70) + k * steps[kind][1]);
        }
    }
    // Connectors add 30.5 to y where the tiles add 31.
    for (int32_t n = 1; n <= 8; ++n)
        DrawF(sheet, el("connector" + std::to_string(n)), 140 + n * 24 - 18 + 13, 120 - 18 + 30.5);
    // Tubes of two bodies, by the level start's formulas (T and the offsets
    // of the board drawing), on a path running down, right, down-left and
    // down-right.
    const int32_t c = 2;
    {
        // The order of drawing matters for each of the four tubes: first the two back ends, then
        // the track, then the bodies, and last the front ends, whose names end in a second t. The
        // track so lies over the back ends and under the rest. Here tx is 162 and ty is 200.
        const double sx = 180 - 18, sy = 200 - 18, tx = sx, ty = sy + 18;
        DrawF(sheet, el("tube_vertical_t"), tx - 5, ty - 26 + 13);
        DrawF(sheet, el("tube_vertical_b"), tx - 5, ty + 46 * c + 4 + 13);
        for (int32_t k = 0; k < 20; ++k)
            tile("v", 180, 190 + k * 10);
        // The bodies follow at 45 pixels each, at y 213 and 258. The back end above uses 46 per
        // body and the front end below 45, so another value of c shifts them differently.
        for (int32_t k = 0; k < c; ++k)
            DrawF(sheet, el("tube_vertical_c"), tx - 5, ty + 45 * k + 13);
        DrawF(sheet, el("tube_vertical_tt"), tx - 5, ty - 16 + 13);
        DrawF(sheet, el("tube_vertical_bt"), tx - 5, ty + 45 * c + 4 + 13);
    }
    {
        // Lying on its side, the tube adds the 13 to x instead of y. tx is 242, which puts the
        // bodies, 43 apart, at x 255 and 298.
        const double sx = 260 - 18, sy = 260 - 18, tx = sx, ty = sy - 12;
        DrawF(sheet, el("tube_horizontal_l"), tx - 32 + 13, ty);
        DrawF(sheet, el("tube_horizontal_r"), tx + 44 * (c - 1) + 40 + 13, ty);
        for (int32_t k = 0; k < 20; ++k)
            tile("h", 220 + k * 10, 260);
        for (int32_t k = 0; k < c; ++k)
            DrawF(sheet, el("tube_horizontal_c"), tx + 43 * k + 13, ty);
        DrawF(sheet, el("tube_horizontal_lt"), tx - 18 + 13, ty);
        DrawF(sheet, el("tube_horizontal_rt"), tx + 43 * c + 13, ty);
    }
    {
        // Kind 20, down and to the left.
        const double sx = 560 - 18, sy = 180 - 18, tx = sx + 4, ty = sy - 8, r = 31.5 * c;
        // r is the way along both bodies on either axis, 31.5 * 2 = 63. The lower end subtracts it
        // from x and adds it to y, as this tube runs down to the left.
        DrawF(sheet, el("tube_45_t"), tx + 1 - 13, ty - 3 + 5);
        DrawF(sheet, el("tube_45_b"), tx - r - 19 - 13, ty + r + 18 + 5);
        // "part2" is the piece that rises to the right in the samples above; the same line
        // followed backwards runs down to the left.
        for (int32_t k = 0; k < 16; ++k)
            tile("part2", 560 - k * 4.5, 170 + k * 4.5);
        // Counts from 1, unlike the straight tubes, so the first body is already one step along:
        // (501.5, 172.5), then (470, 204).
        for (int32_t k = 1; k <= c; ++k)
            DrawF(sheet, el("tube_45_c"), tx - 31.5 * k - 13, ty + 31.5 * k - 13);
        DrawF(sheet, el("tube_45_tt"), tx + 1 - 13, ty + 3 + 5);
        DrawF(sheet, el("tube_45_bt"), tx - r - 12 - 13, ty + r + 15 + 5);
    }
    {
        // Kind 21, down and to the right.
        const double sx = 620 - 18, sy = 180 - 18, tx = sx - 4, ty = sy - 8, q = 31.5 * (c + 1);
        // q spans one step more than the bodies, 31.5 * 3 = 94.5. Both lower ends use it and share
        // the position (680.5, 236.5), with track and bodies drawn in between.
        DrawF(sheet, el("tube_135_t"), tx + 15 - 13, ty + 15 - 13);
        DrawF(sheet, el("tube_135_b"), tx + q + 1 - 13, ty + q + 1 - 13);
        for (int32_t k = 0; k < 16; ++k)
            tile("part5", 620 + k * 4.5, 170 + k * 4.5);
        for (int32_t k = 1; k <= c; ++k)
            DrawF(sheet, el("tube_135_c"), tx + 31.5 * k - 13, ty + 31.5 * k - 13);
        DrawF(sheet, el("tube_135_tt"), tx + 22 - 13, ty + 22 - 13);
        DrawF(sheet, el("tube_135_bt"), tx + q + 1 - 13, ty + q + 1 - 13);
    }
}

// The arcade deadline between the poles, as the play screen draws it.
void DrawDeadlineSample(Picture& sheet, Loader& load, const std::string& folder)
{
    const Picture& tile = load.Get(folder + "deadline");
    const Picture& end = load.Get(folder + "deadline_connector");
    const Picture& warning = load.Get(folder + "warning");
    // Without a tile the division by its width below would fail. The loader has already noted the
    // missing file.
    if (tile.Width() == 0)
        return;
    // xL and xR are the left edges of the poles and must match the 0 and 699 at which Write draws
    // them.
    const double xL = 0, wL = kPoleWidth, xR = 699, eyeY = 470;
    // The cast drops a part tile, so the row may end a little short; the right end piece is placed
    // from the pole and does not depend on count.
    const int32_t count = static_cast<int32_t>((xR - wL / 2 - xL + 7) / tile.Width());
    // The pole width is cast before it is halved, which makes this an integer division: an odd
    // width rounds down.
    for (int32_t i = 0; i < count; ++i)
        DrawF(sheet, tile, i * tile.Width() + static_cast<int32_t>(wL) / 2 + xL + 15, eyeY + 14);
    Picture mirrored(end.Width(), end.Height());
    // Scaling by -1 flips the picture to the left of x 0, and the shift by its own width brings it
    // back onto the canvas.
    mirrored.Draw(end, Affine::Scale(-1, 1).Then(Affine::Translate(end.Width(), 0)));
    DrawF(sheet, mirrored, static_cast<int32_t>(wL) / 2 + xL + 8, eyeY + 5);
    DrawF(sheet, end, static_cast<int32_t>(wL) / 4 + xR - 8, eyeY + 5);
    DrawF(sheet, warning, 30 + 7, eyeY + 7);
    DrawF(sheet, warning, 730 + 7, eyeY + 7);
}

// Every font of the manifest drawn by the game's font code, on a dark and a
// light ground.
bool WriteFontSheet(const std::string& out, std::string* error)
{
    constexpr int32_t kWidth = 900;
    // The fonts and the image receive its address. Declared first, it is destroyed after them.
    Vela::VelaAppBase app;
    std::vector<std::unique_ptr<Vela::ImageFont>> fonts;
    int32_t height = 10;
    for (const FontArt::Look& look : FontArt::Looks())
    {
        fonts.push_back(std::make_unique<Vela::ImageFont>(&app, std::string("data/fonts/") +
                                                                    look.file + ".txt"));
        // A constructor cannot return a failure, so a font without height is taken as one that did
        // not load.
        if (fonts.back()->GetHeight() <= 0)
        {
            *error = std::string("data/fonts/") + look.file + ".txt: draws nothing";
            return false;
        }
        // Adds the same step that the drawing loop takes. The 10 at the start covers the 8 above
        // the first line and leaves 2 below the last.
        height += fonts.back()->GetLineSpacing() + 8;
    }
    std::vector<uint32_t> ground(static_cast<size_t>(kWidth) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            ground[static_cast<size_t>(y) * kWidth + x] =
                x < kWidth / 2 ? 0xFF4A6A8Au : 0xFFF2E2C0u;
    Vela::MemoryImage image(&app);
    image.SetBits(ground.data(), kWidth, height);
    {
        // The inner block ends the Graphics before the pixels are read back.
        Vela::Graphics g(&image);
        int32_t y = 8;
        for (size_t i = 0; i < fonts.size(); ++i)
        {
            Vela::ImageFont& font = *fonts[i];
            g.SetFont(&font);
            g.SetColor(Vela::Color(255, 255, 255));
            // fonts and Looks() run in step, as the loop above added one font per look. substr(5)
            // drops the first five characters of the id and throws if an id is shorter than that.
            const std::string sample =
                std::string(FontArt::Looks()[i].id).substr(5) + " Wavy Tiles 0123456789 AV";
            g.DrawString(sample, 6, y + font.GetAscent());
            g.DrawString("Quick birds jump! 12,345", kWidth / 2 + 6, y + font.GetAscent());
            y += font.GetLineSpacing() + 8;
        }
    }
    Vela::ImageLib::Image result;
    result.Create(kWidth, height);
    const uint32_t* bits = image.GetBits();
    // Both pictures have to be kWidth by height for this copy, which takes the pixels as one
    // block.
    std::copy(bits, bits + static_cast<size_t>(kWidth) * height, result.mBits);
    return Picture::FromImage(result).WritePng(out + "/fonts.png");
}

// The cursor files as the cursor loader reads them, three times their size,
// on a light and a dark ground.
bool WriteCursorSheet(const std::string& out, std::string* error)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < kNumberedCursors; ++i)
        names.push_back(std::to_string(i));
    for (const char* name : kNamedCursors)
        names.push_back(name);
    // 32 pixels at three times their size and 4 on either side make 104. A cursor larger than 32
    // would run into its neighbour's cell.
    const int32_t cell = 3 * 32 + 8;
    Picture sheet(cell * static_cast<int32_t>(names.size()), 2 * cell);
    sheet.Fill(Path().AddRect(0, 0, sheet.Width(), cell), Rgba::Hex(0xE8E4DA));
    sheet.Fill(Path().AddRect(0, cell, sheet.Width(), cell), Rgba::Hex(0x3A4A5E));
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string path = "data/images/interface/cursors/" + names[i] + ".cur";
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::vector<uint8_t> bytes;
        if (file)
        {
            // This has to be an int: in a char, the byte 0xFF could not be told from EOF.
            int c;
            while ((c = std::fgetc(file)) != EOF)
                bytes.push_back(static_cast<uint8_t>(c));
            std::fclose(file);
        }
        Platform::CursorImage image;
        std::string why;
        // A file that did not open comes here without bytes; it gets no separate message.
        if (!Platform::CursorFileReader::Read(bytes, &image, &why))
        {
            *error = path + ": " + why;
            return false;
        }
        Picture cursor(image.width, image.height);
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
            {
                const Rgba c = Rgba::FromArgb(image.pixels[y * image.width + x]);
                // Picture holds colours multiplied by their alpha, while the cursor gives them
                // plain. Without the multiplication, half-transparent edges would come out too
                // bright.
                cursor.At(x, y) = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
            }
        // Row 0 lies on the light ground, row 1 on the dark one. The third cursor, with i = 2,
        // lands at x 212 and at y 4 and 108.
        for (int32_t row = 0; row < 2; ++row)
            sheet.Draw(cursor,
                       Affine::Scale(3).Then(Affine::Translate(i * cell + 4.0, row * cell + 4.0)));
    }
    return sheet.WritePng(out + "/cursors.png");
}

// Strips of the list "game" whose names start with one of the prefixes, one
// row each, every frame side by side, on a checked ground, at a scale.
bool WriteStripSheet(const std::string& out, const std::string& name,
                     const std::vector<std::string>& prefixes, double scale, Loader& load)
{
    // The list must exist, as the result is used without a test. rows keeps pointers into its
    // entries, so they must not change meanwhile.
    const ImageList* game = ImageLists::Find("game");
    std::vector<const ListEntry*> rows;
    int32_t width = 0, height = 0;
    for (const ListEntry& e : game->entries)
    {
        for (const std::string& prefix : prefixes)
        {
            // "name=" stands for that name alone.
            const bool exact = prefix.back() == '=';
            // rfind from position 0 tests the start of the name alone. "bird1=" is compared as
            // "bird1" and so leaves out longer names that "bird1" as a prefix would take in. A
            // prefix must not be empty, since back() needs a last character.
            const bool match = exact ? e.name == prefix.substr(0, prefix.size() - 1)
                                     : e.name.rfind(prefix, 0) == 0;
            if (match && !e.file.empty())
            {
                rows.push_back(&e);
                const int32_t frames = e.mode == ImageLists::kStatic ? 1 : e.frames;
                width = std::max(width, static_cast<int32_t>(frames * (e.width + 2) * scale));
                // Rounded down row by row, just as the y step of the drawing loop is, so the rows
                // add up to the sheet's height even at a fractional scale.
                height += static_cast<int32_t>((e.height + 4) * scale);
                // An entry gets one row even if a second prefix fits it too, as with "bird1" and
                // "bird1_".
                break;
            }
        }
    }
    // At least one pixel each way, so a sheet without a matching entry can still be made.
    Picture sheet(std::max(width, 1), std::max(height, 1));
    sheet.Paint(Mask::Fill(Path().AddRect(0, 0, sheet.Width(), sheet.Height()), {}, sheet.Width(),
                           sheet.Height()),
                Paint::Function(
                    [](double x, double y)
                    {
                        // Squares of 12 pixels: at (0, 0) the sum is 0 and picks the darker
                        // colour, at (12, 0) it is 1 and picks the lighter.
                        return ((static_cast<int32_t>(x) / 12 + static_cast<int32_t>(y) / 12) % 2)
                                   ? Rgba::Hex(0x9AB0C4)
                                   : Rgba::Hex(0x7A90A8);
                    }));
    int32_t y = 0;
    for (const ListEntry* e : rows)
    {
        const Picture& strip = load.Get(e->file);
        const int32_t frames = e->mode == ImageLists::kStatic ? 1 : e->frames;
        for (int32_t f = 0; f < frames; ++f)
        {
            // Frames lie one below the other in the strip: with frames 40 high, frame 2 starts at
            // y 80.
            const Picture cell = strip.Crop(0, f * e->height, e->width, e->height);
            // The gap of 2 is scaled along with the picture, so frames 30 wide stand 64 apart at
            // scale 2.
            sheet.Draw(cell,
                       Affine::Scale(scale).Then(Affine::Translate(f * (e->width + 2) * scale, y)));
        }
        y += static_cast<int32_t>((e->height + 4) * scale);
    }
    return sheet.WritePng(out + "/" + name + ".png");
}

} // namespace

// error must be empty on entry, because the final result is judged by it. A PNG that cannot be
// written gives false without a text from this function.
bool ArtPreview::Write(const std::string& out, std::string* error)
{
    // Makes parent folders too and accepts a folder that exists. A failure throws
    // std::filesystem::filesystem_error instead of returning false.
    std::filesystem::create_directories(out);
    if (!WriteFontSheet(out, error) || !WriteCursorSheet(out, error))
        return false;
    Loader load(error);
    if (!WriteStripSheet(out, "birds_red", {"bird1", "bird1_"}, 2, load) ||
        !WriteStripSheet(out, "birds_black", {"bird7", "bird8", "final_bird"}, 2, load) ||
        !WriteStripSheet(out, "birds_white", {"bird0"}, 2, load) ||
        !WriteStripSheet(
            out, "birds_plain",
            {"bird0=", "bird1=", "bird2=", "bird3=", "bird4=", "bird5=", "bird6=", "bird7="}, 3,
            load))
        return false;
    // The folders count from "stage0", whereas the keys of the level names count stages from 1.
    for (int32_t s = 0; s < kStageCount; ++s)
    {
        const std::string folder = "data/images/layer/stage" + std::to_string(s) + "/";
        Picture sheet(kScreenWidth, kScreenHeight);
        const Picture& layer0 = load.Get(folder + "layer0");
        const Picture& layer1 = load.Get(folder + "layer1");
        const Picture& layer2 = load.Get(folder + "layer2");
        // Stages 1 and 3 have layer1 behind layer0, so it is drawn first; the other stages draw it
        // afterwards, in front. Stage 3 places it once, the others three times, 400 apart.
        if (s == 1)
            for (int32_t x : {0, 400, 800})
                DrawF(sheet, layer1, x, 274);
        if (s == 3)
            DrawF(sheet, layer1, 0, 310);
        DrawF(sheet, layer0, 0, 0);
        if (s != 1 && s != 3)
            for (int32_t x : {0, 400, 800})
                DrawF(sheet, layer1, x, 300);
        for (int32_t x : {0, 400, 800})
            DrawF(sheet, layer2, x, 465);
        DrawF(sheet, load.Get(folder + "stolb/stolb0"), 0, 40);
        DrawF(sheet, load.Get(folder + "stolb/stolb1"), 699, 40);
        // Track and deadline come after the layers and poles, so that they lie on top.
        DrawTrackSample(sheet, load, folder);
        DrawDeadlineSample(sheet, load, folder);
        if (!sheet.WritePng(out + "/stage" + std::to_string(s) + ".png"))
            return false;
        // The five poles side by side.
        Picture poles(5 * kPoleWidth + 40, kPoleHeight);
        // The 40 in the sheet's width is the four gaps of 10 between five poles.
        poles.Clear(Rgba::Hex(0x808890));
        for (int32_t k = 0; k < 5; ++k)
            DrawF(poles, load.Get(folder + "stolb/stolb" + std::to_string(k)),
                  k * (kPoleWidth + 10), 0);
        if (!poles.WritePng(out + "/poles" + std::to_string(s) + ".png"))
            return false;
    }
    // Missing pictures did not stop the sheets above; here they turn the result into a failure.
    return error->empty();
}

} // namespace DataGen
