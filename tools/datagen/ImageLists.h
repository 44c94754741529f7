#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DataGen
{

// How the picture of an entry is drawn: each kind is one function of the art
// (tools/datagen/art/ListArt.cpp), at the entry's size and cell layout.
enum class PictureKind
{
    kNone,       // the entry is only a place on the screen
    kSign,       // a plaque with a title (logos, the copyright line)
    kBoard,      // a panel drawn as a nine-slice box or at its size
    kButton,     // cells side by side: normal, over, down
    kModeButton, // a start button with the pictogram of its mode (a)
    kToggle,     // two cells side by side: ticked, empty
    kSliderTrack,
    kSliderKnob,
    kArrow,   // two cells side by side: normal, lit; a 0 up, 1 down
    kLineBar, // a list line behind the text; a 1 lit
    kBird,    // a bird of colour a (8 black) in pose b, one cell per frame
    kIcon,    // a special bird or bonus sign; a tells them apart
    kCoin,
    kDiamond,    // a 0 to 3
    kParticle,   // a: 0 dust, 1 spark, 2 feather, 3 splash, 4 glow
    kGunPart,    // a: 0 barrel of colour b, 1 base, 2 slot tile, 3 link, 4 gleam
    kCursor,     // cursor picture a (0 to 13)
    kWater,      // a: 0 to 3 tiles, 4 and 5 the shading overlays
    kIsland,     // a: 0 left, 1 right
    kMapPicture, // the picture of stage a (0 to 4); 5 the whole map
    kMapSpots,   // four cells: closed, open, selected, hovered; a 1 big
    kCloud,
    kHudPanel,     // a: 0 left, 1 right
    kHudBar,       // a: 0 filling, 1 full
    kWatcher,      // a: 0 figure (mouth per frame), 1 eye, 2 alarm eye
    kDeflector,    // a: 0 body, 1 arrow
    kTip,          // the picture of tip a
    kDecor,        // decor picture a
    kIllustration, // a framed picture: a 0 a track, 1 grid, 2 horn, 3 tracks fed without end
};

// One entry of an image list as the generator writes it and the checker
// expects it: the rectangle is stored as x, width, y, height; a picture is
// width x (height x frames) pixels, its frames stacked as cel rows.
struct ListEntry
{
    std::string name;
    int32_t mode;
    int32_t x, y, width, height;
    int32_t frames;
    int32_t delay;
    PictureKind kind;
    int32_t a;
    int32_t b;
    std::string file; // below the program folder, without extension; empty: no picture
    std::string readBy;
};

// A named image list: a screen's layout, or "game", the pictures shared by
// the whole game. The table is the contract the screens are built against.
struct ImageList
{
    std::string name;
    std::string readBy;
    std::vector<ListEntry> entries;

    const ListEntry* Find(const std::string& entry) const;
};

class ImageLists
{
public:
    static constexpr int32_t kStatic = 1;
    static constexpr int32_t kLoop = 2;

    // The 16 lists, "game" first.
    static const std::vector<ImageList>& All();
    static const ImageList* Find(const std::string& list);

    // Sizes shared by several screens.
    struct Box
    {
        int32_t x, y, width, height;
    };
    static constexpr Box kBoard = {120, 90, 560, 490}; // "back_menu"
    // The parchment of "back_menu" inside its wooden frame, below the beam the
    // birds perch on, relative to the board: what a screen shows goes on it.
    static constexpr Box kBoardParchment = {12, 14, kBoard.width - 24, kBoard.height - 26};
    // The dialog box ("dlg", drawn in nine parts) has a wooden rail along its
    // top, these rows of the picture, on which the high-score dialog writes
    // its first line; the other dialogs write below it.
    static constexpr int32_t kDialogRailTop = 3;
    static constexpr int32_t kDialogRailBottom = 25;
    // Every menu board's title stands on one baseline inside its parchment:
    // the titles written from the top of their place ("FONT_GENERAL_BLACK",
    // 18 from its top to its baseline) start kTitleTop down.
    static constexpr int32_t kTitleBaseline = 130;
    static constexpr int32_t kTitleTop = kTitleBaseline - 18;
    static constexpr Box kSmallButton = {0, 0, 513, 48};   // "btn_small", three cells
    static constexpr Box kMediumButton = {0, 0, 435, 40};  // "btn_medium"
    static constexpr Box kBigButton = {0, 0, 660, 56};     // "btn_big_diff"
    static constexpr Box kMenuButton = {705, 2, 270, 28};  // "btn_menu" and "menu"
    static constexpr Box kCheckBox = {0, 0, 64, 32};       // "check_box", two cells
    static constexpr Box kMapPicture = {0, 0, 100, 84};    // "map1" to "map5"
    static constexpr Box kTipPicture = {240, 386, 64, 64}; // the tip pictures
    static constexpr Box kScrollArrow = {0, 0, 72, 36};    // "up", "down"

    // Entry makers of the tables: a place with no picture, a still picture,
    // and a strip of frames (cel rows) that animates in a loop.
    static ListEntry Place(const std::string& name, Box box, const char* readBy);
    static ListEntry Still(const std::string& name, Box box, PictureKind kind, int32_t a,
                           const std::string& file, const char* readBy);
    static ListEntry Strip(const std::string& name, Box cell, int32_t frames, int32_t delay,
                           PictureKind kind, int32_t a, int32_t b, const std::string& file,
                           const char* readBy);

private:
    static void AddGameList(std::vector<ImageList>* lists);
    static void AddMenuLists(std::vector<ImageList>* lists);
    static void AddPlayLists(std::vector<ImageList>* lists);
};

} // namespace DataGen
