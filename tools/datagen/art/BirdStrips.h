#pragma once

#include "tools/datagen/ImageLists.h"
#include "tools/datagen/art/Picture.h"

namespace DataGen
{

// Every animation strip of the birds, frame by frame: the poses the image
// lists name (the entry's a is the colour, b the pose), each a short piece
// of motion that runs round or plays one way as the game plays it.
class BirdStrips
{
public:
    static Picture Draw(const ListEntry& entry);
};

} // namespace DataGen
