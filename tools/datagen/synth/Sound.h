#pragma once

#include "tools/datagen/synth/Biquad.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace DataGen
{

enum class Wave
{
    kSine,
    kTriangle,
    kSquare, // band-limited
    kSaw,    // band-limited
};

// Attack, then a fall toward the sustain level with the decay as its time
// constant, and a release at the end of the note.
struct Envelope
{
    double attack = 0.003;
    double decay = 0.15;
    double sustain = 0.0;
    double release = 0.01;

    double At(double t, double length) const;
};

// A mono sound being synthesised: samples as floats at a rate, built from
// tones, bells and noise, shaped by filters and effects, then brought to a
// common loudness and written as 16-bit PCM.
class Sound
{
public:
    Sound(int32_t rate, double seconds);

    int32_t Rate() const { return mRate; }
    size_t Size() const { return mSamples.size(); }
    double Seconds() const { return static_cast<double>(mSamples.size()) / mRate; }
    std::vector<float>& Samples() { return mSamples; }
    const std::vector<float>& Samples() const { return mSamples; }

    // A tone from start for length seconds whose pitch glides from f0 to f1
    // (evenly in pitch), with an optional vibrato (depth in semitones).
    void Tone(double start, double length, Wave wave, double f0, double f1, double gain,
              const Envelope& envelope, double vibratoHz = 0, double vibratoDepth = 0);
    // A tone whose pitch follows a function of the time into the note.
    void ToneCurve(double start, double length, Wave wave,
                   const std::function<double(double)>& hertz, double gain,
                   const Envelope& envelope);
    // A frequency-modulated voice: bells at odd ratios, electric pianos at
    // whole ones; the modulation fades with the envelope.
    void Bell(double start, double length, double hertz, double ratio, double index, double gain,
              const Envelope& envelope);
    // Noise from white (colour 0) toward red (colour 1).
    void Noise(double start, double length, double gain, const Envelope& envelope, uint32_t seed,
               double colour = 0);

    // Filters a stretch of the sound; the cutoff may sweep with the time into it.
    void Filter(Biquad::Kind kind, double start, double length,
                const std::function<double(double)>& hertz, double q = 0.707);
    void Filter(Biquad::Kind kind, double hertz, double q = 0.707)
    {
        Filter(
            kind, 0, Seconds(), [hertz](double) { return hertz; }, q);
    }
    void Echo(double delay, double feedback, double mix);
    // A small room: parallel combs and series all-passes.
    void Reverb(double size, double mix);
    void Drive(double amount);
    void Add(const Sound& other, double start, double gain);
    void Gain(double factor);

    // Scales the loudest stretch of the sound (root mean square over a
    // window) to the given level, then keeps the peaks below full scale.
    void Normalize(double loudness, double window = 0.05);
    double LoudestRms(double window) const;
    float Peak() const;
    // Short fades at both ends, against clicks.
    void FadeEdges(double seconds);

    // A RIFF WAVE file of 16-bit mono PCM.
    std::vector<uint8_t> ToWav() const;

    // Hertz of a note counted in semitones from A4 (440 Hz).
    static double Note(double semitones);

private:
    size_t Index(double seconds) const;

    int32_t mRate;
    std::vector<float> mSamples;
};

} // namespace DataGen
