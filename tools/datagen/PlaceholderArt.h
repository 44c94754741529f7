#pragma once

#include "platform/cursor/CursorImage.h"
#include "tools/datagen/DataNames.h"
#include "tools/datagen/ImageLists.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DataGen
{

// The stand-in art of the data set: each kind of asset comes from one
// function here, so real art can replace the kinds one at a time under the
// same names and sizes.
class PlaceholderArt
{
public:
    // Cursor file 0 to 13: the eight bird colours, then the special birds.
    static std::vector<uint8_t> Cursor(int32_t index);
    // The picture of a cursor, 32 x 32.
    static Platform::CursorImage CursorPicture(int32_t index);

    // The picture of an image-list entry: width x (height x frames) pixels,
    // drawn by the function of the entry's kind.
    static bool WriteListPicture(const std::string& file, const ListEntry& entry);
};

} // namespace DataGen
