/*
 * Paints a still picture of each image list and saves it as a PNG, so the layout can be looked at
 * without running the game. ScreenPreview::Write loads the shared list "game" once, then gives
 * each list its own canvas: "game" itself becomes a sheet of its pictures, the others go through
 * DrawScreen. There the order of drawing is the stacking order: backgrounds and pieces borrowed
 * from "game" first, then the screen's own entries, then sample texts. Pictures that did not load
 * are mostly left out without a message; the error text reports files that could not be written.
 */
#include "tools/datagen/check/ScreenPreview.h"

#include "framework/app/VelaAppBase.h"
#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/ImageLibPNGWriter.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerException.h"
#include "game/play/CLevelData.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CEngineResource.h"
#include "tools/datagen/DataNames.h"
#include "tools/datagen/ImageLists.h"
#include "tools/datagen/TextFits.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

namespace DataGen
{

namespace
{

using Vela::CEngineImageBase;
using Vela::Graphics;
using Vela::MemoryImage;

// The screens drawn on the shared menu board.
bool HasBoard(const std::string& list)
{
    // Names are compared whole, so a new screen that uses the board has to be added here or it is
    // drawn without one.
    static const char* kBoardScreens[] = {"options", "gmenu",  "skill", "contin", "help",
                                          "credits", "player", "score", "map",    "nextlev"};
    for (const char* name : kBoardScreens)
    {
        if (list == name)
            return true;
    }
    return false;
}

void DrawApp(Graphics& g, const CEngineImageBase& app, const char* name, int32_t x, int32_t y)
{
    // A missing entry or picture draws nothing, which lets the callers name pieces without testing
    // for them.
    const int32_t slot = app.FindEntry(name);
    if (slot >= 0 && app.mImages[slot] != nullptr)
        g.DrawImageCel(app.mImages[slot], x, y, 0);
}

void DrawAppAtEntry(Graphics& g, const CEngineImageBase& app, const char* name)
{
    const int32_t slot = app.FindEntry(name);
    // The place comes from the entry in "game", not from the list of the screen being drawn.
    if (slot >= 0)
        DrawApp(g, app, name, app.mEntries[slot].mX, app.mEntries[slot].mY);
}

// The first cell of a button picture where a place has that cell's size.
void DrawButtonCell(Graphics& g, const CEngineImageBase& app, const Vela::CImageListEntry& place)
{
    for (const char* name : {"btn_small", "btn_medium", "btn_big_diff"})
    {
        const int32_t slot = app.FindEntry(name);
        if (slot < 0 || app.mImages[slot] == nullptr)
            continue;
        // Button pictures hold three cells side by side. An entry 300 wide and 40 high therefore
        // suits a place of exactly 100x40; one pixel off and the place keeps only its outline.
        const int32_t cell = app.mEntries[slot].mWidth / 3;
        if (place.mWidth == cell && place.mHeight == app.mEntries[slot].mHeight)
            g.DrawImage(app.mImages[slot], place.mX, place.mY,
                        Vela::Rect(0, 0, cell, place.mHeight));
    }
}

void DrawScreen(Graphics& g, Vela::VelaAppBase* app, Vela::CEngineResource* resource,
                const CEngineImageBase& game, const CEngineImageBase& list, const std::string& name)
{
    if (list.FindEntry("stolb_right") >= 0)
    {
        std::unique_ptr<MemoryImage> pole(app->GetImage("data/images/layer/stage0/stolb/stolb0"));
        for (const char* side : {"stolb_left", "stolb_right"})
        {
            const Vela::CImageListEntry& e = list.mEntries[list.FindEntry(side)];
            if (pole)
                g.DrawImage(pole.get(), e.mX, e.mY);
        }
    }
    // Comes after the poles so that the board lies over them, and before all that is placed on it.
    if (HasBoard(name))
        DrawAppAtEntry(g, game, "back_menu");
    if (name == "map")
    {
        // The general map goes down first because the pieces for the stages, map1 up to
        // kStageCount, are drawn over it.
        DrawAppAtEntry(g, game, "map_general");
        for (int32_t k = 1; k <= kStageCount; ++k)
            DrawAppAtEntry(g, game, ("map" + std::to_string(k)).c_str());
        // The spots of the first map, open.
        Vela::CLevelData map;
        std::string error;
        const int32_t small = game.FindEntry("map_sm");
        const int32_t big = game.FindEntry("map_big");
        // The spots are an extra: without both marker pictures, a readable level file and at least
        // one path, the map is drawn without them.
        if (small >= 0 && big >= 0 && game.mImages[small] != nullptr &&
            game.mImages[big] != nullptr &&
            Vela::CLevelData::Read("data/levels/map0.lev", map, 0, kScreenWidth, kScreenHeight,
                                   true, &error) &&
            !map.mPaths.empty())
        {
            for (size_t i = 0; i < map.mPaths[0].mMarkers.size(); ++i)
            {
                const Vela::CMarkerPoint& spot = map.mPaths[0].mMarkers[i];
                // Each tenth marker is a big one: i = 9 is the tenth, i = 19 the twentieth.
                const bool isBig = (i + 1) % 10 == 0;
                const int32_t slot = isBig ? big : small;
                const int32_t cell = game.mEntries[slot].mWidth / 4;
                // The source starts one cell in, so the second of four cells is shown: a picture
                // 120 wide gives columns 30 to 59. Big markers are shifted, so a spot at (200,
                // 100) is drawn at (184, 97).
                g.DrawImage(game.mImages[slot], isBig ? spot.mX - 16 : spot.mX,
                            isBig ? spot.mY - 3 : spot.mY,
                            Vela::Rect(cell, 0, cell, game.mEntries[slot].mHeight));
            }
        }
    }
    if (name == "game_st")
    {
        for (const char* part : {"stat_left", "stat_right", "progr_game"})
            DrawAppAtEntry(g, game, part);
    }
    if (name == "help")
        DrawAppAtEntry(g, game, "img_how1");
    if (name == "credits")
    {
        for (const char* part : {"kofu_logo", "mirel_logo", "horn"})
            DrawAppAtEntry(g, game, part);
    }
    if (name == "nextlev")
        DrawAppAtEntry(g, game, kTipKeys[0]);
    if (name == "main")
    {
        // The board's own entry position serves as an offset from board to button. With a button
        // at (300, 200) and an offset of (20, 10), the board is drawn at (280, 190) and the button
        // lands on it later.
        const int32_t board = game.FindEntry("btn_big_back");
        for (const char* start : {"start_adv", "start_arc", "start_act"})
        {
            const int32_t slot = list.FindEntry(start);
            if (board >= 0 && slot >= 0)
                DrawApp(g, game, "btn_big_back", list.mEntries[slot].mX - game.mEntries[board].mX,
                        list.mEntries[slot].mY - game.mEntries[board].mY);
        }
    }

    // May be null for a list without expected entries; its pictures are then drawn whole, as one
    // cell.
    const ImageList* contract = ImageLists::Find(name);
    for (int32_t slot = 0; slot < list.mCount; ++slot)
    {
        const Vela::CImageListEntry& e = list.mEntries[slot];
        if (list.mImages[slot] != nullptr)
        {
            // Pieces handed to controls have no place of their own; buttons
            // and boxes show their first cell.
            const ListEntry* want = contract != nullptr ? contract->Find(e.mName) : nullptr;
            int32_t cells = 1;
            // The entry's width covers all cells, so it is divided by 3 for buttons and by 2 for
            // toggles to show the first cell alone.
            if (want != nullptr &&
                (want->kind == PictureKind::kButton || want->kind == PictureKind::kModeButton))
                cells = 3;
            if (want != nullptr && want->kind == PictureKind::kToggle)
                cells = 2;
            if (e.mX != 0 || e.mY != 0)
                g.DrawImage(list.mImages[slot], e.mX, e.mY,
                            Vela::Rect(0, 0, e.mWidth / cells, e.mHeight));
            continue;
        }
        // The poles were drawn at the very start, and an outline here would only mark them again.
        if (std::strncmp(e.mName, "stolb", 5) == 0)
            continue;
        // An entry without a picture is a place the screen fills itself. It gets a button where
        // the size matches one, and the outline on top in either case.
        DrawButtonCell(g, game, e);
        g.SetColor(Vela::Color(255, 255, 255, 140));
        g.DrawRect(e.mX, e.mY, e.mWidth, e.mHeight);
    }

    auto lookup = [resource](const std::string& key) { return resource->GetText(key.c_str()); };
    for (const TextFit& fit : TextFits::All())
    {
        // Texts for entries with several cells are left out; the box below is the whole entry and
        // would be too wide for them.
        if (fit.list != name || fit.cells != 1)
            continue;
        const int32_t slot = list.FindEntry(fit.entry.c_str());
        if (slot < 0)
            continue;
        // Only the first text of the first sample is shown, as a preview needs one; fit.samples
        // must not be empty.
        const std::vector<std::string> texts = TextFits::Expand(fit.samples.front(), lookup);
        Vela::Font* font = nullptr;
        try
        {
            font = app->mResourceManager->GetFontThrow(fit.font);
        }
        catch (const Vela::ResourceManagerException&)
        {
            continue;
        }
        if (texts.empty())
            continue;
        const Vela::CImageListEntry& e = list.mEntries[slot];
        g.SetFont(font);
        // Set again for each text, since the outlines above left a half-transparent white behind.
        g.SetColor(Vela::Color(255, 255, 255));
        const int32_t spacing =
            fit.spacing == TextFits::kStatTextLess4 ? font->GetHeight() - 4 : fit.spacing;
        // The line spacing counts only for wrapped texts; the other kinds pass 0.
        g.WriteWordWrapped(Vela::Rect(e.mX, e.mY, e.mWidth, e.mHeight), texts.front(),
                           fit.kind == TextFitKind::kWrapped ? spacing : 0, 0);
    }
}

// The pictures of the list "game" side by side, each at its first frame.
void DrawSheet(Graphics& g, const CEngineImageBase& game)
{
    int32_t x = 4;
    int32_t y = 4;
    int32_t rowHeight = 0;
    for (int32_t slot = 0; slot < game.mCount; ++slot)
    {
        MemoryImage* image = game.mImages[slot];
        if (image == nullptr)
            continue;
        const int32_t w = image->GetWidth();
        // The row height is that of one frame, so a tall strip does not push the next row far
        // down. The max keeps a picture with no rows set from dividing by zero.
        const int32_t h = image->GetHeight() / std::max(image->mNumRows, 1);
        // Starts a new row when the picture would cross the right edge. The row just ended moves y
        // down by its tallest frame plus a gap of 4, and the height is then collected afresh.
        if (x + w > kScreenWidth * 2)
        {
            x = 4;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        g.DrawImageCel(image, x, y, 0);
        x += w + 4;
        rowHeight = std::max(rowHeight, h);
    }
}

bool Save(const MemoryImage& image, const std::string& path)
{
    Vela::ImageLib::Image file;
    if (!file.Create(image.GetWidth(), image.GetHeight()))
        return false;
    // GetBits cannot be called on a const image, hence the cast; the pixels are only read.
    const uint32_t* bits = const_cast<MemoryImage&>(image).GetBits();
    // Copies width * height pixels in one run, which relies on both images having the same size
    // and no gaps between rows.
    std::copy(bits, bits + image.GetWidth() * image.GetHeight(), file.mBits);
    return Vela::ImageLib::WritePNGImage(path, &file);
}

} // namespace

bool ScreenPreview::Write(const std::string& out, Vela::VelaAppBase* app,
                          Vela::CEngineResource* resource, std::string* error)
{
    std::error_code ignored;
    // A failure here is not reported by itself; it shows when the first PNG cannot be saved.
    std::filesystem::create_directories(out, ignored);
    CEngineImageBase game(resource, app);
    // Loaded once and used for all canvases, so it is released only after the loop.
    game.Load("game");
    std::unique_ptr<MemoryImage> sky(app->GetImage("data/images/layer/stage0/layer0"));
    bool ok = true;
    for (const ImageList& want : ImageLists::All())
    {
        const bool sheet = want.name == "game";
        MemoryImage canvas(app);
        // The sheet is twice as wide as a screen, the same width at which DrawSheet breaks its
        // rows.
        canvas.Create(sheet ? kScreenWidth * 2 : kScreenWidth, sheet ? 1200 : kScreenHeight);
        {
            Graphics g(&canvas);
            g.SetColor(Vela::Color(60, 80, 70));
            // Gives the canvas a plain ground, which stays visible on the sheet and wherever the
            // sky picture is missing.
            g.FillRect(0, 0, canvas.GetWidth(), canvas.GetHeight());
            if (sheet)
                DrawSheet(g, game);
            else
            {
                if (sky)
                    g.DrawImage(sky.get(), 0, 0);
                CEngineImageBase list(resource, app);
                list.Load(want.name.c_str());
                DrawScreen(g, app, resource, game, list, want.name);
                // Each screen's pictures are released before the next list is loaded, after
                // DrawScreen has finished with them.
                list.ReleaseAll();
            }
        }
        const std::string path = out + "/" + want.name + ".png";
        // A failed file does not stop the others. The result is then false, and error names the
        // last path that failed.
        if (!Save(canvas, path))
        {
            *error = "cannot write " + path;
            ok = false;
        }
    }
    game.ReleaseAll();
    return ok;
}

} // namespace DataGen
