#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DataGen
{

// Encodes stereo float samples as an Ogg Vorbis file (variable bit rate of
// the given quality, -0.1 to 1). The stream's serial number is fixed, so the
// same samples always give the same bytes.
class OggWriter
{
public:
    static bool Write(const std::string& path, const std::vector<float>& left,
                      const std::vector<float>& right, int32_t rate, float quality);
    // One or two channels of the same length. A page per packet gives short files
    // several pages, as readers under test want.
    static bool Write(const std::string& path, const std::vector<std::vector<float>>& channels,
                      int32_t rate, float quality, bool pagePerPacket);
};

} // namespace DataGen
