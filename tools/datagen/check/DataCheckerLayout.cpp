/*
 * Compares where the screens put their titles, values, buttons and dialog lines with the artwork
 * that frames them. Small helpers turn list entries and measured text into boxes, and the checks
 * compare those and report what sticks out or collides. A Box ends before x + width, while an
 * InkBox names its last inked column and row, so the two are compared differently. Text is
 * measured with the manifest's fonts and the descriptor's words; where either is absent the checks
 * skip that part, leaving the report to the sections that load them.
 */
#include "tools/datagen/check/DataChecker.h"

#include "framework/app/VelaAppBase.h"
#include "framework/fonts/Font.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerException.h"
#include "game/screens/CDialogAddScore.h"
#include "game/screens/CGameDialog.h"
#include "game/screens/CMenuNextLevel.h"
#include "game/shell/CEngineResource.h"
#include "tools/datagen/ImageLists.h"
#include "tools/datagen/TextFits.h"
#include "tools/datagen/check/TextInk.h"

#include <algorithm>
#include <cstdio>

// Where the screens put what they show: inside the boards and dialogs that
// frame it, titles in one place, values beside their labels.

namespace DataGen
{

namespace
{

using Box = ImageLists::Box;

std::string BoxText(const Box& b)
{
    // Four numbers of at most 11 characters and 7 characters of punctuation make 51, so the buffer
    // holds any box with its terminator.
    char text[64];
    std::snprintf(text, sizeof(text), "(%d, %d, %dx%d)", b.x, b.y, b.width, b.height);
    return text;
}

Box EntryBox(const char* list, const char* entry)
{
    const ImageList* l = ImageLists::Find(list);
    const ListEntry* e = l ? l->Find(entry) : nullptr;
    // An unknown list or entry gives an empty box at 0, 0. Callers need not test pointers, but
    // they cannot tell such an entry from one that is really empty.
    return e ? Box{e->x, e->y, e->width, e->height} : Box{0, 0, 0, 0};
}

bool Inside(const Box& inner, const Box& outer)
{
    // Shared edges count as inside: a box ending at 100 fits in one that ends at 100.
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const Box& a, const Box& b)
{
    // Boxes that only touch do not overlap: one from 0 with width 10 is clear of one that starts
    // at 10.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool InkInside(const InkBox& ink, const Box& b)
{
    // The right and bottom edges need a strict comparison because they name inked pixels. In a box
    // at x 10 with width 20 the last column allowed is 29.
    return ink.left >= b.x && ink.top >= b.y && ink.right < b.x + b.width &&
           ink.bottom < b.y + b.height;
}

std::string InkText(const InkBox& ink)
{
    // The last column belongs to the ink, hence the + 1: ink from 5 to 9 is 5 wide.
    return BoxText({ink.left, ink.top, ink.right - ink.left + 1, ink.bottom - ink.top + 1});
}

// The menu board's parchment on the screen, less a margin all round.
Box Parchment(int32_t margin)
{
    const Box board = ImageLists::kBoard;
    const Box face = ImageLists::kBoardParchment;
    // The parchment's place is relative to the board, so the two offsets are added. The margin
    // counts on both sides: a margin of 4 moves the corner by 4 and takes 8 off the width and the
    // height.
    return {board.x + face.x + margin, board.y + face.y + margin, face.width - 2 * margin,
            face.height - 2 * margin};
}

} // namespace

Vela::Font* DataChecker::FontOrNull(const char* id)
{
    try
    {
        return mApp->mResourceManager->GetFontThrow(id);
    }
    catch (const Vela::ResourceManagerException&)
    {
        return nullptr; // the manifest's problem
    }
}

std::string DataChecker::TextOf(const std::string& sample)
{
    // The lookup goes through mResource, so it must not be null when this is called; the checks
    // below test it first.
    const auto texts = TextFits::Expand(sample, [this](const std::string& key)
                                        { return mResource->GetText(key.c_str()); });
    return texts.empty() ? "" : texts.front();
}

// Every menu board's title stands on one baseline, the options' and the
// game menu's written on it, the others written down from the top of their
// place, inside the board's parchment.
void DataChecker::CheckBoardTitles()
{
    Vela::Font* font = FontOrNull("FONT_GENERAL_BLACK");
    if (!mResource || font == nullptr)
        return;
    struct Title
    {
        const char* list;
        const char* entry;
        const char* text;
        bool onBaseline; // written from x with its baseline at y, else centred from the top
    };
    static const Title kTitles[] = {
        {"options", "options", "{options}", true},
        {"gmenu", "game_m_tit", "{game_m_tit}", true},
        {"player", "player_sel", "{player_sel}", true},
        {"credits", "credit_tit", "{credit_tit}", false},
        {"help", "mode_tit", "{how_play}", false},
        {"score", "mode_tit", "{adventure}", false},
        {"skill", "skill_tit", "{skill_tit}", false},
        {"contin", "cont_tit", "{cont_tit}", false},
        {"nextlev", "next_lev_tit", "{next_lev_tit}", false},
    };
    // Titles have to keep 4 pixels away from the parchment's edge.
    const Box parchment = Parchment(4);
    int32_t common = 0;
    std::string first;
    for (const Title& title : kTitles)
    {
        ++mItems;
        const std::string item = std::string(title.list) + " " + title.entry;
        const Box b = EntryBox(title.list, title.entry);
        const std::string text = TextOf(title.text);
        // For a title written down from the top of its place, the baseline is worked out from the
        // font. Both kinds of title then come down to one y that can be compared.
        const int32_t baseline = title.onBaseline ? b.y : TextInk::WrappedBaseline(font, b.y);
        const InkBox ink = title.onBaseline ? TextInk::Line(mApp, font, text, b.x, b.y)
                                            : TextInk::Wrapped(mApp, font, text, b.x, b.y, b.width,
                                                               b.height, 0, 0);
        // The first title of the table sets the y that the others are held to. If that one alone
        // were moved, the other eight would be reported and it would not.
        if (first.empty())
        {
            first = item;
            common = baseline;
        }
        else if (baseline != common)
            Problem(item, "the title stands on y " + std::to_string(baseline) + ", not on y " +
                              std::to_string(common) + " like " + first + "'s");
        // A title that leaves no ink has no extent to judge, so only its baseline is checked.
        if (!ink.Empty() && !InkInside(ink, parchment))
            Problem(item, "the title's ink " + InkText(ink) + " leaves the board's parchment " +
                              BoxText(parchment));
    }
}

// The level result writes each row's label right-aligned in its place and
// the row's value just right of it: both on one baseline, the value clear of
// the label.
void DataChecker::CheckResultValues()
{
    Vela::Font* labelFont = FontOrNull("FONT_STAT_TEXT");
    Vela::Font* valueFont = FontOrNull("FONT_STAT_YELOW");
    if (!mResource || labelFont == nullptr || valueFont == nullptr)
        return;
    using Screen = Vela::CMenuNextLevel;
    // Any x, as the baselines do not depend on it.
    const int32_t labelBaseline = TextInk::WrappedBaseline(labelFont, 0);
    // The label is taken to start at y 0 of a row and the value kValueOffsetY below that, each
    // with its own font. A row's position shifts both alike, so this one comparison serves for all
    // the rows.
    const int32_t valueBaseline = TextInk::WrappedBaseline(valueFont, Screen::kValueOffsetY);
    ++mItems;
    if (labelBaseline != valueBaseline)
        Problem("nextlev rows", "the values stand on y " + std::to_string(valueBaseline) +
                                    " of a row, its label on y " + std::to_string(labelBaseline));
    struct Row
    {
        const char* entry;
        const char* label;
    };
    // An entry may be listed with more than one label: max_chain is measured with the max_chain
    // and the max_dropped text, as the two differ in length and so in the ink they leave.
    static const Row kRows[] = {
        {"shots", "shots"},         {"fired_arc", "shots"},
        {"max_chain", "max_chain"}, {"max_chain", "max_dropped"},
        {"combo", "combo"},         {"max_com_arc", "combo"},
        {"coins", "coins"},         {"coins_arc", "coins"},
        {"lost_shot", "lost_shot"}, {"gems", "gems"},
    };
    constexpr int32_t kGap = 6;
    for (const Row& row : kRows)
    {
        ++mItems;
        const Box b = EntryBox("nextlev", row.entry);
        const std::string label = TextOf(std::string("{") + row.label + "}");
        // The last argument sets the side the text keeps to: 1 puts the label against the right
        // edge of its place, and -1 below starts the value at the left edge of its own.
        const InkBox labelInk =
            TextInk::Wrapped(mApp, labelFont, label, b.x, b.y, b.width, b.height, -1, 1);
        const InkBox valueInk =
            TextInk::Wrapped(mApp, valueFont, "9,999", b.x + b.width + Screen::kValueOffsetX,
                             b.y + Screen::kValueOffsetY, 100, b.height, -1, -1);
        if (labelInk.Empty() || valueInk.Empty())
            continue;
        // Both edges are inked columns, so the - 1 leaves just the blank ones between them. A
        // label ending at 99 and a value starting at 106 are 6 apart and pass; a start at 105
        // gives 5 and is reported.
        const int32_t gap = valueInk.left - labelInk.right - 1;
        if (gap < kGap)
            Problem(std::string("nextlev ") + row.entry,
                    "the value is " + std::to_string(gap) + " pixels from its label \"" + label +
                        "\", less than " + std::to_string(kGap));
    }
}

// The stage map lies on the menu board's parchment with its buttons and its
// title below it; the high-score dialog writes its first line on the dialog
// box's top rail, the others on the box's face above the button.
void DataChecker::CheckFrames()
{
    // No margin here: the map and its buttons may reach right to the parchment's edge, unlike the
    // titles.
    const Box parchment = Parchment(0);
    const Box map = EntryBox("game", "map_general");
    ++mItems;
    if (!Inside(map, parchment))
        Problem("game map_general", "the map " + BoxText(map) +
                                        " runs past the menu board's parchment " +
                                        BoxText(parchment));
    for (const char* entry : {"ok", "back", "map_tit"})
    {
        ++mItems;
        Box b = EntryBox("map", entry);
        // The level's name is written a line below the title.
        if (std::string(entry) == "map_tit")
            b.height += 20;
        if (!Inside(b, parchment))
            Problem(std::string("map ") + entry,
                    BoxText(b) + " runs past the menu board's parchment " + BoxText(parchment));
        // Tested apart from the parchment, so an entry that is wrong in both ways gives two
        // problems.
        if (Overlap(b, map))
            Problem(std::string("map ") + entry, BoxText(b) + " covers the map " + BoxText(map));
    }

    Vela::Font* white = FontOrNull("FONT_STAT_WHITE");
    Vela::Font* yellow = FontOrNull("FONT_STAT_YELOW");
    // This return stands after the map's checks because those need neither fonts nor texts.
    if (!mResource || white == nullptr || yellow == nullptr)
        return;
    using Dialog = Vela::CDialogAddScore;
    // The insets are in the order left, top, right, bottom. From here on the boxes are measured
    // from the dialog's own corner, not from the screen's.
    const int32_t* in = Dialog::kBoxInsets;
    const Box box = {in[0], in[1], Dialog::kWidth - in[0] - in[2], Dialog::kHeight - in[1] - in[3]};
    // The rail's edges count from the top of the box, and the face begins where the rail ends.
    // With the box at y 10 and a rail from 5 to 25, the rail covers y 15 to 34 and the face runs
    // from 35 to the button.
    const Box rail = {box.x, box.y + ImageLists::kDialogRailTop, box.width,
                      ImageLists::kDialogRailBottom - ImageLists::kDialogRailTop};
    const Box face = {box.x, rail.y + rail.height, box.width,
                      Dialog::kButtonY - (rail.y + rail.height)};
    // A ten-letter name and an eight-digit score make their lines wide, so the frame is tested
    // with more than a short entry would need.
    const char* const kLines[4] = {"{congra}, Maximilian", "{you_erned}", "99,999,999",
                                   "{excelent_result}"};
    for (int32_t line = 0; line < 4; ++line)
    {
        ++mItems;
        const int32_t* r = Dialog::kLineRects[line];
        const InkBox ink = TextInk::Wrapped(mApp, line < 2 ? white : yellow, TextOf(kLines[line]),
                                            r[0], r[1], r[2], r[3], Dialog::kLineSpacing, 0);
        // Only the first line belongs on the rail. The font changes one line later, as the first
        // two lines are white and the last two yellow.
        const Box& on = line == 0 ? rail : face;
        if (!ink.Empty() && !InkInside(ink, on))
            Problem("the high-score dialog's line " + std::to_string(line + 1),
                    "its ink " + InkText(ink) + " leaves the " +
                        (line == 0 ? "box's top rail " : "box's face above the button ") +
                        BoxText(on));
    }
}

} // namespace DataGen
