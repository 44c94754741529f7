/*
 * Checks how a sound name becomes sample data: from a valid cache file, from a WAV file, or by
 * decoding AU or Ogg and writing the result to the cache. The tests write small source files into
 * a temporary folder, load them by name without extension and read the samples back from the
 * loaded sound. Cache files are compared byte by byte with a file that ExpectedCache builds from
 * the same samples and the write time of the source.
 */
#include "framework/sound/AuSoundReader.h"
#include "framework/sound/FileWriteTime.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <filesystem>

using namespace Vela;
using namespace Vela::Test;

namespace
{

class LoadingTest : public SoundDeviceTest
{
protected:
    // The cache file the layout prescribes for the id's sound.
    Bytes ExpectedCache(unsigned int id, const std::string& sourceName)
    {
        WAVEFORMATEX format = {};
        // The samples come from the sound already loaded under the id, so the load has to come
        // first. Whether they were decoded correctly is checked elsewhere; this is about the file
        // around them.
        const Bytes data = SourceData(id, &format);
        FILETIME time;
        EXPECT_TRUE(GetFileWriteTime(sourceName, time));
        // A missing source reads as time zero, so a zero here would let a cache without a real
        // time pass the comparison.
        EXPECT_NE(time.dwLowDateTime | time.dwHighDateTime, 0u);
        const uint32_t block = format.nChannels * format.wBitsPerSample / 8;
        Bytes out;
        PutText(out, "RIFF");
        PutU32(out, static_cast<uint32_t>(data.size() + 36));
        PutText(out, "WAVEfmt ");
        PutU32(out, 16);
        PutU16(out, 1);
        PutU16(out, format.nChannels);
        PutU32(out, format.nSamplesPerSec);
        PutU32(out, format.nSamplesPerSec * block);
        PutU16(out, block);
        PutU16(out, format.wBitsPerSample);
        PutText(out, "dep ");
        // The chunk holds a two-byte name length, the name and eight bytes of time, hence the 10.
        // For snd/beep.au with its 11 characters the size is 21 and the length is 11.
        PutU32(out, static_cast<uint32_t>(sourceName.size() + 10));
        PutU16(out, static_cast<uint32_t>(sourceName.size()));
        PutText(out, sourceName);
        PutU32(out, time.dwLowDateTime);
        PutU32(out, time.dwHighDateTime);
        PutText(out, "data");
        PutU32(out, static_cast<uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
        EXPECT_EQ(out.size(), 62 + sourceName.size() + data.size());
        return out;
    }
    void CopyFixture(const std::string& fixture, const std::string& name)
    {
        Write(name, ReadFixture(fixture));
    }
    // Moves the time on from its present value, so it is certain to differ from the one stored in
    // the cache, however coarse the clock of the file system is.
    void Touch(const std::string& name, int secondsLater)
    {
        const auto path = std::filesystem::path(mFolder.Path(name));
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                                   std::chrono::seconds(secondsLater));
    }
};

} // namespace

TEST_F(LoadingTest, WaveFilesAreReadWhateverTheirChunkOrder)
{
    const Bytes stereo = Samples16({100, -100, 200, -200});
    // Two more bytes after the usual fields make a longer format chunk; the reader has to skip
    // them to find the data chunk.
    Bytes longFormat = FormatChunkBody(1, 2, 44100, 16);
    PutU16(longFormat, 0);
    const struct
    {
        // In the second row the data comes before its format, so the sound gets the defaults of
        // one channel, 22050 and 16 bits, and the format that follows no longer changes it.
        const char* what;
        Bytes file;
        WORD channels;
        DWORD rate;
        WORD bits;
        Bytes data;
    } cases[] = {
        {"format then data", Wave(2, 44100, 16, stereo), 2, 44100, 16, stereo},
        {"data before any format",
         Riff({{"data", stereo}, {"fmt ", FormatChunkBody(1, 2, 44100, 16)}}), 1, 22050, 16,
         stereo},
        {"other chunks skipped",
         Riff({{"LIST", Bytes(9, 'x')},
               {"fmt ", FormatChunkBody(1, 1, 11025, 8)},
               {"fact", Bytes(4)},
               {"data", Bytes{1, 2, 3, 4}}}),
         1, 11025, 8, Bytes{1, 2, 3, 4}},
        {"a longer format chunk", Riff({{"fmt ", longFormat}, {"data", stereo}}), 2, 44100, 16,
         stereo},
    };
    for (const auto& test : cases)
    {
        // Each row overwrites the same file and loads it into the same id. That works because a
        // WAV source is not cached; an earlier row's samples could otherwise come back.
        Write("snd/w.wav", test.file);
        ASSERT_TRUE(mManager->LoadSound(1, "snd/w")) << test.what;
        WAVEFORMATEX format = {};
        EXPECT_EQ(SourceData(1, &format), test.data) << test.what;
        EXPECT_EQ(format.nChannels, test.channels) << test.what;
        EXPECT_EQ(format.nSamplesPerSec, test.rate) << test.what;
        EXPECT_EQ(format.wBitsPerSample, test.bits) << test.what;
        EXPECT_EQ(mManager->GetSoundSize(1), test.data.size());
    }
    EXPECT_FALSE(mFolder.Exists("cached/snd/w.wav")) << "a WAV source is never cached";
}

TEST_F(LoadingTest, RefusedFormatsFailTheLoadAndKeepTheName)
{
    const struct
    {
        const char* what;
        const char* file;
        Bytes bytes;
    } cases[] = {
        {"floating point", "x.wav",
         Riff({{"fmt ", FormatChunkBody(3, 1, 22050, 32)}, {"data", Bytes(8)}})},
        {"ADPCM", "x.wav", Riff({{"fmt ", FormatChunkBody(2, 1, 22050, 4)}, {"data", Bytes(8)}})},
        {"three channels", "x.wav",
         Riff({{"fmt ", FormatChunkBody(1, 3, 22050, 16)}, {"data", Bytes(12)}})},
        {"24 bits", "x.wav",
         Riff({{"fmt ", FormatChunkBody(1, 1, 22050, 24)}, {"data", Bytes(12)}})},
        {"no data chunk", "x.wav", Riff({{"fmt ", FormatChunkBody(1, 1, 22050, 16)}})},
        {"16-bit linear AU", "x.au", Au(24, 4, 3, 8000, 1, Bytes(4))},
        {"a-law AU", "x.au", Au(24, 4, 27, 8000, 1, Bytes(4))},
        {"headerless AU", "x.au", Bytes(64, 0x7F)},
    };
    for (const auto& test : cases)
    {
        // The name x can find either extension, so both files are removed and a row is judged by
        // its own file alone.
        std::filesystem::remove(mFolder.Path("x.wav"));
        std::filesystem::remove(mFolder.Path("x.au"));
        Write(test.file, test.bytes);
        EXPECT_FALSE(mManager->LoadSound(9, "x")) << test.what;
        EXPECT_EQ(mManager->GetSoundInstance(9), nullptr) << test.what;
    }
    LogCalls();
    // The id keeps the name although its load failed, so the search returns 9 without trying the
    // file again. A caller cannot tell from this id alone that there is a sound to play.
    EXPECT_EQ(mManager->FindOrLoadSound("x"), 9) << "found by its name without loading";
    EXPECT_TRUE(Platform::TakeDirectSoundCalls().empty());
}

TEST_F(LoadingTest, AuSamplesAreDecoded)
{
    // Bytes that differ in the top bit alone give opposite values, such as 0xC5 and 0x45 for 1536
    // and -1536; both 0xFF and 0x7F give 0. A higher byte means a smaller magnitude, so 0x80 is
    // the largest positive value.
    const struct
    {
        uint8_t byte;
        int16_t sample;
    } muLaw[] = {{0xFF, 0},      {0x7F, 0},     {0xF0, 120},    {0xEF, 128},  {0x81, 30592},
                 {0x01, -30592}, {0x80, 31616}, {0x00, -31616}, {0xC5, 1536}, {0x45, -1536}};
    for (const auto& test : muLaw)
        EXPECT_EQ(DecodeMuLaw(test.byte), test.sample) << int{test.byte};

    // Linear 8-bit samples become unsigned; the annotation before the data is skipped.
    Write("lin.au", Au(32, 4, 2, 8000, 1, Bytes{0x00, 0x80, 0x7F, 0x01}, Bytes(8, 'a')));
    ASSERT_TRUE(mManager->LoadSound(2, "lin"));
    WAVEFORMATEX format = {};
    // Each signed byte is moved up by 128: 0x00 becomes 128, 0x80 (-128) becomes 0, 0x7F becomes
    // 255 and 0x01 becomes 129.
    EXPECT_EQ(SourceData(2, &format), (Bytes{128, 0, 255, 129}));
    EXPECT_EQ(format.wBitsPerSample, 8);
    EXPECT_EQ(format.nSamplesPerSec, 8000u);

    // An unknown data size plays what the file holds.
    Write("mu.au", Au(24, 0xFFFFFFFF, 1, 8000, 2, Bytes{0xF0, 0x70}));
    ASSERT_TRUE(mManager->LoadSound(3, "mu"));
    // Each mu-law byte grows into a 16-bit sample, so the two bytes make one stereo frame.
    EXPECT_EQ(SourceData(3, &format), Samples16({120, -120}));
    EXPECT_EQ(format.nChannels, 2);
}

TEST_F(LoadingTest, DecodedSoundsAreCachedByteExactly)
{
    Write("snd/beep.au", Au(24, 6, 1, 8000, 1, Bytes{0xFF, 0xF0, 0x81, 0x01, 0x80, 0x7F}));
    ASSERT_TRUE(mManager->LoadSound(0, "snd/beep"));
    // Six mu-law bytes make 12 bytes of samples, so the cache has 62 + 11 + 12 = 85 bytes. Its own
    // name ends in .wav, while the source name stored inside keeps .au, so the right file can be
    // checked later.
    EXPECT_EQ(mFolder.ReadBytes("cached/snd/beep.wav"), ExpectedCache(0, "snd/beep.au"));

    CopyFixture("tone_mono_22050.ogg", "music/tone.ogg");
    ASSERT_TRUE(mManager->LoadSound(1, "music/tone"));
    WAVEFORMATEX format = {};
    const Bytes decoded = SourceData(1, &format);
    EXPECT_EQ(format.nChannels, 1);
    EXPECT_EQ(format.nSamplesPerSec, 22050u);
    EXPECT_EQ(format.wBitsPerSample, 16);
    // A quarter of 22050 is 5512.5, so there are 5512 whole frames of two bytes.
    EXPECT_EQ(decoded.size(), 5512u * 2) << "a quarter second";
    EXPECT_EQ(mFolder.ReadBytes("cached/music/tone.wav"), ExpectedCache(1, "music/tone.ogg"));
    EXPECT_FALSE(mFolder.Exists("cached/music/tone.wav.tmp"));

    CopyFixture("tone_stereo_44100.ogg", "a\\b/c\\stereo.ogg");
    CopyFixture("tone_stereo_44100.ogg", "a/b/c/stereo.ogg");
    // The name mixes both kinds of slash, and each of them has to become a folder level in the
    // cache path.
    ASSERT_TRUE(mManager->LoadSound(2, "a\\b/c\\stereo"));
    EXPECT_TRUE(mFolder.Exists("cached/a/b/c/stereo.wav")) << "folders at any depth";
    EXPECT_EQ(SourceData(2, &format).size(), 4410u * 4);
}

TEST_F(LoadingTest, TheCacheIsUsedWhileItsSourceIsUnchanged)
{
    CopyFixture("tone_mono_22050.ogg", "tone.ogg");
    ASSERT_TRUE(mManager->LoadSound(0, "tone"));
    const Bytes decoded = SourceData(0);
    const Bytes firstCache = mFolder.ReadBytes("cached/tone.wav");

    // The cache comes before the name's own WAV file.
    Write("tone.wav", Wave(1, 8000, 8, Bytes(16, 1)));
    // The cache still matches tone.ogg, so the WAV file is not read; its 16 constant bytes would
    // show up in the comparison below.
    ASSERT_TRUE(mManager->LoadSound(0, "tone"));
    EXPECT_EQ(SourceData(0), decoded);

    // A changed source: decoded again and the cache rewritten with the new time.
    std::filesystem::remove(mFolder.Path("tone.wav"));
    Touch("tone.ogg", 10);
    Bytes tampered = firstCache;
    // Marks the old cache by changing its last sample byte. Were the stale file still used, the
    // samples would differ from the decoded ones.
    tampered.back() ^= 0x55;
    Write("cached/tone.wav", tampered);
    ASSERT_TRUE(mManager->LoadSound(0, "tone"));
    EXPECT_EQ(SourceData(0), decoded);
    EXPECT_EQ(mFolder.ReadBytes("cached/tone.wav"), ExpectedCache(0, "tone.ogg"));
    // The samples are the same as before, so the difference lies in the stored time of the source.
    EXPECT_NE(mFolder.ReadBytes("cached/tone.wav"), firstCache);

    // A deleted source: its time reads as zero, so the cache is stale too.
    std::filesystem::remove(mFolder.Path("tone.ogg"));
    // The cache file is still there, but it does not match the missing source, and with neither an
    // Ogg nor a WAV file left the load has nothing to read.
    EXPECT_FALSE(mManager->LoadSound(0, "tone"));

    // A cache file without a source chunk is taken as it is.
    Write("cached/plain.wav", Wave(1, 8000, 8, Bytes{7, 8, 9, 10}));
    ASSERT_TRUE(mManager->LoadSound(5, "plain"));
    EXPECT_EQ(SourceData(5), (Bytes{7, 8, 9, 10}));
}

TEST_F(LoadingTest, OnlyRelativeNamesAreCached)
{
    // An empty path means that the sound is not cached. That holds for a name of two characters, a
    // leading slash of either kind and a colon in second place. Other names get the folder in
    // front and .wav behind, with their own slashes kept.
    const struct
    {
        const char* name;
        const char* path;
    } cases[] = {{"ab", ""},
                 {"abc", "cached\\abc.wav"},
                 {"/snd/x", ""},
                 {"\\snd\\x", ""},
                 {"c:x", ""},
                 {"d:\\snd\\x", ""},
                 {"snd/x", "cached\\snd/x.wav"}};
    for (const auto& test : cases)
        EXPECT_EQ(DSoundManager::CachePath(test.name), test.path) << test.name;

    const std::string absolute = mFolder.Path("abs/beep");
    Write("abs/beep.au", Au(24, 4, 2, 8000, 1, Bytes{1, 2, 3, 4}));
    Write("ab.au", Au(24, 4, 2, 8000, 1, Bytes{1, 2, 3, 4}));
    ASSERT_TRUE(mManager->LoadSound(0, absolute));
    ASSERT_TRUE(mManager->LoadSound(1, "ab"));
    // Both sounds were decoded from AU, which would normally write a cache, so the absent folder
    // shows that the empty path was respected.
    EXPECT_FALSE(mFolder.Exists("cached"));
    EXPECT_FALSE(mManager->WriteSoundCache(1, "", "ab.au"));
    EXPECT_FALSE(mManager->WriteSoundCache(256, "cached\\x.wav", "ab.au"));
}

TEST_F(LoadingTest, ASourceNameLongerThan255BytesIsDecodedAtEveryLoad)
{
    const std::string folder(130, 'f');
    // The two folders of 130 characters, the slashes and long.au make a source name of 269 bytes.
    // Splitting it keeps each part within the 255 characters that file systems usually allow.
    const std::string name = folder + "/" + folder + "/long";
    Write(name + ".au", Au(24, 4, 2, 8000, 1, Bytes{1, 2, 3, 4}));
    ASSERT_TRUE(mManager->LoadSound(0, name));
    const std::string cache = "cached/" + name + ".wav";
    Bytes tampered = mFolder.ReadBytes(cache);
    // The cache file is written even for such a name. The changed last byte then shows whether the
    // second load uses it: 0x55 would be 85, but the result ends in 132, decoded from the source.
    ASSERT_FALSE(tampered.empty());
    tampered.back() = 0x55;
    Write(cache, tampered);
    ASSERT_TRUE(mManager->LoadSound(0, name));
    EXPECT_EQ(SourceData(0), (Bytes{129, 130, 131, 132}));
}

TEST_F(LoadingTest, ALoadReplacesTheOldSoundAlsoWhenItFails)
{
    Write("a.au", Au(24, 4, 2, 8000, 1, Bytes{1, 2, 3, 4}));
    ASSERT_TRUE(mManager->LoadSound(0, "a"));
    // Proves that id 0 had a playable sound, so the null after the failed load means that the old
    // one was dropped before the new file was found missing.
    ASSERT_NE(mManager->GetSoundInstance(0), nullptr);
    EXPECT_FALSE(mManager->LoadSound(0, "missing"));
    EXPECT_EQ(mManager->GetSoundInstance(0), nullptr);
}

TEST_F(LoadingTest, AnOggFileThatDecodesShortFails)
{
    // A damaged page in the middle: the stream still announces its whole length, but the
    // decoder stops at the gap.
    Bytes ogg = ReadFixture("tone_mono_22050.ogg");
    std::vector<size_t> pages;
    for (size_t i = 0; i + 4 <= ogg.size(); ++i)
    {
        if (std::memcmp(&ogg[i], "OggS", 4) == 0)
            pages.push_back(i);
    }
    // The first pages of an Ogg Vorbis stream carry its headers. With more than six pages the
    // middle one is at least the fourth, where damage should hit sound and not stop the file from
    // opening.
    ASSERT_GT(pages.size(), 6u);
    const size_t page = pages[pages.size() / 2];
    // An Ogg page header has 27 bytes, the last of which counts the entries of the table that
    // follows; the page's data starts behind that table. With 10 entries the changed byte is at
    // page + 40. The flip breaks the page's checksum, so the decoder rejects the page.
    ogg[page + 27 + ogg[page + 26] + 3] ^= 0xFF;
    Write("short.ogg", ogg);
    EXPECT_FALSE(mManager->LoadSound(0, "short"));
    // The samples decoded before the gap must not be cached, or the next load would accept the
    // shortened sound as complete.
    EXPECT_FALSE(mFolder.Exists("cached/short.wav"));
}
