#include "tools/datagen/ImageLists.h"

// The layouts of the play screen and of the screens between levels.

namespace DataGen
{

namespace
{

using Box = ImageLists::Box;

constexpr Box kLeftPole = {0, 40, 101, 560};
constexpr Box kRightPole = {699, 40, 101, 560};
constexpr Box kMiddleButton = {314, 518, 171, 48};

void AddPoles(ImageList* list, const char* readBy)
{
    list->entries.push_back(ImageLists::Place("stolb_left", kLeftPole, readBy));
    list->entries.push_back(ImageLists::Place("stolb_right", kRightPole, readBy));
}

// The map ("map_general" and the stage pictures of the list "game") lies on
// the menu board's parchment; it has no poles. The title with the level name
// a line below it, then the buttons at the board's foot, all below the map.
ImageList StageMap()
{
    ImageList list{"map", "CMenuMap", {}};
    list.entries = {
        ImageLists::Place("map_tit", {140, 466, 520, 20}, "CMenuMap"),
        ImageLists::Place("ok", {160, 514, 171, 48}, "CMenuMap"),
        ImageLists::Place("back", {469, 514, 171, 48}, "CMenuMap"),
    };
    return list;
}

// The statistics rows down the left (a label right-aligned in its rectangle,
// the value just right of it), the scores down the right, the tip below.
// Arcade shows four rows through rectangles of its own at the same places.
ImageList LevelResult()
{
    ImageList list{"nextlev", "CMenuNextLevel", {}};
    const char* r = "CMenuNextLevel";
    auto row = [](int32_t k) { return Box{140, 190 + 28 * k, 230, 26}; };
    list.entries = {
        ImageLists::Place("next_lev_tit", {140, ImageLists::kTitleTop, 520, 28}, r),
        ImageLists::Place("stage_tit", {140, 136, 520, 22}, r),
        ImageLists::Place("stage_name", {140, 158, 520, 22}, r),
        ImageLists::Place("shots", row(0), r),
        ImageLists::Place("fired_arc", row(0), r),
        ImageLists::Place("max_chain", row(1), r),
        ImageLists::Place("combo", row(2), r),
        ImageLists::Place("max_com_arc", row(2), r),
        ImageLists::Place("coins", row(3), r),
        ImageLists::Place("coins_arc", row(3), r),
        ImageLists::Place("lost_shot", row(4), r),
        ImageLists::Place("gems", row(5), r),
        ImageLists::Place("lev_score", {470, 190, 200, 22}, r),
        ImageLists::Place("overal_scores", {470, 262, 200, 22}, r),
        ImageLists::Place("new_record", {470, 330, 200, 22}, r),
        // With a tip picture "tip" moves 10 left and "tips_rect" 20 right.
        ImageLists::Place("tip", {140, 398, 90, 22}, r),
        ImageLists::Place("tips_rect", {310, 390, 340, 90}, r),
        ImageLists::Place("ok", kMiddleButton, r),
    };
    AddPoles(&list, r);
    return list;
}

// Rows of big bobbing letters, centred across the window: only the y of
// these rectangles counts, the baseline of each row.
ImageList StageComplete()
{
    ImageList list{"stage", "CMenuStage", {}};
    const char* r = "CMenuStage";
    list.entries = {
        ImageLists::Place("congra", {0, 200, 800, 40}, r),
        ImageLists::Place("stage_complete", {0, 280, 800, 40}, r),
        ImageLists::Place("winner1", {0, 220, 800, 40}, r),
        ImageLists::Place("you_are_now", {0, 300, 800, 40}, r),
        ImageLists::Place("ok", kMiddleButton, r),
    };
    AddPoles(&list, r);
    return list;
}

// The play field lies between the poles; the panels of the list "game"
// ("stat_left", "stat_right", the progress bar) run along the top, where the
// level title, the score, the lives and the coins are written.
ImageList PlayScreen()
{
    ImageList list{"game_st", "CGame", {}};
    const char* r = "CGame";
    list.entries = {
        ImageLists::Place("menu", ImageLists::kMenuButton, r),
        // The level title and the score are written from the top of their
        // places, the lives and the coins from x with the baseline at y: all
        // four on one baseline, y 20, across the panels' light faces.
        ImageLists::Place("stage", {115, 2, 120, 22}, r),
        ImageLists::Place("scores", {415, 5, 140, 22}, r),
        ImageLists::Place("lives", {590, 20, 40, 20}, r),
        ImageLists::Place("gold", {648, 20, 40, 20}, r),
    };
    AddPoles(&list, r);
    return list;
}

} // namespace

void ImageLists::AddPlayLists(std::vector<ImageList>* lists)
{
    lists->push_back(StageMap());
    lists->push_back(LevelResult());
    lists->push_back(StageComplete());
    lists->push_back(PlayScreen());
}

} // namespace DataGen
