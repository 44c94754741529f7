#pragma once

#include "tools/datagen/ImageLists.h"
#include "tools/datagen/art/Picture.h"

namespace DataGen
{

// The menus' and the play screen's interface: logos and signs, the wooden
// menu board and dialogs, buttons in three states, the mode buttons,
// checkboxes, sliders, list pieces, the top panels and progress bars, and
// the game's own cursor pictures.
class InterfaceArt
{
public:
    static Picture Sign(const ListEntry& entry);
    static Picture Board(const ListEntry& entry);
    static Picture Button(const ListEntry& entry);
    static Picture ModeButton(const ListEntry& entry);
    static Picture Toggle(const ListEntry& entry);
    static Picture SliderTrack(const ListEntry& entry);
    static Picture SliderKnob(const ListEntry& entry);
    static Picture Arrow(const ListEntry& entry);
    static Picture LineBar(const ListEntry& entry);
    static Picture HudPanel(const ListEntry& entry);
    static Picture HudBar(const ListEntry& entry);
    static Picture Cursor(const ListEntry& entry);
};

} // namespace DataGen
