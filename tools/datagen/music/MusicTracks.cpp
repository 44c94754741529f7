#include "tools/datagen/music/MusicTracks.h"

#include "tools/datagen/music/Instruments.h"
#include "tools/datagen/music/OggWriter.h"

#include <cmath>
#include <map>
#include <tuple>

namespace DataGen
{

namespace
{

const std::vector<int32_t> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int32_t> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int32_t> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int32_t> kMixolydian = {0, 2, 4, 5, 7, 9, 10};

using Comp = TrackStyle::Comp;
using Bass = TrackStyle::Bass;
using Drums = TrackStyle::Drums;

} // namespace

const std::vector<TrackStyle>& MusicTracks::Styles()
{
    static const std::vector<TrackStyle> kStyles = {
        // The menu: unhurried, in F, flute over an electric piano.
        {"menu_sample.ogg",
         100,
         4,
         65,
         kMajor,
         {{0, 5, 3, 4, 0, 5, 1, 4}, {3, 4, 2, 5, 1, 4, 0, 0}},
         {0, 1, 0},
         Instrument::kFlute,
         Instrument::kElectricPiano,
         Comp::kBlock,
         Instrument::kBass,
         Bass::kRootFifth,
         Drums::kLight,
         true,
         0.0,
         11},
        // Bright and quick in C: a square lead over plucked arpeggios.
        {"game_sample.ogg",
         126,
         4,
         72,
         kMajor,
         {{0, 4, 5, 3, 0, 4, 5, 3}, {5, 3, 0, 4, 5, 3, 1, 4}},
         {0, 0, 1, 0},
         Instrument::kSquareLead,
         Instrument::kPluck,
         Comp::kArpeggio,
         Instrument::kSynthBass,
         Bass::kEighths,
         Drums::kPop,
         false,
         0.0,
         22},
        // A swung D dorian groove: marimba, organ chords, a walking bass.
        {"game_sample2.ogg",
         120,
         4,
         74,
         kDorian,
         {{0, 3, 0, 3, 4, 3, 0, 6}, {3, 3, 0, 0, 4, 4, 6, 6}},
         {0, 0, 1, 0},
         Instrument::kMarimba,
         Instrument::kOrgan,
         Comp::kOffbeat,
         Instrument::kBass,
         Bass::kWalking,
         Drums::kPop,
         false,
         0.35,
         33},
        // Driving A minor: bells and a square lead, four on the floor.
        {"game_sample3.ogg",
         140,
         4,
         69,
         kMinor,
         {{0, 5, 2, 6, 0, 5, 2, 6}, {3, 4, 0, 0, 3, 4, 6, 6}},
         {0, 0, 1, 0},
         Instrument::kBell,
         Instrument::kPluck,
         Comp::kArpeggio,
         Instrument::kSynthBass,
         Bass::kEighths,
         Drums::kFour,
         true,
         0.0,
         44},
        // A waltz in G: flute and electric piano.
        {"game_sample4.ogg",
         150,
         3,
         67,
         kMajor,
         {{0, 3, 4, 0, 5, 1, 4, 0}, {3, 0, 3, 4, 5, 2, 1, 4}, {5, 5, 3, 3, 1, 4, 0, 0}},
         {0, 0, 1, 0, 2, 0},
         Instrument::kFlute,
         Instrument::kElectricPiano,
         Comp::kWaltz,
         Instrument::kBass,
         Bass::kWaltz,
         Drums::kWaltz,
         false,
         0.0,
         55},
        // An island lilt in B flat mixolydian: marimba, organ on the off-beats, one-drop drums.
        {"game_sample5.ogg",
         112,
         4,
         70,
         kMixolydian,
         {{0, 6, 3, 0, 0, 6, 3, 4}, {3, 3, 0, 0, 4, 6, 0, 0}},
         {0, 0, 1, 0},
         Instrument::kMarimba,
         Instrument::kOrgan,
         Comp::kOffbeat,
         Instrument::kBass,
         Bass::kSyncopated,
         Drums::kOneDrop,
         true,
         0.2,
         66},
    };
    return kStyles;
}

LoopBuffer MusicTracks::Render(const TrackStyle& style)
{
    // Tempos are chosen so that a beat is a whole number of samples.
    const double samplesPerBeat = kRate * 60.0 / style.bpm;
    const size_t frames = static_cast<size_t>(
        std::lround(samplesPerBeat * style.beatsPerBar * Composer::Bars(style)));
    LoopBuffer mix(kRate, frames);
    const std::vector<NoteEvent> notes = Composer::Compose(style);
    // Sections repeat, and with them their notes: each different note is
    // rendered once. Each takes the next of four noise seeds, so that the
    // hits of a noisy voice differ a little.
    std::map<std::tuple<Instrument, double, double, double>, std::vector<float>> rendered;
    // The drums stay dry and close; the rest sits in a room, so it goes first.
    for (bool drums : {false, true})
    {
        for (const NoteEvent& note : notes)
        {
            if ((note.instrument >= Instrument::kKick) != drums)
                continue;
            // Swing delays the eighths between the beats.
            double beat = note.beat;
            const double within = beat - std::floor(beat);
            if (std::fabs(within - 0.5) < 1e-6)
                beat += style.swing * (1.0 / 6.0);
            const size_t at = static_cast<size_t>(std::lround(beat * samplesPerBeat));
            const double seconds = note.beats * 60.0 / style.bpm;
            const auto key = std::make_tuple(note.instrument, note.pitch, seconds, note.velocity);
            auto found = rendered.find(key);
            if (found == rendered.end())
            {
                const uint32_t take = style.seed * 4 + static_cast<uint32_t>(rendered.size() % 4);
                found = rendered
                            .emplace(key, Instruments::Note(note.instrument, kRate, note.pitch,
                                                            seconds, note.velocity, take))
                            .first;
            }
            mix.Add(found->second, at, note.gain * (drums ? 0.85 : 1.0), note.pan);
        }
        if (!drums)
            mix.Reverb(1.4, 0.22);
    }
    mix.Master(0.16);
    return mix;
}

bool MusicTracks::Write(const std::string& folder, const TrackStyle& style)
{
    const LoopBuffer track = Render(style);
    return OggWriter::Write(folder + "/" + style.file, track.Left(), track.Right(), kRate, 0.0f);
}

} // namespace DataGen
