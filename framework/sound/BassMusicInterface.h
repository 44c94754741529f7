#pragma once

#include "framework/app/CriticalSection.h"
#include "framework/sound/MusicInterface.h"
#include "platform/Types.h"

#include <map>

namespace Vela
{

// One song of the BASS player: a stream or a module, with the volume, cap and fade the
// player keeps for it.
struct BassMusicInfo
{
    DWORD mHMusic = 0;
    DWORD mHStream = 0;
    double mVolume = 0.0;
    // Added at each update: above 0 while fading in, below 0 while fading out.
    double mVolumeAdd = 0.0;
    double mVolumeCap = 1.0;
    bool mStopOnFade = false;

    // The module when there is one, else the stream.
    DWORD Channel() const { return mHMusic != 0 ? mHMusic : mHStream; }
};

// The music player over "bass.dll". .wav, .ogg and .mp3 files play as streams that the
// library decodes as they play, any other file as a module. Fades advance only in Update.
// The song table is guarded by a lock: the loading thread loads songs while the main
// thread fades them.
class BassMusicInterface : public MusicInterface
{
public:
    explicit BassMusicInterface(HWND window);
    ~BassMusicInterface() override;

    bool LoadMusic(int songId, const std::string& fileName) override;
    void PlayMusic(int songId, int offset, bool noLoop) override;
    void StopMusic(int songId) override;
    void PauseMusic(int songId) override;
    void ResumeMusic(int songId) override;
    void StopAllMusic() override;
    void UnloadMusic(int songId) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void FadeIn(int songId, int offset, double speed, bool noLoop) override;
    void FadeOut(int songId, bool stopSong, double speed) override;
    void FadeOutAll(bool stopSong, double speed) override;
    void SetSongVolume(int songId, double volume) override;
    void SetSongMaxVolume(int songId, double maxVolume) override;
    bool IsPlaying(int songId) override;
    void SetVolume(double volume) override;
    void SetMusicAmplify(int songId, double amplify) override;
    void Update() override;

    // For tests: a copy of a song's record; false for an id without a song.
    bool GetSongInfo(int songId, BassMusicInfo& info);

protected:
    // Under mLock: the song of an id, or null.
    BassMusicInfo* Find(int songId);
    static void ApplyVolume(const BassMusicInfo& song);
    // Loop flag, and ramping for a module of a version-2 library.
    static int PlayFlags(const BassMusicInfo& song, bool noLoop);
    // A module from the offset, or a stream restarted (unless the offset is -1) and moved
    // to the offset when it is above 0.
    static void StartChannel(const BassMusicInfo& song, int offset, bool noLoop);
    static void FreeHandles(const BassMusicInfo& song);

    CriticalSection mLock;
    std::map<int, BassMusicInfo> mMusicMap; // guarded by mLock
    // The scale of the overall volume for a version-1 library.
    int mMaxMusicVolume = 40;
};

} // namespace Vela
