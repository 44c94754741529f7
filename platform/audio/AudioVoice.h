#pragma once

#include "platform/audio/AudioInput.h"
#include "platform/audio/AudioSamples.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Platform
{

// One playing copy of shared sample memory, with its own gains, frequency, position and
// loop mode. Any thread sets it; the audio side reads the settings when it can take the
// voice's lock without waiting, and mixes with the last settings it saw otherwise.
class AudioVoice : public AudioInput
{
public:
    explicit AudioVoice(std::shared_ptr<AudioSamples> samples);

    const std::shared_ptr<AudioSamples>& Samples() const { return mSamples; }

    // Linear gains of the two output channels (1 is unchanged).
    void SetGains(float left, float right);
    // Frames per second the data is read at.
    void SetFrequency(uint32_t frequency);
    // Starts from the current position; a voice that is already playing only changes its
    // loop mode.
    void Play(bool looping);
    // Stops where it is.
    void Stop();
    // Changes the loop mode without starting or stopping.
    void SetLooping(bool looping);
    void SetPosition(uint32_t frame);
    // While looping, frames from end on are not played: the voice goes back to start.
    // An end of 0, or a region outside the data, loops the whole data.
    void SetLoopRegion(uint32_t start, uint32_t end);

    bool IsPlaying();
    bool IsLooping();
    uint32_t Position();

    void MixInto(float* accumulator, uint32_t frames, uint32_t outputRate) override;

private:
    struct Settings
    {
        float left = 1.0f;
        float right = 1.0f;
        uint32_t frequency = 0;
        bool playing = false;
        bool looping = false;
        // Counts the starts, so that an end seen late never stops a later start.
        uint32_t playSerial = 0;
        bool seekPending = false;
        uint32_t seekFrame = 0;
        uint32_t loopStart = 0;
        uint32_t loopEnd = 0;
    };

    // Audio side, under mLock: hands back an end and takes the settings.
    void Exchange();
    // Mixes until the frames are done or a one-shot voice ends; returns false at the end.
    bool MixFrames(float* accumulator, uint32_t frames, uint64_t step);

    const std::shared_ptr<AudioSamples> mSamples;

    std::mutex mLock;
    Settings mSettings; // guarded by mLock

    // Audio side only.
    Settings mSeen;
    uint64_t mPosition = 0; // frames in 32.32 fixed point
    bool mEndToReport = false;
    uint32_t mEndedSerial = 0;
    std::atomic<uint32_t> mPublishedFrame{0};
};

} // namespace Platform
