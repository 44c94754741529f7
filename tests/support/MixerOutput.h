#pragma once

#include "platform/audio/AudioMixer.h"

#include <cstdint>
#include <vector>

namespace Vela::Testing::MixerOutput
{

// The next frames the mixer plays: 16-bit stereo, left and right interleaved.
inline std::vector<int16_t> Render(uint32_t frames)
{
    std::vector<int16_t> out(frames * 2);
    Platform::AudioMixer::Instance().Render(out.data(), frames);
    return out;
}

// The left samples of interleaved stereo.
inline std::vector<int16_t> Left(const std::vector<int16_t>& stereo)
{
    std::vector<int16_t> left;
    for (size_t i = 0; i < stereo.size(); i += 2)
        left.push_back(stereo[i]);
    return left;
}

} // namespace Vela::Testing::MixerOutput
