/*
 * Feeds WAV, AU and Ogg bytes held in memory to their readers through one Read helper, so that a
 * table of cases can name the reader it wants. The tests check that good files decode to the
 * expected samples, that damaged ones are refused, and that sizes claimed by a header are held to
 * the file and to the decoding limit. The last test cuts and alters good files by the thousand and
 * asks only that the output stays bounded.
 */
#include "framework/sound/AuSoundReader.h"
#include "framework/sound/OggSoundReader.h"
#include "framework/sound/WaveSoundReader.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <random>

using namespace Vela;
using namespace Vela::Test;

namespace
{

enum class Reader
{
    Wave,
    Au,
    Ogg
};

// For WAV, the callback decides whether the source file named in a "dep " chunk still has the
// recorded time. Here the name is ignored and only the time 7 counts as current, so DepChunk(name,
// 7) is accepted and DepChunk(name, 8) is stale.
bool Read(Reader reader, const Bytes& bytes, PcmBlock& block)
{
    MemorySoundStream stream(bytes.data(), bytes.size());
    switch (reader)
    {
        case Reader::Wave:
            return ReadWaveSound(stream, block,
                                 [](const std::string&, const FILETIME& time)
                                 { return time.dwLowDateTime == 7 && time.dwHighDateTime == 0; });
        case Reader::Au:
            return ReadAuSound(stream, block);
        case Reader::Ogg:
            return ReadOggSound(stream, block);
    }
    return false;
}

bool Read(Reader reader, const Bytes& bytes)
{
    PcmBlock block;
    return Read(reader, bytes, block);
}

// A 16-bit name length, the name without a terminator, then the low and high halves of a file
// time. "x.ogg" gives 2 + 5 + 8 = 15 bytes.
Bytes DepChunk(const std::string& name, uint32_t low)
{
    Bytes body;
    PutU16(body, static_cast<uint32_t>(name.size()));
    PutText(body, name);
    PutU32(body, low);
    PutU32(body, 0);
    return body;
}

// A header followed by zeros up to a size, without holding them.
class ZeroTailStream : public SoundStream
{
public:
    ZeroTailStream(Bytes header, uint64_t size) : mHeader(std::move(header)), mSize(size) {}
    // The subtraction can't wrap below zero: Seek refuses positions past mSize, and a read
    // advances by no more than what is left.
    size_t Read(void* buffer, size_t count) override
    {
        const size_t available = static_cast<size_t>(std::min<uint64_t>(count, mSize - mPosition));
        for (size_t i = 0; i < available; ++i)
        {
            const uint64_t at = mPosition + i;
            static_cast<uint8_t*>(buffer)[i] = at < mHeader.size() ? mHeader[at] : 0;
            // Adds 1 for each byte handed out from the zero tail.
            mReadBeyondHeader += at >= mHeader.size();
        }
        mPosition += available;
        return available;
    }
    bool Seek(uint64_t position) override
    {
        // The end itself is a valid position, from which reads return 0 bytes. A refused seek
        // leaves the position as it was.
        if (position > mSize)
            return false;
        mPosition = position;
        return true;
    }
    uint64_t Tell() override { return mPosition; }
    uint64_t Size() override { return mSize; }

    uint64_t mReadBeyondHeader = 0;

private:
    Bytes mHeader;
    uint64_t mSize;
    uint64_t mPosition = 0;
};

// Overwrites four bytes in little-endian order and returns the changed copy; the caller's bytes
// stay intact. The offset must leave room for all four.
Bytes WithU32(Bytes bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

} // namespace

TEST(SoundReaders, ValidFilesReadFromMemory)
{
    PcmBlock block;
    ASSERT_TRUE(Read(Reader::Wave,
                     Riff({{"fmt ", FormatChunkBody(1, 2, 8000, 8)},
                           {"dep ", DepChunk("x.ogg", 7)},
                           {"data", Bytes{1, 2, 3, 4}}}),
                     block));
    EXPECT_EQ(block.mData, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(block.mFormat.channels, 2);
    EXPECT_EQ(block.mFormat.sampleRate, 8000u);

    // Encoding 1 is mu-law: each byte decodes to one 16-bit sample, so two bytes become four.
    ASSERT_TRUE(Read(Reader::Au, Au(24, 2, 1, 8000, 1, Bytes{0xFF, 0x01}), block));
    EXPECT_EQ(block.mData, Samples16({0, -30592}));

    ASSERT_TRUE(Read(Reader::Ogg, ReadFixture("tone_stereo_44100.ogg"), block));
    EXPECT_EQ(block.mFormat.channels, 2);
    EXPECT_EQ(block.mData.size(), 4410u * 4);
    // A half-scale tone: loud, and never near clipping.
    int16_t peak = 0;
    // Joins each little-endian pair into a signed sample. Only the positive side is tracked, where
    // half scale is about 16383, between the two bounds below.
    for (size_t i = 0; i + 1 < block.mData.size(); i += 2)
        peak =
            std::max<int16_t>(peak, static_cast<int16_t>(block.mData[i] | block.mData[i + 1] << 8));
    EXPECT_GT(peak, 12000);
    EXPECT_LT(peak, 20000);
}

TEST(SoundReaders, DamagedFilesFailWithoutOverrunning)
{
    const Bytes wave = Wave(1, 8000, 16, Samples16({1, 2, 3, 4}));
    // Where the length field of the data chunk starts: the file ends with 8 bytes of samples, and
    // the 4-byte length stands just before them. In this file of 52 bytes that is offset 40.
    const size_t dataSize = wave.size() - 8 - 4;
    Bytes shortFormat = Riff({{"fmt ", Bytes(4)}, {"data", Bytes(4)}});
    Bytes staleDep = Riff({{"dep ", DepChunk("x.ogg", 8)}, {"data", Bytes(4)}});
    // Claims a name of 200 bytes but holds one.
    Bytes shortDep = Riff({{"dep ", Bytes{200, 0, 'x'}}, {"data", Bytes(4)}});
    Bytes hugeChunk = Riff({{"LIST", Bytes(4)}, {"data", Bytes(4)}});
    // Offset 16 is the size of the first chunk, after the 12 bytes of the RIFF header and the 4 of
    // the chunk's id.
    hugeChunk = WithU32(hugeChunk, 16, 0xFFFFFFF0);
    // A good file of 24 + 4 bytes; cut to 20 below, it loses the channel count.
    Bytes mu = Au(24, 4, 1, 8000, 1, Bytes(4, 0x10));
    const Bytes ogg = ReadFixture("tone_mono_22050.ogg");
    Bytes oggHalf(ogg.begin(), ogg.begin() + ogg.size() / 2);
    Bytes oggNoise = ogg;
    // The XOR value is not zero, so each byte visited does change.
    for (size_t i = 200; i < oggNoise.size(); i += 7)
        oggNoise[i] ^= 0x5A;

    const struct
    {
        const char* what;
        Reader reader;
        Bytes bytes;
    } cases[] = {
        {"empty WAV", Reader::Wave, {}},
        {"RIFF without WAVE", Reader::Wave,
         Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"data longer than the file", Reader::Wave, WithU32(wave, dataSize, 9)},
        {"data size near 4 GiB", Reader::Wave, WithU32(wave, dataSize, 0xFFFFFFFF)},
        {"format chunk of 4 bytes", Reader::Wave, shortFormat},
        {"stale source", Reader::Wave, staleDep},
        {"source chunk cut short", Reader::Wave, shortDep},
        {"chunk past the end", Reader::Wave, hugeChunk},
        {"WAV cut in the header", Reader::Wave, Bytes(wave.begin(), wave.begin() + 30)},
        {"WAV cut in the data", Reader::Wave, Bytes(wave.begin(), wave.end() - 1)},
        {"empty AU", Reader::Au, {}},
        {"AU header cut", Reader::Au, Bytes(mu.begin(), mu.begin() + 20)},
        {"AU data inside the header", Reader::Au, Au(8, 4, 1, 8000, 1, Bytes(4))},
        {"AU data past the end", Reader::Au, Au(4000, 4, 1, 8000, 1, Bytes(4))},
        {"AU with no data", Reader::Au, Au(24, 4, 1, 8000, 1, {})},
        {"empty Ogg", Reader::Ogg, {}},
        {"Ogg cut in half", Reader::Ogg, oggHalf},
        {"Ogg with noise", Reader::Ogg, oggNoise},
        {"a WAV file as Ogg", Reader::Ogg, wave},
    };
    for (const auto& test : cases)
    {
        // The text names the case, since all of them fail on this one line.
        EXPECT_FALSE(Read(test.reader, test.bytes)) << test.what;
    }
}

TEST(SoundReaders, AuSizesAreClampedToTheFileAndLimited)
{
    PcmBlock block;
    // The header claims 1000 bytes and 4 follow. Encoding 2 keeps one byte per sample, so the
    // output is 4 bytes too.
    ASSERT_TRUE(Read(Reader::Au, Au(24, 1000, 2, 8000, 1, Bytes{1, 2, 3, 4}), block));
    EXPECT_EQ(block.mData.size(), 4u) << "only the bytes present";

    // Above the limit of decoded sounds: a file of 33 MiB of mu-law would decode to 66.
    const Bytes header = Au(24, 0xFFFFFFFF, 1, 8000, 1, {});
    // The stream only reports 33 MiB; its tail is made up as it is read, and the count of tail
    // bytes shows whether the reader got that far.
    ZeroTailStream big(header, 33u << 20);
    EXPECT_FALSE(ReadAuSound(big, block));
    EXPECT_EQ(big.mReadBeyondHeader, 0u) << "refused before reading the data";
}

TEST(SoundReaders, EveryCutAndFlipOfValidFilesIsHandled)
{
    const struct
    {
        Reader reader;
        Bytes bytes;
    } files[] = {
        {Reader::Wave, Riff({{"LIST", Bytes(3, 'x')},
                             {"fmt ", FormatChunkBody(1, 2, 8000, 16)},
                             {"dep ", DepChunk("a.au", 7)},
                             {"data", Samples16({1, 2, 3, 4, 5, 6})}})},
        {Reader::Au, Au(28, 6, 1, 8000, 2, Bytes{1, 2, 3, 4, 5, 6}, Bytes(4, 'n'))},
        {Reader::Ogg, ReadFixture("tone_mono_22050.ogg")},
    };
    // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 random(1234);
    for (const auto& file : files)
    {
        // The undamaged file must read, or the trials below would prove nothing.
        ASSERT_TRUE(Read(file.reader, file.bytes));
        // The small files are cut at every length, the Ogg file at every 13th.
        const size_t step = file.reader == Reader::Ogg ? 13 : 1;
        for (size_t length = 0; length < file.bytes.size(); length += step)
        {
            PcmBlock block;
            // The result is ignored: a damaged file may still be readable, and only the size of
            // the output is checked.
            Read(file.reader, Bytes(file.bytes.begin(), file.bytes.begin() + length), block);
            EXPECT_LE(block.mData.size(), 1u << 20) << length;
        }
        for (int trial = 0; trial < 300; ++trial)
        {
            Bytes damaged = file.bytes;
            // 1 + random() % 255 lies between 1 and 255, so no single flip leaves its byte
            // unchanged.
            for (int flips = 0; flips < 3; ++flips)
                damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1 + random() % 255);
            PcmBlock block;
            Read(file.reader, damaged, block);
            // A changed header may describe a larger sound than the original, so the bound is the
            // readers' own limit.
            EXPECT_LE(block.mData.size(), kMaxDecodedSoundBytes);
        }
    }
}
