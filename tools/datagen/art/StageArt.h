#pragma once

#include "tools/datagen/DataNames.h"
#include "tools/datagen/art/Picture.h"

#include <cstdint>
#include <string>

namespace DataGen
{

// The pictures of the five stage folders: the three background layers, the
// poles, the track pieces, tubes and connectors the paths are drawn with, and
// the warning and deadline pieces of the arcade mode. Each stage has a
// landscape of its own: a meadow, a lagoon, a canyon, a mountain lake and a
// dusk.
class StageArt
{
public:
    // The picture of a folder entry (path inside the folder, no extension).
    static Picture Draw(const std::string& name, Size size, int32_t stage);
    // Draws it and writes it below base (no extension): the layers as the
    // smaller of PNG and JPEG with alpha, everything else as PNG.
    static bool Write(const std::string& base, const std::string& name, Size size, int32_t stage);

private:
    static Picture FarLayer(Size size, int32_t stage);
    static Picture MiddleLayer(Size size, int32_t stage);
    static Picture NearLayer(Size size, int32_t stage);
    static Picture Pole(Size size, int32_t stage, int32_t variant);
    static Picture TrackPiece(const std::string& name, Size size, int32_t stage);
    static Picture Tube(const std::string& name, Size size, int32_t stage);
    static Picture Connector(int32_t number, Size size, int32_t stage);
    static Picture Warning(Size size, int32_t stage);
    static Picture Deadline(Size size, int32_t stage);
    static Picture DeadlineConnector(Size size, int32_t stage);
};

} // namespace DataGen
