#pragma once

#include "tools/datagen/DataNames.h"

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
};

} // namespace DataGen
