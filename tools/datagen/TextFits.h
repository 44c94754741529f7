#pragma once

#include "tools/datagen/ImageLists.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace DataGen
{

// How a text is written where a screen puts it, so that the checker can
// measure it with the font the game uses.
enum class TextFitKind
{
    kLine,    // one line, at most the width
    kWrapped, // wrapped at the width, at most the height
    kLetters, // bobbing letters, each its advance + 4 apart
};

struct TextFit
{
    // The rectangle: the entry of an image list (its width divided by cells,
    // for the cells of a button picture), or the box when list is empty.
    std::string list;
    std::string entry;
    int32_t cells;
    ImageLists::Box box;
    const char* font;
    TextFitKind kind;
    // Wrapped texts: pixels between lines; kOwnSpacing the font's own,
    // kStatTextLess4 the height of "FONT_STAT_TEXT" less 4.
    int32_t spacing;
    // Pixels of the width kept free (label offsets, pictures beside).
    int32_t margin;
    // What is written: "{key}" stands for a text; "{*level}", "{*tip}" and
    // "{*prol}" for every level name, tip and map name in turn.
    std::vector<std::string> samples;
    // A dialog's message: written below the dialog's title with this many
    // pixels between them, down to the box's y + height; -1 for any other
    // text, which starts at the box's y.
    int32_t titleSpace = -1;
};

class TextFits
{
public:
    static constexpr int32_t kOwnSpacing = -1;
    static constexpr int32_t kStatTextLess4 = -2;
    // Where a dialog writes its title, in dialog coordinates: the dialog's
    // frame (24 all round) and its box's top inset (40) down; its message
    // follows a title's line and its space below.
    static constexpr int32_t kDialogFrame = 24;
    static constexpr int32_t kDialogTitleTop = kDialogFrame + 40;

    static const std::vector<TextFit>& All();

    // The texts a sample stands for, with the text of each key put in; a
    // sample naming a key without text gives none (the text table's check
    // reports the key).
    using Lookup = std::function<const char*(const std::string& key)>;
    static std::vector<std::string> Expand(const std::string& sample, const Lookup& lookup);
};

} // namespace DataGen
