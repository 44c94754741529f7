/*
 * Turns a TrackStyle into a flat list of notes timed in beats from the start of the piece. Compose
 * first writes one melody per section as scale degrees, then walks the form, replays the section's
 * melody at each visit and lays pad, chords, bass and drums under it bar by bar. Notes are
 * appended part by part, so the list is not sorted by time. Tempo and swing are not applied here.
 * Randomness comes from Dice seeded by the style, so an added or moved draw changes every later
 * choice made with the same dice.
 */
#include "tools/datagen/music/Composer.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

// A small generator in wrapping 32-bit arithmetic, which gives the same sequence on every
// platform, as the standard library's distributions need not.
class Dice
{
public:
    explicit Dice(uint32_t seed) : mState(seed * 747796405u + 2891336453u) {}
    uint32_t Next()
    {
        mState = mState * 1664525u + 1013904223u;
        uint32_t x = mState;
        x ^= x >> 16;
        x *= 0x7FEB352Du;
        x ^= x >> 15;
        return x;
    }
    // The top 24 bits over 2^24, so the result reaches 0 but never 1. That keeps Below(n) within 0
    // to n - 1: Below(4) gives 0, 1, 2 or 3.
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
    int32_t Below(int32_t n) { return static_cast<int32_t>(Unit() * n); }
    bool Chance(double p) { return Unit() < p; }

private:
    uint32_t mState;
};

// The pitch of a scale degree (any integer, octaves wrap) above a root.
int32_t Degree(const TrackStyle& s, int32_t degree)
{
    // The octave is rounded down, where plain division would round toward zero. With seven notes,
    // degree 7 is octave 1, note 0, and degree -1 is octave -1, note 6, just below the root. The
    // scale must not be empty.
    const int32_t n = static_cast<int32_t>(s.scale.size());
    const int32_t octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    return s.root + 12 * octave + s.scale[degree - octave * n];
}

// The chord of a degree as degrees: root, third, fifth.
std::vector<int32_t> ChordDegrees(int32_t degree)
{
    return {degree, degree + 2, degree + 4};
}

// Octaves are ignored: degree 9 over chord 0 leaves 2, the third. Adding n before the second
// remainder keeps degrees below the chord's root positive. The fixed 7 goes with scales of seven
// notes.
bool InChord(int32_t melodyDegree, int32_t chord)
{
    const int32_t n = 7;
    const int32_t d = ((melodyDegree - chord) % n + n) % n;
    return d == 0 || d == 2 || d == 4;
}

// Strong notes start on a beat, and Compose gives them chord tones. In the finished melodies the
// same struct is reused with beat counted from the start of the section.
struct Onset
{
    double beat; // within the two-bar motif
    double beats;
    bool strong;
};

// A rhythm of two bars on the eighth-note grid, ending with a held note.
std::vector<Onset> Motif(int32_t beatsPerBar, Dice& dice)
{
    std::vector<Onset> onsets;
    const int32_t steps = beatsPerBar * 4; // eighths in two bars
    for (int32_t step = 0; step < steps;)
    {
        const bool onBeat = step % 2 == 0;
        const bool barStart = step % (beatsPerBar * 2) == 0;
        // A bar's first step nearly always sounds, other beats often, and the eighths between them
        // less than half the time.
        const double p = barStart ? 0.95 : onBeat ? 0.7 : 0.4;
        if (!dice.Chance(p))
        {
            ++step;
            continue;
        }
        int32_t length = 1 + dice.Below(onBeat ? 4 : 2);
        // A note that would leave at most one eighth free is stretched to the end of the motif. In
        // 4/4 there are 16 steps, so a note at step 12 with length 3 gets length 4.
        if (step + length >= steps - 1)
            length = steps - step;
        onsets.push_back({step * 0.5, length * 0.5, onBeat});
        step += length;
    }
    // The motif breathes: its last note is held and a rest may follow.
    if (!onsets.empty())
        onsets.back().beats = std::max(onsets.back().beats, 1.0);
    // The list is empty if no roll succeeded, and those bars then have no melody. A last note at
    // step 15 of 16, held for a whole beat, runs half a beat past the two bars.
    return onsets;
}

} // namespace

// Repeats count each time: sections of 8 and 4 bars in the form 0, 1, 0 give 20 bars. Times
// beatsPerBar, this is the length of what Compose writes.
int32_t Composer::Bars(const TrackStyle& style)
{
    int32_t bars = 0;
    for (int32_t section : style.form)
        bars += static_cast<int32_t>(style.sections[section].size());
    return bars;
}

// Every section needs at least one chord, even one the form never plays, because its melody starts
// from chords[0]. The entries of form are used as indices without a check.
std::vector<NoteEvent> Composer::Compose(const TrackStyle& s)
{
    std::vector<NoteEvent> notes;
    const int32_t bpb = s.beatsPerBar;
    auto add = [&](Instrument instrument, double beat, double beats, double pitch, double velocity,
                   double gain, double pan) {
        notes.push_back({instrument, beat, beats, pitch, velocity, gain, pan});
    };

    // Each section keeps its melody every time it comes back.
    std::vector<std::vector<std::pair<Onset, int32_t>>> melodies(s.sections.size());
    for (size_t index = 0; index < s.sections.size(); ++index)
    {
        const std::vector<int32_t>& chords = s.sections[index];
        // Each section has its own dice, so changing the chords of one leaves the melodies of the
        // others as they were.
        Dice dice(s.seed * 31 + static_cast<uint32_t>(index) * 7 + 1);
        const std::vector<Onset> motif = Motif(bpb, dice);
        const std::vector<Onset> answer = Motif(bpb, dice);
        int32_t degree = 7 + chords[0]; // an octave above the root
        const int32_t bars = static_cast<int32_t>(chords.size());
        for (int32_t pair = 0; pair * 2 < bars; ++pair)
        {
            // Rounded up to whole pairs: in a section of 5 bars, the third pair is the last and
            // has only one bar.
            const bool last = (pair + 1) * 2 >= bars;
            const std::vector<Onset>& rhythm = pair % 2 == 1 ? answer : motif;
            for (size_t k = 0; k < rhythm.size(); ++k)
            {
                Onset o = rhythm[k];
                // Whole beats divided by the metre tell the motif's first bar from its second:
                // beat 5.5 in 4/4 lies in the second. Onsets beyond an odd section's last bar are
                // dropped.
                const int32_t bar = pair * 2 + static_cast<int32_t>(o.beat) / bpb;
                if (bar >= bars)
                    break;
                const int32_t chord = chords[bar];
                if (last && k + 1 == rhythm.size())
                {
                    // The cadence: the section ends on the chord's root, held.
                    degree = 7 + chord;
                    o.beats = std::max(o.beats, 1.5);
                }
                else if (o.strong)
                {
                    // A chord tone near the last note.
                    int32_t best = -100;
                    // Seven neighbouring degrees hold each chord tone once, so one is always
                    // found. From degree 7 over chord 4 the candidates are 4, 6 and 8. 6 and 8 are
                    // equally near, and the dice choose between them.
                    for (int32_t d = degree - 3; d <= degree + 3; ++d)
                    {
                        if (!InChord(d, chord))
                            continue;
                        const int32_t distance = std::abs(d - degree),
                                      bestDistance = std::abs(best - degree);
                        if (best == -100 || distance < bestDistance ||
                            (distance == bestDistance && dice.Chance(0.5)))
                            best = d;
                    }
                    degree = best == -100 ? 7 + chord : best;
                    // One strong note in four leaps on by two degrees, which may take it out of
                    // the chord.
                    if (dice.Chance(0.25))
                        degree += dice.Chance(0.5) ? 2 : -2;
                }
                else
                    degree += dice.Chance(0.5) ? 1 : -1;
                // Clamped before it is stored and carried to the next note, so the wandering line
                // cannot drift out of the lead's range. A cadence on chords 0 to 6 lands on 7 to
                // 13 and is left alone.
                degree = std::clamp(degree, 4, 13);
                melodies[index].push_back({{pair * 2.0 * bpb + o.beat, o.beats, o.strong}, degree});
            }
        }
    }

    double sectionStart = 0;
    for (size_t formIndex = 0; formIndex < s.form.size(); ++formIndex)
    {
        const int32_t index = s.form[formIndex];
        const std::vector<int32_t>& chords = s.sections[index];
        const int32_t bars = static_cast<int32_t>(chords.size());
        // Seeded by the place in the form, not by the section, so a section that returns can get
        // other drums under the same melody. Only the extra kick of kPop draws from it.
        Dice dice(s.seed * 131 + static_cast<uint32_t>(formIndex) * 17 + 3);
        // The melody, a little softer the first time round.
        for (const auto& [onset, degree] : melodies[index])
        {
            const double velocity = (onset.strong ? 0.9 : 0.75) * (formIndex == 0 ? 0.9 : 1.0);
            // Held for slightly less than its written length, so that repeated pitches are heard
            // as separate notes.
            add(s.lead, sectionStart + onset.beat, onset.beats * 0.95, Degree(s, degree), velocity,
                1.0, 0.1);
        }
        for (int32_t bar = 0; bar < bars; ++bar)
        {
            const double b0 = sectionStart + bar * bpb;
            const int32_t chord = chords[bar];
            // The chords sit an octave below the root's octave and the bass two: with root 60 and
            // chord 0 they start at 48 and 36.
            std::vector<int32_t> pitches;
            for (int32_t d : ChordDegrees(chord))
                pitches.push_back(Degree(s, d) - 12);
            const int32_t rootPitch = Degree(s, chord) - 24;
            if (s.pad)
                for (int32_t p : pitches)
                    add(Instrument::kPad, b0, bpb, p, 0.8, 0.45, 0.0);
            switch (s.compStyle)
            {
                case TrackStyle::Comp::kBlock:
                    for (int32_t beat = 0; beat < bpb; beat += 2)
                        for (int32_t p : pitches)
                            add(s.comp, b0 + beat, 1.8, p, beat == 0 ? 0.8 : 0.65, 0.5, -0.3);
                    break;
                case TrackStyle::Comp::kOffbeat:
                    for (int32_t beat = 0; beat < bpb; ++beat)
                        for (int32_t p : pitches)
                            add(s.comp, b0 + beat + 0.5, 0.35, p, 0.7, 0.45, -0.3);
                    break;
                case TrackStyle::Comp::kArpeggio:
                {
                    // Indices 3 and 4 are the root and third an octave up. A major chord on 48 in
                    // 4/4 runs 48, 52, 55, 60, 64, 60, 55, 52, and a bar of three beats stops
                    // after six steps.
                    const int32_t order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
                    for (int32_t step = 0; step < bpb * 2; ++step)
                    {
                        const int32_t k = order[step % 8];
                        const int32_t p = pitches[k % 3] + 12 * (k / 3);
                        add(s.comp, b0 + step * 0.5, 0.45, p, step % 2 == 0 ? 0.75 : 0.6, 0.45,
                            0.35);
                    }
                    break;
                }
                case TrackStyle::Comp::kWaltz:
                    for (int32_t beat = 1; beat < bpb; ++beat)
                        for (int32_t p : pitches)
                            add(s.comp, b0 + beat, 0.8, p, 0.65, 0.5, -0.3);
                    break;
            }
            switch (s.bassStyle)
            {
                case TrackStyle::Bass::kRootFifth:
                    add(s.bass, b0, 1.8, rootPitch, 0.9, 0.85, 0);
                    if (bpb >= 4)
                        add(s.bass, b0 + 2, 1.8, rootPitch + 7, 0.8, 0.85, 0);
                    break;
                case TrackStyle::Bass::kWalking:
                {
                    // The fourth note leads into the next chord from a semitone away. In major
                    // with root 60, going from chord 0 to chord 3 gives 36, 40, 43, 40 before the
                    // 41. The last bar aims at the first chord of its own section, whatever the
                    // form plays next. Bars of three beats never reach the fourth note.
                    const int32_t next = chords[(bar + 1) % bars];
                    const int32_t target = Degree(s, next) - 24;
                    const int32_t walk[4] = {rootPitch, Degree(s, chord + 2) - 24,
                                             Degree(s, chord + 4) - 24,
                                             target + (target > rootPitch ? -1 : 1)};
                    for (int32_t beat = 0; beat < bpb; ++beat)
                        add(s.bass, b0 + beat, 0.9, walk[beat % 4], beat == 0 ? 0.9 : 0.75, 0.85,
                            0);
                    break;
                }
                case TrackStyle::Bass::kEighths:
                    // The last eighth of every two beats jumps up an octave.
                    for (int32_t step = 0; step < bpb * 2; ++step)
                        add(s.bass, b0 + step * 0.5, 0.4, rootPitch + (step % 4 == 3 ? 12 : 0),
                            step % 2 == 0 ? 0.9 : 0.7, 0.8, 0);
                    break;
                case TrackStyle::Bass::kWaltz:
                    add(s.bass, b0, 0.95, rootPitch, 0.9, 0.85, 0);
                    break;
                case TrackStyle::Bass::kSyncopated:
                    // These places are fixed, and the last at beat 3 lies inside the bar only with
                    // four beats or more.
                    add(s.bass, b0, 1.3, rootPitch, 0.9, 0.85, 0);
                    add(s.bass, b0 + 1.5, 0.9, rootPitch + 7, 0.75, 0.85, 0);
                    add(s.bass, b0 + 3, 0.8, rootPitch + 12, 0.7, 0.85, 0);
                    break;
            }
            // Drums; the last bar of a section ends with a fill.
            const bool fill = bar == bars - 1;
            // The length and pitch only fill the fields: Instruments::Note gives drums a length of
            // their own and does not use their pitch.
            auto drum = [&](Instrument i, double beat, double velocity, double gain, double pan)
            { add(i, b0 + beat, 0.3, 60, velocity, gain, pan); };
            switch (s.drums)
            {
                case TrackStyle::Drums::kLight:
                    drum(Instrument::kKick, 0, 0.7, 0.6, 0);
                    for (int32_t step = 0; step < bpb * 2; ++step)
                        drum(Instrument::kShaker, step * 0.5, step % 2 ? 0.8 : 0.5, 0.5, -0.25);
                    if (bpb >= 4)
                        drum(Instrument::kSnare, 2, 0.35, 0.4, 0.1);
                    break;
                case TrackStyle::Drums::kPop:
                    drum(Instrument::kKick, 0, 0.9, 0.8, 0);
                    drum(Instrument::kKick, 2, 0.85, 0.8, 0);
                    if (dice.Chance(0.4))
                        drum(Instrument::kKick, 2.5, 0.6, 0.8, 0);
                    drum(Instrument::kSnare, 1, 0.8, 0.6, 0.1);
                    // Left out in a fill, whose snare roll starts on this same beat in 4/4.
                    if (!fill)
                        drum(Instrument::kSnare, 3, 0.8, 0.6, 0.1);
                    for (int32_t step = 0; step < bpb * 2; ++step)
                        drum(Instrument::kHat, step * 0.5, step % 2 ? 0.55 : 0.8, 0.4, 0.3);
                    break;
                case TrackStyle::Drums::kFour:
                    for (int32_t beat = 0; beat < bpb; ++beat)
                    {
                        drum(Instrument::kKick, beat, 0.9, 0.8, 0);
                        drum(Instrument::kHat, beat + 0.5, 0.9, 0.45, 0.3);
                    }
                    drum(Instrument::kClap, 1, 0.8, 0.5, -0.1);
                    if (!fill)
                        drum(Instrument::kClap, 3, 0.8, 0.5, -0.1);
                    break;
                case TrackStyle::Drums::kWaltz:
                    drum(Instrument::kKick, 0, 0.8, 0.7, 0);
                    drum(Instrument::kHat, 1, 0.6, 0.4, 0.3);
                    drum(Instrument::kHat, 2, 0.6, 0.4, 0.3);
                    drum(Instrument::kShaker, 2.5, 0.5, 0.4, -0.25);
                    break;
                case TrackStyle::Drums::kOneDrop:
                    drum(Instrument::kKick, 2, 0.9, 0.8, 0);
                    drum(Instrument::kSnare, 2, 0.6, 0.5, 0.1);
                    for (int32_t step = 0; step < bpb * 2; ++step)
                        drum(Instrument::kHat, step * 0.5, step % 2 ? 0.7 : 0.45, 0.35, 0.3);
                    break;
            }
            // Four sixteenths growing louder over the last beat: in 4/4 at 3, 3.25, 3.5 and 3.75
            // with velocities from 0.45 to 0.81. Bars of three beats and the light kit go without.
            if (fill && bpb >= 4 && s.drums != TrackStyle::Drums::kLight)
                for (int32_t k = 0; k < 4; ++k)
                    drum(Instrument::kSnare, bpb - 1 + k * 0.25, 0.45 + 0.12 * k, 0.5, 0.1);
        }
        sectionStart += bars * bpb;
    }
    return notes;
}

} // namespace DataGen
