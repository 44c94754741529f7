#pragma once

#include "tools/datagen/ImageLists.h"
#include "tools/datagen/art/Picture.h"

namespace DataGen
{

// The special birds, the bonus badges chain birds carry, the glow behind
// them, the coin and the gems; each a strip of a few frames that flickers,
// pulses, shimmers or turns.
class BonusArt
{
public:
    // Entries of kind icon (a: 0 the glow, 1 to 15 the bonuses, 17 to 27 the
    // special birds, at 46 pixels in flight and 36 waiting in the gun).
    static Picture Icon(const ListEntry& entry);
    static Picture Coin(const ListEntry& entry);
    static Picture Diamond(const ListEntry& entry);
};

} // namespace DataGen
