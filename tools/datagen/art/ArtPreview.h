#pragma once

#include <string>

namespace DataGen
{

// Contact sheets of the generated art, read back from the data set the way
// the game reads it: each stage's background put together as the stage
// background draws it, with its poles, track pieces and tubes laid out as a
// level lays them out.
class ArtPreview
{
public:
    // Reads below the working folder (the program folder) and writes PNG
    // sheets into out; false with a message when a picture is missing.
    static bool Write(const std::string& out, std::string* error);
};

} // namespace DataGen
