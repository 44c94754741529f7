#pragma once

#include "tools/datagen/art/Path.h"
#include "tools/datagen/art/Rgba.h"

#include <cstdint>

namespace DataGen
{

// The eight bird colours as the game's colour table has them, each with a
// mark of its own so that the birds are told apart by shape as well as by
// colour: 0 ring, 1 heart, 2 star, 3 leaf, 4 drop, 5 diamond, 6 moon, 7 cross.
// Colour 8 is the black last bird of a chain.
class BirdColors
{
public:
    static constexpr int32_t kCount = 8;

    static Rgba Body(int32_t color);
    // A lighter tone for the belly and a darker one for the outline and wings.
    static Rgba Belly(int32_t color);
    static Rgba Shade(int32_t color);
    // The colour the mark is drawn in, against the belly.
    static Rgba MarkInk(int32_t color);
    // The mark of a colour centred on a point, about size across.
    static Path Mark(int32_t color, Vec2 centre, double size);
};

} // namespace DataGen
