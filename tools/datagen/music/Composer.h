#pragma once

#include "tools/datagen/music/Instruments.h"

#include <cstdint>
#include <vector>

namespace DataGen
{

// How one piece is made: its key, metre and chords, and what each part plays.
struct TrackStyle
{
    enum class Comp
    {
        kBlock,    // chords struck on the strong beats
        kOffbeat,  // short chords between the beats
        kArpeggio, // the chord's notes one after another in eighths
        kWaltz,    // chords on the second and third beats
    };
    enum class Bass
    {
        kRootFifth,
        kWalking,
        kEighths,
        kWaltz,
        kSyncopated,
    };
    enum class Drums
    {
        kLight,  // shaker and a soft kick
        kPop,    // kick, snare on two and four, hats
        kFour,   // kick on every beat, claps, open hats between
        kWaltz,  // kick on one, hats on two and three
        kOneDrop // kick and snare together on three
    };

    const char* file;
    int32_t bpm;
    int32_t beatsPerBar;
    int32_t root;               // MIDI note of the key's root, in the melody's octave
    std::vector<int32_t> scale; // semitones of the mode above the root
    std::vector<std::vector<int32_t>> sections; // chord degrees (from 0), one per bar
    std::vector<int32_t> form;                  // the sections in playing order
    Instrument lead, comp;
    Comp compStyle;
    Instrument bass;
    Bass bassStyle;
    Drums drums;
    bool pad;     // a soft pad holds the chords
    double swing; // 0 straight, 1 full triplet swing of the eighths
    uint32_t seed;
};

struct NoteEvent
{
    Instrument instrument;
    double beat;  // from the start of the piece
    double beats; // held
    double pitch;
    double velocity;
    double gain;
    double pan;
};

// Writes the notes of a piece from its style: a melody built from a short
// motif that returns, with answers and a cadence at the end of each
// section; chords, bass and drums in the style's patterns, with a fill at
// the end of each section. The same style always gives the same notes.
class Composer
{
public:
    static std::vector<NoteEvent> Compose(const TrackStyle& style);
    static int32_t Bars(const TrackStyle& style);
};

} // namespace DataGen
