#include "platform/audio/AudioFileBytes.h"
#include "platform/audio/AudioMemoryBytes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioStreamVoice.h"
#include "tests/framework/sound/SoundFileBytes.h"
#include "tests/support/MixerOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Platform;
using Vela::Test::Bytes;
using Vela::Testing::MixerOutput::Left;
using Vela::Testing::MixerOutput::Render;

namespace
{

const std::string gOggFolder =
    (std::filesystem::path(__FILE__).parent_path() / "../../framework/sound/data").string();

Bytes ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A source over bytes the caller keeps.
std::unique_ptr<AudioStreamSource> Open(const Bytes& bytes, AudioStreamError* error = nullptr)
{
    AudioStreamError reason = AudioStreamError::None;
    auto source = OpenAudioStreamSource(
        std::make_unique<AudioMemoryBytes>(bytes.data(), bytes.size()), reason);
    if (error != nullptr)
        *error = reason;
    return source;
}

std::vector<int16_t> ReadAll(AudioStreamSource& source, uint32_t piece)
{
    std::vector<int16_t> out;
    std::vector<int16_t> buffer(piece * source.Format().channels);
    while (uint32_t frames = source.Read(buffer.data(), piece))
        out.insert(out.end(), buffer.begin(), buffer.begin() + frames * source.Format().channels);
    return out;
}

// Mono 16-bit values that differ from frame to frame.
std::vector<int16_t> Ramp(size_t frames)
{
    std::vector<int16_t> values(frames);
    for (size_t i = 0; i < frames; ++i)
        values[i] = static_cast<int16_t>(static_cast<int>(i % 6000) * 5 - 15000);
    return values;
}

class AudioStreamVoiceTest : public testing::Test
{
protected:
    // The voice reads a copy of the bytes that the test keeps.
    std::shared_ptr<AudioStreamVoice> Voice(const Bytes& bytes)
    {
        mFiles.push_back(std::make_unique<Bytes>(bytes));
        auto source = Open(*mFiles.back());
        EXPECT_NE(source, nullptr);
        auto voice = std::make_shared<AudioStreamVoice>(std::move(source));
        AudioMixer::Instance().Add(voice);
        mVoices.push_back(voice);
        return voice;
    }
    void TearDown() override
    {
        for (auto& voice : mVoices)
            AudioMixer::Instance().Remove(voice);
        Render(1);
        EXPECT_EQ(AudioMixer::Instance().InputCount(), 0u);
    }

    std::vector<std::unique_ptr<Bytes>> mFiles;
    std::vector<std::shared_ptr<AudioStreamVoice>> mVoices;
};

} // namespace

TEST(AudioStreamSource, WaveLayoutsDecodeToSixteenBits)
{
    using namespace Vela::Test;
    // A chunk of odd size before the format keeps its pad byte.
    Bytes padded = Riff({});
    PutChunk(padded, "LIST", Bytes{1, 2, 3});
    padded.push_back(0);
    PutChunk(padded, "fmt ", FormatChunkBody(1, 1, 8000, 16));
    PutChunk(padded, "data", Samples16({7, -7}));
    // A data chunk longer than the file plays what is there, in whole frames.
    Bytes cut = Wave(2, 44100, 16, Samples16({1, 2, 3, 4, 5}));
    cut[cut.size() - 14] = 0x40; // the data chunk's size

    const struct
    {
        const char* name;
        Bytes bytes;
        uint16_t channels;
        uint32_t rate;
        uint16_t fileBits;
        std::vector<int16_t> values;
    } cases[] = {
        {"16-bit mono",
         Wave(1, 22050, 16, Samples16({100, -100, 200})),
         1,
         22050,
         16,
         {100, -100, 200}},
        {"16-bit stereo", Wave(2, 44100, 16, Samples16({1, 2, 3, 4})), 2, 44100, 16, {1, 2, 3, 4}},
        {"8-bit mono",
         Wave(1, 11025, 8, Bytes{0x80, 0xC0, 0x00, 0xFF}),
         1,
         11025,
         8,
         {0, 16384, -32768, 32512}},
        {"padded chunk", padded, 1, 8000, 16, {7, -7}},
        {"cut data", cut, 2, 44100, 16, {1, 2, 3, 4}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        AudioStreamError error = AudioStreamError::Invalid;
        auto source = Open(test.bytes, &error);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(error, AudioStreamError::None);
        EXPECT_EQ(source->Format().channels, test.channels);
        EXPECT_EQ(source->Format().sampleRate, test.rate);
        EXPECT_EQ(source->Format().bitsPerSample, 16);
        EXPECT_EQ(source->FileBits(), test.fileBits);
        EXPECT_EQ(source->FrameCount(), test.values.size() / test.channels);
        EXPECT_EQ(ReadAll(*source, 1), test.values);
        ASSERT_TRUE(source->Seek(1));
        EXPECT_EQ(ReadAll(*source, 7),
                  std::vector<int16_t>(test.values.begin() + test.channels, test.values.end()));
        EXPECT_FALSE(source->Seek(source->FrameCount() + 1));
    }
}

TEST(AudioStreamSource, FilesThatGiveNoStreamSayWhy)
{
    using namespace Vela::Test;
    const Bytes pcm = Samples16({1, 2});
    const Bytes oggHead = ReadFile(gOggFolder + "/tone_mono_22050.ogg");
    // The first page of a file of another codec.
    Bytes oggOpus(oggHead.begin(), oggHead.begin() + 28);
    PutText(oggOpus, "OpusHead");
    oggOpus.resize(100, 0);
    const struct
    {
        const char* name;
        Bytes bytes;
        AudioStreamError error;
    } cases[] = {
        {"compressed WAVE", Riff({{"fmt ", FormatChunkBody(0x55, 2, 44100, 16)}, {"data", pcm}}),
         AudioStreamError::Unsupported},
        {"three channels", Wave(3, 44100, 16, pcm), AudioStreamError::Unsupported},
        {"24 bits", Wave(1, 44100, 24, pcm), AudioStreamError::Unsupported},
        {"data before format", Riff({{"data", pcm}, {"fmt ", FormatChunkBody(1, 1, 8000, 16)}}),
         AudioStreamError::Invalid},
        {"rate 0", Wave(1, 0, 16, pcm), AudioStreamError::Invalid},
        {"no data chunk", Riff({{"fmt ", FormatChunkBody(1, 1, 8000, 16)}}),
         AudioStreamError::Invalid},
        {"MP3 with a tag", Bytes{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0},
         AudioStreamError::Unsupported},
        {"MP3 frame", Bytes{0xFF, 0xFB, 0x90, 0x64, 0, 0}, AudioStreamError::Unsupported},
        {"Ogg without Vorbis", oggOpus, AudioStreamError::Unsupported},
        {"cut Ogg", Bytes(oggHead.begin(), oggHead.begin() + 200), AudioStreamError::Invalid},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, AudioStreamError::Invalid},
        {"empty", Bytes{}, AudioStreamError::Invalid},
    };
    for (const auto& test : cases)
    {
        AudioStreamError error = AudioStreamError::None;
        EXPECT_EQ(Open(test.bytes, &error), nullptr) << test.name;
        EXPECT_EQ(error, test.error) << test.name;
    }
    AudioStreamError error = AudioStreamError::None;
    EXPECT_EQ(OpenAudioStreamSource(AudioFileBytes::Open("no/such/file.ogg"), error), nullptr);
    EXPECT_EQ(error, AudioStreamError::NoFile);
}

TEST(AudioStreamSource, FileStretchesStayInsideTheFile)
{
    TempFolder folder;
    folder.Write("a.bin", Bytes{0, 1, 2, 3, 4, 5, 6, 7});
    const std::string path = folder.Path("a.bin");
    auto bytes = AudioFileBytes::Open(path.c_str(), 2, 4);
    ASSERT_NE(bytes, nullptr);
    uint8_t read[8] = {};
    EXPECT_EQ(bytes->Read(read, 8), 4u);
    EXPECT_EQ(read[0], 2);
    EXPECT_EQ(read[3], 5);
    EXPECT_TRUE(bytes->Seek(1));
    EXPECT_EQ(bytes->Read(read, 1), 1u);
    EXPECT_EQ(read[0], 3);
    EXPECT_FALSE(bytes->Seek(5));
    EXPECT_NE(AudioFileBytes::Open(path.c_str(), 8, 0), nullptr) << "an empty stretch at the end";
    EXPECT_EQ(AudioFileBytes::Open(path.c_str(), 9, 0), nullptr);
    EXPECT_EQ(AudioFileBytes::Open(path.c_str(), 4, 5), nullptr);
}

TEST(AudioStreamSource, OggReadsInPiecesAndSeeksToAnyFrame)
{
    for (const char* name : {"tone_mono_22050.ogg", "tone_stereo_44100.ogg"})
    {
        SCOPED_TRACE(name);
        const Bytes bytes = ReadFile(gOggFolder + "/" + name);
        auto source = Open(bytes);
        ASSERT_NE(source, nullptr);
        const uint32_t channels = source->Format().channels;
        const std::vector<int16_t> whole = ReadAll(*source, 4096);
        ASSERT_EQ(whole.size(), source->FrameCount() * channels);
        ASSERT_GT(source->FrameCount(), 3000u);
        EXPECT_EQ(source->FileBits(), 16);

        ASSERT_TRUE(source->Seek(1234));
        std::vector<int16_t> piece(500 * channels);
        ASSERT_EQ(source->Read(piece.data(), 500), 500u);
        EXPECT_TRUE(std::equal(piece.begin(), piece.end(), whole.begin() + 1234 * channels));
        EXPECT_EQ(ReadAll(*source, 333).size(), whole.size() - 1734 * channels);
        ASSERT_TRUE(source->Seek(source->FrameCount()));
        EXPECT_EQ(source->Read(piece.data(), 10), 0u);
        EXPECT_FALSE(source->Seek(source->FrameCount() + 1));
    }
}

TEST_F(AudioStreamVoiceTest, PlaysOnceAtTheOutputRateOrLoopsWithoutAGap)
{
    // Longer than the piece decoded at a time, and not a multiple of it.
    const std::vector<int16_t> ramp = Ramp(5000);
    const Bytes bytes = Vela::Test::Wave(1, 44100, 16, Vela::Test::Samples16(ramp));
    auto once = Voice(bytes);
    once->Play(false);
    std::vector<int16_t> left = Left(Render(5200));
    EXPECT_TRUE(std::equal(ramp.begin(), ramp.end(), left.begin()));
    EXPECT_EQ(std::count(left.begin() + 5000, left.end(), 0), 200);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(once->Position(), 0u) << "an ended voice is rewound";

    auto looping = Voice(bytes);
    looping->Play(true);
    left = Left(Render(12345));
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_EQ(left[i], ramp[i % ramp.size()]) << i;
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_EQ(looping->Position(), 12345u % 5000);
}

TEST_F(AudioStreamVoiceTest, OtherRatesAreInterpolatedAcrossTheLoop)
{
    auto voice = Voice(Vela::Test::Wave(1, 22050, 16, Vela::Test::Samples16({0, 1000, 2000})));
    voice->Play(true);
    EXPECT_EQ(Left(Render(8)), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 1000, 0, 500}));
    voice->SetFrequency(44100);
    voice->SetPosition(0);
    EXPECT_EQ(Left(Render(4)), (std::vector<int16_t>{0, 1000, 2000, 0}));
    voice->SetFrequency(0);
    voice->SetPosition(2);
    voice->Play(false);
    EXPECT_EQ(Left(Render(4)), (std::vector<int16_t>{2000, 2000, 0, 0}))
        << "a one-shot voice holds its last frame";
}

TEST_F(AudioStreamVoiceTest, GainsStopsAndPositions)
{
    const std::vector<int16_t> ramp = Ramp(3000);
    std::vector<int16_t> stereo;
    for (int16_t value : ramp)
    {
        stereo.push_back(value);
        stereo.push_back(static_cast<int16_t>(-value));
    }
    auto voice = Voice(Vela::Test::Wave(2, 44100, 16, Vela::Test::Samples16(stereo)));
    voice->SetGains(0.5f, 0.25f);
    voice->SetPosition(1000);
    EXPECT_EQ(voice->Position(), 1000u);
    voice->Play(false);
    std::vector<int16_t> out = Render(2);
    EXPECT_EQ(out[0], ramp[1000] / 2);
    EXPECT_EQ(out[1], -ramp[1000] / 4);
    voice->Stop();
    EXPECT_EQ(voice->Position(), 1002u);
    EXPECT_EQ(Render(3), std::vector<int16_t>(6, 0));
    voice->Play(false);
    EXPECT_EQ(Render(1)[0], ramp[1002] / 2) << "goes on where it stopped";
    voice->SetPosition(9999);
    EXPECT_EQ(voice->Position(), 3000u) << "past the end is the end";
    EXPECT_EQ(Render(1)[0], 0);
    EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(AudioStreamVoiceTest, AnOggFileLoopsSeamlessly)
{
    const Bytes bytes = ReadFile(gOggFolder + "/tone_stereo_44100.ogg");
    auto source = Open(bytes);
    ASSERT_NE(source, nullptr);
    const std::vector<int16_t> whole = ReadAll(*source, 4096);
    const size_t frames = whole.size() / 2;

    auto voice = Voice(bytes);
    voice->Play(true);
    const std::vector<int16_t> out = Render(static_cast<uint32_t>(frames + 3000));
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], whole[i % whole.size()]) << "frame " << i / 2;
}
