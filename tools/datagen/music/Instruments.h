#pragma once

#include <cstdint>
#include <vector>

namespace DataGen
{

enum class Instrument
{
    kElectricPiano,
    kPluck,
    kMarimba,
    kBell,
    kSquareLead,
    kFlute,
    kPad,
    kBass,
    kSynthBass,
    kOrgan,
    kKick,
    kSnare,
    kHat,
    kShaker,
    kClap,
};

// The voices of the music: each note rendered on its own as a mono signal,
// held for its length and then left to ring out.
class Instruments
{
public:
    // pitch is a MIDI note number (69 is A4); velocity 0 to 1; the seed
    // varies the noise of the noisy voices.
    static std::vector<float> Note(Instrument instrument, int32_t rate, double pitch,
                                   double seconds, double velocity, uint32_t seed);
};

} // namespace DataGen
