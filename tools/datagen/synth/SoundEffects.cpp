/*
 * Synthesises a set of short sound effects from code alone, each one a recipe that layers tones,
 * bells and filtered noise. A table pairs a name and a length with a recipe, and small helpers
 * supply the shapes that several recipes share. Make looks a name up, hands the recipe a fresh
 * buffer of the stated length, then levels and fades the result. Noise seeds are fixed or derived
 * from the arguments, and no recipe keeps state between calls, so the effects can be made in any
 * order.
 */
#include "tools/datagen/synth/SoundEffects.h"

#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
// Every buffer here, whether the effect itself or a part mixed into it, is created at this one
// rate, so Add joins samples with the same spacing.
constexpr int32_t kRate = SoundEffects::kRate;
using Kind = Biquad::Kind;

// Counts semitones from A4, so N(0) is 440 Hz, N(12) is 880 and N(-12) is 220. Recipes use it
// where notes must be in tune with each other, and plain hertz elsewhere.
double N(double semitones)
{
    return Sound::Note(semitones);
}

// The four values follow the field order of Envelope: attack, decay, sustain, release. Sustain is
// a level and the others are seconds. A sustain of 0 lets the sound die away by itself, however
// long the note is.
const Envelope kPluck{0.002, 0.08, 0, 0.01};
const Envelope kClick{0.0005, 0.004, 0, 0.002};
const Envelope kBell{0.002, 0.3, 0, 0.05};

// A short burst of noise through a filter, added to s.
void FilteredNoise(Sound& s, double start, double length, double gain, const Envelope& env,
                   uint32_t seed, Kind kind, const std::function<double(double)>& hz,
                   double q = 0.707, double colour = 0)
{
    // The noise gets a buffer of its own because Filter reshapes whatever is already in the
    // stretch it covers. Run on s directly, it would also colour the layers added earlier.
    Sound part(kRate, length);
    part.Noise(0, length, gain, env, seed, colour);
    // The time passed to hz counts from the start of this burst, not from the start of s, so a
    // sweep is the same wherever the burst is placed.
    part.Filter(kind, 0, length, hz, q);
    // The gain was applied when the noise was made, so the part is mixed in unchanged.
    s.Add(part, start, 1.0);
}

void Knock(Sound& s, double start, double hz, double gain)
{
    // Three sines near the ratios 1, 2.76 and 5.4 imitate a struck bar, whose overtones are not
    // whole multiples. For hz 240 they start at 240, 662 and 1296 Hz. The higher ones are quieter
    // and fade faster (50, 25 and 12 ms), which makes the hit dull quickly.
    s.Tone(start, 0.25, Wave::kSine, hz, hz * 0.97, 0.6 * gain, {0.0005, 0.05, 0, 0.01});
    s.Tone(start, 0.2, Wave::kSine, hz * 2.76, hz * 2.7, 0.3 * gain, {0.0005, 0.025, 0, 0.01});
    s.Tone(start, 0.15, Wave::kSine, hz * 5.4, hz * 5.3, 0.15 * gain, {0.0005, 0.012, 0, 0.01});
    // The whole part of the pitch serves as the noise seed, so knocks of different pitch get
    // different clicks while the same knock always repeats exactly. This needs hz to be
    // non-negative.
    FilteredNoise(s, start, 0.02, 0.5 * gain, kClick, static_cast<uint32_t>(hz), Kind::kHighPass,
                  [](double) { return 2500.0; });
}

// The decay scales with the length, so short and long chirps keep the same shape: 0.09 s gives a
// decay of 54 ms. The 45 Hz vibrato fits about four cycles into that time and is heard as a trill
// rather than a wobble.
void Chirp(Sound& s, double start, double from, double to, double length, double gain)
{
    s.Tone(start, length, Wave::kSine, from, to, gain, {0.004, length * 0.6, 0.3, 0.02}, 45, 0.8);
}

// The bright two-note chime every bonus starts with.
void Pickup(Sound& s, double start, double root)
{
    s.Bell(start, 0.4, N(root), 2.0, 0.9, 0.3, kBell);
    // The second note is a fifth (7 semitones) higher and enters while the first still rings. With
    // root 10 the pair is about 784 and 1175 Hz.
    s.Bell(start + 0.07, 0.45, N(root + 7), 2.0, 0.9, 0.3, kBell);
}

void Arpeggio(Sound& s, double start, const std::vector<double>& notes, double step, Wave wave,
              double gain, const Envelope& env, double length)
{
    // Note i starts at start + i * step, whatever the length, so notes overlap when length exceeds
    // step. Four notes with step 0.09 and length 0.3 start at 0, 0.09, 0.18 and 0.27 and end at
    // 0.57. An empty list adds nothing.
    for (size_t i = 0; i < notes.size(); ++i)
        s.Tone(start + i * step, length, wave, N(notes[i]), N(notes[i]), gain, env);
}

void Whoosh(Sound& s, double start, double length, double gain, double from, double to,
            uint32_t seed)
{
    // Attack, decay and release are shares of the length, so the swell peaks just before the
    // middle at any duration. The band moves evenly in pitch: from 400 to 4000 Hz over 0.6 s it
    // passes 1265 Hz at 0.3 s. Both ends must be above zero, and so must length, since the sweep
    // divides by from and by length.
    FilteredNoise(
        s, start, length, gain, {length * 0.45, length * 0.3, 0, length * 0.3}, seed,
        Kind::kBandPass, [=](double t) { return from * std::pow(to / from, t / length); }, 1.4,
        0.2);
}

void Sparkles(Sound& s, double start, double span, int32_t count, double low, uint32_t seed)
{
    // A small generator seeded by the caller scatters the bells, so the same seed gives the same
    // pattern on every run. Unsigned arithmetic wraps by definition, which the steps below rely
    // on.
    uint32_t state = seed * 747796405u + 1u;
    for (int32_t i = 0; i < count; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // The low 8 bits are dropped because they repeat with a short period in this kind of
        // generator. The start falls on one of 1000 steps across span, so the last bell begins
        // before start + span but rings for 0.25 s more; leave that much room in the effect.
        const double at = start + span * ((state >> 8) % 1000) / 1000.0;
        state = state * 1664525u + 1013904223u;
        // A second draw picks the pitch apart from the time, from low up to 11 semitones above it.
        const double note = low + ((state >> 8) % 12);
        s.Bell(at, 0.25, N(note), 3.5, 0.6, 0.12, {0.004, 0.08, 0, 0.02});
    }
}

// The recipe is a plain function pointer, so the lambdas in the table must capture nothing. The
// length is stated beside it because the buffer is created before the recipe runs, and it must
// leave room for the last note and any reverb tail.
struct Effect
{
    const char* name;
    double seconds;
    void (*make)(Sound&);
};

// The order here is the order Names reports. Make stops at the first match, so a second entry with
// the same name would never be reached. A new effect needs only a new entry.
const Effect kEffects[] = {
    {"button", 0.14,
     [](Sound& s)
     {
         s.Tone(0, 0.06, Wave::kSine, 1400, 900, 0.6, {0.001, 0.025, 0, 0.005});
         s.Tone(0, 0.08, Wave::kTriangle, 700, 600, 0.4, {0.001, 0.03, 0, 0.005});
         FilteredNoise(s, 0, 0.01, 0.3, kClick, 1, Kind::kHighPass, [](double) { return 3000.0; });
     }},
    {"slide", 0.6,
     [](Sound& s)
     {
         // Half a sine wave moves the band from 450 Hz up to 2650 at 0.3 s and back to 450 at the
         // end. The 0.6 in the sweep must stay equal to the length of the noise.
         FilteredNoise(
             s, 0, 0.6, 0.9, {0.25, 0.2, 0, 0.2}, 2, Kind::kBandPass,
             [](double t) { return 450 + 2200 * std::sin(kPi * t / 0.6); }, 1.3, 0.3);
     }},
    {"shot", 0.28,
     [](Sound& s)
     {
         s.Tone(0, 0.18, Wave::kTriangle, 1100, 260, 0.7, {0.001, 0.06, 0, 0.02});
         // The cutoff drops from 5400 Hz toward 400 and is already near 2240 after 40 ms, so the
         // bright crack turns dull almost at once.
         FilteredNoise(s, 0, 0.14, 0.6, {0.001, 0.035, 0, 0.01}, 3, Kind::kLowPass,
                       [](double t) { return 400 + 5000 * std::exp(-t * 25); });
         s.Tone(0, 0.04, Wave::kSine, 180, 90, 0.5, {0.001, 0.015, 0, 0.005});
     }},
    {"swap", 0.22,
     [](Sound& s)
     {
         s.Tone(0, 0.08, Wave::kTriangle, N(7), N(7), 0.5, kPluck);
         // The second note, a fourth higher, starts 10 ms before the first ends so that no gap is
         // heard. The quiet square wave below doubles it for some edge.
         s.Tone(0.07, 0.12, Wave::kTriangle, N(12), N(12), 0.5, kPluck);
         s.Tone(0.07, 0.12, Wave::kSquare, N(12), N(12), 0.1, kPluck);
     }},
    {"gun_move", 0.2,
     [](Sound& s)
     {
         FilteredNoise(
             s, 0, 0.14, 0.8, {0.01, 0.04, 0, 0.02}, 4, Kind::kBandPass,
             [](double t) { return 1400 + 3000 * t; }, 3);
         s.Tone(0.1, 0.06, Wave::kSquare, 180, 120, 0.25, {0.001, 0.02, 0, 0.005});
     }},
    {"stolb_0", 0.3, [](Sound& s) { Knock(s, 0, 240, 1); }},
    {"stolb_1", 0.3, [](Sound& s) { Knock(s, 0, 285, 1); }},
    {"stolb_2", 0.3, [](Sound& s) { Knock(s, 0, 205, 1); }},
    {"inter_0", 0.22,
     [](Sound& s)
     {
         // The three inter effects share envelopes and gains and differ only in pitch, so they
         // sound like variants of one event. Keep them in step when changing one.
         s.Tone(0, 0.15, Wave::kSine, 320, 140, 0.8, {0.002, 0.05, 0, 0.01});
         s.Tone(0, 0.03, Wave::kTriangle, 1800, 1800, 0.15, {0.001, 0.008, 0, 0.005});
     }},
    {"inter_1", 0.22,
     [](Sound& s)
     {
         s.Tone(0, 0.15, Wave::kSine, 360, 150, 0.8, {0.002, 0.05, 0, 0.01});
         s.Tone(0, 0.03, Wave::kTriangle, 2000, 2000, 0.15, {0.001, 0.008, 0, 0.005});
     }},
    {"inter_2", 0.22,
     [](Sound& s)
     {
         s.Tone(0, 0.15, Wave::kSine, 290, 130, 0.8, {0.002, 0.05, 0, 0.01});
         s.Tone(0, 0.03, Wave::kTriangle, 1650, 1650, 0.15, {0.001, 0.008, 0, 0.005});
     }},
    {"sl0_0", 0.4,
     [](Sound& s)
     {
         // Each of the three sl0 variants puts a soft noise burst under two chirps, with its own
         // seed and its own chirp contour: up then down here, twice up in the next, slower up then
         // down in the last.
         FilteredNoise(
             s, 0, 0.25, 0.5, {0.002, 0.05, 0, 0.05}, 5, Kind::kLowPass,
             [](double) { return 2500.0; }, 0.7, 0.5);
         Chirp(s, 0.01, 2600, 3800, 0.09, 0.45);
         Chirp(s, 0.12, 3500, 2500, 0.09, 0.4);
     }},
    {"sl0_1", 0.4,
     [](Sound& s)
     {
         FilteredNoise(
             s, 0, 0.25, 0.5, {0.002, 0.05, 0, 0.05}, 6, Kind::kLowPass,
             [](double) { return 2500.0; }, 0.7, 0.5);
         Chirp(s, 0.01, 3000, 4200, 0.08, 0.45);
         Chirp(s, 0.1, 3000, 4200, 0.08, 0.4);
     }},
    {"sl0_2", 0.4,
     [](Sound& s)
     {
         FilteredNoise(
             s, 0, 0.25, 0.5, {0.002, 0.05, 0, 0.05}, 7, Kind::kLowPass,
             [](double) { return 2500.0; }, 0.7, 0.5);
         Chirp(s, 0.01, 2300, 3200, 0.12, 0.45);
         Chirp(s, 0.15, 2800, 2000, 0.1, 0.35);
     }},
    {"sl1", 0.5,
     [](Sound& s)
     {
         s.Tone(0, 0.06, Wave::kSine, 600, 200, 0.6, {0.001, 0.02, 0, 0.005});
         // From sl1 to sl4 the main bell climbs a major chord: notes 15, 19, 22 and 27, or about
         // 1047, 1319, 1568 and 2093 Hz. The opening thump rises too, and the last two add
         // sparkles, so each step sounds like more than the one before.
         s.Bell(0.02, 0.45, N(15), 3.5, 1.2, 0.4, {0.002, 0.15, 0, 0.05});
         s.Bell(0.05, 0.4, N(22), 3.5, 1.0, 0.15, {0.002, 0.12, 0, 0.05});
     }},
    {"sl2", 0.5,
     [](Sound& s)
     {
         s.Tone(0, 0.06, Wave::kSine, 650, 220, 0.6, {0.001, 0.02, 0, 0.005});
         s.Bell(0.02, 0.45, N(19), 3.5, 1.2, 0.4, {0.002, 0.15, 0, 0.05});
         s.Bell(0.05, 0.4, N(26), 3.5, 1.0, 0.15, {0.002, 0.12, 0, 0.05});
     }},
    {"sl3", 0.55,
     [](Sound& s)
     {
         s.Tone(0, 0.06, Wave::kSine, 700, 240, 0.6, {0.001, 0.02, 0, 0.005});
         s.Bell(0.02, 0.5, N(22), 3.5, 1.2, 0.4, {0.002, 0.15, 0, 0.05});
         s.Bell(0.05, 0.45, N(29), 3.5, 1.0, 0.15, {0.002, 0.12, 0, 0.05});
         Sparkles(s, 0.08, 0.2, 3, 27, 31);
     }},
    {"sl4", 0.65,
     [](Sound& s)
     {
         s.Tone(0, 0.06, Wave::kSine, 760, 260, 0.6, {0.001, 0.02, 0, 0.005});
         s.Bell(0.02, 0.6, N(27), 3.5, 1.2, 0.4, {0.002, 0.18, 0, 0.05});
         s.Bell(0.05, 0.5, N(31), 3.5, 1.0, 0.2, {0.002, 0.15, 0, 0.05});
         Sparkles(s, 0.08, 0.3, 6, 27, 41);
     }},
    {"cici", 0.4,
     [](Sound& s)
     {
         Chirp(s, 0, 3200, 4200, 0.08, 0.5);
         Chirp(s, 0.13, 3300, 4400, 0.1, 0.5);
     }},
    {"bomb", 1.4,
     [](Sound& s)
     {
         // The cutoff falls from 5150 Hz to about 225 at the end, leaving a rumble under the sine
         // that drops from 95 to 36 Hz.
         FilteredNoise(
             s, 0, 1.4, 1.0, {0.003, 0.35, 0, 0.2}, 8, Kind::kLowPass,
             [](double t) { return 150 + 5000 * std::exp(-3 * t); }, 0.8, 0.6);
         s.Tone(0, 0.6, Wave::kSine, 95, 36, 1.0, {0.002, 0.18, 0, 0.05});
         // Drive works on the whole mix, so it comes after both layers and before the reverb. The
         // other way round, it would distort the reverb tail as well.
         s.Drive(2.2);
         s.Reverb(1.2, 0.2);
     }},
    {"dbomb", 0.55,
     [](Sound& s)
     {
         Sound hic(kRate, 0.2);
         // The pitch rises in a straight line from 220 to 604 Hz over the 0.16 s. The part has its
         // own buffer so that the band-pass below leaves the bubbles alone.
         hic.ToneCurve(0, 0.16, Wave::kSaw, [](double t) { return 220 + 2400 * t; }, 0.6,
                       {0.005, 0.06, 0, 0.02});
         hic.Filter(Kind::kBandPass, 900, 2.0);
         s.Add(hic, 0, 1.5);
         // The product modulo 5 shuffles the starting pitches to 700, 1020, 1340, 860 and 1180 Hz,
         // while the end pitches climb steadily from 1300 to 1940. The bubbles seem random but are
         // the same every time.
         for (int32_t i = 0; i < 5; ++i)
             s.Tone(0.18 + i * 0.06, 0.05, Wave::kSine, 700 + 160 * ((i * 7) % 5), 1300 + 160 * i,
                    0.25, {0.002, 0.02, 0, 0.005});
     }},
    {"black_kaput", 0.6,
     [](Sound& s)
     {
         FilteredNoise(
             s, 0, 0.25, 0.7, {0.001, 0.06, 0, 0.02}, 9, Kind::kBandPass,
             [](double) { return 1200.0; }, 1.0, 0.2);
         Sound wah(kRate, 0.55);
         wah.Tone(0, 0.5, Wave::kSquare, 320, 70, 0.5, {0.002, 0.2, 0, 0.05});
         // The closing filter ends at 550 Hz after 0.55 s. A longer stretch or a steeper slope
         // could take the cutoff to zero or below.
         wah.Filter(Kind::kLowPass, 0, 0.55, [](double t) { return 2200 - 3000 * t; });
         s.Add(wah, 0.02, 1.0);
     }},
    {"defeat", 1.9,
     [](Sound& s)
     {
         // Four notes fall by semitones, from about 392 to 330 Hz. The three arrays are read with
         // the same index, so they must keep the same length.
         const double notes[4] = {-2, -3, -4, -5};
         const double at[4] = {0, 0.3, 0.6, 0.9};
         const double length[4] = {0.28, 0.28, 0.28, 0.9};
         Sound voice(kRate, 1.9);
         for (int32_t i = 0; i < 4; ++i)
         {
             // Only the long last note wavers.
             const double vibrato = i == 3 ? 5.5 : 0;
             voice.Tone(at[i], length[i], Wave::kSaw, N(notes[i]), N(notes[i]), 0.5,
                        {0.02, 0.3, 0.6, 0.08}, vibrato, 0.35);
             voice.Tone(at[i], length[i], Wave::kSquare, N(notes[i] - 12), N(notes[i] - 12), 0.2,
                        {0.02, 0.3, 0.6, 0.08}, vibrato, 0.35);
         }
         // The cutoff swings between 400 and 1400 Hz about 1.4 times a second. It runs over the
         // finished voice, so the swing carries on across the notes instead of restarting with
         // each.
         voice.Filter(
             Kind::kLowPass, 0, 1.9, [](double t) { return 900 + 500 * std::sin(t * 9); }, 1.5);
         s.Add(voice, 0, 1.0);
         s.Reverb(1.0, 0.25);
     }},
    {"win", 1.7,
     [](Sound& s)
     {
         Arpeggio(s, 0, {3, 7, 10, 15}, 0.09, Wave::kSquare, 0.16, {0.002, 0.2, 0, 0.02}, 0.3);
         Arpeggio(s, 0, {3, 7, 10, 15}, 0.09, Wave::kTriangle, 0.3, {0.002, 0.25, 0, 0.02}, 0.3);
         // The notes of the arpeggio return together as a ringing chord once the last of them has
         // begun at 0.27 s.
         for (double note : {3.0, 7.0, 10.0, 15.0})
             s.Bell(0.4, 1.2, N(note), 2.0, 0.7, 0.16, {0.004, 0.5, 0, 0.2});
         Sparkles(s, 0.45, 0.8, 8, 27, 51);
         s.Reverb(1.0, 0.2);
     }},
    {"start", 0.8,
     [](Sound& s)
     {
         Arpeggio(s, 0, {-2, 3, 7, 10}, 0.07, Wave::kTriangle, 0.4, {0.002, 0.15, 0, 0.02}, 0.25);
         // The bell falls on the next beat of the arpeggio (4 * 0.07 = 0.28), so it is heard as
         // its fifth and top note.
         s.Bell(0.28, 0.5, N(15), 2.0, 0.8, 0.3, kBell);
     }},
    {"start_game", 1.9,
     [](Sound& s)
     {
         const double notes[5] = {3, 10, 19, 15, 22};
         // Each bell is shortened by its own delay, so all five end together at 1.6 s and the
         // reverb has the last 0.3 s to fade.
         for (int32_t i = 0; i < 5; ++i)
             s.Bell(i * 0.14, 1.6 - i * 0.14, N(notes[i]), 2.0, 1.4, 0.28, {0.002, 0.6, 0, 0.3});
         s.Tone(0.5, 1.3, Wave::kTriangle, N(-9), N(-9), 0.18, {0.2, 0.8, 0.4, 0.4});
         s.Tone(0.5, 1.3, Wave::kTriangle, N(-2), N(-2), 0.12, {0.2, 0.8, 0.4, 0.4});
         s.Reverb(1.3, 0.3);
     }},
    {"full_bar", 1.1,
     [](Sound& s)
     {
         // The glide is even in pitch, so it passes 800 Hz halfway between 400 and 1600. The chord
         // enters 50 ms before it ends, which joins the two.
         s.Tone(0, 0.5, Wave::kTriangle, 400, 1600, 0.35, {0.05, 0.5, 0.8, 0.05});
         for (double note : {15.0, 19.0, 22.0})
             s.Bell(0.45, 0.6, N(note), 2.0, 0.9, 0.2, {0.002, 0.3, 0, 0.1});
         Sparkles(s, 0.5, 0.4, 4, 30, 61);
     }},
    {"warning", 0.6,
     [](Sound& s)
     {
         Sound beep(kRate, 0.6);
         beep.Tone(0, 0.15, Wave::kSquare, 880, 880, 0.4, {0.003, 0.2, 0.8, 0.02});
         beep.Tone(0.22, 0.15, Wave::kSquare, 660, 660, 0.4, {0.003, 0.2, 0.8, 0.02});
         beep.Filter(Kind::kLowPass, 3000);
         s.Add(beep, 0, 1.0);
     }},
    {"out_screen", 0.55,
     [](Sound& s)
     {
         s.Tone(0, 0.5, Wave::kSine, 1600, 380, 0.5, {0.02, 0.3, 0.6, 0.12}, 7, 0.3);
         Whoosh(s, 0, 0.4, 0.2, 2500, 800, 10);
     }},
    {"brulik", 0.55,
     [](Sound& s)
     {
         s.Bell(0, 0.3, N(14), 2.0, 0.8, 0.4, {0.001, 0.12, 0, 0.03});
         s.Bell(0.07, 0.45, N(19), 2.0, 0.8, 0.45, {0.001, 0.25, 0, 0.1});
     }},
    {"open_mund", 0.5,
     [](Sound& s)
     {
         Sound creak(kRate, 0.5);
         // A sine inside the pitch curve shakes it by 10 Hz about 11 times a second while it
         // climbs from 85 to roughly 148 Hz. That unevenness makes it creak instead of glide.
         creak.ToneCurve(0, 0.45, Wave::kSaw,
                         [](double t) { return 85 + 140 * t + 10 * std::sin(t * 70); }, 0.6,
                         {0.05, 0.3, 0.6, 0.08});
         creak.Filter(
             Kind::kBandPass, 0, 0.5, [](double t) { return 500 + 900 * t; }, 1.5);
         s.Add(creak, 0, 1.5);
     }},
    {"close_mund", 0.35,
     [](Sound& s)
     {
         FilteredNoise(
             s, 0, 0.08, 0.6, {0.001, 0.02, 0, 0.01}, 11, Kind::kLowPass,
             [](double) { return 1500.0; }, 0.7, 0.3);
         s.Tone(0, 0.2, Wave::kSine, 170, 60, 0.8, {0.001, 0.06, 0, 0.02});
         FilteredNoise(s, 0.07, 0.05, 0.4, kClick, 12, Kind::kHighPass,
                       [](double) { return 2000.0; });
     }},
    {"non_sl", 0.3,
     [](Sound& s)
     {
         Sound bonk(kRate, 0.3);
         bonk.Tone(0, 0.2, Wave::kSine, 200, 150, 0.7, {0.001, 0.06, 0, 0.02});
         bonk.Tone(0, 0.1, Wave::kTriangle, 400, 300, 0.2, {0.001, 0.03, 0, 0.01});
         bonk.Filter(Kind::kLowPass, 1200);
         s.Add(bonk, 0, 1.0);
     }},
    {"rainbow", 1.3,
     [](Sound& s)
     {
         // A five-note scale has no harsh neighbours, so the overlapping bells stay pleasant. The
         // gain falls from 0.25 to 0.14 as the pitch rises, keeping the top from turning shrill.
         const double pentatonic[12] = {15, 17, 19, 22, 24, 27, 29, 31, 34, 36, 39, 41};
         for (int32_t i = 0; i < 12; ++i)
             s.Bell(i * 0.05, 0.4, N(pentatonic[i]), 2.0, 0.7, 0.25 - i * 0.01,
                    {0.001, 0.15, 0, 0.05});
         s.Reverb(1.1, 0.35);
     }},
    {"ninja", 0.45,
     [](Sound& s)
     {
         FilteredNoise(s, 0, 0.25, 0.7, {0.03, 0.08, 0, 0.05}, 13, Kind::kHighPass,
                       [](double t) { return 1500 + 12000 * t; });
         s.Bell(0.05, 0.38, 1800, 1.41, 2.5, 0.3, {0.001, 0.12, 0, 0.05});
     }},
    {"fenix", 1.2,
     [](Sound& s)
     {
         FilteredNoise(
             s, 0, 1.1, 0.7, {0.15, 0.4, 0.3, 0.3}, 14, Kind::kLowPass,
             [](double t) { return 800 + 2500 * t; }, 0.7, 0.4);
         Sound rise(kRate, 1.0);
         rise.Tone(0, 0.9, Wave::kSaw, 200, 700, 0.3, {0.1, 0.5, 0.6, 0.2});
         rise.Filter(Kind::kLowPass, 1800);
         s.Add(rise, 0.1, 1.0);
         // The modulo term makes the spacing uneven, with gaps of 68, 68 and 29 ms repeating, so
         // the clicks crackle rather than tick. Each has its own seed, or they would all be the
         // same click.
         for (int32_t i = 0; i < 18; ++i)
             FilteredNoise(s, 0.05 + i * 0.055 + (i % 3) * 0.013, 0.01, 0.35, kClick, 100 + i,
                           Kind::kHighPass, [](double) { return 3000.0; });
     }},
    {"recolor_fenix", 0.9,
     [](Sound& s)
     {
         // The curve adds an 8 Hz swing of 200 Hz to a straight rise from 800 to 2300 Hz. Tone
         // can't do this, as its glide and vibrato are both measured in pitch.
         s.ToneCurve(0, 0.8, Wave::kSine,
                     [](double t)
                     { return 800 + 1500 * t / 0.8 + 200 * std::sin(2 * kPi * 8 * t); },
                     0.35, {0.02, 0.3, 0.5, 0.1});
         Sparkles(s, 0.1, 0.6, 6, 24, 71);
         s.Reverb(0.9, 0.25);
     }},
    {"pause_tr", 0.8,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         Knock(s, 0.25, 900, 0.6);
         Knock(s, 0.45, 700, 0.6);
     }},
    {"slow_tr", 0.9,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         s.Tone(0.15, 0.7, Wave::kTriangle, 900, 260, 0.35, {0.02, 0.5, 0.6, 0.1}, 5, 0.6);
     }},
    {"back_tr", 0.9,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         // An attack of 0.4 s in a 0.5 s note, followed by a very quick decay, turns the usual
         // envelope around, so the noise swells and cuts off like a recording played backwards.
         FilteredNoise(
             s, 0.1, 0.5, 0.5, {0.4, 0.02, 0, 0.05}, 15, Kind::kBandPass,
             [](double t) { return 3000 - 3000 * t; }, 1.5);
         for (int32_t i = 0; i < 3; ++i)
             Chirp(s, 0.55 + i * 0.09, 2600 - i * 300, 1600 - i * 300, 0.07, 0.25);
     }},
    {"guide_tr", 0.9,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         // The ping is echoed in its own buffer, so the chime already in s is not repeated with
         // it. Echo has to follow Tone, since it works on the samples present.
         Sound ping(kRate, 0.8);
         ping.Tone(0, 0.2, Wave::kSine, 1250, 1250, 0.5, {0.002, 0.08, 0, 0.05});
         ping.Echo(0.13, 0.45, 0.6);
         s.Add(ping, 0.12, 1.0);
     }},
    {"up_tr", 0.8,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         Arpeggio(s, 0.15, {3, 7, 10, 15, 19}, 0.06, Wave::kTriangle, 0.3, kPluck, 0.2);
     }},
    {"rainbow_tr", 0.9,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         const double notes[8] = {22, 24, 27, 29, 31, 34, 36, 39};
         for (int32_t i = 0; i < 8; ++i)
             s.Bell(0.12 + i * 0.045, 0.35, N(notes[i]), 2.0, 0.6, 0.16, {0.001, 0.12, 0, 0.04});
     }},
    {"bomb_tr", 0.8,
     [](Sound& s)
     {
         // Here the hiss comes first and the chime joins at 0.3 s, unlike the other recipes that
         // place it at 0.
         FilteredNoise(s, 0, 0.45, 0.35, {0.02, 0.3, 0.7, 0.05}, 16, Kind::kHighPass,
                       [](double) { return 4000.0; });
         Pickup(s, 0.3, 10);
     }},
    {"cbomb_tr", 0.8,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         for (int32_t i = 0; i < 4; ++i)
             s.Tone(0.15 + i * 0.1, 0.09, Wave::kSine, 300 + i * 60, 620 + i * 90, 0.35,
                    {0.003, 0.04, 0, 0.01});
     }},
    {"dbomb_tr", 0.8,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         Sound hic(kRate, 0.2);
         hic.ToneCurve(0, 0.15, Wave::kSaw, [](double t) { return 240 + 2600 * t; }, 0.5,
                       {0.005, 0.05, 0, 0.02});
         hic.Filter(Kind::kBandPass, 1000, 2.0);
         s.Add(hic, 0.3, 1.5);
     }},
    {"fenix_tr", 0.9,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         FilteredNoise(
             s, 0.15, 0.6, 0.5, {0.1, 0.3, 0.2, 0.2}, 17, Kind::kLowPass,
             [](double t) { return 700 + 3000 * t; }, 0.7, 0.4);
     }},
    {"recolor_fenix_tr", 0.9,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         // The notes run down the same scale that the rainbow recipes climb.
         const double notes[6] = {34, 31, 29, 27, 24, 22};
         for (int32_t i = 0; i < 6; ++i)
             s.Bell(0.15 + i * 0.05, 0.3, N(notes[i]), 3.5, 0.7, 0.15, {0.001, 0.1, 0, 0.04});
     }},
    {"rocket_tr", 0.8,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         Whoosh(s, 0.1, 0.6, 0.6, 400, 4000, 18);
         s.Tone(0.1, 0.55, Wave::kSaw, 150, 600, 0.12, {0.1, 0.4, 0.5, 0.1});
     }},
    {"rocketb_tr", 0.9,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         Whoosh(s, 0.1, 0.5, 0.6, 300, 2500, 19);
         // The low drop begins 50 ms before the whoosh ends, so the flight runs straight into the
         // hit.
         s.Tone(0.55, 0.3, Wave::kSine, 120, 45, 0.7, {0.002, 0.1, 0, 0.05});
     }},
    {"triple_rock_tr", 0.9,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         // The whooshes start 0.12 s apart but last 0.3 s, so they overlap. Each sweeps higher
         // than the last, and has its own seed, so they stay distinct.
         for (int32_t i = 0; i < 3; ++i)
             Whoosh(s, 0.12 + i * 0.12, 0.3, 0.5, 500 + i * 200, 4000 + i * 500, 20 + i);
     }},
    {"ninja_tr", 0.8,
     [](Sound& s)
     {
         Pickup(s, 0, 10);
         FilteredNoise(s, 0.15, 0.2, 0.5, {0.03, 0.06, 0, 0.04}, 23, Kind::kHighPass,
                       [](double t) { return 2000 + 15000 * t; });
         s.Bell(0.2, 0.5, 2100, 1.41, 2.5, 0.25, {0.001, 0.15, 0, 0.05});
     }},
};

} // namespace

// Each name comes straight from the table, so every one of them is accepted by Make.
std::vector<std::string> SoundEffects::Names()
{
    std::vector<std::string> names;
    for (const Effect& effect : kEffects)
        names.push_back(effect.name);
    return names;
}

// The match is exact, including case. On success out is overwritten and must point to a Sound; for
// an unknown name it is left untouched.
bool SoundEffects::Make(const std::string& name, Sound* out)
{
    for (const Effect& effect : kEffects)
    {
        if (name != effect.name)
            continue;
        Sound sound(kRate, effect.seconds);
        effect.make(sound);
        // Since the result is scaled here, the gains in a recipe mostly set the balance between
        // its layers, not the final loudness.
        sound.Normalize(kLoudness);
        // The fades come last so that the levelling measures the sound at full strength. At 22050
        // Hz, 3 ms is about 66 samples, enough to stop a click where a recipe starts or is cut off
        // abruptly.
        sound.FadeEdges(0.003);
        *out = std::move(sound);
        return true;
    }
    return false;
}

} // namespace DataGen
