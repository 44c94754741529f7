/*
 * Renders one note of an instrument as a single channel of float samples. Note first settles the
 * length from the instrument, then runs that instrument's loop, which multiplies an oscillator or
 * filtered noise by an envelope. The helper classes carry state and move on by one sample per
 * call, so each must be called exactly once per sample, in order; a skipped or doubled call
 * changes its timing. Velocity scales the level of every voice, and in some it also brightens the
 * tone. The gain and pan of a NoteEvent are not applied here.
 */
#include "tools/datagen/music/Instruments.h"

#include "tools/datagen/synth/Biquad.h"
#include "tools/datagen/synth/Sound.h"
#include "tools/datagen/synth/Waveforms.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// sin(2 pi x) from a table, x in turns: exact enough for music and several
// times quicker than the library's sine over the millions of samples.
double Sine(double turns)
{
    // The table has one entry more than it has steps, so that the last step also has a right
    // neighbour to interpolate toward. It is filled once, on the first call.
    constexpr int32_t kSize = 4096;
    static const std::vector<double> kTable = []
    {
        std::vector<double> table(kSize + 1);
        for (int32_t i = 0; i <= kSize; ++i)
            table[i] = std::sin(kTwoPi * i / kSize);
        return table;
    }();
    // Whole turns are dropped, so phases may grow without being wrapped: 1.25 turns become 0.25,
    // entry 1024, and give 1.
    const double x = (turns - std::floor(turns)) * kSize;
    const int32_t i = static_cast<int32_t>(x);
    const double f = x - i;
    return kTable[i] + (kTable[i + 1] - kTable[i]) * f;
}

// A straight ramp from 0 to 1: 1 ms into an attack of 4 ms gives 0.25. An attack of 0 gives 1 at
// once, without dividing.
double Attack(double t, double attack)
{
    return t < attack ? t / attack : 1.0;
}

// exp(-t / seconds), sample by sample, by one multiplication each.
class Decay
{
public:
    // The first value is exactly 1, as Next returns before it multiplies. After the given seconds
    // it is down to about 0.37.
    Decay(double seconds, int32_t rate) : mStep(std::exp(-1.0 / (seconds * rate))) {}
    double Next()
    {
        const double v = mValue;
        mValue *= mStep;
        return v;
    }

private:
    double mStep;
    double mValue = 1.0;
};

// Held at 1 until the note is let go, then falling with the release time.
class ReleaseAfter
{
public:
    ReleaseAfter(double held, double seconds, int32_t rate)
        : mHeld(static_cast<size_t>(held * rate)), mDecay(seconds, rate)
    {
    }
    // The decay stands still while the note is held, so the release starts from 1 without a jump.
    // The index must count up from 0 by one each call.
    double Next(size_t i) { return i < mHeld ? 1.0 : mDecay.Next(); }

private:
    size_t mHeld;
    Decay mDecay;
};

// One-pole low pass, coefficient from the cutoff.
class Smoother
{
public:
    // Each step covers the share mK of the distance to the input. A higher cutoff brings mK nearer
    // to 1 and lets more treble through.
    Smoother(double hertz, int32_t rate) : mK(1.0 - std::exp(-kTwoPi * hertz / rate)) {}
    double Process(double x) { return mY += (x - mY) * mK; }

private:
    double mK;
    double mY = 0;
};

} // namespace

std::vector<float> Instruments::Note(Instrument instrument, int32_t rate, double pitch,
                                     double seconds, double velocity, uint32_t seed)
{
    // Pitch 69 is A4.
    const double f = Sound::Note(pitch - 69.0);
    // Even the shortest note sounds for 20 ms. The tail added below leaves room for the release or
    // the ringing after it: a bass note of 0.5 s takes 0.8 s, about 35280 samples at 44100 Hz.
    const double held = std::max(0.02, seconds);
    double tail = 0.3;
    switch (instrument)
    {
        case Instrument::kPluck:
            tail = 0.6;
            break;
        case Instrument::kBell:
            tail = 1.4;
            break;
        case Instrument::kPad:
            tail = 0.8;
            break;
        case Instrument::kElectricPiano:
            tail = 0.7;
            break;
        case Instrument::kMarimba:
            tail = 0.5;
            break;
        default:
            break;
    }
    double total = held + tail;
    // Drums last as long as they ring, whatever the note's length.
    switch (instrument)
    {
        case Instrument::kKick:
            total = 0.5;
            break;
        case Instrument::kSnare:
            total = 0.35;
            break;
        case Instrument::kClap:
            total = 0.3;
            break;
        case Instrument::kHat:
            total = 0.12;
            break;
        case Instrument::kShaker:
            total = 0.2;
            break;
        default:
            break;
    }
    const size_t count = static_cast<size_t>(total * rate);
    std::vector<float> out(count, 0.0f);
    // Scrambled so that neighbouring seeds start far apart and seed 0 does not start the noise at
    // 0.
    WhiteNoise noise(seed * 2654435761u + 0x9E3779B9u);
    const double v = velocity;
    switch (instrument)
    {
        case Instrument::kElectricPiano:
        {
            Decay body(1.4, rate), bright(0.35, rate), ping(0.04, rate);
            ReleaseAfter release(held, 0.12, rate);
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                const double env = Attack(t, 0.003) * body.Next() * release.Next(i);
                // How far the second sine bends the phase of the first, in turns. At full velocity
                // it falls from 1.85 to 0.25, so a note starts bright and mellows, and a soft one
                // starts duller.
                const double index = 1.6 * v * bright.Next() + 0.25;
                const double tine = 0.12 * ping.Next() * Sine(f * 14 * t);
                out[i] =
                    static_cast<float>(0.5 * v * env * (Sine(f * t + index * Sine(f * t)) + tine));
            }
            break;
        }
        case Instrument::kPluck:
        {
            // A plucked string: a burst of noise circling a delay line that
            // softens it on every turn.
            const double length = rate / f;
            // The period is seldom a whole number of samples: 440 Hz at 44100 is 100.227. The ring
            // has 102 places, so that the samples 100 and 101 back are both still there to blend,
            // and the pitch stays in tune.
            const size_t size = static_cast<size_t>(length) + 2;
            std::vector<double> line(size, 0.0);
            // The harder the pluck, the brighter the noise the string starts with.
            Smoother soften(1500 + 5000 * v, rate);
            for (size_t i = 0; i < size; ++i)
                line[i] = soften.Process(noise.Next());
            const double frac = length - std::floor(length);
            size_t write = 0;
            double previous = 0;
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                const size_t n = static_cast<size_t>(length);
                // The size is added before subtracting because the indices are unsigned and would
                // wrap below zero.
                const size_t a = (write + size - n) % size, b = (write + size - n - 1) % size;
                const double delayed = line[a] * (1 - frac) + line[b] * frac;
                // Averaging two neighbouring samples takes away treble on each turn. The factor is
                // the loss per turn, so high notes, which turn more often, die sooner. Letting go
                // only raises this loss, which is why this voice has no ReleaseAfter.
                const double damped = 0.5 * (delayed + previous) * (t < held ? 0.998 : 0.985);
                previous = delayed;
                line[write] = damped;
                write = (write + 1) % size;
                out[i] = static_cast<float>(0.55 * v * damped);
            }
            break;
        }
        case Instrument::kMarimba:
        {
            Decay d1(0.45, rate), d2(0.07, rate), d3(0.02, rate);
            ReleaseAfter release(held, 0.1, rate);
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                const double a = Attack(t, 0.001) * release.Next(i);
                // The upper partials are no whole multiples of the pitch and vanish first, leaving
                // the knock at the start. After 0.1 s the three decays stand at about 0.80, 0.24
                // and 0.01.
                const double s = Sine(f * t) * d1.Next() + 0.35 * Sine(f * 3.93 * t) * d2.Next() +
                                 0.1 * Sine(f * 9.8 * t) * d3.Next();
                out[i] = static_cast<float>(0.55 * v * a * s);
            }
            break;
        }
        case Instrument::kBell:
        {
            Decay body(0.9, rate), bright(0.4, rate);
            // The bell rings on for 0.6 s after the note's end before its release begins.
            ReleaseAfter release(held + 0.6, 0.3, rate);
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                const double env = Attack(t, 0.002) * body.Next() * release.Next(i);
                const double index = 1.4 * bright.Next();
                // The modulator runs at 3.5 times the pitch, and this uneven ratio gives the
                // clanging partials of a bell.
                out[i] =
                    static_cast<float>(0.4 * v * env * Sine(f * t + index * Sine(f * 3.5 * t)));
            }
            break;
        }
        case Instrument::kSquareLead:
        {
            Smoother tone(2600, rate);
            Decay bite(0.1, rate);
            ReleaseAfter release(held, 0.06, rate);
            // The phase is summed step by step because the vibrato changes the frequency. Taking
            // it from the time alone would make it jump with every change.
            double phase = 0;
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                // In semitones. The vibrato waits 0.18 s and then takes a quarter of a second to
                // reach its full depth of 0.12, so short notes stay plain.
                const double vibrato =
                    t > 0.18 ? 0.12 * Sine(5.5 * t) * std::min(1.0, (t - 0.18) * 4) : 0;
                // A fraction of a semitone: 2^(x/12) is 1 + x ln2 / 12 closely enough.
                const double dt = f * (1 + vibrato * 0.057762265) / rate;
                double s = phase < 0.5 ? 1.0 : -1.0;
                // Rounds off the two jumps of the square, which would otherwise alias. The one at
                // phase 0 rises and the one at 0.5 falls, hence the opposite signs. It must see
                // the phase before dt is added.
                s += PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
                phase += dt;
                phase -= std::floor(phase);
                const double env = Attack(t, 0.01) * (0.75 + 0.25 * bite.Next()) * release.Next(i);
                out[i] = static_cast<float>(0.22 * v * env * tone.Process(s));
            }
            break;
        }
        case Instrument::kFlute:
        {
            Biquad breath(Biquad::Kind::kBandPass, rate);
            breath.Tune(f * 2, 1.5);
            ReleaseAfter release(held, 0.08, rate);
            double phase = 0;
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                const double vibrato =
                    t > 0.2 ? 0.15 * Sine(5 * t) * std::min(1.0, (t - 0.2) * 3) : 0;
                phase += f * (1 + vibrato * 0.057762265) / rate;
                // Wrapping does not disturb the overtones below: twice or three times a whole turn
                // is again whole turns.
                phase -= std::floor(phase);
                const double env = Attack(t, 0.06) * release.Next(i);
                const double s = Sine(phase) + 0.22 * Sine(2 * phase) + 0.07 * Sine(3 * phase) +
                                 0.5 * breath.Process(static_cast<float>(noise.Next()));
                out[i] = static_cast<float>(0.4 * v * env * s);
            }
            break;
        }
        case Instrument::kPad:
        {
            Smoother low1(1300, rate), low2(1300, rate);
            ReleaseAfter release(held, 0.35, rate);
            // The three saws start apart so that their jumps do not fall together. They are
            // detuned by 0.07 of a semitone each way, at 440 Hz about 1.8 Hz, which makes the slow
            // shimmer.
            double phases[3] = {0, 0.33, 0.66};
            double steps[3];
            for (int32_t k = 0; k < 3; ++k)
                steps[k] = f * std::pow(2.0, (k - 1) * 0.07 / 12) / rate;
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                double s = 0.5 * Sine(f * 0.5 * t);
                for (int32_t k = 0; k < 3; ++k)
                {
                    const double dt = steps[k];
                    s += 0.35 * (2 * phases[k] - 1 - PolyBlep(phases[k], dt));
                    phases[k] += dt;
                    phases[k] -= std::floor(phases[k]);
                }
                const double env = Attack(t, 0.35) * release.Next(i);
                // Two one-pole filters in a row fall off twice as steeply as one.
                out[i] = static_cast<float>(0.25 * v * env * low2.Process(low1.Process(s)));
            }
            break;
        }
        case Instrument::kBass:
        {
            Smoother low(900, rate);
            Decay pluck(0.3, rate);
            ReleaseAfter release(held, 0.05, rate);
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                const double phase = f * t - std::floor(f * t);
                // A triangle from -1 up to 1 at half the period and back. The frequency is
                // constant here, so the phase can come straight from the time.
                const double tri = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
                const double env =
                    Attack(t, 0.005) * (0.55 + 0.45 * pluck.Next()) * release.Next(i);
                out[i] =
                    static_cast<float>(0.6 * v * env * low.Process(0.6 * tri + 0.8 * Sine(f * t)));
            }
            break;
        }
        case Instrument::kSynthBass:
        {
            Biquad filter(Biquad::Kind::kLowPass, rate);
            Decay sweep(0.12, rate), pluck(0.2, rate);
            ReleaseAfter release(held, 0.04, rate);
            double phase = 0;
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                const double opening = sweep.Next();
                // The filter is retuned only every 32 samples, the first one included, so it is
                // set before its first use. The sweep itself moves on at every sample, outside
                // this test, and so keeps its real speed.
                if (i % 32 == 0)
                    filter.Tune(250 + 1800 * v * opening, 1.4);
                const double dt = f / rate;
                const double saw = 2 * phase - 1 - PolyBlep(phase, dt);
                phase += dt;
                phase -= std::floor(phase);
                const double env = Attack(t, 0.004) * (0.6 + 0.4 * pluck.Next()) * release.Next(i);
                out[i] =
                    static_cast<float>(0.5 * v * env * filter.Process(static_cast<float>(saw)));
            }
            break;
        }
        case Instrument::kOrgan:
        {
            ReleaseAfter release(held, 0.06, rate);
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                const double tremolo = 1 + 0.08 * Sine(6 * t);
                // The four harmonics add up to at most 1.87. With the tremolo and the factor
                // below, a note at full velocity stays under 0.45.
                const double s = Sine(f * t) + 0.5 * Sine(2 * f * t) + 0.25 * Sine(3 * f * t) +
                                 0.12 * Sine(4 * f * t);
                const double env = Attack(t, 0.02) * release.Next(i);
                out[i] = static_cast<float>(0.22 * v * env * tremolo * s);
            }
            break;
        }
        case Instrument::kKick:
        {
            double phase = 0;
            Decay drop(0.03, rate), body(0.22, rate);
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                // The drum's pitch is its own, not the note's: it drops from 158 Hz toward 48 and
                // passes about 88 after 30 ms.
                phase += (48 + 110 * drop.Next()) / rate;
                // A burst of noise that fades out within 4 ms gives the beater's click.
                const double click = t < 0.004 ? noise.Next() * (1 - t / 0.004) * 0.3 : 0;
                out[i] = static_cast<float>(0.9 * v * (Sine(phase) * body.Next() + click));
            }
            break;
        }
        case Instrument::kSnare:
        {
            Biquad band(Biquad::Kind::kBandPass, rate);
            band.Tune(1900, 0.7);
            Decay bodyDecay(0.045, rate), rattleDecay(0.1, rate);
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                const double body = Sine(185 * t) * bodyDecay.Next();
                const double rattle =
                    band.Process(static_cast<float>(noise.Next())) * rattleDecay.Next();
                // The rattle decays more slowly than the body and so makes up the end of the
                // sound.
                out[i] = static_cast<float>(0.55 * v * (0.5 * body + 1.4 * rattle));
            }
            break;
        }
        case Instrument::kHat:
        case Instrument::kShaker:
        {
            const bool shaker = instrument == Instrument::kShaker;
            Biquad high(Biquad::Kind::kHighPass, rate);
            high.Tune(shaker ? 5000 : 7500, 0.7);
            Decay decay(shaker ? 0.05 : 0.028, rate);
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                // The hat starts at full level, while the shaker swells for 12 ms, which softens
                // its start.
                const double env = (shaker ? Attack(t, 0.012) : 1.0) * decay.Next();
                out[i] = static_cast<float>(0.35 * v * env *
                                            high.Process(static_cast<float>(noise.Next())));
            }
            break;
        }
        case Instrument::kClap:
        {
            Biquad band(Biquad::Kind::kBandPass, rate);
            band.Tune(1200, 1.0);
            Decay decay(0.08, rate);
            for (size_t i = 0; i < count; ++i)
            {
                const double t = static_cast<double>(i) / rate;
                double env = decay.Next();
                // Three short bursts, 11 ms apart, imitate several hands. The larger value wins:
                // at 11 ms the decay is down to about 0.87 and the second burst lifts it back to
                // 1. Between and after the bursts the decay carries the sound.
                for (double burst : {0.0, 0.011, 0.022})
                    if (t >= burst && t < burst + 0.008)
                        env = std::max(env, 1.0 - (t - burst) / 0.008);
                out[i] = static_cast<float>(0.6 * v * env *
                                            band.Process(static_cast<float>(noise.Next())));
            }
            break;
        }
    }
    return out;
}

} // namespace DataGen
