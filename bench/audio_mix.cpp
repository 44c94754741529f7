// The sound path beside real time: mixing 32 voices into a second of 44.1 kHz stereo,
// decoding a minute of Ogg Vorbis music, and two music streams decoded as they play (a
// crossfade between tracks). "audio_s" is seconds of sound made per second of processor
// time: 100 means 1% of a core.
#include "framework/sound/OggSoundReader.h"
#include "framework/sound/PcmTarget.h"
#include "framework/sound/SoundStream.h"
#include "platform/audio/AudioMemoryBytes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioStreamVoice.h"
#include "platform/audio/AudioVoice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{

using Platform::AudioFormat;
using Platform::AudioMixer;
using Platform::AudioSamples;
using Platform::AudioVoice;

// Half a second of a tone in the layout.
std::shared_ptr<AudioSamples> Tone(uint16_t channels, uint16_t bits, uint32_t rate)
{
    // The size is counted in frames, and BlockAlign turns frames into bytes: 22050 Hz mono at 16
    // bits gives 11025 frames of 2 bytes, 22050 bytes in all.
    AudioFormat format;
    format.channels = channels;
    format.bitsPerSample = bits;
    format.sampleRate = rate;
    const uint32_t frames = rate / 2;
    auto samples = std::make_shared<AudioSamples>(format, frames * format.BlockAlign());
    for (uint32_t i = 0; i < frames * channels; ++i)
    {
        // The index counts interleaved samples, so in stereo the right channel is one step further
        // along the same sine than the left, and a frame advances the phase by 0.1 instead of
        // 0.05.
        const double value = std::sin(i * 0.05) * 0.4;
        if (bits == 8)
            samples->bytes[i] = static_cast<uint8_t>(128 + value * 127);
        else
        {
            // 16-bit samples are signed and stored low byte first. The 8-bit branch above is
            // unsigned around 128, where the 0.4 amplitude gives values from 77 to 178.
            const auto sample = static_cast<int16_t>(value * 32767);
            samples->bytes[2 * i] = static_cast<uint8_t>(sample & 0xFF);
            samples->bytes[2 * i + 1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
        }
    }
    return samples;
}

// The game's kind of load: effects of every layout, some at their own rate, some pitched.
void MixThirtyTwoVoices(benchmark::State& state)
{
    // The four sources are built once, outside the timing, and shared: each one serves eight of
    // the 32 voices.
    const std::shared_ptr<AudioSamples> sources[] = {Tone(1, 16, 22050), Tone(2, 16, 44100),
                                                     Tone(1, 8, 11025), Tone(1, 16, 44100)};
    std::vector<std::shared_ptr<AudioVoice>> voices;
    for (int i = 0; i < 32; ++i)
    {
        auto voice = std::make_shared<AudioVoice>(sources[i % 4]);
        // The balance moves with the index, from 0.3 left and 0.7 right for voice 0 to 0.92 left
        // and 0.08 right for voice 31, so no two voices have equal gains.
        voice->SetGains(0.3f + 0.02f * i, 0.7f - 0.02f * i);
        // Every third voice is raised by its index in percent: voice 3 plays its 44100 Hz source
        // at 45423 Hz. As 3 and 4 share no factor, the pitched voices fall on all four layouts.
        if (i % 3 == 0)
            voice->SetFrequency(voice->Samples()->format.sampleRate * (100 + i) / 100);
        voice->Play(true);
        AudioMixer::Instance().Add(voice);
        voices.push_back(voice);
    }
    // Room for one second of interleaved output. Render is given frames, so the buffer holds that
    // number times the channel count.
    std::vector<int16_t> out(AudioMixer::kOutputRate * AudioMixer::kOutputChannels);
    for (auto _ : state)
    {
        AudioMixer::Instance().Render(out.data(), AudioMixer::kOutputRate);
        benchmark::DoNotOptimize(out.data());
    }
    // The library multiplies this value by the iterations and divides by processor time. One
    // second of sound per iteration at 10 ms each therefore reads 100.
    state.counters["audio_s"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    // The mixer is one instance for the whole program, so voices left in it would still be there
    // when a later benchmark renders.
    for (auto& voice : voices)
        AudioMixer::Instance().Remove(voice);
}
BENCHMARK(MixThirtyTwoVoices)->Unit(benchmark::kMillisecond);

void DecodeOggMinute(benchmark::State& state)
{
    // The file is read whole before the loop, which keeps disk access out of the decoding time.
    std::ifstream file(VELA_BENCH_OGG, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    double seconds = 0;
    for (auto _ : state)
    {
        // Stream and block are made anew in each iteration, so every decode starts at the first
        // byte and fills an empty block.
        Vela::MemorySoundStream stream(bytes.data(), bytes.size());
        Vela::PcmBlock block;
        if (!Vela::ReadOggSound(stream, block))
        {
            state.SkipWithError("the track does not decode");
            return;
        }
        // Bytes divided by bytes per frame and by frames per second: 10584000 bytes of 16-bit
        // stereo at 44100 Hz are 60 seconds.
        seconds = static_cast<double>(block.mData.size()) / block.mFormat.BlockAlign() /
                  block.mFormat.sampleRate;
        benchmark::DoNotOptimize(block.mData.data());
    }
    state.counters["audio_s"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1024;
}
BENCHMARK(DecodeOggMinute)->Unit(benchmark::kMillisecond);

// About a second of output in the audio device's pieces of 1024 frames, with two looping streams
// of the minute of music decoding on the way; "worst_ms" is the slowest piece.
void StreamTwoTracks(benchmark::State& state)
{
    std::ifstream file(VELA_BENCH_OGG, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    std::vector<std::shared_ptr<Platform::AudioStreamVoice>> voices;
    for (int i = 0; i < 2; ++i)
    {
        Platform::AudioStreamError error;
        auto source = Platform::OpenAudioStreamSource(
            std::make_unique<Platform::AudioMemoryBytes>(bytes.data(), bytes.size()), error);
        if (!source)
        {
            state.SkipWithError("the track does not open");
            return;
        }
        auto voice = std::make_shared<Platform::AudioStreamVoice>(std::move(source));
        voice->SetGains(0.5f, 0.5f);
        // The second stream starts 441000 positions into the track, so the two decode different
        // parts of it.
        voice->SetPosition(i * 441000);
        voice->Play(true);
        AudioMixer::Instance().Add(voice);
        voices.push_back(voice);
    }
    constexpr uint32_t kPiece = 1024;
    // The division rounds down: at 44100 Hz it gives 43 pieces, or 44032 frames, slightly less
    // than a second.
    constexpr uint32_t kPieces = AudioMixer::kOutputRate / kPiece;
    std::vector<int16_t> out(kPiece * AudioMixer::kOutputChannels);
    double worst = 0;
    for (auto _ : state)
    {
        for (uint32_t piece = 0; piece < kPieces; ++piece)
        {
            // Each piece is also timed by itself on the wall clock, because an average over the
            // iteration would hide a single piece that had to wait for decoding.
            const auto start = std::chrono::steady_clock::now();
            AudioMixer::Instance().Render(out.data(), kPiece);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
            benchmark::DoNotOptimize(out.data());
        }
    }
    // The counter takes the length really rendered, 44032 / 44100 of a second, since the rounded
    // piece count falls short of a full one.
    state.counters["audio_s"] =
        benchmark::Counter(static_cast<double>(kPieces * kPiece) / AudioMixer::kOutputRate,
                           benchmark::Counter::kIsIterationInvariantRate);
    state.counters["worst_ms"] = worst;
    for (auto& voice : voices)
        AudioMixer::Instance().Remove(voice);
}
BENCHMARK(StreamTwoTracks)->Unit(benchmark::kMillisecond);

} // namespace
