#include "tools/datagen/DataNames.h"
#include "tools/datagen/ImageLists.h"

namespace DataGen
{

namespace
{

const std::string kBirds = "data/images/game/birds/";
const std::string kIcons = "data/images/game/icons/";
const std::string kEffects = "data/images/game/effects/";
const std::string kInterface = "data/images/game/interface/";
const std::string kPlay = "data/images/game/play/";
const std::string kMap = "data/images/game/map/";
const std::string kStage = "data/images/game/stage/";

using Box = ImageLists::Box;
constexpr int32_t kColors = 8;

// The strips of a bird colour (0 to 7) that the wires, the flying birds, the
// grid and the gun use. The wire birds draw cell 2 of "_g" and pick random
// cells below 19 of "_happ_r" and below 18 of "_sade_r".
struct Pose
{
    const char* suffix;
    Box cell;
    int32_t frames;
    int32_t delay;
};
constexpr Pose kColorPoses[] = {
    {"", {0, 0, 36, 36}, 1, 1},        {"_g", {0, 0, 46, 46}, 3, 4},
    {"_hit", {0, 0, 46, 46}, 8, 4},    {"_f_sm", {0, 0, 28, 22}, 4, 4},
    {"_f", {0, 0, 48, 40}, 4, 4},      {"_in_f", {0, 0, 48, 40}, 4, 14},
    {"_yawn", {0, 0, 46, 46}, 8, 10},  {"_happ_e", {0, 0, 46, 46}, 6, 5},
    {"_happ_m", {0, 0, 46, 46}, 6, 8}, {"_happ_r", {0, 0, 46, 46}, 20, 30},
    {"_move", {0, 0, 46, 46}, 8, 3},   {"_sade_r", {0, 0, 46, 46}, 18, 30},
};
// The strips of every colour and the black last bird (0 to 8): walking and
// upright strips run 40 cells along the path.
constexpr Pose kPathPoses[] = {
    {"_a", {0, 0, 46, 46}, 40, 2}, {"_v", {0, 0, 46, 46}, 40, 2},   {"_in_a", {0, 0, 46, 46}, 6, 5},
    {"_s", {0, 0, 46, 46}, 8, 10}, {"_in_s", {0, 0, 46, 46}, 6, 5},
};

// Icons of the bonus types 1 to 15 (type 11 has none) and of the special
// birds 17 to 27; the kind number tells the placeholders apart.
struct Icon
{
    const char* name;
    int32_t kind;
};
constexpr Icon kBonusIcons[] = {
    {"bird_pause_tr", 1},    {"bird_slow_tr", 2},    {"bird_back_tr", 3},   {"bird_help_tr", 4},
    {"bird_up_tr", 5},       {"rainbow_tr", 6},      {"bird_bomb_tr", 7},   {"rock_tr", 8},
    {"bird_fenix_tr", 9},    {"bird_cbomb_tr", 10},  {"bird_rockb_tr", 12}, {"bird_ninja_tr", 13},
    {"bird_tr_rock_tr", 14}, {"bird_cfenix_tr", 15},
};
constexpr Icon kSpecialIcons[] = {
    {"bird_fenix", 17}, {"bird_cfenix", 18},  {"bird_help", 19},    {"bird_bomb", 20},
    {"bird_rock", 21},  {"bird_rainbow", 22}, {"bird_tr_rock", 23}, {"bird_ninja", 24},
    {"bird_alco", 25},  {"bird_rockb", 26},   {"bird_c_bomb", 27},
};
// The special birds waiting in the gun's slots.
constexpr Icon kQueuedIcons[] = {
    {"bird_bomb_g", 20},  {"bird_rocket_g", 21}, {"bird_rainbow_g", 22}, {"bird_tr_rocket_g", 23},
    {"bird_ninja_g", 24}, {"bird_alko_g", 25},   {"bird_rbomb_g", 26},   {"bird_cbomb_g", 27},
};

} // namespace

void ImageLists::AddGameList(std::vector<ImageList>* lists)
{
    ImageList game{"game", "GameApp (loading thread)", {}};
    std::vector<ListEntry>& e = game.entries;

    // The stage background's water (stages 1 and 3) and islands (stage 1).
    for (int32_t i = 0; i < 4; ++i)
    {
        const std::string name = "water" + std::to_string(i);
        e.push_back(
            Still(name, {0, 0, 64, 64}, PictureKind::kWater, i, kStage + name, "CDecorParallax"));
    }
    e.push_back(Still("water_alph", {0, 274, 400, 326}, PictureKind::kWater, 4,
                      kStage + "water_alph", "CDecorParallax"));
    e.push_back(Still("water_alph2", {0, 320, 800, 280}, PictureKind::kWater, 5,
                      kStage + "water_alph2", "CDecorParallax"));
    e.push_back(Still("island_l", {0, 230, 160, 120}, PictureKind::kIsland, 0, kStage + "island_l",
                      "CDecorParallax"));
    e.push_back(Still("island_r", {657, 234, 143, 116}, PictureKind::kIsland, 1,
                      kStage + "island_r", "CDecorParallax"));

    // Birds by colour.
    for (int32_t color = 0; color < kColors; ++color)
    {
        for (int32_t pose = 0; pose < static_cast<int32_t>(std::size(kColorPoses)); ++pose)
        {
            const Pose& p = kColorPoses[pose];
            const std::string name = "bird" + std::to_string(color) + p.suffix;
            const char* reader = pose == 0   ? "CBird, CHelpMenu"
                                 : pose <= 2 ? "CBird, CBirdWires"
                                 : pose <= 5 ? "CFlyingBonusList"
                                             : "CBirdWires";
            ListEntry entry = Strip(name, p.cell, p.frames, p.delay, PictureKind::kBird, color,
                                    pose, kBirds + name, reader);
            if (p.frames == 1)
                entry.mode = kStatic;
            e.push_back(entry);
        }
    }
    for (int32_t color = 0; color <= kColors; ++color)
    {
        for (int32_t pose = 0; pose < static_cast<int32_t>(std::size(kPathPoses)); ++pose)
        {
            const Pose& p = kPathPoses[pose];
            const std::string name = "bird" + std::to_string(color) + p.suffix;
            e.push_back(Strip(name, p.cell, p.frames, p.delay, PictureKind::kBird, color,
                              100 + pose, kBirds + name, "CBird, CHelpMenu, CBirdWires"));
        }
        // The gun's barrel of each colour: the frame delay of "gun0" paces the
        // reload, whose six cells play within its 130 updates.
        const std::string gun = "gun" + std::to_string(color);
        e.push_back(Strip(gun, {0, 0, 42, 70}, 6, 5, PictureKind::kGunPart, 0, color, kPlay + gun,
                          "CGun, CHelpMenu"));
    }
    e.push_back(Strip("bird_8_crazy", {0, 0, 46, 46}, 20, 2, PictureKind::kBird, 8, 200,
                      kBirds + "bird_8_crazy", "CBird"));
    e.push_back(
        Still("final_bird", {0, 0, 46, 46}, PictureKind::kBird, 8, kBirds + "final_bird", "CBird"));

    // The game's own cursor pictures: the bird colours, then the animated
    // special birds.
    for (int32_t i = 0; i < kNumberedCursors + static_cast<int32_t>(std::size(kNamedCursors)); ++i)
    {
        const std::string name = "cursor" + std::to_string(i);
        ListEntry entry = Strip(name, {0, 0, 32, 32}, 4, 5, PictureKind::kCursor, i, 0,
                                kInterface + "cursors/" + name, "DrawGameCursor");
        if (i < kNumberedCursors)
        {
            entry.mode = kStatic;
            entry.frames = 1;
        }
        e.push_back(entry);
    }

    for (const Icon& icon : kBonusIcons)
        e.push_back(Strip(icon.name, {0, 0, 36, 36}, 4, 10, PictureKind::kIcon, icon.kind, 0,
                          kIcons + icon.name, "CBird, CHelpMenu"));
    e.push_back(Strip("main_bonus", {0, 0, 36, 36}, 4, 10, PictureKind::kIcon, 0, 0,
                      kIcons + "main_bonus", "CBird"));
    e.push_back(Strip("monetka", {0, 0, 36, 36}, 8, 7, PictureKind::kCoin, 0, 0, kIcons + "monetka",
                      "CBird, CGame, CHelpMenu"));
    for (const Icon& icon : kSpecialIcons)
        e.push_back(Strip(icon.name, {0, 0, 46, 46}, 4, 10, PictureKind::kIcon, icon.kind, 0,
                          kIcons + icon.name, "CBird, CGame"));
    for (const Icon& icon : kQueuedIcons)
        e.push_back(Still(icon.name, {0, 0, 36, 36}, PictureKind::kIcon, icon.kind,
                          kIcons + icon.name, "CBird"));
    for (int32_t i = 1; i <= 4; ++i)
    {
        const std::string name = "diamond" + std::to_string(i);
        e.push_back(Strip(name, {0, 0, 24, 24}, 6, 7, PictureKind::kDiamond, i - 1, 0,
                          kEffects + name, "CGame"));
    }

    // The gun and its slots.
    e.push_back(Still("main_gun", {0, 0, 68, 52}, PictureKind::kGunPart, 1, kPlay + "main_gun",
                      "CGun, CHelpMenu"));
    e.push_back(Still("tile_gun", {0, 0, 48, 44}, PictureKind::kGunPart, 2, kPlay + "tile_gun",
                      "CGun, CHelpMenu"));
    e.push_back(
        Still("connector", {0, 0, 20, 32}, PictureKind::kGunPart, 3, kPlay + "connector", "CGun"));
    e.push_back(Still("blick", {0, 0, 28, 14}, PictureKind::kGunPart, 4, kPlay + "blick",
                      "CGun, CHelpMenu"));

    // Effects; the end runner's trail draws cells 0 to 5 of "spark_sleif".
    e.push_back(Strip("gold_dust", {0, 0, 8, 8}, 4, 5, PictureKind::kParticle, 0, 0,
                      kEffects + "gold_dust", "CGame"));
    e.push_back(Strip("spark_sleif", {0, 0, 16, 16}, 6, 5, PictureKind::kParticle, 1, 0,
                      kEffects + "spark_sleif", "CGame, CMenuMap, CMenuStage"));
    e.push_back(Strip("patel_sm", {0, 0, 12, 12}, 4, 12, PictureKind::kParticle, 2, 0,
                      kEffects + "patel_sm", "CGame, CMenuStage"));
    e.push_back(Strip("patel_bg", {0, 0, 20, 20}, 4, 12, PictureKind::kParticle, 2, 1,
                      kEffects + "patel_bg", "CGame, CMenuStage"));
    e.push_back(Strip("splash_small", {0, 0, 16, 16}, 4, 7, PictureKind::kParticle, 3, 0,
                      kEffects + "splash_small", "CGame"));
    e.push_back(Strip("splash_big", {0, 0, 64, 64}, 6, 6, PictureKind::kParticle, 3, 1,
                      kEffects + "splash_big", "CMenuNextLevel"));
    e.push_back(Still("glow", {0, 0, 60, 60}, PictureKind::kParticle, 4, kEffects + "glow",
                      "CGame, CMenuNextLevel"));
    e.push_back(Strip("dempher", {0, 0, 34, 34}, 4, 7, PictureKind::kDeflector, 0, 0,
                      kPlay + "dempher", "CGame"));
    e.push_back(Strip("dempher_arr", {0, 0, 34, 34}, 4, 7, PictureKind::kDeflector, 1, 0,
                      kPlay + "dempher_arr", "CGame"));

    // Buttons, boards and dialogs of every screen.
    e.push_back(Still("btn_small", kSmallButton, PictureKind::kButton, 0, kInterface + "btn_small",
                      "screens and dialogs"));
    e.push_back(Still("btn_medium", kMediumButton, PictureKind::kButton, 1,
                      kInterface + "btn_medium", "CMainMenu"));
    e.push_back(Still("btn_big_diff", kBigButton, PictureKind::kButton, 2,
                      kInterface + "btn_big_diff", "CDiffMenu, CContinueMenu"));
    // Its x and y are the start button's place on the board.
    e.push_back(Still("btn_big_back", {15, 14, 150, 130}, PictureKind::kBoard, 1,
                      kInterface + "btn_big_back", "CMainMenu"));
    e.push_back(Still("back_menu", kBoard, PictureKind::kBoard, 0, kInterface + "back_menu",
                      "menu screens, CBirdWires"));
    e.push_back(
        Still("dlg", {0, 0, 120, 120}, PictureKind::kBoard, 2, kInterface + "dlg", "game dialogs"));
    // Its x and y lie inside the 431 x 249 dialog, below the one-line message
    // and above the buttons (y 155).
    e.push_back(Still("name_field", {100, kNameFieldY, 231, 30}, PictureKind::kBoard, 3,
                      kInterface + "name_field", "CDialogName"));
    e.push_back(
        Still("btn_menu", kMenuButton, PictureKind::kButton, 3, kInterface + "btn_menu", "CGame"));

    // Pictures of the help and credits screens, where those screens draw them.
    // One per mode, below the title.
    e.push_back(Still("img_how1", {145, 138, 240, 130}, PictureKind::kIllustration, 0,
                      kInterface + "img_how1", "CHelpMenu"));
    e.push_back(Still("img_how2", {145, 138, 240, 130}, PictureKind::kIllustration, 1,
                      kInterface + "img_how2", "CHelpMenu"));
    e.push_back(Still("img_how3", {145, 138, 240, 130}, PictureKind::kIllustration, 3,
                      kInterface + "img_how3", "CHelpMenu"));
    e.push_back(Still("kofu_logo", {170, 140, 200, 90}, PictureKind::kSign, 3,
                      kInterface + "kofu_logo", "CMenuCredits"));
    e.push_back(Still("mirel_logo", {430, 140, 200, 90}, PictureKind::kSign, 4,
                      kInterface + "mirel_logo", "CMenuCredits"));
    e.push_back(Still("horn", {360, 425, 80, 60}, PictureKind::kIllustration, 2,
                      kInterface + "horn", "CMenuCredits"));

    // The stage map: each stage picture centred on its anchor.
    for (int32_t k = 0; k < kStageCount; ++k)
    {
        const std::string name = "map" + std::to_string(k + 1);
        const Box box = {static_cast<int32_t>(kMapAnchors[k].x) - kMapPicture.width / 2,
                         static_cast<int32_t>(kMapAnchors[k].y) - kMapPicture.height / 2,
                         kMapPicture.width, kMapPicture.height};
        e.push_back(Still(name, box, PictureKind::kMapPicture, k, kMap + name, "CMenuMap"));
    }
    e.push_back(Still("map_general",
                      {static_cast<int32_t>(kMapOrigin.x), static_cast<int32_t>(kMapOrigin.y),
                       kMapSize.width, kMapSize.height},
                      PictureKind::kMapPicture, 5, kMap + "map_general", "CMenuMap"));
    e.push_back(Still("map_sm", {0, 0, 4 * kMapSpotSize.width, kMapSpotSize.height},
                      PictureKind::kMapSpots, 0, kMap + "map_sm", "CMenuMap"));
    e.push_back(Still("map_big", {0, 0, 4 * kMapBigSpotSize.width, kMapBigSpotSize.height},
                      PictureKind::kMapSpots, 1, kMap + "map_big", "CMenuMap"));
    e.push_back(
        Still("clouds", {0, 0, 84, 64}, PictureKind::kCloud, 0, kMap + "clouds", "CMenuMap"));

    // The play screen's panels along the top and its danger watchers. The
    // panels are no taller than the arcade grid's top row at the level start
    // leaves room for: the row below it shows whole (its birds reach from
    // their y, 31, down), and paths keep a bird's half below them.
    e.push_back(Still("stat_left", {105, 0, 300, kHudHeight}, PictureKind::kHudPanel, 0,
                      kPlay + "stat_left", "CGame"));
    e.push_back(Still("stat_right", {405, 0, 290, kHudHeight}, PictureKind::kHudPanel, 1,
                      kPlay + "stat_right", "CGame"));
    e.push_back(Still("progr_game", {240, 9, 155, 14}, PictureKind::kHudBar, 0,
                      kPlay + "progr_game", "CGame"));
    e.push_back(Still("progr_final", {240, 6, 155, 20}, PictureKind::kHudBar, 1,
                      kPlay + "progr_final", "CGame"));
    e.push_back(Strip("final_target", {0, 0, 128, 64}, 6, 10, PictureKind::kWatcher, 0, 0,
                      kPlay + "final_target", "CGame"));
    e.push_back(
        Still("final_eye", {0, 0, 10, 10}, PictureKind::kWatcher, 1, kPlay + "final_eye", "CGame"));
    e.push_back(Strip("eye_alarm", {0, 0, 20, 20}, 6, 10, PictureKind::kWatcher, 2, 0,
                      kPlay + "eye_alarm", "CGame"));

    // Tip pictures, where the level result screen shows them.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kTipKeys)); ++i)
        e.push_back(Still(kTipKeys[i], kTipPicture, PictureKind::kTip, i,
                          "data/images/game/tips/" + std::string(kTipKeys[i]), "CMenuNextLevel"));

    // Decor the levels place on the stage background, at their own sizes.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kDecorPictures)); ++i)
    {
        const DecorPicture& decor = kDecorPictures[i];
        e.push_back(Still(
            decor.name, {0, 0, decor.size.width, decor.size.height}, PictureKind::kDecor, i,
            "data/images/game/decor/" + std::string(decor.name), "GameApp, CGame (level decor)"));
    }
    lists->push_back(std::move(game));
}

} // namespace DataGen
