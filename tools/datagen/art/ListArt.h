#pragma once

#include "tools/datagen/ImageLists.h"

#include <string>

namespace DataGen
{

// The pictures of the image lists, drawn by the function of each entry's
// kind at the entry's size and cell layout.
class ListArt
{
public:
    // Writes the picture of an entry below base (no extension); large
    // pictures as the smaller of PNG and JPEG with alpha.
    static bool Write(const std::string& base, const ListEntry& entry);
};

} // namespace DataGen
