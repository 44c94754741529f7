/*
 * Computes the boards and rules of levels and stage maps from fixed tables and formulas and
 * returns them as CLevelData. DesignLevel sends arcade to its own grid routine and the other modes
 * to DesignListLevel, which builds the paths from a planned layout, looks for open places beside
 * them and then fills one variant per map. The paths must be complete before the variants, because
 * chain length, coins and deflectors are fitted to them. Random choices come from local Rng
 * objects seeded by mode, map and level, so a design doesn't depend on which levels were designed
 * before it. DesignMap rings each stage picture with level spots and joins them with a PathShape
 * trail.
 */
#include "tools/datagen/LevelDesigner.h"

#include "tools/datagen/DataNames.h"
#include "tools/datagen/Shapes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace DataGen
{

namespace
{

using Vela::CLevelData;
using Vela::CLevelPath;
using Vela::CLevelVariant;

// A fixed sequence for the designer's small choices (decor places, colours):
// the same on every build, whatever the standard library.
class Rng
{
public:
    // Unsigned arithmetic wraps, so the multiplication is well defined for large seeds, and
    // neighbouring seeds such as 7 and 8 start far apart.
    explicit Rng(uint32_t seed) : mState(seed * 2654435761u + 12345u) {}
    uint32_t Next()
    {
        mState = mState * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped and 24 bits remain. This matters because Below takes a remainder, which leans on
        // the low bits.
        return mState >> 8;
    }
    // Gives 0 to n - 1. For n of zero or less it returns 0 without drawing a number, so the
    // sequence doesn't advance in that case.
    int32_t Below(int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(Next() % n); }

private:
    uint32_t mState;
};

// One table entry: the layout and the variation handed to MakeLayout. The tables are indexed by
// file number and level, both less one.
struct Plan
{
    Layout layout;
    int32_t variation;
};

// Boards of the adventure and action files, by file number and level. The
// adventure levels that later maps run slowly (4 and 10 of file 1, 5 and 10
// of file 2, 6 and 10 of file 3) are long multi-path boards.
constexpr Plan kAdventurePlans[5][10] = {
    {{Layout::Spiral, 0},
     {Layout::Rows, 0},
     {Layout::Waves, 0},
     {Layout::ThreeLanes, 0},
     {Layout::Columns, 1},
     {Layout::Hook, 0},
     {Layout::DiamondSpiral, 0},
     {Layout::Rows, 1},
     {Layout::Waves, 1},
     {Layout::TwinSpirals, 0}},
    {{Layout::Spiral, 1},
     {Layout::Columns, 0},
     {Layout::Hook, 1},
     {Layout::DiamondSpiral, 1},
     {Layout::ThreeLanes, 1},
     {Layout::Rows, 2},
     {Layout::TwinWaves, 0},
     {Layout::Waves, 2},
     {Layout::Spiral, 2},
     {Layout::TwinColumns, 0}},
    {{Layout::Hook, 2},
     {Layout::Waves, 3},
     {Layout::Columns, 2},
     {Layout::TwinSpirals, 1},
     {Layout::Rows, 3},
     {Layout::ThreeLanes, 2},
     {Layout::DiamondSpiral, 2},
     {Layout::TwinWaves, 1},
     {Layout::Spiral, 3},
     {Layout::TwinSpirals, 2}},
    {{Layout::DiamondSpiral, 3},
     {Layout::TwinColumns, 1},
     {Layout::Hook, 3},
     {Layout::TwinWaves, 2},
     {Layout::Columns, 3},
     {Layout::Spiral, 2},
     {Layout::ThreeLanes, 3},
     {Layout::Rows, 4},
     {Layout::TwinSpirals, 3},
     {Layout::Waves, 2}},
    {{Layout::TwinColumns, 2},
     {Layout::Spiral, 1},
     {Layout::TwinWaves, 3},
     {Layout::DiamondSpiral, 1},
     {Layout::ThreeLanes, 1},
     {Layout::Hook, 1},
     {Layout::TwinSpirals, 1},
     {Layout::Columns, 1},
     {Layout::TwinColumns, 3},
     {Layout::ThreeLanes, 2}},
};
// Action feeds every path without end, so its boards start with one path
// and bring in two or three later.
constexpr Plan kActionPlans[5][10] = {
    {{Layout::Rows, 0},
     {Layout::Spiral, 1},
     {Layout::Columns, 0},
     {Layout::Waves, 1},
     {Layout::Hook, 1},
     {Layout::DiamondSpiral, 1},
     {Layout::Rows, 2},
     {Layout::Spiral, 0},
     {Layout::Waves, 3},
     {Layout::Columns, 2}},
    {{Layout::Hook, 0},
     {Layout::Rows, 1},
     {Layout::DiamondSpiral, 0},
     {Layout::TwinWaves, 1},
     {Layout::Spiral, 3},
     {Layout::Columns, 1},
     {Layout::Waves, 0},
     {Layout::TwinColumns, 1},
     {Layout::Hook, 2},
     {Layout::TwinSpirals, 0}},
    {{Layout::Columns, 3},
     {Layout::TwinWaves, 0},
     {Layout::Spiral, 2},
     {Layout::Rows, 3},
     {Layout::TwinSpirals, 2},
     {Layout::DiamondSpiral, 2},
     {Layout::Waves, 2},
     {Layout::TwinColumns, 0},
     {Layout::Hook, 3},
     {Layout::ThreeLanes, 0}},
    {{Layout::TwinColumns, 2},
     {Layout::Spiral, 2},
     {Layout::TwinWaves, 3},
     {Layout::Rows, 4},
     {Layout::ThreeLanes, 1},
     {Layout::DiamondSpiral, 3},
     {Layout::TwinSpirals, 1},
     {Layout::Columns, 2},
     {Layout::Waves, 1},
     {Layout::ThreeLanes, 3}},
    {{Layout::TwinSpirals, 3},
     {Layout::Hook, 1},
     {Layout::ThreeLanes, 2},
     {Layout::TwinWaves, 2},
     {Layout::Spiral, 0},
     {Layout::TwinColumns, 3},
     {Layout::DiamondSpiral, 0},
     {Layout::ThreeLanes, 0},
     {Layout::TwinSpirals, 0},
     {Layout::ThreeLanes, 3}},
};

// Each map plays the board its own way round; the last map varies by level.
int32_t MirrorModeFor(int32_t map, int32_t fileNumber, int32_t level)
{
    static const int32_t kByMap[kMapCount - 1] = {
        CLevelVariant::MIRROR_NONE, CLevelVariant::MIRROR_HORIZONTAL,
        CLevelVariant::MIRROR_VERTICAL, CLevelVariant::MIRROR_BOTH};
    // The last map cycles through the values 0 to 3, so the mirror constants have to be exactly
    // these four numbers. File 2, level 3 gives 5 % 4 = 1.
    return map < kMapCount - 1 ? kByMap[map] : (fileNumber + level) % 4;
}

bool FlipsX(int32_t mirrorMode)
{
    return mirrorMode == CLevelVariant::MIRROR_HORIZONTAL ||
           mirrorMode == CLevelVariant::MIRROR_BOTH;
}
bool FlipsY(int32_t mirrorMode)
{
    return mirrorMode == CLevelVariant::MIRROR_VERTICAL || mirrorMode == CLevelVariant::MIRROR_BOTH;
}

// Bonus types (1 to 15) in the order the levels bring them in, by difficulty.
struct BonusGroup
{
    // Lowest difficulty at which the group is brought in. SetBonuses stops at the first group
    // above the level's difficulty, so the table must stay in ascending order of this field.
    int32_t from;
    // A 0 marks an unused slot; other values are one above their index in mBonusFlags.
    int32_t types[3];
    const char* tips[3];
};
constexpr BonusGroup kBonusGroups[] = {
    {0, {1, 2, 3}, {"tip_pause", "tip_slow", "tip_back"}},
    {8, {4, 7, 6}, {"tip_help", "tip_bomb", "tip_rainbow"}},
    {18, {8, 5, 0}, {"tip_rocket", "tip_up", nullptr}},
    {30, {9, 10, 13}, {"tip_phoenix", "tip_cbomb", "tip_ninja"}},
    {45, {12, 14, 15}, {"tip_rocketb", "tip_triple", "tip_cphoenix"}},
};

// Clears the whole field first, so no old bytes stay behind a shorter text, and copies at most
// kKeySize - 1 bytes, so the field ends in a zero. Longer text is cut off.
void SetText(char* to, const std::string& text)
{
    std::memset(to, 0, CLevelVariant::kKeySize);
    std::memcpy(to, text.data(), std::min<size_t>(text.size(), CLevelVariant::kKeySize - 1));
}

struct Point
{
    float x;
    float y;
};

// Places in the field well away from every path, its start and its end,
// spread out: each next one the farthest from those taken.
std::vector<Point> OpenPlaces(const std::vector<CLevelPath>& paths, int32_t count, Rng& rng)
{
    // A grid of places 20 pixels apart; the points of each path close them
    // off around themselves (wider around the start and the end).
    constexpr float kStep = 20;
    // The grid keeps 20 pixels from each edge of the field. A field 600 wide would give 560 / 20 +
    // 1 = 29 columns, at offsets 20 to 580.
    const int32_t columns = static_cast<int32_t>((kFieldRight - kFieldLeft - 40) / kStep) + 1;
    const int32_t rows = static_cast<int32_t>((kFieldBottom - kFieldTop - 40) / kStep) + 1;
    std::vector<bool> closed(static_cast<size_t>(columns * rows), false);
    for (const CLevelPath& path : paths)
    {
        for (size_t i = 0; i < path.mPoints.size(); ++i)
        {
            const bool endPoint = i == 0 || i + 1 == path.mPoints.size();
            // Radius in pixels that is closed around a path point: 90 at the two ends of the path,
            // 48 along it.
            const float keep = endPoint ? 90.0f : 48.0f;
            const float px = path.mPoints[i].mX;
            const float py = path.mPoints[i].mY;
            for (int32_t r = 0; r < rows; ++r)
            {
                const float y = kFieldTop + 20 + kStep * static_cast<float>(r);
                // A row this far above or below the point can't hold a place within the radius, so
                // its columns needn't be tested.
                if (std::fabs(y - py) >= keep)
                    continue;
                for (int32_t c = 0; c < columns; ++c)
                {
                    const float x = kFieldLeft + 20 + kStep * static_cast<float>(c);
                    if ((x - px) * (x - px) + (y - py) * (y - py) < keep * keep)
                        closed[static_cast<size_t>(r * columns + c)] = true;
                }
            }
        }
    }
    std::vector<Point> candidates;
    for (int32_t r = 0; r < rows; ++r)
    {
        for (int32_t c = 0; c < columns; ++c)
        {
            if (!closed[static_cast<size_t>(r * columns + c)])
                candidates.push_back({kFieldLeft + 20 + kStep * static_cast<float>(c),
                                      kFieldTop + 20 + kStep * static_cast<float>(r)});
        }
    }
    std::vector<Point> chosen;
    if (candidates.empty())
        return chosen;
    // Only the first place is random. The rest follow from it, so this one draw decides the whole
    // set. A set has at least this one place, even for a count below 1.
    chosen.push_back(candidates[rng.Below(static_cast<int32_t>(candidates.size()))]);
    while (static_cast<int32_t>(chosen.size()) < count)
    {
        float best = -1;
        Point next = candidates.front();
        for (const Point& c : candidates)
        {
            // Squared distance from this candidate to the nearest place already chosen. A chosen
            // candidate scores 0, so it loses to one that is still free.
            float nearest = 1e9f;
            for (const Point& t : chosen)
                nearest = std::min(nearest, (c.x - t.x) * (c.x - t.x) + (c.y - t.y) * (c.y - t.y));
            // The strict comparison lets the earlier candidate win a tie, which keeps the result
            // the same on every run.
            if (nearest > best)
            {
                best = nearest;
                next = c;
            }
        }
        // Even the best remaining place is less than 60 pixels from a chosen one, so the search
        // ends and the caller gets fewer places than it asked for.
        if (best < 60.0f * 60.0f)
            break;
        chosen.push_back(next);
    }
    return chosen;
}

// A place of the board as the variant shows it (the reader mirrors only the paths).
Point MirrorPlace(Point p, int32_t mirrorMode)
{
    if (FlipsX(mirrorMode))
        p.x = kScreenWidth - p.x;
    // The vertical flip runs over a height 80 less than the screen. With a screen height of 600, y
    // = 100 becomes 520 - 100 = 420. It has to match the flip applied to the paths, or coins would
    // no longer keep their distance from them.
    if (FlipsY(mirrorMode))
        p.y = (kScreenHeight - 80) - p.y;
    return p;
}

const DecorPicture* FindDecor(const std::string& name)
{
    for (const DecorPicture& decor : kDecorPictures)
    {
        if (name == decor.name)
            return &decor;
    }
    return nullptr;
}

// Scenery of the stage background: one or two pieces on the horizon behind
// the near layers, and a drifting strip above.
void AddDecor(CLevelVariant& variant, int32_t stage, int32_t level, int32_t mirrorMode, Rng& rng)
{
    // The themes 1 to 4 repeat, so stage 5 uses theme 1 again.
    const int32_t theme = (stage - 1) % 4 + 1;
    struct Piece
    {
        int32_t number;
        bool back;
    };
    // Piece number and whether it stands on the horizon. Even levels get a third piece, also on
    // the horizon.
    std::vector<Piece> pieces = {{1, true}, {2, false}};
    if (level % 2 == 0)
        pieces.push_back({3, true});
    for (const Piece& piece : pieces)
    {
        // Builds names such as "dekor1_2" for theme 1, piece 2. The picture's size is needed to
        // place the piece, so each name made here must be in kDecorPictures.
        const std::string name =
            "dekor" + std::to_string(theme) + "_" + std::to_string(piece.number);
        const DecorPicture* picture = FindDecor(name);
        Vela::CDecorItem item;
        std::snprintf(item.mName, sizeof(item.mName), "%s", name.c_str());
        // The range leaves 20 pixels free at the left and right of the screen. The order of the
        // draws matters: a horizon piece takes one number and a drifting one takes two, so a
        // change here moves the pieces that follow.
        item.mX = 20 + rng.Below(kScreenWidth - 40 - picture->size.width);
        // Horizon pieces are set by their height so that their bottom edge sits at y = 310; the
        // others float with their top at 16 to 55.
        item.mY = piece.back ? 310 - picture->size.height : 16 + rng.Below(40);
        item.mBack = piece.back ? 1 : 0;
        if (FlipsX(mirrorMode))
        {
            // mX is the left edge, so the width is subtracted as well. On a screen 800 wide, a
            // piece 200 wide at 100 moves to 500 and still spans the mirrored area.
            item.mX = kScreenWidth - item.mX - picture->size.width;
            item.mMirror = 1;
        }
        variant.mDecor.push_back(item);
    }
}

// Switches on count neighbouring colours from first, wrapping past the last one. Starting at a
// different colour for each level varies the palette without changing how many colours are in
// play.
void SetColors(CLevelVariant& variant, int32_t count, int32_t first)
{
    for (int32_t i = 0; i < count; ++i)
        variant.mColorFlags[(first + i) % CLevelVariant::kColorCount] = 1;
}

// The bonus types allowed at a difficulty; the tips of the newest ones join
// the general tips.
void SetBonuses(CLevelVariant& variant, int32_t difficulty, std::vector<std::string>* tips)
{
    for (const BonusGroup& group : kBonusGroups)
    {
        if (difficulty < group.from)
            break;
        // Cuts the list back to the six general tips, which removes the tips of the group before.
        // At difficulty 20 the first three groups are enabled, but only "tip_rocket" and "tip_up"
        // are left beside the general ones. The 6 must match the length of the callers' lists.
        tips->resize(std::min<size_t>(tips->size(), 6));
        for (int32_t k = 0; k < 3; ++k)
        {
            if (group.types[k] != 0)
                variant.mBonusFlags[group.types[k] - 1] = 1;
            if (group.tips[k] != nullptr)
                tips->push_back(group.tips[k]);
        }
    }
}

std::string LevelNameKey(int32_t stage, int32_t level, int32_t map)
{
    char key[CLevelVariant::kKeySize];
    // The key counts maps from 1, while map itself counts from 0. A key too long for the field is
    // cut by snprintf and still ends in a zero.
    std::snprintf(key, sizeof(key), kLevelNameKeyFormat, stage, level, map + 1);
    return key;
}

// Designs an adventure or action level; a mode other than ADVENTURE takes the action plans and
// numbers. File number and level index the plan tables directly, so they must lie in 1 to 5 and 1
// to 10.
CLevelData DesignListLevel(int32_t mode, int32_t fileNumber, int32_t level)
{
    // Position of the level in the mode's files, counted from 0: with ten levels a stage, file 3,
    // level 4 gives 23. It sets what the variants share, while d below sets what differs by map.
    const int32_t q = (fileNumber - 1) * kLevelsPerStage + (level - 1);
    const Plan plan = (mode == LevelDesigner::ADVENTURE ? kAdventurePlans
                                                        : kActionPlans)[fileNumber - 1][level - 1];
    const std::vector<PathShape> shapes = MakeLayout(plan.layout, plan.variation);

    CLevelData data;
    bool anyTubes = false;
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        CLevelPath path;
        // Neighbouring paths of a board get opposite values of the alternate flag, and so does the
        // same path on the next level.
        shapes[i].Build(&path, (level + static_cast<int32_t>(i)) % 2 == 0);
        const float count = static_cast<float>(path.mPoints.size());
        path.mEndFigureX = static_cast<int32_t>(std::lround(path.mPoints.back().mX));
        path.mEndFigureY = static_cast<int32_t>(std::lround(path.mPoints.back().mY));
        // Both marks are whole point numbers measured from the start of the path. The first falls
        // from 45% of the path at q = 0 to 35.2% at q = 49; the second stays at 12%.
        path.mFirstMark = std::floor(count * (0.45f - 0.002f * static_cast<float>(q)));
        path.mSecondMark = std::floor(count * 0.12f);
        // Integer division makes the speed rise in steps: 20 to 32 over the fifty adventure
        // levels, 15 to 24 over the action ones.
        path.mBaseSpeedX100 =
            static_cast<uint32_t>(mode == LevelDesigner::ADVENTURE ? 20 + q / 4 : 15 + q / 5);
        path.mIndex = static_cast<int32_t>(i);
        // The tube kinds are numbered from kTubeVertical upward, so one comparison finds them all.
        // The result decides whether the tube tip is offered.
        for (const Vela::CTrackPiece& piece : path.mTrackPieces)
            anyTubes = anyTubes || piece.mKind >= Vela::CTrackPiece::kTubeVertical;
        data.mPaths.push_back(path);
    }

    // A chain must fit well inside its path, or its head would reach the
    // end before its last bird has rolled in.
    uint32_t shortest = UINT32_MAX;
    for (const CLevelPath& path : data.mPaths)
        shortest = std::min(shortest, path.GetPointCount());
    // Allows 9 path points a bird over 55% of the shortest path, as the variant has one chain
    // length for all its paths. With 1000 points this is 550 / 9 = 61 birds; short paths still
    // allow 12.
    const int32_t longestChain = std::max(12, static_cast<int32_t>(shortest * 55 / 100 / 9));

    // The places are chosen once, on the unmirrored board, so the variants share them and differ
    // only by the flip.
    Rng placesRng(static_cast<uint32_t>(mode * 1000 + q));
    const int32_t coinCount = 4 + q % 3;
    // Deflectors come in on levels 3, 6 and 9 from file 3 on: one in files 3 and 4, two in file 5.
    const int32_t deflectorCount =
        fileNumber >= 3 && level % 3 == 0 ? (fileNumber == 5 ? 2 : 1) : 0;
    const std::vector<Point> places =
        OpenPlaces(data.mPaths, coinCount + deflectorCount, placesRng);

    for (int32_t m = 0; m < kMapCount; ++m)
    {
        CLevelVariant& v = data.mVariants[m];
        const int32_t stage = StageOfFile(mode, m, fileNumber);
        // Difficulty of this variant. Each map adds 12, a little more than a stage of ten levels:
        // stage 2, level 3 is 12 on the first map and 36 on the third.
        const int32_t d = (stage - 1) * kLevelsPerStage + (level - 1) + 12 * m;
        const int32_t mirror = MirrorModeFor(m, fileNumber, level);
        // q stays below 1000, so each mode, map and level has a seed of its own and its scenery
        // doesn't change when another level does.
        Rng rng(static_cast<uint32_t>(mode * 100000 + m * 1000 + q));

        v.mPathCount = static_cast<uint32_t>(data.mPaths.size());
        v.mMirrorMode = mirror;
        v.mTargetScore = static_cast<uint32_t>(mode == LevelDesigner::ADVENTURE ? 2500 + 180 * d
                                                                                : 3000 + 200 * d);
        v.mGunQueueLength = d < 30 ? 5 : d < 60 ? 4 : 3;
        // Action chains are always 41 birds; the field is kept for the record.
        v.mChainLength = mode == LevelDesigner::ADVENTURE ? std::min(22 + d / 3, longestChain) : 41;
        // Falls by 8 for each point of difficulty: 1800 at 0, 1400 at 50.
        v.mBonusInterval = 1800 - 8 * d;
        // Four colours below difficulty 20, five below 40, then six.
        SetColors(v, std::min(4 + d / 20, 6), fileNumber + level);

        std::vector<std::string> tips = {"tip_aim",   "tip_swap", "tip_chain",
                                         "tip_combo", "tip_gap",  "tip_coins"};
        SetBonuses(v, d, &tips);
        // These tips must be added after SetBonuses, which would cut them off again when it
        // shortens the list to six.
        if (deflectorCount > 0)
            tips.push_back("tip_deflector");
        if (anyTubes)
            tips.push_back("tip_tubes");
        SetText(v.mLevelNameKey, LevelNameKey(stage, level, m));
        // Steps through the list by level and map. With eight tips, level 5 on map 2 takes 17 % 8
        // = 1, "tip_swap". The remainder keeps the index valid however many tips were added.
        SetText(v.mTipKey, tips[(level * 3 + m) % tips.size()]);

        AddDecor(v, stage, level, mirror, rng);
        for (size_t k = 0; k < places.size(); ++k)
        {
            const Point p = MirrorPlace(places[k], mirror);
            // The first coinCount places become coins and the rest deflectors. When OpenPlaces
            // finds too few, the deflectors are the first to go.
            if (static_cast<int32_t>(k) < coinCount)
            {
                v.mCoinPoints.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
                continue;
            }
            // Deflectors turn shots upward, toward the side they stand on.
            Vela::CDeflector deflector;
            deflector.mX = static_cast<int32_t>(p.x);
            deflector.mY = static_cast<int32_t>(p.y);
            // Chosen from the mirrored position, so a deflector that changes sides also changes
            // its angle.
            deflector.mAngle = p.x < kScreenWidth / 2 ? -0.6f : 0.6f;
            // The two parts form a speed of 8 along the angle. In the left half, -0.6 gives about
            // (4.5, -6.6); y grows downward, so the negative part points up.
            deflector.mSpeedX = -8.0f * std::sin(deflector.mAngle);
            deflector.mSpeedY = -8.0f * std::cos(deflector.mAngle);
            v.mDeflectors.push_back(deflector);
        }
    }
    return data;
}

// Designs an arcade level, which has no path points and therefore no coins, deflectors or
// mirroring. Its numbers use scales of their own: the bonus interval runs from 4 upward here,
// against 1800 downward in the list levels.
CLevelData DesignArcadeLevel(int32_t fileNumber, int32_t level)
{
    const int32_t q = (fileNumber - 1) * kLevelsPerStage + (level - 1);
    CLevelData data;
    // The grid sinks at a speed taken from the first path; it has no points.
    CLevelPath path;
    path.mBaseSpeedX100 = static_cast<uint32_t>(10 + q / 4);
    data.mPaths.push_back(path);
    for (int32_t m = 0; m < kMapCount; ++m)
    {
        CLevelVariant& v = data.mVariants[m];
        const int32_t stage = fileNumber; // arcade plays map 0's files on every map
        const int32_t d = q + 12 * m;
        // The base of 777000 keeps these seeds apart from those of the list levels, which stay
        // below 300000.
        Rng rng(static_cast<uint32_t>(777000 + m * 1000 + q));
        v.mPathCount = 1;
        v.mTargetScore = static_cast<uint32_t>(2000 + 150 * d);
        v.mGunQueueLength = d < 30 ? 5 : d < 60 ? 4 : 3;
        // Gives 11 to 15, and one more on the last two maps. File 2, level 3 on map 4 gives 11 + 0
        // + 1 = 12.
        v.mChainLength = 11 + (level + fileNumber) % 5 + (m >= 3 ? 1 : 0);
        v.mBonusInterval = 4 + d / 20;
        SetColors(v, std::min(4 + d / 25, 6), fileNumber * 3 + level);
        std::vector<std::string> tips = {"tip_aim",  "tip_swap",  "tip_grid",
                                         "tip_drop", "tip_combo", "tip_coins"};
        SetBonuses(v, d, &tips);
        SetText(v.mLevelNameKey, LevelNameKey(stage, level, m));
        SetText(v.mTipKey, tips[(level * 3 + m) % tips.size()]);
        AddDecor(v, stage, level, CLevelVariant::MIRROR_NONE, rng);
    }
    return data;
}

} // namespace

CLevelData LevelDesigner::DesignLevel(int32_t mode, int32_t fileNumber, int32_t level)
{
    return mode == ARCADE ? DesignArcadeLevel(fileNumber, level)
                          : DesignListLevel(mode, fileNumber, level);
}

CLevelData LevelDesigner::DesignMap(int32_t map)
{
    constexpr float kPi = 3.14159265f;
    constexpr float kSpotHalf = kMapSpotSize.width / 2;
    CLevelData data;
    CLevelPath path;
    // The stage's spots circle the picture that stands for it on this map,
    // from the side of the stage before round to the side of the next.
    Point anchors[kStageCount];
    for (int32_t stage = 0; stage < kStageCount; ++stage)
    {
        int32_t entry = 0;
        // Finds the picture slot that holds this stage. Each stage must occur in the map's row,
        // since only a match ends the search.
        while (kMapPicturePlacement[map][entry] != stage)
            ++entry;
        anchors[stage] = {kMapAnchors[entry].x, kMapAnchors[entry].y};
    }
    auto angleTo = [](Point from, Point to) { return std::atan2(to.y - from.y, to.x - from.x); };
    std::vector<Point> centres;
    for (int32_t stage = 0; stage < kStageCount; ++stage)
    {
        const Point centre = anchors[stage];
        // The first stage has no neighbour before it and starts at its left side; the last one
        // ends opposite its start.
        const float from = stage > 0 ? angleTo(centre, anchors[stage - 1]) : kPi;
        const float to = stage + 1 < kStageCount ? angleTo(centre, anchors[stage + 1]) : from + kPi;
        // Adding two full turns keeps the value positive before fmod, whose result takes the sign
        // of its first argument. With y growing downward, rising angles run clockwise on the
        // screen.
        float clockwise = std::fmod(to - from + 4 * kPi, 2 * kPi);
        float direction = 1;
        float span = clockwise;
        // The longer way round, unless the shorter is long enough already.
        if (clockwise < 3.0f || (2 * kPi - clockwise >= 3.0f && 2 * kPi - clockwise < clockwise))
        {
            direction = -1;
            span = 2 * kPi - clockwise;
        }
        const float radius = kMapSpotRing;
        // Leaves 0.3 radians free at both ends, so the last spot of a stage and the first of the
        // next don't meet. A span of 3.0 puts ten spots 0.267 apart.
        const float step = (span - 0.6f) / static_cast<float>(kLevelsPerStage - 1);
        for (int32_t i = 0; i < kLevelsPerStage; ++i)
        {
            const float angle = from + direction * (0.3f + step * static_cast<float>(i));
            const Point spot = {centre.x + radius * std::cos(angle),
                                centre.y + radius * std::sin(angle)};
            centres.push_back(spot);
            // Markers hold the top left corner of the spot's picture, while centres keeps the
            // middle for the trail.
            path.mMarkers.push_back({static_cast<int32_t>(std::lround(spot.x - kSpotHalf)),
                                     static_cast<int32_t>(std::lround(spot.y - kSpotHalf))});
        }
    }
    // The trail from spot to spot, one path unit between points.
    PathShape trail(centres[0].x, centres[0].y, 0);
    for (size_t i = 0; i + 1 < centres.size(); ++i)
    {
        const double dx = centres[i + 1].x - centres[i].x;
        const double dy = centres[i + 1].y - centres[i].y;
        // Head takes degrees and Line pixels, so the angle is converted. Setting the heading anew
        // for each piece gives sharp corners at the spots.
        trail.Head(std::atan2(dy, dx) * 180.0 / 3.14159265358979323846)
            .Line(std::sqrt(dx * dx + dy * dy));
    }
    trail.Build(&path, false);
    // Build also makes track pieces, which the map doesn't keep. It leaves the markers gathered
    // above as they are.
    path.mTrackPieces.clear();
    path.mEndFigureX = static_cast<int32_t>(std::lround(centres.back().x));
    path.mEndFigureY = static_cast<int32_t>(std::lround(centres.back().y));
    data.mPaths.push_back(path);
    for (CLevelVariant& variant : data.mVariants)
        variant.mPathCount = 1;
    return data;
}

} // namespace DataGen
