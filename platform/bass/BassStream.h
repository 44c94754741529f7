#pragma once

#include "platform/audio/AudioStreamVoice.h"
#include "platform/bass/BassApi.h"

#include <memory>

namespace Platform
{

// One stream of the music library: a voice that decodes its file as it plays, with the
// channel's own volume, pan, frequency and state. The library calls it under its lock.
class BassStream
{
public:
    BassStream(std::unique_ptr<AudioStreamSource> source, bool looping);
    ~BassStream();
    BassStream(const BassStream&) = delete;
    BassStream& operator=(const BassStream&) = delete;

    // The output runs unless the library was stopped; a playing channel sounds only then.
    bool Play(bool restart, bool looping, bool outputRunning);
    void Stop();
    bool Pause();
    bool Resume(bool outputRunning);
    void SetOutputRunning(bool running);
    // A position in bytes of the decoded data; false past its end.
    bool SetPosition(QWORD bytes);
    // The frequency from 100 to 200000 Hz or 0 for the file's own; the volume 0..100 and the
    // pan -100 (left) .. 100 (right), each clamped; the BASS_KEEP_ values leave one as it is.
    bool SetAttributes(int frequency, int volume, int pan);
    // The factor over the channel's volume: the library's stream and output volumes.
    void SetOverallGain(float gain);
    DWORD Active();

    // For tests.
    const std::shared_ptr<AudioStreamVoice>& Voice() const { return mVoice; }

private:
    enum class State
    {
        Stopped,
        Playing,
        Paused,
    };

    void ApplyGains();

    std::shared_ptr<AudioStreamVoice> mVoice;
    State mState = State::Stopped;
    bool mLooping;
    // Whether the voice was told to play; a voice that stops by itself has ended.
    bool mVoiceStarted = false;
    int mVolume = 100;
    int mPan = 0;
    float mOverallGain = 1.0f;
};

} // namespace Platform
