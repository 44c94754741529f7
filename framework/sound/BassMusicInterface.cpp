/*
 * Plays songs through the functions in gBass, keeping one record for each song id in mMusicMap.
 * LoadMusic opens a file and stores its handle, the play and fade calls change the record and pass
 * its volume to the library, and the unload calls free the handle and drop the record. A fade is
 * just a step stored in the record: Update adds it on each call and ends the fade at the cap or at
 * 0. The public methods hold mLock while they use the table, and some call others while holding
 * it, so the lock has to be re-entrant.
 */
#include "framework/sound/BassMusicInterface.h"

#include "framework/app/StringUtils.h"
#include "framework/sound/BassInstance.h"
#include "framework/sound/TruncateToInt.h"
#include "framework/sound/WaveOutVolumeControl.h"

#include <algorithm>

namespace Vela
{
namespace
{

constexpr DWORD kOutputFrequency = 44100;
constexpr DWORD kBufferMilliseconds = 2000;
constexpr DWORD kModuleLoadFlagsV1 = BASS_LOOP;
constexpr DWORD kModuleLoadFlagsV2 = BASS_LOOP | BASS_MUSIC_RAMPING;

// The text after the last '.' of the whole name, lower-cased; empty without a '.'.
std::string Extension(const std::string& fileName)
{
    // A dot in a folder name counts too: "music.v2/theme" gives "v2/theme", which LoadMusic treats
    // as a module.
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : StringToLower(fileName.substr(dot + 1));
}

} // namespace

BassMusicInterface::BassMusicInterface(HWND window)
{
    LoadBass();
    // Starting the library may change the system's wave-out volume; it is put back as it
    // was. When the control cannot be read, nothing is written back.
    WaveOutVolumeControl waveOut;
    DWORD savedVolume = 0;
    // Has to be read before BASS_Init runs, or the value put back would be the changed one.
    const bool saved = waveOut.Read(savedVolume);
    if (gBass->mVersion2)
    {
        gBass->BASS_InitV2(BASS_DEVICE_FIRST, kOutputFrequency, 0, window, nullptr);
        gBass->BASS_SetConfig(BASS_CONFIG_BUFFER, kBufferMilliseconds);
    }
    else
    {
        gBass->BASS_InitV1(BASS_DEVICE_DEFAULT, kOutputFrequency, 0, window);
    }
    if (saved)
        waveOut.Write(savedVolume);
    gBass->BASS_Start();
    mMaxMusicVolume = 40;
}

BassMusicInterface::~BassMusicInterface()
{
    // Freeing the library frees every stream and module with it.
    gBass->BASS_Stop();
    gBass->BASS_Free();
    // Must come after the library calls above: dropping the last reference deletes the record
    // behind gBass and unloads the DLL.
    FreeBass();
    CritSectGuard guard(mLock);
    mMusicMap.clear();
}

BassMusicInfo* BassMusicInterface::Find(int songId)
{
    const auto found = mMusicMap.find(songId);
    return found == mMusicMap.end() ? nullptr : &found->second;
}

bool BassMusicInterface::GetSongInfo(int songId, BassMusicInfo& info)
{
    // The record is copied out under the lock, so the caller holds no pointer into the table. On
    // false, info is left as it was.
    CritSectGuard guard(mLock);
    const BassMusicInfo* song = Find(songId);
    if (song == nullptr)
        return false;
    info = *song;
    return true;
}

// Sends the record's volume on a scale of 100, so 0.5 becomes 50, and leaves frequency and pan
// alone. Changing mVolume has no audible effect until this is called.
void BassMusicInterface::ApplyVolume(const BassMusicInfo& song)
{
    gBass->BASS_ChannelSetAttributes(song.Channel(), BASS_KEEP_FREQUENCY,
                                     TruncateToInt(song.mVolume * 100.0), BASS_KEEP_PAN);
}

int BassMusicInterface::PlayFlags(const BassMusicInfo& song, bool noLoop)
{
    // Modules are loaded with BASS_LOOP set, so the loop choice has to be passed again at each
    // start for a one-shot play.
    int flags = noLoop ? 0 : static_cast<int>(BASS_LOOP);
    if (song.mHMusic != 0 && gBass->mVersion2)
        flags += static_cast<int>(BASS_MUSIC_RAMPING);
    return flags;
}

void BassMusicInterface::StartChannel(const BassMusicInfo& song, int offset, bool noLoop)
{
    const int flags = PlayFlags(song, noLoop);
    if (song.mHMusic != 0)
    {
        gBass->BASS_MusicPlayEx(song.mHMusic, static_cast<DWORD>(offset), flags, TRUE);
        return;
    }
    // Offset -1 lets the stream go on from where it is, 0 restarts it, and 500 restarts it and
    // then moves it to 500.
    gBass->BASS_StreamPlay(song.mHStream, offset != -1, static_cast<DWORD>(flags));
    if (offset > 0)
        gBass->BASS_ChannelSetPosition(song.mHStream, static_cast<QWORD>(offset));
}

// LoadMusic sets just one of the two handles, so one call frees all that a song holds.
void BassMusicInterface::FreeHandles(const BassMusicInfo& song)
{
    if (song.mHStream != 0)
        gBass->BASS_StreamFree(song.mHStream);
    else if (song.mHMusic != 0)
        gBass->BASS_MusicFree(song.mHMusic);
}

bool BassMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    // The file is opened outside the lock, so that fades go on while a song loads.
    BassMusicInfo song;
    const std::string extension = Extension(fileName);
    if (extension == "wav" || extension == "ogg" || extension == "mp3")
        song.mHStream = gBass->BASS_StreamCreateFile(FALSE, fileName.c_str(), 0, 0, 0);
    else if (gBass->mVersion2)
        song.mHMusic =
            gBass->BASS_MusicLoadV2(FALSE, fileName.c_str(), 0, 0, kModuleLoadFlagsV2, 0);
    else
        song.mHMusic = gBass->BASS_MusicLoadV1(FALSE, fileName.c_str(), 0, 0, kModuleLoadFlagsV1);
    if (song.Channel() == 0)
        return false;
    {
        // The lookup and the insertion share one lock, so two threads loading the same id cannot
        // both store a song. The loser's handle is freed below and the call still reports success.
        CritSectGuard guard(mLock);
        if (Find(songId) == nullptr)
        {
            mMusicMap[songId] = song;
            return true;
        }
    }
    // The id keeps its first song; the new handle is not kept either.
    FreeHandles(song);
    return true;
}

void BassMusicInterface::PlayMusic(int songId, int offset, bool noLoop)
{
    CritSectGuard guard(mLock);
    BassMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    // Playing jumps straight to the cap and cancels a running fade. The volume is sent before the
    // channel starts, so the song does not begin at its old level.
    song->mVolume = song->mVolumeCap;
    song->mVolumeAdd = 0.0;
    song->mStopOnFade = noLoop;
    ApplyVolume(*song);
    gBass->BASS_ChannelStop(song->Channel());
    StartChannel(*song, offset, noLoop);
}

void BassMusicInterface::StopMusic(int songId)
{
    CritSectGuard guard(mLock);
    BassMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    // FadeIn starts from the stored volume, so a song stopped here fades in from silence next
    // time.
    song->mVolume = 0.0;
    gBass->BASS_ChannelStop(song->Channel());
}

// Only the channel is paused. The record keeps its fade, and Update goes on moving the volume of a
// paused song.
void BassMusicInterface::PauseMusic(int songId)
{
    CritSectGuard guard(mLock);
    if (BassMusicInfo* song = Find(songId))
        gBass->BASS_ChannelPause(song->Channel());
}

void BassMusicInterface::ResumeMusic(int songId)
{
    CritSectGuard guard(mLock);
    if (BassMusicInfo* song = Find(songId))
        gBass->BASS_ChannelResume(song->Channel());
}

void BassMusicInterface::StopAllMusic()
{
    CritSectGuard guard(mLock);
    for (auto& [id, song] : mMusicMap)
    {
        song.mVolume = 0.0;
        gBass->BASS_ChannelStop(song.Channel());
    }
}

void BassMusicInterface::UnloadMusic(int songId)
{
    CritSectGuard guard(mLock);
    if (Find(songId) == nullptr)
        return;
    // This call takes mLock a second time on the same thread.
    StopMusic(songId);
    // The song may have gone inside an overriding StopMusic.
    if (BassMusicInfo* song = Find(songId))
    {
        FreeHandles(*song);
        mMusicMap.erase(songId);
    }
}

void BassMusicInterface::UnloadAllMusic()
{
    CritSectGuard guard(mLock);
    // Stopping leaves the table's entries in place; the handles are freed next, and the records go
    // last because they hold those handles.
    StopAllMusic();
    for (const auto& [id, song] : mMusicMap)
        FreeHandles(song);
    mMusicMap.clear();
}

void BassMusicInterface::PauseAllMusic()
{
    CritSectGuard guard(mLock);
    for (const auto& [id, song] : mMusicMap)
        gBass->BASS_ChannelPause(song.Channel());
}

// Resumes each song in the table, with no record of which ones PauseAllMusic or PauseMusic had
// paused.
void BassMusicInterface::ResumeAllMusic()
{
    CritSectGuard guard(mLock);
    for (const auto& [id, song] : mMusicMap)
        gBass->BASS_ChannelResume(song.Channel());
}

void BassMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop)
{
    CritSectGuard guard(mLock);
    BassMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    // The speed is added once per Update call, not per second. The fade starts from the current
    // volume, which is not reset to 0 here.
    song->mVolumeAdd = speed;
    song->mStopOnFade = noLoop;
    gBass->BASS_ChannelStop(song->Channel());
    ApplyVolume(*song);
    // A module without an offset goes on from where it was.
    if (song->mHMusic != 0 && offset == -1)
        gBass->BASS_MusicPlay(song->mHMusic);
    else
        StartChannel(*song, offset, noLoop);
}

void BassMusicInterface::FadeOut(int songId, bool stopSong, double speed)
{
    CritSectGuard guard(mLock);
    BassMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    // A silent song starts no fade, so it is not stopped either.
    if (song->mVolume != 0.0)
        song->mVolumeAdd = -speed;
    song->mStopOnFade = stopSong;
}

void BassMusicInterface::FadeOutAll(bool stopSong, double speed)
{
    CritSectGuard guard(mLock);
    for (auto& [id, song] : mMusicMap)
    {
        // Unlike FadeOut, this gives silent songs the fade as well: with a positive speed the next
        // Update takes them below 0 and, if stopSong is set, stops them.
        song.mVolumeAdd = -speed;
        song.mStopOnFade = stopSong;
    }
}

void BassMusicInterface::SetSongVolume(int songId, double volume)
{
    CritSectGuard guard(mLock);
    BassMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    // The value is not held to the cap, and a running fade carries on from it.
    song->mVolume = volume;
    ApplyVolume(*song);
}

void BassMusicInterface::SetSongMaxVolume(int songId, double maxVolume)
{
    CritSectGuard guard(mLock);
    BassMusicInfo* song = Find(songId);
    if (song == nullptr)
        return;
    song->mVolumeCap = maxVolume;
    // Lowering the cap pulls a louder song down at once: 0.9 under a new cap of 0.4 becomes 0.4.
    // Raising the cap again leaves the song at 0.4.
    song->mVolume = std::min(song->mVolume, maxVolume);
    ApplyVolume(*song);
}

bool BassMusicInterface::IsPlaying(int songId)
{
    CritSectGuard guard(mLock);
    const BassMusicInfo* song = Find(songId);
    // A paused channel is in another state, so it counts as not playing.
    return song != nullptr && gBass->BASS_ChannelIsActive(song->Channel()) == BASS_CHANNEL_PLAYING;
}

void BassMusicInterface::SetVolume(double volume)
{
    // The overall volume goes to the library only; the songs keep their own.
    if (gBass->mVersion2)
    {
        // Version 2 takes the level on a scale of 100, with one setting for streams and one for
        // modules: 0.5 sends 50 to both.
        const DWORD level = static_cast<DWORD>(TruncateToInt(volume * 100.0));
        gBass->BASS_SetConfig(BASS_CONFIG_STREAM_VOLUME, level);
        gBass->BASS_SetConfig(BASS_CONFIG_MUSIC_VOLUME, level);
        return;
    }
    // A version-1 library with BASS_SetVolume alone has no global volumes to set.
    if (gBass->BASS_SetGlobalVolumes == nullptr)
        return;
    // Here the full level is mMaxMusicVolume, so with 40 a volume of 0.5 sends 20. The same level
    // goes to all three arguments.
    const int level = TruncateToInt(mMaxMusicVolume * volume);
    gBass->BASS_SetGlobalVolumes(level, level, level);
}

void BassMusicInterface::SetMusicAmplify(int songId, double amplify)
{
    CritSectGuard guard(mLock);
    if (const BassMusicInfo* song = Find(songId))
        gBass->BASS_MusicSetAmplify(song->Channel(),
                                    static_cast<DWORD>(TruncateToInt(amplify * 100.0)));
}

void BassMusicInterface::Update()
{
    CritSectGuard guard(mLock);
    for (auto& [id, song] : mMusicMap)
    {
        // A step of 0 means no fade is running, so the library is not sent an unchanged volume.
        if (song.mVolumeAdd == 0.0)
            continue;
        // From 0 with a step of 0.25 and a cap of 1.0, the fourth update reaches 1.0 and the fade
        // is still on; the fifth makes 1.25, which is cut to 1.0 and ends it. A fade-out from 1.0
        // likewise stops the song on the fifth update.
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
                gBass->BASS_ChannelStop(song.Channel());
        }
        // Comes after the clamping, so the library never gets a faded volume above the cap or
        // below 0.
        ApplyVolume(song);
    }
}

} // namespace Vela
