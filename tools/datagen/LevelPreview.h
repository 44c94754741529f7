#pragma once

#include <string>

namespace DataGen
{

// Contact sheets of the generated boards for the level designer's eye: one
// PNG per mode and level file number, its ten levels at half size, as a
// variant shows them (paths, track piece starts, tubes, coins, deflectors,
// end figures; maps: their spots).
class LevelPreview
{
public:
    // Run from the folder holding data/ (the data file paths are relative);
    // false with a reason on failure.
    static bool Write(const std::string& out, int32_t variant, std::string* error);
};

} // namespace DataGen
