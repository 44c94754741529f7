/*
 * Builds a mono sound in a buffer whose length is fixed at construction. Generators add into a
 * span of it, so layers pile up, while filters and effects rewrite what is already there and
 * therefore depend on the order of calls. Times in seconds pass through Index, which clamps them
 * to the buffer; anything beyond the end, tails of echo and reverb included, is cut. Levels are
 * free to exceed 1 along the way: Normalize bends them back, and ToWav clips what is left.
 */
#include "tools/datagen/synth/Sound.h"

#include "tools/datagen/synth/Waveforms.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// phase runs from 0 up to 1 and dt is its step per sample, which PolyBlep uses to smooth the jumps
// of the square and saw. Those two are scaled by 0.7 against the sine and triangle.
double Oscillate(Wave wave, double phase, double dt)
{
    switch (wave)
    {
        case Wave::kSine:
            return std::sin(2 * kPi * phase);
        case Wave::kTriangle:
            return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        case Wave::kSquare:
        {
            double v = phase < 0.5 ? 1.0 : -1.0;
            // The square rises at phase 0 and falls at 0.5, hence the plus and the minus; adding
            // 0.5 moves the falling edge to phase 0 of the correction.
            v += PolyBlep(phase, dt);
            v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
            return v * 0.7;
        }
        case Wave::kSaw:
            return (2 * phase - 1 - PolyBlep(phase, dt)) * 0.7;
    }
    return 0;
}

} // namespace

double Envelope::At(double t, double length) const
{
    if (t < 0 || t > length)
        return 0;
    // Rises linearly to 1, then falls exponentially toward sustain: with sustain 0.5, one decay
    // time after the attack the level is 0.5 + 0.5 * 0.368, about 0.68. A zero attack never
    // divides, as t below 0 has already returned.
    double level = t < attack
                       ? t / attack
                       : sustain + (1 - sustain) * std::exp(-(t - attack) / std::max(decay, 1e-4));
    // The release lies inside the length, not after it, and scales whatever level the earlier
    // stages gave.
    if (release > 0 && t > length - release)
        level *= (length - t) / release;
    return level;
}

Sound::Sound(int32_t rate, double seconds)
    : mRate(rate), mSamples(static_cast<size_t>(std::max(0.0, seconds) * rate + 0.5), 0.0f)
{
}

// Rounds to the nearest sample. The result may equal the buffer size, so it serves as an exclusive
// end but must be checked before it is used to index.
size_t Sound::Index(double seconds) const
{
    return static_cast<size_t>(
        std::clamp(seconds * mRate + 0.5, 0.0, static_cast<double>(mSamples.size())));
}

// Semitones count from the A at 440 Hz: 12 gives 880, -12 gives 220.
double Sound::Note(double semitones)
{
    return 440.0 * std::pow(2.0, semitones / 12.0);
}

void Sound::Tone(double start, double length, Wave wave, double f0, double f1, double gain,
                 const Envelope& envelope, double vibratoHz, double vibratoDepth)
{
    // The glide is even in pitch, not in hertz: from 220 to 880 the ratio is 4 and the halfway
    // point is 440. Both frequencies must be above zero. The vibrato depth is in semitones to each
    // side.
    const double ratio = f1 / f0;
    ToneCurve(
        start, length, wave,
        [=](double t)
        {
            double hz = f0 * std::pow(ratio, std::clamp(t / length, 0.0, 1.0));
            if (vibratoHz > 0)
                hz *= std::pow(2.0, vibratoDepth / 12.0 * std::sin(2 * kPi * vibratoHz * t));
            return hz;
        },
        gain, envelope);
}

void Sound::ToneCurve(double start, double length, Wave wave,
                      const std::function<double(double)>& hertz, double gain,
                      const Envelope& envelope)
{
    const size_t begin = Index(start), end = Index(start + length);
    double phase = 0;
    for (size_t i = begin; i < end; ++i)
    {
        const double t = static_cast<double>(i - begin) / mRate;
        // The step is held under half a cycle per sample, the highest frequency the rate can
        // carry.
        const double dt = std::min(0.49, hertz(t) / mRate);
        mSamples[i] +=
            static_cast<float>(gain * envelope.At(t, length) * Oscillate(wave, phase, dt));
        // Phase is accumulated instead of computed from t, so a changing frequency bends the wave
        // without jumps.
        phase += dt;
        phase -= std::floor(phase);
    }
}

void Sound::Bell(double start, double length, double hertz, double ratio, double index, double gain,
                 const Envelope& envelope)
{
    const size_t begin = Index(start), end = Index(start + length);
    for (size_t i = begin; i < end; ++i)
    {
        const double t = static_cast<double>(i - begin) / mRate;
        const double level = envelope.At(t, length);
        // The envelope scales the modulation as well as the loudness, so the tone grows purer as
        // it fades. index is the peak phase swing in radians.
        const double modulator = index * level * std::sin(2 * kPi * hertz * ratio * t);
        mSamples[i] += static_cast<float>(gain * level * std::sin(2 * kPi * hertz * t + modulator));
    }
}

void Sound::Noise(double start, double length, double gain, const Envelope& envelope, uint32_t seed,
                  double colour)
{
    const size_t begin = Index(start), end = Index(start + length);
    // The multiplication wraps in 32 bits and spreads neighbouring seeds far apart.
    WhiteNoise noise(seed * 2654435761u + 12345u);
    double low = 0;
    for (size_t i = begin; i < end; ++i)
    {
        const double t = static_cast<double>(i - begin) / mRate;
        const double white = noise.Next();
        // A leaky integrator turns white toward red.
        low = low * 0.97 + white * 0.2;
        // colour blends from pure white at 0 to only the integrated noise at 1; the 2.5 applies to
        // the integrated part alone.
        const double v = white * (1 - colour) + low * colour * 2.5;
        mSamples[i] += static_cast<float>(gain * envelope.At(t, length) * v);
    }
}

void Sound::Filter(Biquad::Kind kind, double start, double length,
                   const std::function<double(double)>& hertz, double q)
{
    Biquad filter(kind, mRate);
    const size_t begin = Index(start), end = Index(start + length);
    for (size_t i = begin; i < end; ++i)
    {
        // Retuning every 16 samples saves most of the trigonometry. The first sample of the span
        // is included, so the filter never runs untuned.
        if ((i - begin) % 16 == 0)
            filter.Tune(hertz(static_cast<double>(i - begin) / mRate), q);
        mSamples[i] = filter.Process(mSamples[i]);
    }
}

// Wet is built completely from the untouched sound before any is mixed in; mixing in place would
// feed the scaled echoes back again.
void Sound::Echo(double delay, double feedback, double mix)
{
    const size_t d = std::max<size_t>(1, static_cast<size_t>(delay * mRate));
    std::vector<float> wet(mSamples.size(), 0.0f);
    for (size_t i = d; i < mSamples.size(); ++i)
        wet[i] = static_cast<float>((mSamples[i - d] + wet[i - d]) * feedback);
    // Dividing by feedback makes mix the level of the first echo: with feedback 0.5 and mix 0.3
    // the echoes come at 0.3, 0.15, 0.075. With feedback 0 wet is silent, and the floor only
    // avoids 0 / 0.
    for (size_t i = 0; i < mSamples.size(); ++i)
        mSamples[i] += static_cast<float>(wet[i] * mix / std::max(feedback, 1e-6));
}

// Four parallel combs build the decaying tail, then two all-passes in series thicken it. The
// delays differ so that their repeats do not fall together.
void Sound::Reverb(double size, double mix)
{
    static const double kCombs[4] = {0.0297, 0.0371, 0.0411, 0.0437};
    static const double kAllPasses[2] = {0.005, 0.0017};
    std::vector<float> wet(mSamples.size(), 0.0f);
    for (double seconds : kCombs)
    {
        const size_t d = std::max<size_t>(1, static_cast<size_t>(seconds * size * mRate));
        std::vector<float> line(mSamples.size(), 0.0f);
        for (size_t i = 0; i < mSamples.size(); ++i)
        {
            // Only the delayed value goes to wet, so the direct sound is absent from the room
            // until the first delay has passed.
            const float back = i >= d ? line[i - d] : 0.0f;
            line[i] = mSamples[i] + back * 0.78f;
            wet[i] += back * 0.25f;
        }
    }
    for (double seconds : kAllPasses)
    {
        const size_t d = std::max<size_t>(1, static_cast<size_t>(seconds * mRate));
        std::vector<float> out(wet.size(), 0.0f);
        for (size_t i = 0; i < wet.size(); ++i)
        {
            const float delayed = i >= d ? out[i - d] : 0.0f;
            const float input = i >= d ? wet[i - d] : 0.0f;
            // Needs the unmodified earlier input as well as the earlier output, hence a separate
            // vector that is swapped in afterwards.
            out[i] = -0.6f * wet[i] + input + 0.6f * delayed;
        }
        wet.swap(out);
    }
    // The dry part gives way at half the rate of the wet: mix 0.4 leaves 0.8 of it.
    for (size_t i = 0; i < mSamples.size(); ++i)
        mSamples[i] = static_cast<float>(mSamples[i] * (1 - mix * 0.5) + wet[i] * mix);
}

void Sound::Drive(double amount)
{
    // Dividing by this keeps an input of 1 at 1 while lifting quieter samples: amount 2 takes 0.5
    // to about 0.79. amount must not be 0.
    const double norm = std::tanh(amount);
    for (float& s : mSamples)
        s = static_cast<float>(std::tanh(s * amount) / norm);
}

// Mixes sample for sample without converting rates, so both sounds need the same one.
void Sound::Add(const Sound& other, double start, double gain)
{
    const size_t begin = Index(start);
    for (size_t i = 0; i < other.mSamples.size() && begin + i < mSamples.size(); ++i)
        mSamples[begin + i] += static_cast<float>(other.mSamples[i] * gain);
}

void Sound::Gain(double factor)
{
    for (float& s : mSamples)
        s = static_cast<float>(s * factor);
}

double Sound::LoudestRms(double window) const
{
    const size_t n = std::max<size_t>(1, static_cast<size_t>(window * mRate));
    double sum = 0, best = 0;
    for (size_t i = 0; i < mSamples.size(); ++i)
    {
        // A running sum: each sample enters once and leaves n samples later, so the cost does not
        // depend on the window.
        sum += static_cast<double>(mSamples[i]) * mSamples[i];
        if (i >= n)
            sum -= static_cast<double>(mSamples[i - n]) * mSamples[i - n];
        best = std::max(best, sum);
    }
    // A sound shorter than the window is averaged over its own length, and an empty one gives 0.
    return std::sqrt(std::max(0.0, best) /
                     static_cast<double>(std::min(n, std::max<size_t>(1, mSamples.size()))));
}

float Sound::Peak() const
{
    float peak = 0;
    for (float s : mSamples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

void Sound::Normalize(double loudness, double window)
{
    // Silence has no level to scale from and is left as it is.
    const double rms = LoudestRms(window);
    if (rms <= 0)
        return;
    Gain(loudness / rms);
    // Peaks above the knee are bent smoothly toward full scale.
    constexpr double kKnee = 0.8;
    for (float& s : mSamples)
    {
        const double a = std::fabs(s);
        if (a > kKnee)
        {
            // 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95. As this follows the gain, a sound with
            // bent peaks ends slightly under the requested loudness.
            const double bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
            s = static_cast<float>(s < 0 ? -bent : bent);
        }
    }
}

void Sound::FadeEdges(double seconds)
{
    // At most half the sound, so the two fades never overlap. The first and last samples become
    // exactly 0.
    const size_t n = std::min(mSamples.size() / 2, static_cast<size_t>(seconds * mRate));
    for (size_t i = 0; i < n; ++i)
    {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        mSamples[i] *= k;
        mSamples[mSamples.size() - 1 - i] *= k;
    }
}

// Writes a 44-byte RIFF header followed by 16-bit mono samples.
std::vector<uint8_t> Sound::ToWav() const
{
    const uint32_t dataSize = static_cast<uint32_t>(mSamples.size() * 2);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    // Byte by byte: GCC 12 warns falsely on inserting the range.
    auto text = [&](const char* four)
    {
        for (int32_t i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(four[i]));
    };
    // Lowest byte first, as RIFF requires, whatever the host's byte order: 44100 in 4 bytes is 44
    // AC 00 00 in hex.
    auto word = [&](uint32_t value, int32_t size)
    {
        for (int32_t i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    text("RIFF");
    // The RIFF size leaves out its own 8 bytes, the tag and this field: 44 - 8 = 36.
    word(36 + dataSize, 4);
    text("WAVE");
    text("fmt ");
    word(16, 4);
    word(1, 2); // PCM
    word(1, 2); // mono
    word(static_cast<uint32_t>(mRate), 4);
    // Bytes per second, then bytes per frame and bits per sample; all three must change together
    // if the sample format does.
    word(static_cast<uint32_t>(mRate) * 2, 4);
    word(2, 2);
    word(16, 2);
    text("data");
    word(dataSize, 4);
    for (float s : mSamples)
    {
        // Clamping before scaling keeps the value within 16 bits; -1 maps to -32767, symmetrical
        // with +1.
        const int32_t v = static_cast<int32_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        word(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))), 2);
    }
    return bytes;
}

} // namespace DataGen
