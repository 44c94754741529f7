#include "tools/datagen/check/DataChecker.h"

#include "framework/app/VelaAppBase.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerSoundRes.h"
#include "framework/sound/PcmTarget.h"
#include "tools/datagen/DataNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace DataGen
{

namespace
{

// The effects are brought to one loudness; a few tenths of a decibel apart
// is what rounding and peak limiting leave.
constexpr double kEffectSpreadDb = 2.0;
// "A minute or so" of music per track.
constexpr double kShortestTrack = 40.0, kLongestTrack = 90.0;
// Below this the loudest second of a track is as good as silence.
constexpr double kSilentDb = -40.0;

// One channel of 16-bit samples; false when the sound is not 16-bit.
bool Channel(const Vela::PcmBlock& pcm, int32_t channel, std::vector<int32_t>* samples)
{
    const Platform::AudioFormat& format = pcm.mFormat;
    if (format.bitsPerSample != 16 || format.channels == 0 || channel >= format.channels)
        return false;
    const size_t frames = pcm.mData.size() / format.BlockAlign();
    samples->resize(frames);
    for (size_t i = 0; i < frames; ++i)
    {
        const uint8_t* at = &pcm.mData[(i * format.channels + channel) * 2];
        (*samples)[i] = static_cast<int16_t>(static_cast<uint16_t>(at[0] | at[1] << 8));
    }
    return true;
}

// Decibels below full scale of the loudest stretch of window frames.
double LoudestDb(const std::vector<int32_t>& samples, size_t window)
{
    window = std::max<size_t>(1, std::min(window, samples.size()));
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window)
            sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        if (i + 1 >= window)
            loudest = std::max(loudest, sum);
    }
    const double rms = std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window)) / 32768.0;
    return 20.0 * std::log10(std::max(rms, 1e-9));
}

std::string Decibels(double db)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", db);
    return text;
}

} // namespace

// What a player hears: the effects at one loudness and none clipped; each
// music track long enough, not silent, and meeting its own start where it
// loops, with no step bigger than its neighbourhood's.
void DataChecker::CheckSoundLevels()
{
    struct Effect
    {
        std::string path;
        double db;
    };
    std::vector<Effect> effects;
    // Unreadable sounds were named by the manifest's section.
    for (const DecodedSound& sound : mEffects)
    {
        std::vector<int32_t> samples;
        if (!Channel(sound.pcm, 0, &samples))
            continue;
        ++mItems;
        if (std::any_of(samples.begin(), samples.end(),
                        [](int32_t s) { return std::abs(s) >= 32767; }))
            Problem(sound.path, "clips at full scale");
        effects.push_back({sound.path, LoudestDb(samples, sound.pcm.mFormat.sampleRate / 20)});
    }
    if (!effects.empty())
    {
        std::vector<double> levels;
        for (const Effect& effect : effects)
            levels.push_back(effect.db);
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        const double median = levels[levels.size() / 2];
        for (const Effect& effect : effects)
        {
            if (std::fabs(effect.db - median) > kEffectSpreadDb)
                Problem(effect.path,
                        "is at " + Decibels(effect.db) + ", the effects at " + Decibels(median));
        }
    }

    for (const char* track : kMusicTracks)
    {
        ++mItems;
        const std::string path = std::string("data/sound/") + track;
        Vela::PcmBlock pcm;
        // Named with its extension, so the Ogg file alone is found.
        const std::string base = path.substr(0, path.size() - std::strlen(".ogg"));
        const std::string problem = DecodeSound(base, pcm);
        if (!problem.empty())
        {
            Problem(path, problem);
            continue;
        }
        const double seconds = static_cast<double>(pcm.mData.size()) / pcm.mFormat.BlockAlign() /
                               std::max(1u, pcm.mFormat.sampleRate);
        if (seconds < kShortestTrack || seconds > kLongestTrack)
            Problem(path, "lasts " + std::to_string(static_cast<int32_t>(seconds)) + " s");
        for (int32_t channel = 0; channel < pcm.mFormat.channels; ++channel)
        {
            std::vector<int32_t> s;
            if (!Channel(pcm, channel, &s) || s.size() < 1024)
            {
                Problem(path, "is not 16-bit music");
                break;
            }
            if (LoudestDb(s, pcm.mFormat.sampleRate) < kSilentDb)
            {
                Problem(path, "is silent");
                break;
            }
            const size_t n = s.size();
            int32_t around = 0;
            for (size_t i = 0; i < 512; ++i)
                around = std::max(
                    {around, std::abs(s[i + 1] - s[i]), std::abs(s[n - 1 - i] - s[n - 2 - i])});
            if (std::abs(s[0] - s[n - 1]) > around)
            {
                Problem(path, "clicks where it loops");
                break;
            }
        }
    }
}

} // namespace DataGen
