#pragma once

#include <string>

namespace DataGen
{

class Picture;

// Writes pictures under a path without extension, in the format the game's
// image loader finds by name.
class PictureFile
{
public:
    // "<base>.png".
    static bool WritePng(const Picture& picture, const std::string& base);
    // Large pictures as whichever is smaller on disk: a PNG, or a JPEG with
    // its alpha as a grey PNG beside it.
    static bool WriteSmallest(const Picture& picture, const std::string& base);
};

} // namespace DataGen
