/*
 * Checks audio streaming at two levels: sources that decode WAVE and Ogg data into interleaved
 * 16-bit frames, and voices that play such a source. Sources are opened, then read and sought
 * directly. Voices are driven either through the shared mixer with Render, or on their own with
 * Mix and a CountingSource between voice and decoder. The counts show whether a voice replays
 * frames it has kept or goes back to its source. Sources opened over memory do not own their
 * bytes, so the fixture holds these for as long as its voices need them.
 */
#include "platform/audio/AudioFileBytes.h"
#include "platform/audio/AudioMemoryBytes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioStreamVoice.h"
#include "tests/framework/sound/SoundFileBytes.h"
#include "tests/support/MixerOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

using namespace Platform;
using Vela::Test::Bytes;
using Vela::Testing::MixerOutput::Left;
using Vela::Testing::MixerOutput::Render;

namespace
{

// Built from this source file's path, so the sound data has to be in the source tree when the
// tests run.
const std::string gOggFolder =
    (std::filesystem::path(__FILE__).parent_path() / "../../framework/sound/data").string();

// A file that cannot be opened gives empty Bytes, for which Open returns null.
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

// Reads from the current position to the end, asking for piece frames at a time. A Read of 0 ends
// the loop; a short read is added at the length returned, so no stale buffer values get in.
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
    // Values run from -15000 to 14995 in steps of 5 and start over at frame 6000, so a value and
    // its negative both fit 16 bits. Frame 1000 is 1000 * 5 - 15000 = -10000.
    std::vector<int16_t> values(frames);
    for (size_t i = 0; i < frames; ++i)
        values[i] = static_cast<int16_t>(static_cast<int>(i % 6000) * 5 - 15000);
    return values;
}

// The ramp on the left, its negative on the right, interleaved.
std::vector<int16_t> Stereo(const std::vector<int16_t>& ramp)
{
    std::vector<int16_t> stereo;
    for (int16_t value : ramp)
    {
        stereo.push_back(value);
        stereo.push_back(static_cast<int16_t>(-value));
    }
    return stereo;
}

// Counts what a voice asks of the source it wraps. It may give out only the first frames
// of the count it declares, as a broken file does.
class CountingSource : public AudioStreamSource
{
public:
    // Lives outside the source, because the voice takes ownership of the source while the test
    // still needs the totals.
    struct Calls
    {
        uint32_t reads = 0;
        uint32_t seeks = 0;
        uint64_t framesRead = 0;
    };

    // framesGiven limits what Read hands out but not the length copied from the inner source, so
    // FrameCount still reports the full sound. calls is held by reference and must outlive this
    // object.
    CountingSource(std::unique_ptr<AudioStreamSource> inner, Calls& calls,
                   uint64_t framesGiven = std::numeric_limits<uint64_t>::max())
        : mInner(std::move(inner)), mCalls(calls), mFramesGiven(framesGiven)
    {
        mFormat = mInner->Format();
        mFrameCount = mInner->FrameCount();
    }

    uint32_t Read(int16_t* out, uint32_t frames) override
    {
        ++mCalls.reads;
        // The inner min keeps the unsigned subtraction from wrapping when a seek went past the
        // limit. With 3000 frames given, a read of 1024 at frame 2500 is cut to 500, and one at
        // frame 4000 to 0.
        frames = static_cast<uint32_t>(
            std::min<uint64_t>(frames, mFramesGiven - std::min(mFrame, mFramesGiven)));
        const uint32_t read = mInner->Read(out, frames);
        mCalls.framesRead += read;
        mFrame += read;
        return read;
    }
    bool Seek(uint64_t frame) override
    {
        ++mCalls.seeks;
        mFrame = frame;
        return mInner->Seek(frame);
    }

private:
    std::unique_ptr<AudioStreamSource> mInner;
    Calls& mCalls;
    const uint64_t mFramesGiven;
    // Next frame to read, which the limit is measured against; Seek has to move it along with the
    // inner source.
    uint64_t mFrame = 0;
};

// A voice's own output, mixed in the mixer's pieces but not through it.
std::vector<float> Mix(AudioStreamVoice& voice, uint32_t frames)
{
    // Starts as silence, two floats per frame. 5000 frames go as four pieces of 1024 and one of
    // 904. The voice mixes on the 16-bit scale, so tests can compare these floats with the ramp
    // directly.
    std::vector<float> out(size_t{frames} * 2);
    for (uint32_t done = 0; done < frames; done += 1024)
        voice.MixInto(out.data() + size_t{done} * 2, std::min(1024u, frames - done),
                      AudioMixer::kOutputRate);
    return out;
}

std::vector<float> LeftOf(const std::vector<float>& stereo)
{
    std::vector<float> left;
    for (size_t i = 0; i < stereo.size(); i += 2)
        left.push_back(stereo[i]);
    return left;
}

class AudioStreamVoiceTest : public testing::Test
{
protected:
    // A voice outside the mixer over a counted source; the test keeps the bytes.
    std::unique_ptr<AudioStreamVoice>
    Counted(const Bytes& bytes, CountingSource::Calls& calls,
            uint64_t mostKeptSamples = AudioStreamVoice::kMostKeptSamples,
            uint64_t framesGiven = std::numeric_limits<uint64_t>::max())
    {
        // Held through a pointer, so the Bytes object stays put when mFiles grows and the source
        // can go on reading it.
        mFiles.push_back(std::make_unique<Bytes>(bytes));
        auto source = Open(*mFiles.back());
        EXPECT_NE(source, nullptr);
        return std::make_unique<AudioStreamVoice>(
            std::make_unique<CountingSource>(std::move(source), calls, framesGiven),
            mostKeptSamples);
    }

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
    // Declared after mFiles and so destroyed first: the fixture lets go of the voices before the
    // bytes they read.
    std::vector<std::shared_ptr<AudioStreamVoice>> mVoices;
};

} // namespace

TEST(AudioStreamSource, WaveLayoutsDecodeToSixteenBits)
{
    using namespace Vela::Test;
    // A chunk of odd size before the format keeps its pad byte.
    Bytes padded = Riff({});
    PutChunk(padded, "LIST", Bytes{1, 2, 3});
    // The chunk's 3 bytes are padded to 4. A reader that went by the size alone would look for the
    // next chunk one byte early.
    padded.push_back(0);
    PutChunk(padded, "fmt ", FormatChunkBody(1, 1, 8000, 16));
    PutChunk(padded, "data", Samples16({7, -7}));
    // A data chunk longer than the file plays what is there, in whole frames.
    Bytes cut = Wave(2, 44100, 16, Samples16({1, 2, 3, 4, 5}));
    // The samples are the last 10 bytes, after a 4-byte little-endian size, so size() - 14 is that
    // size's low byte. It now claims 64 bytes; the 10 present hold two whole stereo frames of 4
    // bytes, and the 2 left over are dropped.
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
        // Decoded frames are 16-bit even for the 8-bit file; FileBits still tells the file's own
        // depth.
        EXPECT_EQ(source->Format().bitsPerSample, 16);
        EXPECT_EQ(source->FileBits(), test.fileBits);
        EXPECT_EQ(source->FrameCount(), test.values.size() / test.channels);
        // Reading frame by frame leaves the source at its end, so Seek(1) has to bring it back.
        // The 7 frames asked for next are more than any case has left, so that read comes back
        // short.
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
    // The 28 bytes kept are the Ogg page header with a one-entry segment table, so this text lands
    // at the start of the first packet, where the codec is named.
    PutText(oggOpus, "OpusHead");
    oggOpus.resize(100, 0);
    // Unsupported is for a format that is recognised but not decoded, Invalid for data that is
    // broken or of no known format. The cut Ogg file is Vorbis but ends within its headers, which
    // makes it Invalid.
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
    // The result of the open is passed straight on, and a missing file must be told apart from an
    // empty one: NoFile, not Invalid.
    EXPECT_EQ(OpenAudioStreamSource(AudioFileBytes::Open("no/such/file.ogg"), error), nullptr);
    EXPECT_EQ(error, AudioStreamError::NoFile);
}

TEST(AudioStreamSource, FileStretchesStayInsideTheFile)
{
    TempFolder folder;
    folder.Write("a.bin", Bytes{0, 1, 2, 3, 4, 5, 6, 7});
    const std::string path = folder.Path("a.bin");
    // Four bytes from offset 2 hold the values 2 to 5. A read of 8 stops after them though the
    // file goes on, and positions count from the stretch's start, so Seek(1) leads to the value 3.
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
    // A stretch has to fit the 8-byte file. Offset 8 with length 0 just does; offset 9 starts past
    // the end, and 4 + 5 = 9 runs past it.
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
        // This one-pass decode is the reference for what is read after a seek. The sound needs
        // more than 3000 frames so that frames 1234 to 1733 lie well inside it.
        const std::vector<int16_t> whole = ReadAll(*source, 4096);
        ASSERT_EQ(whole.size(), source->FrameCount() * channels);
        ASSERT_GT(source->FrameCount(), 3000u);
        EXPECT_EQ(source->FileBits(), 16);

        ASSERT_TRUE(source->Seek(1234));
        std::vector<int16_t> piece(500 * channels);
        ASSERT_EQ(source->Read(piece.data(), 500), 500u);
        EXPECT_TRUE(std::equal(piece.begin(), piece.end(), whole.begin() + 1234 * channels));
        // The read before ended at 1234 + 500 = 1734, so the rest of the sound is left, whatever
        // the piece size.
        EXPECT_EQ(ReadAll(*source, 333).size(), whole.size() - 1734 * channels);
        // The end itself is a valid place to seek to, with nothing left to read; one frame further
        // is refused.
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
    // Two full rounds and 2345 frames of a third. The first voice has ended and adds nothing to
    // the mix.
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
    // At 22050 two output frames fall on each source frame, and the last blends into the first:
    // halfway between 2000 and 0 is 1000.
    EXPECT_EQ(Left(Render(8)), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 1000, 0, 500}));
    voice->SetFrequency(44100);
    voice->SetPosition(0);
    EXPECT_EQ(Left(Render(4)), (std::vector<int16_t>{0, 1000, 2000, 0}));
    // 0 brings back the file's own rate, 22050, so the last frame covers two output frames before
    // the voice ends.
    voice->SetFrequency(0);
    voice->SetPosition(2);
    voice->Play(false);
    EXPECT_EQ(Left(Render(4)), (std::vector<int16_t>{2000, 2000, 0, 0}))
        << "a one-shot voice holds its last frame";
}

TEST_F(AudioStreamVoiceTest, GainsStopsAndPositions)
{
    const std::vector<int16_t> ramp = Ramp(3000);
    const std::vector<int16_t> stereo = Stereo(ramp);
    auto voice = Voice(Vela::Test::Wave(2, 44100, 16, Vela::Test::Samples16(stereo)));
    voice->SetGains(0.5f, 0.25f);
    voice->SetPosition(1000);
    EXPECT_EQ(voice->Position(), 1000u);
    voice->Play(false);
    std::vector<int16_t> out = Render(2);
    // Frame 1000 holds -10000 on the left and 10000 on the right, so the gains give -5000 and
    // 2500.
    EXPECT_EQ(out[0], ramp[1000] / 2);
    EXPECT_EQ(out[1], -ramp[1000] / 4);
    voice->Stop();
    EXPECT_EQ(voice->Position(), 1002u);
    EXPECT_EQ(Render(3), std::vector<int16_t>(6, 0));
    voice->Play(false);
    EXPECT_EQ(Render(1)[0], ramp[1002] / 2) << "goes on where it stopped";
    voice->SetPosition(9999);
    EXPECT_EQ(voice->Position(), 3000u) << "past the end is the end";
    // A playing voice may be put at the end: the next render finds no frame, gives silence and
    // ends it.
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
    // Runs 3000 frames into the second round, so a gap or a repeated frame at the join would shift
    // what follows and fail the comparison.
    const std::vector<int16_t> out = Render(static_cast<uint32_t>(frames + 3000));
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], whole[i % whole.size()]) << "frame " << i / 2;
}

TEST_F(AudioStreamVoiceTest, ALoopingVoiceReadsTheSourceInItsFirstRoundOnly)
{
    const std::vector<int16_t> ramp = Ramp(5000);
    CountingSource::Calls calls;
    auto voice = Counted(Vela::Test::Wave(1, 44100, 16, Vela::Test::Samples16(ramp)), calls);
    voice->Play(true);
    const std::vector<float> first = LeftOf(Mix(*voice, 5000));
    ASSERT_TRUE(std::equal(ramp.begin(), ramp.end(), first.begin()));
    EXPECT_EQ(calls.framesRead, 5000u);
    // A copy of the counts after one full round. Looping, seeking and ending must all leave them
    // unchanged, since the voice then has the whole sound.
    const CountingSource::Calls firstRound = calls;

    const std::vector<float> later = LeftOf(Mix(*voice, 2 * 5000 + 321));
    for (size_t i = 0; i < later.size(); ++i)
        ASSERT_EQ(later[i], first[i % first.size()]) << i;
    voice->SetPosition(1234);
    const std::vector<float> sought = LeftOf(Mix(*voice, 500));
    EXPECT_TRUE(std::equal(sought.begin(), sought.end(), ramp.begin() + 1234));
    voice->SetLooping(false);
    // The seek and the 500 frames left the voice at 1734, so 5000 more take it past the end.
    Mix(*voice, 5000);
    EXPECT_FALSE(voice->IsPlaying()) << "what is kept ends a one-shot voice too";
    EXPECT_EQ(calls.reads, firstRound.reads);
    EXPECT_EQ(calls.seeks, firstRound.seeks);
    EXPECT_EQ(calls.framesRead, firstRound.framesRead);
}

TEST_F(AudioStreamVoiceTest, ASeekBackBeforeTheFirstRoundEndsReadsWhatIsKept)
{
    const std::vector<int16_t> ramp = Ramp(9000);
    CountingSource::Calls calls;
    auto voice = Counted(Vela::Test::Wave(1, 44100, 16, Vela::Test::Samples16(ramp)), calls);
    voice->Play(true);
    Mix(*voice, 3000);
    // Taken from the counter instead of assuming 3000, as the voice decodes in pieces and may be
    // ahead of what was mixed.
    const uint64_t framesRead = calls.framesRead;
    voice->SetPosition(1000);
    const std::vector<float> again = LeftOf(Mix(*voice, 1500));
    EXPECT_TRUE(std::equal(again.begin(), again.end(), ramp.begin() + 1000));
    EXPECT_EQ(calls.framesRead, framesRead);
    // Goes on from 1000 + 1500 = 2500 and wraps after 6500 frames. The source is needed again only
    // for frames not yet kept, so its total ends at 9000.
    const std::vector<float> on = LeftOf(Mix(*voice, 9000));
    for (size_t i = 0; i < on.size(); ++i)
        ASSERT_EQ(on[i], ramp[(2500 + i) % ramp.size()]) << i;
    EXPECT_EQ(calls.framesRead, 9000u) << "each frame decoded once";
}

TEST_F(AudioStreamVoiceTest, OnlyLoopingSoundsUpToTheLimitAreKept)
{
    const std::vector<int16_t> ramp = Ramp(5000);
    const std::vector<int16_t> stereo = Stereo(ramp);
    // The limit counts samples over all channels and is inclusive: 5000 stereo frames are 10000
    // samples, kept at a limit of 10000 but not at 9999. The one-shot case is well under its limit
    // only if looping is ignored, and must still not be kept.
    const struct
    {
        const char* name;
        uint16_t channels;
        uint64_t mostKeptSamples;
        bool looping;
        bool kept;
    } cases[] = {
        {"mono at the limit", 1, 5000, true, true},
        {"mono past the limit", 1, 4999, true, false},
        {"stereo at the limit", 2, 10000, true, true},
        {"stereo past the limit", 2, 9999, true, false},
        {"one-shot", 1, AudioStreamVoice::kMostKeptSamples, false, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CountingSource::Calls calls;
        auto voice =
            Counted(Vela::Test::Wave(test.channels, 44100, 16,
                                     Vela::Test::Samples16(test.channels == 1 ? ramp : stereo)),
                    calls, test.mostKeptSamples);
        std::vector<float> left;
        for (int round = 0; round < 3; ++round)
        {
            // A one-shot voice ends and rewinds each round.
            if (round == 0 || !test.looping)
                voice->Play(test.looping);
            const std::vector<float> out = LeftOf(Mix(*voice, 5000));
            left.insert(left.end(), out.begin(), out.end());
        }
        for (size_t i = 0; i < left.size(); ++i)
            ASSERT_EQ(left[i], ramp[i % ramp.size()]) << i;
        // Three rounds play 15000 frames. A kept sound is decoded once; otherwise each round is
        // decoded anew, and reading ahead may add to that.
        if (test.kept)
            EXPECT_EQ(calls.framesRead, 5000u);
        else
            EXPECT_GE(calls.framesRead, 15000u);
    }
}

// Gives the same calls to two voices, one that keeps frames and one whose limit of 0 leaves it
// with the source alone, and expects equal output and state after each step. A new step has to
// change both voices before it calls expectSame, or they drift apart.
TEST_F(AudioStreamVoiceTest, AKeptSoundPlaysAsTheSourceAloneDoes)
{
    const Bytes wave = Vela::Test::Wave(1, 44100, 16, Vela::Test::Samples16(Ramp(5000)));
    const struct
    {
        const char* name;
        Bytes bytes;
        // With 3000, the source runs dry before the 5000 frames it declares, and n below is still
        // 5000.
        uint64_t framesGiven;
    } cases[] = {
        {"WAVE", wave, std::numeric_limits<uint64_t>::max()},
        {"WAVE that gives out early", wave, 3000},
        {"Ogg", ReadFile(gOggFolder + "/tone_stereo_44100.ogg"),
         std::numeric_limits<uint64_t>::max()},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CountingSource::Calls keptCalls;
        CountingSource::Calls sourceCalls;
        auto kept =
            Counted(test.bytes, keptCalls, AudioStreamVoice::kMostKeptSamples, test.framesGiven);
        auto alone = Counted(test.bytes, sourceCalls, 0, test.framesGiven);
        const uint32_t n = static_cast<uint32_t>(kept->FrameCount());
        const uint32_t rate = kept->Format().sampleRate;
        AudioStreamVoice* const voices[] = {kept.get(), alone.get()};
        // A failed ASSERT returns from this lambda only, so the later steps still run.
        const auto expectSame = [&](uint32_t frames, const char* step)
        {
            SCOPED_TRACE(step);
            ASSERT_EQ(Mix(*kept, frames), Mix(*alone, frames));
            EXPECT_EQ(kept->Position(), alone->Position());
            EXPECT_EQ(kept->IsPlaying(), alone->IsPlaying());
        };

        for (AudioStreamVoice* voice : voices)
        {
            // Starts in the middle, so the first frames decoded are not the sound's first. For the
            // full 5000-frame WAVE, 3750 frames play from 2500 to the end and then 1250 from the
            // start.
            voice->SetPosition(n / 2);
            voice->Play(true);
        }
        expectSame(n * 3 / 4, "from the middle round to the start");
        for (AudioStreamVoice* voice : voices)
            voice->SetPosition(n * 3 / 5);
        expectSame(n / 10, "past what is kept");
        for (AudioStreamVoice* voice : voices)
        {
            // At two thirds of the rate, n output frames cover about 2n/3 source frames: for 5000,
            // from 625 to about 3958.
            voice->SetPosition(n / 8);
            voice->SetFrequency(rate * 2 / 3);
        }
        expectSame(n, "slower, into what is kept and on past it");
        for (AudioStreamVoice* voice : voices)
            voice->SetFrequency(0);
        expectSame(2 * n + 7, "whole rounds");
        for (AudioStreamVoice* voice : voices)
            voice->SetLooping(false);
        expectSame(n + 100, "to the end once");
        for (AudioStreamVoice* voice : voices)
            voice->Play(false);
        expectSame(n / 4, "once again");
        for (AudioStreamVoice* voice : voices)
        {
            // Puts the declared end three frames ahead, so the 50 frames mixed next have to cross
            // the join.
            voice->SetPosition(n - 3);
            voice->Play(true);
        }
        expectSame(50, "round the end");
        // Shows that the two voices really took different ways: keeping frames must have saved
        // some decoding.
        EXPECT_LT(keptCalls.framesRead, sourceCalls.framesRead);
    }
}
