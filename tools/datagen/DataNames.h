#pragma once

// Every name the generated data set provides and the checker demands, in one
// place, so that the generator and the checker cannot drift apart and later
// generators (descriptor, text table, image lists) can list the same names.

#include <cstdint>

namespace DataGen
{

struct Size
{
    int32_t width;
    int32_t height;
};

// The play field in which every path point lies, whatever mirroring a level
// variant applies (x to 800 - x, y to 520 - y): symmetric under both. The
// list modes' poles ("stolb_left", "stolb_right", 101 wide) stand outside it,
// at about x 0 and 699, the gun below it from y 510, and the HUD's panels
// along the top (kHudHeight high) above it: a bird on a path reaches 23
// pixels from its point, so the field's top keeps that and a little more
// below them.
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int32_t kHudHeight = 31;
constexpr float kFieldLeft = 120;
constexpr float kFieldRight = 680;
constexpr float kFieldTop = kHudHeight + 25;
constexpr float kFieldBottom = kScreenHeight - 80 - kFieldTop;

// The stage map screen: the map ("map_general") on the menu board's
// parchment, below it the title and the buttons; the centres of the five
// stage pictures (the app image list's entries "map1" to "map5" must stand
// there), which entry each stage's picture takes on each map (as the map
// screen places them), and the spot cells: "map_sm" holds four 16-pixel
// cells, "map_big" four of 48x22 (drawn 16 left of and 3 above the spot).
// Each stage's ten spots circle its picture at kMapSpotRing pixels, clear of
// the map selectors the screen puts at x 244, y 105 to 181.
struct MapPoint
{
    float x;
    float y;
};
constexpr MapPoint kMapOrigin = {136, 104};
constexpr Size kMapSize = {528, 358};
constexpr MapPoint kMapAnchors[5] = {{350, 190}, {510, 194}, {578, 336}, {428, 372}, {262, 336}};
constexpr float kMapSpotRing = 68;
constexpr int32_t kMapPicturePlacement[5][5] = {
    {0, 1, 2, 3, 4}, {2, 3, 4, 0, 1}, {2, 1, 0, 3, 4}, {0, 4, 3, 2, 1}, {2, 1, 0, 4, 3}};
constexpr Size kMapSpotSize = {16, 16};
constexpr Size kMapBigSpotSize = {48, 22};

constexpr int32_t kModeCount = 3;
constexpr const char* kModeFolders[kModeCount] = {"adventure", "arcade", "action"};
constexpr int32_t kStageCount = 5;
constexpr int32_t kLevelsPerStage = 10;
constexpr int32_t kMapCount = 5;
constexpr int32_t kSpotsPerMap = 50;

// Level file number by map and stage (1 to 5), as the level start chooses it.
constexpr int32_t kLevelFileNumbers[kMapCount][kStageCount] = {
    {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {3, 1, 4, 5, 2}};

// The stage (1 to 5) at which a level file is played on a map; arcade plays
// map 0's files on every map.
constexpr int32_t StageOfFile(int32_t mode, int32_t map, int32_t fileNumber)
{
    const int32_t row = mode == 1 ? 0 : map;
    for (int32_t s = 0; s < kStageCount; ++s)
    {
        if (kLevelFileNumbers[row][s] == fileNumber)
            return s + 1;
    }
    return fileNumber;
}

// The one sound of the manifest's group "Loading"; the group "Game" holds
// the game's font and sound ids (GameResourceIds).
constexpr const char* kLoadingSound = "SOUND_START_GAME";

// The music tracks the game plays from "data/sound", each a loop; the menu's
// first. birds_musicgen writes them.
constexpr const char* kMusicTracks[] = {"menu_sample.ogg",  "game_sample.ogg",  "game_sample2.ogg",
                                        "game_sample3.ogg", "game_sample4.ogg", "game_sample5.ogg"};

// The pictures of each stage folder "images/layer/stage%d", by path inside the
// folder (no extension), with their placeholder sizes. The stage background
// tiles layer 0 twice and layers 1 and 2 three times across the window.
struct StagePicture
{
    const char* path;
    Size size;
};
constexpr int32_t kPoleWidth = 101;
constexpr int32_t kPoleHeight = 560;
constexpr StagePicture kStagePictures[] = {
    {"layer0", {800, 600}},
    {"layer1", {400, 300}},
    {"layer2", {400, 135}},
    {"stolb/stolb0", {kPoleWidth, kPoleHeight}},
    {"stolb/stolb1", {kPoleWidth, kPoleHeight}},
    {"stolb/stolb2", {kPoleWidth, kPoleHeight}},
    {"stolb/stolb3", {kPoleWidth, kPoleHeight}},
    {"stolb/stolb4", {kPoleWidth, kPoleHeight}},
    // Track pieces: dots, vertical and horizontal runs, diagonal tiles.
    {"el/ballss", {10, 10}},
    {"el/ballss_1", {10, 10}},
    {"el/h", {15, 10}},
    {"el/h_1", {15, 10}},
    {"el/v", {10, 14}},
    {"el/v_1", {10, 14}},
    {"el/part1", {12, 12}},
    {"el/part1_1", {12, 12}},
    {"el/part2", {12, 12}},
    {"el/part1_2", {12, 12}},
    {"el/part3", {12, 12}},
    {"el/part1_3", {12, 12}},
    {"el/part4", {12, 12}},
    {"el/part1_4", {12, 12}},
    {"el/part5", {12, 12}},
    {"el/part1_5", {12, 12}},
    {"el/part6", {12, 12}},
    {"el/part1_6", {12, 12}},
    // Tubes: bodies 45 (vertical), 43 (horizontal) and 31.5 (diagonal) pixels apart.
    {"el/tube_horizontal_c", {44, 40}},
    {"el/tube_horizontal_l", {18, 40}},
    {"el/tube_horizontal_lt", {18, 40}},
    {"el/tube_horizontal_r", {18, 40}},
    {"el/tube_horizontal_rt", {18, 40}},
    {"el/tube_vertical_c", {40, 46}},
    {"el/tube_vertical_t", {40, 18}},
    {"el/tube_vertical_tt", {40, 18}},
    {"el/tube_vertical_b", {40, 18}},
    {"el/tube_vertical_bt", {40, 18}},
    {"el/tube_45_c", {48, 48}},
    {"el/tube_45_t", {30, 30}},
    {"el/tube_45_tt", {30, 30}},
    {"el/tube_45_b", {30, 30}},
    {"el/tube_45_bt", {30, 30}},
    {"el/tube_135_c", {48, 48}},
    {"el/tube_135_t", {30, 30}},
    {"el/tube_135_tt", {30, 30}},
    {"el/tube_135_b", {30, 30}},
    {"el/tube_135_bt", {30, 30}},
    {"el/connector1", {16, 16}},
    {"el/connector2", {16, 16}},
    {"el/connector3", {16, 16}},
    {"el/connector4", {16, 16}},
    {"el/connector5", {16, 16}},
    {"el/connector6", {16, 16}},
    {"el/connector7", {16, 16}},
    {"el/connector8", {16, 16}},
    {"warning", {24, 24}},
    {"deadline", {20, 12}},
    {"deadline_connector", {24, 16}},
};
static_assert(sizeof(kStagePictures) / sizeof(kStagePictures[0]) == 57);
// Stage 3 shows its middle layer once, across the whole window.
constexpr Size kStage3Layer1 = {800, 290};

// The name dialog's field, in dialog coordinates: its message ends above it.
constexpr int32_t kNameFieldY = 119;

// Cursor files of "images/interface/cursors": 0.cur to 7.cur, then these.
constexpr int32_t kNumberedCursors = 8;
constexpr const char* kNamedCursors[] = {"cur_bomb", "cur_ninja",  "cur_rainbow",
                                         "cur_rock", "cur_rock_b", "cur_tripple"};

// Decor pictures the levels place on the stage background; the application
// image list "game" must hold each under this name with this size (the size
// mirrors decor for the mirrored variants). Names ending in "_2" are the
// drifting front decor of stage 3.
struct DecorPicture
{
    const char* name;
    Size size;
};
constexpr DecorPicture kDecorPictures[] = {
    {"dekor1_1", {120, 90}},  {"dekor1_2", {260, 60}}, {"dekor1_3", {80, 110}},
    {"dekor2_1", {140, 80}},  {"dekor2_2", {240, 70}}, {"dekor2_3", {90, 120}},
    {"dekor3_1", {110, 100}}, {"dekor3_2", {280, 50}}, {"dekor3_3", {70, 90}},
    {"dekor4_1", {130, 85}},  {"dekor4_2", {220, 65}}, {"dekor4_3", {100, 130}},
};

// Tip keys of the levels: each names a picture of the application image list
// and a text of the text table at once.
constexpr const char* kTipKeys[] = {
    "tip_aim",     "tip_swap",  "tip_chain", "tip_combo",   "tip_pause",     "tip_slow",
    "tip_back",    "tip_help",  "tip_up",    "tip_rainbow", "tip_bomb",      "tip_rocket",
    "tip_phoenix", "tip_cbomb", "tip_ninja", "tip_rocketb", "tip_triple",    "tip_cphoenix",
    "tip_coins",   "tip_gap",   "tip_grid",  "tip_drop",    "tip_deflector", "tip_tubes"};

// The text key of a level's name: stage, level and map, each from 1.
constexpr const char* kLevelNameKeyFormat = "name_stage_%d_%d_%d";

// The game's data descriptor and what its header names: the window, the
// product, the registry key (prefix and product name) and the text table
// beside the descriptor ("data/birds.qxt"). The image lists lie beside it
// too, one "<list>.qxi" each.
constexpr const char* kDescriptorPath = "data/birds.qxm";
constexpr const char* kProductName = "Plumeline";
constexpr const char* kProductVersion = "1.0";
constexpr const char* kRegistryPrefix = "Plumeline Studio\\";
constexpr const char* kTextTableName = "birds";

} // namespace DataGen
