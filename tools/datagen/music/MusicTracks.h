#pragma once

#include "tools/datagen/music/Composer.h"
#include "tools/datagen/music/LoopBuffer.h"

#include <string>
#include <vector>

namespace DataGen
{

// The game's six music tracks: the menu's and five for play, each a
// minute or so that loops without a seam.
class MusicTracks
{
public:
    static constexpr int32_t kRate = 44100;

    static const std::vector<TrackStyle>& Styles();
    // The whole loop of a track, mixed and mastered.
    static LoopBuffer Render(const TrackStyle& style);
    // Renders and encodes a track into folder/<file>; false when it cannot be written.
    static bool Write(const std::string& folder, const TrackStyle& style);
};

} // namespace DataGen
