#pragma once

#include "tools/datagen/art/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DataGen
{

// The game's bitmap fonts: each a font descriptor "<file>.txt" with one
// atlas "<file>.png" holding the glyphs of all its layers (a soft shadow, an
// outline, the fill), so that every character's shadow and outline lie under
// the fills of its neighbours.
class FontArt
{
public:
    struct Look
    {
        const char* id;   // resource id
        const char* file; // base name of the descriptor and its atlas
        int32_t points;   // at 96 dots per inch, as the system fonts
        const char* face; // a DejaVu file
        Rgba top, bottom; // the fill, from the capitals' tops to the baseline
        float outline;    // pixels; 0 for none
        Rgba outlineColor;
        int32_t shadowX, shadowY;
        float shadowBlur;
        Rgba shadowColor; // alpha 0 for none
        // Blank rows added above the face, which make the line taller and set
        // the glyphs lower in it.
        int32_t lead = 0;
    };

    static const std::vector<Look>& Looks();
    static const Look* Find(const std::string& id);

    // Writes the descriptor and atlas into folder; false with a message.
    static bool Write(const std::string& folder, const Look& look, std::string* error);
};

} // namespace DataGen
