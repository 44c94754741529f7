#pragma once

#include "platform/bass/BassApi.h"
#include "platform/bass/BassStream.h"

#include <map>
#include <memory>
#include <mutex>

namespace Platform
{

// The state behind our "bass.dll" (version 2 behaviour): one output for the process, the
// global volumes and the streams by handle. Streams of Ogg Vorbis and WAVE files decode as
// they play. Tracker modules and MP3 files have no decoder here and fail to load. Every
// call may come from any thread; each failure leaves its code for BASS_ErrorGetCode on the
// calling thread.
class BassLibrary
{
public:
    static BassLibrary& Instance();

    BOOL Init(int device, DWORD frequency, DWORD flags, HWND window);
    BOOL Free();
    BOOL Start();
    BOOL Stop();
    BOOL SetConfig(DWORD option, DWORD value);
    BOOL SetVolume(DWORD volume);

    HSTREAM StreamCreateFile(BOOL memory, const void* file, DWORD offset, DWORD length,
                             DWORD flags);
    void StreamFree(HSTREAM stream);
    BOOL StreamPlay(HSTREAM stream, BOOL restart, DWORD flags);

    BOOL ChannelStop(DWORD channel);
    BOOL ChannelPause(DWORD channel);
    BOOL ChannelResume(DWORD channel);
    BOOL ChannelSetAttributes(DWORD channel, int frequency, int volume, int pan);
    BOOL ChannelSetPosition(DWORD channel, QWORD position);
    DWORD ChannelIsActive(DWORD channel);

    HMUSIC MusicLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags,
                     DWORD frequency);
    BOOL MusicPlay(HMUSIC music);
    BOOL MusicPlayEx(HMUSIC music, DWORD position, int flags, BOOL reset);
    void MusicFree(HMUSIC music);
    BOOL MusicSetAmplify(HMUSIC music, DWORD amplify);

    static int ErrorGetCode();

    // For tests: the voice of a stream, null for another handle.
    std::shared_ptr<AudioStreamVoice> StreamVoice(HSTREAM stream);
    // For tests: the buffer length set through BASS_SetConfig.
    DWORD BufferLength();

private:
    BassLibrary() = default;
    // Under mLock: the stream of a handle, or null with the error set.
    BassStream* Find(DWORD handle);
    // Under mLock: the stream volume times the output volume.
    float OverallGain() const;
    void ApplyOverallGain();

    std::mutex mLock;
    bool mInitialized = false;
    bool mRunning = false;
    DWORD mBufferLength = 500;
    DWORD mMusicVolume = 100;
    DWORD mStreamVolume = 100;
    DWORD mOutputVolume = 100;
    DWORD mNextHandle = 1;
    std::map<DWORD, std::unique_ptr<BassStream>> mStreams;
};

} // namespace Platform
