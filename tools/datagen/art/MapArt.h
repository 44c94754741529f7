#pragma once

#include "tools/datagen/ImageLists.h"
#include "tools/datagen/art/Picture.h"

namespace DataGen
{

// The stage map and its spots and clouds, the water and islands of the
// lagoon stages, the tips' pictures, the levels' decor and the help and
// credits illustrations.
class MapArt
{
public:
    static Picture MapPicture(const ListEntry& entry);
    static Picture MapSpots(const ListEntry& entry);
    static Picture Cloud(const ListEntry& entry);
    static Picture Water(const ListEntry& entry);
    static Picture Island(const ListEntry& entry);
    static Picture Tip(const ListEntry& entry);
    static Picture Decor(const ListEntry& entry);
    static Picture Illustration(const ListEntry& entry);
};

} // namespace DataGen
