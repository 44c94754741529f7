/*
 * Reads the level and map files with the game's own reader and then tests what they place on the
 * screen. CheckLevels goes through modes, files, levels and variants and hands the paths to
 * PathProblem, together with the HUD's boxes and a bird's reach, which are worked out once at the
 * start. CheckGridRows holds the same HUD boxes against the starting rows, and CheckMaps holds the
 * level spots against the map screen's entries. The helpers only answer with a text or a yes or
 * no; the member functions record the problems, so one faulty level does not end the run.
 */
#include "tools/datagen/check/DataChecker.h"

#include "game/play/CLevelData.h"
#include "game/play/GridGeometry.h"
#include "tools/datagen/DataNames.h"
#include "tools/datagen/ImageLists.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace DataGen
{

namespace
{

using Vela::CLevelData;
using Vela::CLevelPath;
using Vela::CLevelVariant;
using Vela::CTrackPiece;

constexpr float kSlack = 1.0f;          // pixels of rounding at the field's edges
constexpr uint32_t kShortestPath = 150; // units: a chain needs room to be shot at

bool InField(float x, float y)
{
    // The slack widens the field by a pixel on all four sides, ends included: with the left edge
    // at 10, x 9 still passes.
    return x >= kFieldLeft - kSlack && x <= kFieldRight + kSlack && y >= kFieldTop - kSlack &&
           y <= kFieldBottom + kSlack;
}

bool KnownKind(int32_t kind)
{
    // The known kinds form two runs of values, each tested by its first and last constant. A new
    // kind must lie within one of the runs or be added here, otherwise levels that use it are
    // reported.
    return (kind >= CTrackPiece::kDotted && kind <= CTrackPiece::kFallingSteep) ||
           (kind >= CTrackPiece::kTubeVertical && kind <= CTrackPiece::kTubeFalling);
}

bool KnownDecor(const char* name)
{
    for (const DecorPicture& decor : kDecorPictures)
    {
        // Names are compared as whole strings and with their case.
        if (std::strcmp(decor.name, name) == 0)
            return true;
    }
    return false;
}

bool KnownTip(const char* key)
{
    for (const char* tip : kTipKeys)
    {
        if (std::strcmp(tip, key) == 0)
            return true;
    }
    return false;
}

// The HUD over the play field's top: its two panels and the menu button, as
// the play screen places them.
struct HudPart
{
    std::string name;
    ImageLists::Box box;
};

std::vector<HudPart> HudParts()
{
    std::vector<HudPart> parts;
    const std::pair<const char*, const char*> kParts[] = {
        {"game", "stat_left"}, {"game", "stat_right"}, {"game_st", "menu"}};
    for (const auto& [list, entry] : kParts)
    {
        const ImageList* l = ImageLists::Find(list);
        // An entry that the lists do not hold is left out, so the callers test only against the
        // parts that were found.
        if (const ListEntry* e = l ? l->Find(entry) : nullptr)
            parts.push_back({entry, {e->x, e->y, e->width, e->height}});
    }
    return parts;
}

// How far a bird on a path reaches from its point, turned any way: half its cell.
int32_t PathBirdReach()
{
    const ImageList* game = ImageLists::Find("game");
    const ListEntry* bird = game ? game->Find("bird0_a") : nullptr;
    // The longer side is used because a turned bird can point it in any direction: a cell of 40 by
    // 32 reaches 20. Without the entry the reach is 0 and the bare point is tested.
    return bird ? std::max(bird->width, bird->height) / 2 : 0;
}

// What is wrong with a path as the variant shows it, or nothing.
std::string PathProblem(const CLevelPath& path, const std::vector<HudPart>& hud, int32_t reach)
{
    const uint32_t count = path.GetPointCount();
    // Points are one unit apart, so their number stands for the length: 150 points span 149 steps
    // of 4 pixels, 596 pixels in all. The function returns at the first fault, so a path gives at
    // most one problem.
    if (count < kShortestPath)
        return "shorter than " + std::to_string(kShortestPath) + " units";
    for (uint32_t i = 0; i < count; ++i)
    {
        const Vela::CPathPoint& p = path.mPoints[i];
        if (!InField(p.mX, p.mY))
            return "point " + std::to_string(i) + " lies outside the play field";
        for (const HudPart& part : hud)
        {
            const ImageLists::Box& b = part.box;
            // The bird is taken as a square of twice the reach around the point, and touching is
            // allowed. With a reach of 16 and a part that ends at y 40, a point below it at y 56
            // is clear, while one at 55 is reported.
            if (p.mX + reach > b.x && p.mX - reach < b.x + b.width && p.mY + reach > b.y &&
                p.mY - reach < b.y + b.height)
            {
                // InField has already bounded both coordinates, so the two rounded numbers are
                // short.
                char at[32];
                std::snprintf(at, sizeof(at), "%.0f, %.0f", p.mX, p.mY);
                return "point " + std::to_string(i) + " at " + at + " lies under the HUD's \"" +
                       part.name + "\": its birds reach " + std::to_string(reach) +
                       " pixels up, to y " + std::to_string(static_cast<int32_t>(p.mY) - reach);
            }
        }
        if (i > 0)
        {
            const float dx = p.mX - path.mPoints[i - 1].mX;
            const float dy = p.mY - path.mPoints[i - 1].mY;
            // The tolerance takes up rounding in the stored points. A step of 2.83 by 2.83 is
            // 4.002 long and passes; one of 3 by 3 is 4.24 long and is reported.
            if (std::fabs(std::sqrt(dx * dx + dy * dy) - 4.0f) > 0.05f)
                return "points " + std::to_string(i - 1) + " and " + std::to_string(i) +
                       " are not one unit (4 pixels) apart";
        }
    }
    // The second mark comes before the first on the way along the path. On 300 points, a second
    // mark of 100 and a first of 250 pass; equal marks do not.
    if (!(path.mSecondMark > 0 && path.mSecondMark < path.mFirstMark &&
          path.mFirstMark < static_cast<float>(count)))
        return "marks out of order (0 < second < first < length)";
    if (path.mBaseSpeedX100 == 0)
        return "no speed";
    if (path.mTrackPieces.empty())
        return "no track";
    // Starting at -1 lets the first piece begin at 0. As each start must be greater than the last,
    // two pieces at one start are reported as well.
    float start = -1;
    for (const CTrackPiece& piece : path.mTrackPieces)
    {
        if (!KnownKind(piece.mKind))
            return "a track piece of unknown kind " + std::to_string(piece.mKind);
        if (piece.mStart <= start)
            return "track pieces out of order";
        start = piece.mStart;
    }
    return "";
}

} // namespace

void DataChecker::CheckLevels()
{
    const std::vector<HudPart> hud = HudParts();
    const int32_t reach = PathBirdReach();
    for (int32_t mode = 0; mode < kModeCount; ++mode)
    {
        for (int32_t file = 1; file <= kStageCount; ++file)
        {
            for (int32_t level = 1; level <= kLevelsPerStage; ++level)
            {
                // A file counts as one item, however many variants it is read for.
                ++mItems;
                // File 3 and level 7 give level3-7.lev in the mode's folder. Both numbers count
                // from 1, while the variants count from 0.
                const std::string name = std::string("data/levels/") + kModeFolders[mode] +
                                         "/level" + std::to_string(file) + "-" +
                                         std::to_string(level) + ".lev";
                for (int32_t map = 0; map < kMapCount; ++map)
                {
                    const std::string item = name + " variant " + std::to_string(map);
                    CLevelData data;
                    std::string error;
                    // The variant is an argument of the reader, so the file is read afresh for
                    // each one. A failed read leaves the file at once and is reported a single
                    // time, whereas a variant that fails CheckPlayable is skipped and the next one
                    // is still tried.
                    if (!CLevelData::Read(name, data, map, kScreenWidth, kScreenHeight, false,
                                          &error))
                    {
                        Problem(name, error);
                        break;
                    }
                    if (!data.CheckPlayable(mode, map, &error))
                    {
                        Problem(name, error);
                        continue;
                    }
                    const CLevelVariant& v = data.mVariants[map];
                    char key[CLevelVariant::kKeySize];
                    // The stage in the key comes from StageOfFile, since it depends on the mode
                    // and the variant as well as on the file's number. The key counts variants
                    // from 1, so map 0 asks for 1.
                    std::snprintf(key, sizeof(key), kLevelNameKeyFormat,
                                  StageOfFile(mode, map, file), level, map + 1);
                    if (std::strcmp(v.mLevelNameKey, key) != 0)
                        Problem(item, std::string("level name key \"") + v.mLevelNameKey +
                                          "\", not \"" + key + "\"");
                    if (!KnownTip(v.mTipKey))
                        Problem(item, std::string("unknown tip key \"") + v.mTipKey + "\"");
                    CheckLevelTexts(item, v.mLevelNameKey, v.mTipKey);
                    for (const Vela::CDecorItem& decor : v.mDecor)
                    {
                        if (!KnownDecor(decor.mName))
                            Problem(item, std::string("unknown decor \"") + decor.mName + "\"");
                    }
                    for (const Vela::CCoinPoint& coin : v.mCoinPoints)
                    {
                        if (!InField(static_cast<float>(coin.mX), static_cast<float>(coin.mY)))
                            Problem(item, "a coin point outside the play field");
                    }
                    for (const Vela::CDeflector& deflector : v.mDeflectors)
                    {
                        if (!InField(static_cast<float>(deflector.mX),
                                     static_cast<float>(deflector.mY)))
                            Problem(item, "a deflector outside the play field");
                    }
                    // Mode 1 ends here; the path checks below are meant for the other modes.
                    if (mode == 1)
                        continue;
                    // Compares the number the variant states with the paths that were really read.
                    if (v.mPathCount != data.mPaths.size())
                        Problem(item, "counts other paths than the file holds");
                    // Only mode 0 is held to this limit. A chain length of 40 counts as 360 units:
                    // on a path of 500 points the limit is 300 and it is reported, on one of 700
                    // points the limit is 420 and it passes.
                    for (const CLevelPath& path : data.mPaths)
                    {
                        // The head must not reach the end before the chain has rolled in.
                        if (mode == 0 && v.mChainLength * 9.0f > path.GetPointCount() * 0.6f)
                            Problem(item,
                                    "a chain too long for path " + std::to_string(path.mIndex));
                    }
                    for (const CLevelPath& path : data.mPaths)
                    {
                        const std::string problem = PathProblem(path, hud, reach);
                        if (!problem.empty())
                            Problem(item + " path " + std::to_string(path.mIndex), problem);
                    }
                }
            }
        }
    }
}

// A level of the arcade mode starts with its rows a cell apart up from the
// bottom row; the top row lies behind the HUD, from where the rows come in,
// and every row below it must show whole. A grid bird's picture hangs from
// its y.
void DataChecker::CheckGridRows()
{
    for (const HudPart& part : HudParts())
    {
        ++mItems;
        const int32_t bottom = part.box.y + part.box.height;
        // Rows are counted up from the bottom one, and the k + 1 leaves out the top row. With 5
        // starting rows, k would run from 0 to 3.
        for (int32_t k = 0; k + 1 < Vela::kGridInitialRows; ++k)
        {
            // Higher rows have a smaller y. With the bottom row at 300 and cells of 40, row 2
            // starts at 220 and is reported once a part reaches down to 221. Only heights are
            // compared, so a part counts against a row wherever it stands across the screen.
            const float y = Vela::kGridBottomRowY - Vela::kGridCellSize * static_cast<float>(k);
            if (y < static_cast<float>(bottom))
                Problem("the HUD's \"" + part.name + "\"",
                        "reaches down to y " + std::to_string(bottom) +
                            " over the arcade grid's row " + std::to_string(k) + " at y " +
                            std::to_string(static_cast<int32_t>(y)));
        }
    }
}

void DataChecker::CheckMaps()
{
    for (int32_t map = 0; map < kMapCount; ++map)
    {
        ++mItems;
        const std::string name = "data/levels/map" + std::to_string(map) + ".lev";
        CLevelData data;
        std::string error;
        if (!CLevelData::Read(name, data, 0, kScreenWidth, kScreenHeight, true, &error))
        {
            Problem(name, error);
            continue;
        }
        // The test for an empty list comes first so that path 0 is looked at only when it exists.
        // The exact number of spots matters because the loop below tells the big ones by their
        // position.
        if (data.mPaths.empty() || data.mPaths[0].mMarkers.size() != kSpotsPerMap)
        {
            Problem(name, "path 0 must hold the 50 level spots");
            continue;
        }
        const std::vector<Vela::CMarkerPoint>& spots = data.mPaths[0].mMarkers;
        // The map screen's buttons and its title (with the level name below
        // it) must leave the spots free.
        std::vector<std::pair<std::string, ImageLists::Box>> covers;
        if (const ImageList* screen = ImageLists::Find("map"))
        {
            // All entries of the map screen count as covers. The title's height is doubled for the
            // name below it, so one 20 high keeps 40 free.
            for (const ListEntry& e : screen->entries)
                covers.push_back(
                    {e.name, {e.x, e.y, e.width, e.name == "map_tit" ? 2 * e.height : e.height}});
        }
        for (size_t i = 0; i < spots.size(); ++i)
        {
            // Every tenth spot is big, which is i 9, 19 and so on, as i counts from 0.
            const bool big = (i + 1) % 10 == 0;
            // A big spot's picture starts left of and above its point: at 100, 50 its cell begins
            // at 84, 47. A small one begins at the point itself.
            const ImageLists::Box cell =
                big ? ImageLists::Box{spots[i].mX - 16, spots[i].mY - 3, kMapBigSpotSize.width,
                                      kMapBigSpotSize.height}
                    : ImageLists::Box{spots[i].mX, spots[i].mY, kMapSpotSize.width,
                                      kMapSpotSize.height};
            for (const auto& [entry, cover] : covers)
            {
                // Cells that only touch a cover are allowed. A spot under two entries is reported
                // for each of them.
                if (cell.x < cover.x + cover.width && cover.x < cell.x + cell.width &&
                    cell.y < cover.y + cover.height && cover.y < cell.y + cell.height)
                    Problem(name, "spot " + std::to_string(i) + " at " +
                                      std::to_string(spots[i].mX) + ", " +
                                      std::to_string(spots[i].mY) + " lies under the map's \"" +
                                      entry + "\"");
            }
            // A spot's cell is 16 pixels square; the big ones reach 16 further left.
            if (spots[i].mX < 16 || spots[i].mY < 0 || spots[i].mX + 32 > kScreenWidth ||
                spots[i].mY + 16 > kScreenHeight)
                Problem(name, "spot " + std::to_string(i) + " lies off the screen");
            // Looking only at earlier spots tests each pair once and keeps a spot from being
            // compared with itself.
            for (size_t j = 0; j < i; ++j)
            {
                const int32_t dx = spots[i].mX - spots[j].mX;
                const int32_t dy = spots[i].mY - spots[j].mY;
                // Squares are compared to do without a root. Spots 18 apart on one line give 324
                // and pass; an offset of 12 by 13 gives 313 and is reported.
                if (dx * dx + dy * dy < 18 * 18)
                    Problem(name, "spots " + std::to_string(j) + " and " + std::to_string(i) +
                                      " overlap");
            }
        }
    }
}

} // namespace DataGen
