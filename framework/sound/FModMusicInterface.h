#pragma once

#include "framework/app/CriticalSection.h"
#include "framework/sound/FmodInstance.h"
#include "framework/sound/MusicInterface.h"

#include <map>

namespace Vela
{

// One song of the FMOD player: a module, or a sample played on the channel numbered as
// the song, with the volume, cap and fade the player keeps for it.
struct FModMusicInfo
{
    FSOUND_SAMPLE* mHSample = nullptr;
    FMUSIC_MODULE* mHMusic = nullptr;
    double mVolume = 0.0;
    double mVolumeAdd = 0.0;
    double mVolumeCap = 1.0;
    bool mStopOnFade = false;
    // Whether a sample song loops.
    bool mRepeats = false;
};

// The alternative music player over "fmod.dll". The library is started and shut down by
// the sound manager with its FMOD setting; this player only holds a reference on it. A
// sample song comes from an Ogg Vorbis file decoded once into a WAVE file beside it, or
// from an intro and a loop joined into one looping sample. The overall volume is folded
// into every song's library volume. The song table is guarded by a lock, as the loading
// thread loads songs while the main thread fades them.
class FModMusicInterface : public MusicInterface
{
public:
    explicit FModMusicInterface(HWND window);
    ~FModMusicInterface() override;

    bool LoadMusic(int songId, const std::string& fileName) override;
    void PlayMusic(int songId, int offset, bool noLoop) override;
    void StopMusic(int songId) override;
    void PauseMusic(int songId) override;
    void ResumeMusic(int songId) override;
    void StopAllMusic() override;
    void FadeIn(int songId, int offset, double speed, bool noLoop) override;
    void FadeOut(int songId, bool stopSong, double speed) override;
    void FadeOutAll(bool stopSong, double speed) override;
    void SetSongVolume(int songId, double volume) override;
    bool IsPlaying(int songId) override;
    void SetVolume(double volume) override;
    void Update() override;

    // Names without extension: the intro and loop parts of one looping sample song.
    virtual bool LoadIntroLoopSample(int songId, const std::string& introName,
                                     const std::string& loopName, bool loop);
    // A name without extension: a sample song from its cache file or its Ogg Vorbis file.
    virtual bool LoadSample(int songId, const std::string& fileName, bool loop);

    // For tests: a copy of a song's record; false for an id without a song.
    bool GetSongInfo(int songId, FModMusicInfo& info);

protected:
    // The sample of a name from folder/cached_base.wav, else decoded from name + ".ogg"
    // and written to that cache file; null when neither loads.
    FSOUND_SAMPLE* LoadCachedSample(const std::string& name);
    // Under mLock: the song of an id, or null.
    FModMusicInfo* Find(int songId);
    // Under mLock: sends the song's volume, with the overall volume, to the library.
    void ApplyVolume(int songId, const FModMusicInfo& song);
    // Under mLock: a new sample song; false when the id holds a song already, which it keeps.
    bool InsertSample(int songId, FSOUND_SAMPLE* sample, bool loop);
    void Stop(int songId, FModMusicInfo& song);

    CriticalSection mLock;
    std::map<int, FModMusicInfo> mMusicMap; // guarded by mLock
    double mVolume = 1.0;
    int mMusicVolumeScale = 100;
    int mSampleVolumeScale = 100;
};

} // namespace Vela
