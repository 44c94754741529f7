/*
 * Plays music through FMOD, with each song id standing for either a tracker module or a decoded
 * sample. Loading adds an entry to mMusicMap, and the playing methods look it up under mLock, do
 * nothing for an unknown id, and branch on whether mHMusic is set. A sample is played on the FMOD
 * channel whose number is the song id itself. Fades are only a step stored in the entry: Update
 * adds it to the song's volume, so a fade moves only as often as Update is called. Samples decoded
 * from OGG are kept as WAV files beside their source.
 */
#include "framework/sound/FModMusicInterface.h"

#include "framework/sound/TruncateToInt.h"
#include "platform/file/NativePath.h"
#include "platform/file/StdioFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Vela
{
namespace
{

// Mode bits of an FMOD sample, used both when allocating one and when setting a channel's loop
// mode.
constexpr unsigned int kLoopOff = 1;
constexpr unsigned int kLoopNormal = 2;
// The RIFF WAVE header before the data: the form, "fmt " and the "data" chunk head.
constexpr uint32_t kWaveHeaderBytes = 44;

void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    // The casts drop the higher bits, so only the low 16 bits of the value are written.
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// Bytes per frame of a sample's mode.
uint32_t FrameBytes(unsigned int mode)
{
    // 16-bit stereo gives 4 and 8-bit mono gives 1.
    const uint32_t channels = (mode & FSOUND_MONO) ? 1 : 2;
    const uint32_t bytes = (mode & FSOUND_8BITS) ? 1 : 2;
    return channels * bytes;
}

// Writes the sample data as a RIFF WAVE file, aside and renamed into place, so that a
// cache file is whole or absent.
void WriteCacheFile(const std::string& cacheName, const void* data, uint32_t dataSize,
                    uint16_t channels, uint16_t bits, uint32_t rate)
{
    const uint16_t blockAlign = static_cast<uint16_t>(bits * channels / 8);
    std::vector<uint8_t> header;
    PutTag(header, "RIFF");
    // The RIFF size leaves out its own first 8 bytes. The 36 is 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's head, so 1000 data bytes give 1036 in a file of 1044.
    PutU32(header, dataSize + 36);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    PutU32(header, 16);
    PutU16(header, 1);
    PutU16(header, channels);
    PutU32(header, rate);
    PutU32(header, blockAlign * rate);
    PutU16(header, blockAlign);
    PutU16(header, bits);
    PutTag(header, "data");
    PutU32(header, dataSize);

    const std::string temporary = cacheName + ".tmp";
    FILE* file = PlatformOpenFile(temporary.c_str(), "wb");
    if (file == nullptr)
        return;
    bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    written = written && std::fwrite(data, 1, dataSize, file) == dataSize;
    // The file is closed whatever happened before, and a close that fails counts as a failed
    // write.
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(PlatformNativePath(temporary.c_str()).c_str(),
                                PlatformNativePath(cacheName.c_str()).c_str()) != 0)
        std::remove(PlatformNativePath(temporary.c_str()).c_str());
}

// Copies a whole sample into another's locked data at an offset, as far as it fits.
void CopyInto(FSOUND_SAMPLE* part, uint32_t partBytes, uint8_t* target, uint32_t targetBytes,
              uint32_t offset)
{
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    // An empty part has nothing to lock, and one above INT32_MAX would not fit the library's int
    // length; both leave the target as it was.
    if (partBytes == 0 || partBytes > INT32_MAX ||
        !gFMod->FSOUND_Sample_Lock(part, 0, static_cast<int>(partBytes), &first, &second,
                                   &firstLength, &secondLength))
        return;
    // The offset is tested first so that the unsigned subtraction cannot wrap. With a target of
    // 100 bytes and an offset of 60, an 80-byte part is cut to 40.
    if (first != nullptr && offset < targetBytes)
        std::memcpy(target + offset, first, std::min(firstLength, targetBytes - offset));
    gFMod->FSOUND_Sample_Unlock(part, first, second, firstLength, secondLength);
}

} // namespace

FModMusicInterface::FModMusicInterface(HWND)
{
    // The window is not used: the sound manager started the library.
    LoadFmod();
    mVolume = 1.0;
    // With these scales a song at full volume reaches the library as 100.
    mMusicVolumeScale = 100;
    mSampleVolumeScale = 100;
}

FModMusicInterface::~FModMusicInterface()
{
    // The library frees its modules and samples when the sound manager closes it.
    FreeFmod();
    CritSectGuard guard(mLock);
    mMusicMap.clear();
}

FModMusicInfo* FModMusicInterface::Find(int songId)
{
    // The caller must hold mLock for as long as it uses the returned pointer, since the entry
    // lives in the shared map.
    const auto found = mMusicMap.find(songId);
    return found == mMusicMap.end() ? nullptr : &found->second;
}

bool FModMusicInterface::GetSongInfo(int songId, FModMusicInfo& info)
{
    CritSectGuard guard(mLock);
    const FModMusicInfo* song = Find(songId);
    if (song == nullptr)
        return false;
    // Hands out a copy, so the caller needs no lock to read it afterwards.
    info = *song;
    return true;
}

void FModMusicInterface::ApplyVolume(int songId, const FModMusicInfo& song)
{
    // Expects mLock to be held. The song's volume, the overall volume and a scale are multiplied,
    // so 0.5 x 0.5 x 100 sends 25.
    if (song.mHMusic != nullptr)
        gFMod->FMUSIC_SetMasterVolume(song.mHMusic,
                                      TruncateToInt(song.mVolume * mVolume * mMusicVolumeScale));
    else
        gFMod->FSOUND_SetVolume(songId, TruncateToInt(mVolume * song.mVolume * mSampleVolumeScale));
}

void FModMusicInterface::Stop(int songId, FModMusicInfo& song)
{
    // Halts the sound but leaves the entry's volume and fade alone; callers that want them changed
    // do it themselves.
    if (song.mHMusic != nullptr)
        gFMod->FMUSIC_StopSong(song.mHMusic);
    else
        gFMod->FSOUND_StopSound(songId);
}

bool FModMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    // Loaded before the lock is taken, so reading the file does not hold up Update or playback
    // calls.
    FMUSIC_MODULE* module = gFMod->FMUSIC_LoadSong(fileName.c_str());
    if (module == nullptr)
        return false;
    CritSectGuard guard(mLock);
    // The id keeps its first song; the library has no call that frees a module.
    if (Find(songId) == nullptr)
        mMusicMap[songId].mHMusic = module;
    return true;
}

bool FModMusicInterface::InsertSample(int songId, FSOUND_SAMPLE* sample, bool loop)
{
    CritSectGuard guard(mLock);
    // On false the sample has not been taken over and the caller still has to free it; on true the
    // entry holds it.
    if (Find(songId) != nullptr)
        return false;
    FModMusicInfo& song = mMusicMap[songId];
    song.mHSample = sample;
    song.mRepeats = loop;
    return true;
}

bool FModMusicInterface::LoadSample(int songId, const std::string& fileName, bool loop)
{
    // The file name is given without an extension, since LoadCachedSample adds its own.
    FSOUND_SAMPLE* sample = LoadCachedSample(fileName);
    if (sample == nullptr)
        return false;
    // The id keeps its first song; the new sample is not kept either.
    if (!InsertSample(songId, sample, loop))
        gFMod->FSOUND_Sample_Free(sample);
    return true;
}

FSOUND_SAMPLE* FModMusicInterface::LoadCachedSample(const std::string& name)
{
    // Splits the name so that the prefix goes on the file and not on the folder: "music/title" is
    // cached as "music/cached_title.wav" and decoded from "music/title.ogg". Without a separator
    // the folder is empty.
    const size_t separator = name.find_last_of("\\/");
    const std::string folder = separator == std::string::npos ? "" : name.substr(0, separator + 1);
    const std::string base = separator == std::string::npos ? name : name.substr(separator + 1);
    const std::string cacheName = folder + "cached_" + base + ".wav";
    // The cache is used as it is, never compared with its source.
    FSOUND_SAMPLE* sample = gFMod->FSOUND_Sample_Load(-1, cacheName.c_str(), 0, 0);
    if (sample != nullptr)
        return sample;
    sample = gFMod->FSOUND_Sample_Load(-1, (name + ".ogg").c_str(), 0, 0);
    if (sample == nullptr)
        return nullptr;

    const unsigned int mode = gFMod->FSOUND_Sample_GetMode(sample);
    const uint16_t channels = (mode & FSOUND_MONO) ? 1 : 2;
    const uint16_t bits = (mode & FSOUND_8BITS) ? 8 : 16;
    int rate = 0;
    gFMod->FSOUND_Sample_GetDefaults(sample, &rate, nullptr, nullptr, nullptr);
    // The length counts frames, so 1000 frames of 16-bit stereo are 4000 bytes; 64 bits keep the
    // product exact for the limit test below.
    const uint64_t dataSize =
        uint64_t{gFMod->FSOUND_Sample_GetLength(sample)} * (bits * channels / 8);
    // A size the file's fields cannot hold writes no cache.
    if (dataSize == 0 || dataSize > INT32_MAX - kWaveHeaderBytes)
        return sample;
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    // Failing to lock costs only the cache file; the sample is still returned and playable.
    if (gFMod->FSOUND_Sample_Lock(sample, 0, static_cast<int>(dataSize), &first, &second,
                                  &firstLength, &secondLength))
    {
        // The file is written from the first piece alone, so that piece must hold the whole
        // sample.
        if (first != nullptr && firstLength >= dataSize)
            WriteCacheFile(cacheName, first, static_cast<uint32_t>(dataSize), channels, bits,
                           static_cast<uint32_t>(rate));
        gFMod->FSOUND_Sample_Unlock(sample, first, second, firstLength, secondLength);
    }
    return sample;
}

bool FModMusicInterface::LoadIntroLoopSample(int songId, const std::string& introName,
                                             const std::string& loopName, bool loop)
{
    // Joins the two parts into one sample, so the library itself can play the intro once and then
    // repeat the rest without a gap. The loop part is not even loaded when the intro is missing.
    FSOUND_SAMPLE* intro = LoadCachedSample(introName);
    FSOUND_SAMPLE* part = intro != nullptr ? LoadCachedSample(loopName) : nullptr;
    auto freeParts = [&]()
    {
        if (intro != nullptr)
            gFMod->FSOUND_Sample_Free(intro);
        if (part != nullptr)
            gFMod->FSOUND_Sample_Free(part);
    };
    if (intro == nullptr || part == nullptr)
    {
        freeParts();
        return false;
    }
    int introFrequency = 0;
    int loopFrequency = 0;
    gFMod->FSOUND_Sample_GetDefaults(intro, &introFrequency, nullptr, nullptr, nullptr);
    gFMod->FSOUND_Sample_GetDefaults(part, &loopFrequency, nullptr, nullptr, nullptr);
    const unsigned int introMode = gFMod->FSOUND_Sample_GetMode(intro);
    const unsigned int loopMode = gFMod->FSOUND_Sample_GetMode(part);
    const uint32_t introLength = gFMod->FSOUND_Sample_GetLength(intro);
    const uint32_t loopLength = gFMod->FSOUND_Sample_GetLength(part);
    const uint32_t frameBytes = FrameBytes(introMode);
    const uint64_t joinedLength = uint64_t{introLength} + loopLength;
    // The bytes are joined without conversion, so rate and mode must match exactly. An empty loop
    // would put the loop's end before its start, and the byte count has to fit the int that the
    // lock takes.
    if (introFrequency != loopFrequency || introMode != loopMode || loopLength == 0 ||
        joinedLength * frameBytes > INT32_MAX)
    {
        freeParts();
        return false;
    }

    FSOUND_SAMPLE* joined = gFMod->FSOUND_Sample_Alloc(
        -1, static_cast<int>(joinedLength), introMode | kLoopNormal, introFrequency, 255, 128, 0);
    if (joined == nullptr)
    {
        freeParts();
        return false;
    }
    const uint32_t joinedBytes = static_cast<uint32_t>(joinedLength * frameBytes);
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    if (gFMod->FSOUND_Sample_Lock(joined, 0, static_cast<int>(joinedBytes), &first, &second,
                                  &firstLength, &secondLength))
    {
        auto* target = static_cast<uint8_t*>(first);
        // A missing target gives a room of 0, which makes both copies below do nothing.
        const uint32_t room = target != nullptr ? std::min(firstLength, joinedBytes) : 0;
        CopyInto(intro, introLength * frameBytes, target, room, 0);
        // The loop begins right behind the intro: with 1000 and 3000 frames of 4 bytes, it is
        // copied to byte 4000 of 16000.
        CopyInto(part, loopLength * frameBytes, target, room, introLength * frameBytes);
        gFMod->FSOUND_Sample_Unlock(joined, first, second, firstLength, secondLength);
    }
    // The parts are no longer needed, as their data now lives in the joined sample.
    freeParts();
    // Both points are inclusive frame numbers, hence the -1: 1000 and 3000 frames loop from 1000
    // to 3999.
    gFMod->FSOUND_Sample_SetLoopPoints(joined, static_cast<int>(introLength),
                                       static_cast<int>(introLength + loopLength - 1));
    // As with a plain sample, an id already in use keeps its song, and the call still returns
    // true.
    if (!InsertSample(songId, joined, loop))
        gFMod->FSOUND_Sample_Free(joined);
    return true;
}

void FModMusicInterface::PlayMusic(int songId, int offset, bool noLoop)
{
    CritSectGuard guard(mLock);
    FModMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    // Starts at the song's cap and cancels a fade in progress, so an earlier StopMusic or FadeOut
    // does not leave it silent.
    song->mVolume = song->mVolumeCap;
    song->mVolumeAdd = 0.0;
    if (song->mHMusic != nullptr)
    {
        ApplyVolume(songId, *song);
        gFMod->FMUSIC_SetLooping(song->mHMusic, noLoop ? 1 : 2);
        gFMod->FMUSIC_PlaySong(song->mHMusic);
        // Comes after the start, because FMUSIC_PlaySong begins at the first order and would undo
        // it.
        gFMod->FMUSIC_SetOrder(song->mHMusic, offset);
        return;
    }
    // A sample plays from its start and loops by its own flag.
    gFMod->FSOUND_PlaySound(songId, song->mHSample);
    // Set after the start, as is the volume below, because starting a sound gives the channel the
    // sample's own defaults.
    gFMod->FSOUND_SetLoopMode(songId, song->mRepeats ? kLoopNormal : kLoopOff);
    ApplyVolume(songId, *song);
}

void FModMusicInterface::StopMusic(int songId)
{
    CritSectGuard guard(mLock);
    FModMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    // Leaves the song at zero, which is where a later FadeIn picks up; PlayMusic goes back to the
    // cap instead.
    song->mVolume = 0.0;
    Stop(songId, *song);
}

void FModMusicInterface::PauseMusic(int songId)
{
    CritSectGuard guard(mLock);
    FModMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    // The volume and any fade stay as they are, and Update keeps moving the fade while the song is
    // paused.
    if (song->mHMusic != nullptr)
        gFMod->FMUSIC_SetPaused(song->mHMusic, 1);
    else
        gFMod->FSOUND_SetPaused(songId, 1);
}

void FModMusicInterface::ResumeMusic(int songId)
{
    CritSectGuard guard(mLock);
    FModMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    if (song->mHMusic != nullptr)
        gFMod->FMUSIC_SetPaused(song->mHMusic, 0);
    else
        gFMod->FSOUND_SetPaused(songId, 0);
}

void FModMusicInterface::StopAllMusic()
{
    CritSectGuard guard(mLock);
    for (auto& [id, song] : mMusicMap)
    {
        // The same treatment as StopMusic, and the entries stay loaded, so the songs can be
        // started again.
        song.mVolume = 0.0;
        Stop(id, song);
    }
}

void FModMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop)
{
    CritSectGuard guard(mLock);
    FModMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    // The fade rises from the song's present volume, not from zero, so calling this during a
    // fade-out turns it around smoothly.
    song->mVolumeAdd = speed;
    if (song->mHMusic != nullptr)
    {
        ApplyVolume(songId, *song);
        gFMod->FMUSIC_SetLooping(song->mHMusic, noLoop ? 1 : 2);
        // A song already playing is not restarted and keeps its place, unless an offset other than
        // -1 moves it.
        if (!gFMod->FMUSIC_IsPlaying(song->mHMusic))
            gFMod->FMUSIC_PlaySong(song->mHMusic);
        if (offset != -1)
            gFMod->FMUSIC_SetOrder(song->mHMusic, offset);
        return;
    }
    // The offset and noLoop arguments play no part for a sample, which uses its stored loop flag.
    if (!gFMod->FSOUND_IsPlaying(songId))
    {
        gFMod->FSOUND_PlaySound(songId, song->mHSample);
        gFMod->FSOUND_SetLoopMode(songId, song->mRepeats ? kLoopNormal : kLoopOff);
    }
    ApplyVolume(songId, *song);
}

void FModMusicInterface::FadeOut(int songId, bool stopSong, double speed)
{
    CritSectGuard guard(mLock);
    FModMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    // The speed is given as a positive amount per Update and stored negated; nothing is heard
    // until Update runs. mStopOnFade is read when the volume drops below zero.
    song->mVolumeAdd = -speed;
    song->mStopOnFade = stopSong;
}

void FModMusicInterface::FadeOutAll(bool stopSong, double speed)
{
    CritSectGuard guard(mLock);
    for (auto& [id, song] : mMusicMap)
    {
        // Songs already at zero are included: the next Update takes them below zero, puts them
        // back and, if asked, stops them.
        song.mVolumeAdd = -speed;
        song.mStopOnFade = stopSong;
    }
}

void FModMusicInterface::SetSongVolume(int songId, double volume)
{
    CritSectGuard guard(mLock);
    FModMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    // Not limited to the cap here, and a running fade carries on from the new value.
    song->mVolume = volume;
    ApplyVolume(songId, *song);
}

bool FModMusicInterface::IsPlaying(int songId)
{
    CritSectGuard guard(mLock);
    const FModMusicInfo* song = Find(songId);
    if (song == nullptr)
        return false;
    if (song->mHMusic != nullptr)
        return gFMod->FMUSIC_IsPlaying(song->mHMusic) != 0;
    return gFMod->FSOUND_IsPlaying(songId) != 0;
}

void FModMusicInterface::SetVolume(double volume)
{
    CritSectGuard guard(mLock);
    mVolume = volume;
    // The library keeps a volume for each song, so a change of the overall volume has to be sent
    // again for each entry.
    for (const auto& [id, song] : mMusicMap)
        ApplyVolume(id, song);
}

void FModMusicInterface::Update()
{
    CritSectGuard guard(mLock);
    for (auto& [id, song] : mMusicMap)
    {
        // Songs without a fade are skipped, so their volume is not sent again on each update.
        if (song.mVolumeAdd == 0.0)
            continue;
        // With a cap of 1 and a step of 0.25, a fade from 0 reaches 1 on the fourth update; the
        // fifth makes 1.25, which is set back to 1 and ends the fade. Fading out from 1 likewise
        // reaches 0 on the fourth and stops the song on the fifth.
        song.mVolume += song.mVolumeAdd;
        // Strict: a volume landing exactly on the cap or on 0 is clamped one update later.
        if (song.mVolume > song.mVolumeCap)
        {
            song.mVolume = song.mVolumeCap;
            song.mVolumeAdd = 0.0;
        }
        else if (song.mVolume < 0.0)
        {
            song.mVolume = 0.0;
            song.mVolumeAdd = 0.0;
            if (song.mStopOnFade)
                Stop(id, song);
        }
        ApplyVolume(id, song);
    }
}

} // namespace Vela
