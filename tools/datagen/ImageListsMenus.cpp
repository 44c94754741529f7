#include "tools/datagen/ImageLists.h"

// The layouts of the menu screens for the 800 x 600 window. The poles stand
// at both edges, the shared menu board ("back_menu") between them with the
// birds on its top edge; a screen's title sits at the board's top, its
// buttons along the board's bottom.

namespace DataGen
{

namespace
{

using Box = ImageLists::Box;

const std::string kScreens = "data/images/screens/";
constexpr Box kLeftPole = {0, 40, 101, 560};
constexpr Box kRightPole = {699, 40, 101, 560};
// A cell of "btn_small" along the board's bottom: left, middle, right.
constexpr int32_t kButtonY = 518;
constexpr Box kLeftButton = {160, kButtonY, 171, 48};
constexpr Box kMiddleButton = {314, kButtonY, 171, 48};
constexpr Box kRightButton = {469, kButtonY, 171, 48};
// A cell of "btn_big_diff", centred.
constexpr Box BigButton(int32_t y)
{
    return {290, y, 220, 56};
}
// A line across the board for a title or a text.
constexpr Box Line(int32_t y, int32_t height)
{
    return {140, y, 520, height};
}

void AddPoles(ImageList* list, const char* readBy)
{
    list->entries.push_back(ImageLists::Place("stolb_left", kLeftPole, readBy));
    list->entries.push_back(ImageLists::Place("stolb_right", kRightPole, readBy));
}

ImageList StartupLogos()
{
    ImageList list{"comp_l", "CLoadingMenu", {}};
    list.entries = {
        ImageLists::Still("comp_logo", {240, 220, 320, 160}, PictureKind::kSign, 1,
                          kScreens + "comp_l/comp_logo", "CLoadingMenu"),
        ImageLists::Still("izdat_logo", {240, 220, 320, 160}, PictureKind::kSign, 2,
                          kScreens + "comp_l/izdat_logo", "CLoadingMenu"),
    };
    return list;
}

ImageList GameLogo()
{
    ImageList list{"game_l", "CLoadingMenuGame", {}};
    list.entries = {ImageLists::Still("logo_game", {160, 170, 480, 240}, PictureKind::kSign, 0,
                                      kScreens + "game_l/logo_game", "CLoadingMenuGame")};
    return list;
}

// Three start boards down the left (their tops are the left wires), the
// medium buttons down the right under the right wires, the welcome line and
// the change-player button below them.
ImageList MainMenu()
{
    ImageList list{"main", "CMainMenu", {}};
    const std::string dir = kScreens + "main/";
    auto& e = list.entries;
    e.push_back(ImageLists::Still("menu_logo", {260, 6, 400, 86}, PictureKind::kSign, 0,
                                  dir + "menu_logo", "CMainMenu (drawn by the list)"));
    // A start button stands 15 right of and 14 below its board's corner
    // ("btn_big_back"), the board's top on a wire, and covers the board's
    // face: the mode's name on top, the button in the middle (where its label
    // is written), the board's nest below.
    const char* starts[] = {"start_adv", "start_arc", "start_act"};
    const int32_t wires[] = {139, 297, 454};
    for (int32_t mode = 0; mode < 3; ++mode)
        e.push_back(ImageLists::Still(starts[mode], {248, wires[mode] + 14, 372, 112},
                                      PictureKind::kModeButton, mode, dir + starts[mode],
                                      "CMainMenu"));
    const char* medium[] = {"options", "highscore", "help", "exit"};
    const int32_t mediumY[] = {139, 187, 297, 345};
    for (int32_t i = 0; i < 4; ++i)
        e.push_back(ImageLists::Place(medium[i], {550, mediumY[i], 145, 40}, "CMainMenu"));
    // The welcome line is written 500 wide from x - width, one change-player
    // button height above y.
    e.push_back(ImageLists::Place("welcome", {590, 492, 250, 24}, "CMainMenu"));
    e.push_back(ImageLists::Still("is_not_you", {575, 492, 300, 30}, PictureKind::kButton, 4,
                                  dir + "is_not_you", "CMainMenu"));
    // Drawn centred on its x and y.
    e.push_back(ImageLists::Still("copyright", {470, 588, 200, 16}, PictureKind::kSign, 5,
                                  dir + "copyright", "CMainMenu"));
    AddPoles(&list, "CMainMenu");
    return list;
}

// Texts of the options screens are drawn as single lines with their baseline
// at y; the three checkboxes and the two sliders stand to their right.
ImageList Options(const char* name, const char* title, bool inGame)
{
    const char* reader = inGame ? "CGameMenu" : "COptionsMenu";
    ImageList list{name, reader, {}};
    const std::string dir = kScreens + name + "/";
    auto& e = list.entries;
    e.push_back(ImageLists::Place(title, {170, ImageLists::kTitleBaseline, 460, 24}, reader));
    const char* rows[] = {"disp_mode", "custom_cursor", "accelerator"};
    const char* boxes[] = {"check_box", "custom_chk", "accel_chk"};
    for (int32_t i = 0; i < 3; ++i)
    {
        e.push_back(ImageLists::Place(rows[i], {170, 205 + 45 * i, 340, 24}, reader));
        const Box box = {540, 182 + 45 * i, ImageLists::kCheckBox.width,
                         ImageLists::kCheckBox.height};
        if (i == 0)
            e.push_back(ImageLists::Still(boxes[i], box, PictureKind::kToggle, 0, dir + "check_box",
                                          reader));
        else
            e.push_back(ImageLists::Place(boxes[i], box, reader));
    }
    e.push_back(ImageLists::Place("music", {170, 350, 220, 24}, reader));
    e.push_back(ImageLists::Place("music_sl", {400, 333, 240, 24}, reader));
    e.push_back(ImageLists::Place("sound", {170, 395, 220, 24}, reader));
    e.push_back(ImageLists::Place("sound_sl", {400, 378, 240, 24}, reader));
    e.push_back(ImageLists::Still("slider", {0, 0, 72, 16}, PictureKind::kSliderTrack, 0,
                                  dir + "slider", reader));
    e.push_back(ImageLists::Still("center", {0, 0, 20, 24}, PictureKind::kSliderKnob, 0,
                                  dir + "center", reader));
    if (inGame)
    {
        e.push_back(ImageLists::Place("ok", {160, 445, 171, 48}, reader));
        e.push_back(ImageLists::Place("credits", {469, 445, 171, 48}, reader));
        e.push_back(ImageLists::Place("help", kLeftButton, reader));
        e.push_back(ImageLists::Place("quit", kRightButton, reader));
    }
    else
    {
        e.push_back(ImageLists::Place("ok", kLeftButton, reader));
        e.push_back(ImageLists::Place("credits", kRightButton, reader));
    }
    AddPoles(&list, reader);
    return list;
}

ImageList Difficulty()
{
    ImageList list{"skill", "CDiffMenu", {}};
    list.entries = {
        ImageLists::Place("skill_tit", Line(ImageLists::kTitleTop, 44), "CDiffMenu"),
        ImageLists::Place("beginner", BigButton(190), "CDiffMenu"),
        ImageLists::Place("advanced", BigButton(265), "CDiffMenu"),
        ImageLists::Place("expert", BigButton(340), "CDiffMenu"),
        ImageLists::Place("ok", kMiddleButton, "CDiffMenu"),
    };
    AddPoles(&list, "CDiffMenu");
    return list;
}

ImageList Continue()
{
    ImageList list{"contin", "CContinueMenu", {}};
    list.entries = {
        ImageLists::Place("cont_tit", Line(ImageLists::kTitleTop, 28), "CContinueMenu"),
        ImageLists::Place("want_cont", Line(140, 22), "CContinueMenu"),
        ImageLists::Place("stage_text", Line(170, 22), "CContinueMenu"),
        ImageLists::Place("name_text", Line(192, 22), "CContinueMenu"),
        ImageLists::Place("diff_text", Line(214, 22), "CContinueMenu"),
        ImageLists::Place("score_text", Line(242, 22), "CContinueMenu"),
        // The big score font has blank rows above its figures.
        ImageLists::Place("score_numb", Line(257, 46), "CContinueMenu"),
        ImageLists::Place("cont_sav", BigButton(320), "CContinueMenu"),
        ImageLists::Place("start_new", BigButton(390), "CContinueMenu"),
        ImageLists::Place("back", kMiddleButton, "CContinueMenu"),
    };
    AddPoles(&list, "CContinueMenu");
    return list;
}

// The picture and the mode's texts at the top, the live gun demonstration
// below the picture with the special birds and the coin beside it, the
// other help texts down the right.
ImageList Help()
{
    ImageList list{"help", "CHelpMenu", {}};
    const char* r = "CHelpMenu";
    list.entries = {
        ImageLists::Place("mode_tit", {190, ImageLists::kTitleTop, 420, 26}, r),
        ImageLists::Place("<", {150, ImageLists::kTitleTop - 2, 34, 30}, r),
        ImageLists::Place(">", {616, ImageLists::kTitleTop - 2, 34, 30}, r),
        ImageLists::Place("help_txt_1", {395, 138, 270, 70}, r),
        ImageLists::Place("help_txt_2", {395, 211, 270, 58}, r),
        ImageLists::Place("help_txt_3", {395, 272, 270, 58}, r),
        ImageLists::Place("help_txt_4", {395, 333, 270, 58}, r),
        ImageLists::Place("help_txt_5", {395, 394, 270, 58}, r),
        // The guns' top-left corners; each turns about 21, 50 inside.
        ImageLists::Place("gun1", {190, 294, 42, 70}, r),
        ImageLists::Place("gun2", {310, 294, 42, 70}, r),
        ImageLists::Place("bonus1", {168, 432, 36, 36}, r),
        ImageLists::Place("bonus2", {218, 432, 36, 36}, r),
        ImageLists::Place("bonus3", {268, 432, 36, 36}, r),
        ImageLists::Place("monetka", {330, 432, 36, 36}, r),
        // The help screen ticks the right cell.
        ImageLists::Still("check_box", {150, 474, 64, 32}, PictureKind::kToggle, 1,
                          kScreens + "help/check_box", r),
        ImageLists::Place("dont_show", {190, 478, 330, 24}, r),
        ImageLists::Place("ok", kRightButton, r),
    };
    AddPoles(&list, r);
    return list;
}

ImageList Credits()
{
    ImageList list{"credits", "CMenuCredits", {}};
    const char* r = "CMenuCredits";
    list.entries = {
        ImageLists::Place("credit_tit", Line(ImageLists::kTitleTop, 30), r),
        ImageLists::Place("kofu_logo", {170, 140, 200, 90}, r),
        ImageLists::Place("mirel_logo", {430, 140, 200, 90}, r),
        ImageLists::Place("devel_by", Line(245, 44), r),
        ImageLists::Place("music_by", Line(292, 44), r),
        ImageLists::Place("sound_by", Line(339, 44), r),
        ImageLists::Place("devel_on", Line(386, 44), r),
        ImageLists::Place("horn", {360, 430, 80, 60}, r),
        ImageLists::Place("copyright", Line(488, 28), r),
        ImageLists::Place("ok", kMiddleButton, r),
    };
    AddPoles(&list, r);
    return list;
}

ImageList Player()
{
    ImageList list{"player", "CPlayerMenu", {}};
    const char* r = "CPlayerMenu";
    const std::string dir = kScreens + "player/";
    list.entries = {
        ImageLists::Place("player_sel", {170, ImageLists::kTitleBaseline, 460, 24}, r),
        // The list's dark panel; at its foot a plate behind the add-player
        // button, whose white label would read as switched off on the
        // parchment.
        ImageLists::Still("back_sel", {200, 160, 400, 298}, PictureKind::kBoard, 4,
                          dir + "back_sel", r),
        // The list; its scrollbar stands 36 wide at its right.
        ImageLists::Place("pl_list", {215, 170, 334, 230}, r),
        ImageLists::Still("sel_a", {0, 0, 334, 22}, PictureKind::kLineBar, 0, dir + "sel_a", r),
        ImageLists::Still("sel_n", {0, 0, 334, 22}, PictureKind::kLineBar, 1, dir + "sel_n", r),
        ImageLists::Still("up", ImageLists::kScrollArrow, PictureKind::kArrow, 0, dir + "up", r),
        ImageLists::Still("down", ImageLists::kScrollArrow, PictureKind::kArrow, 1, dir + "down",
                          r),
        // A text button, centred in its width.
        ImageLists::Place("create_pl", {200, 424, 400, 30}, r),
        ImageLists::Place("done", {137, kButtonY, 171, 48}, r),
        ImageLists::Place("delete", {315, kButtonY, 171, 48}, r),
        ImageLists::Place("cancel", {493, kButtonY, 171, 48}, r),
    };
    AddPoles(&list, r);
    return list;
}

// Ten rows of place, name and score; each rectangle gives row 0, row i lies
// i heights lower.
ImageList Scores()
{
    ImageList list{"score", "CMenuScore", {}};
    const char* r = "CMenuScore";
    list.entries = {
        ImageLists::Place("mode_tit", {190, ImageLists::kTitleTop, 420, 26}, r),
        ImageLists::Place("<", {150, ImageLists::kTitleTop - 2, 34, 30}, r),
        ImageLists::Place(">", {616, ImageLists::kTitleTop - 2, 34, 30}, r),
        ImageLists::Place("numb", {150, 140, 55, 30}, r),
        ImageLists::Place("names", {220, 140, 250, 30}, r),
        ImageLists::Place("scores", {475, 140, 175, 30}, r),
        ImageLists::Place("clear", kLeftButton, r),
        ImageLists::Place("ok", kRightButton, r),
    };
    AddPoles(&list, r);
    return list;
}

} // namespace

void ImageLists::AddMenuLists(std::vector<ImageList>* lists)
{
    lists->push_back(StartupLogos());
    lists->push_back(GameLogo());
    lists->push_back(MainMenu());
    lists->push_back(Options("options", "options", false));
    lists->push_back(Options("gmenu", "game_m_tit", true));
    lists->push_back(Difficulty());
    lists->push_back(Continue());
    lists->push_back(Help());
    lists->push_back(Credits());
    lists->push_back(Player());
    lists->push_back(Scores());
}

} // namespace DataGen
