#pragma once

#include "tools/datagen/synth/Sound.h"

#include <string>
#include <vector>

namespace DataGen
{

// The game's sound effects, each synthesised to fit its name and brought to
// one loudness: 16-bit mono at 22050 Hz.
class SoundEffects
{
public:
    static constexpr int32_t kRate = 22050;
    // The level every effect's loudest 50 ms is brought to (root mean square).
    static constexpr double kLoudness = 0.2;

    // The file names (without extension) of every effect there is.
    static std::vector<std::string> Names();
    // The effect of a file name such as "shot"; false when there is none.
    static bool Make(const std::string& name, Sound* out);
};

} // namespace DataGen
