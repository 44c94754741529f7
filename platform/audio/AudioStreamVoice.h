#pragma once

#include "platform/audio/AudioInput.h"
#include "platform/audio/AudioStreamSource.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform
{

// A voice fed by a source that decodes as it plays: the audio side reads the source a
// piece at a time, so the whole sound is never held decoded. It plays once or loops
// without a gap (the frame after the last is the first). Any thread sets it; the audio
// side takes the settings when it can take the voice's lock without waiting, as sample
// voices do, and it alone touches the source once the voice exists. The source goes with
// the voice, on the thread that lets go of the voice last, never the audio side (the
// mixer hands removed inputs back to the other side).
class AudioStreamVoice : public AudioInput
{
public:
    explicit AudioStreamVoice(std::unique_ptr<AudioStreamSource> source);

    // The source's format (16 bits) and length, fixed when the voice is made.
    const AudioFormat& Format() const { return mFormat; }
    uint64_t FrameCount() const { return mFrameCount; }

    // Linear gains of the two output channels (1 is unchanged).
    void SetGains(float left, float right);
    // Frames per second the source is read at; 0 is its own rate.
    void SetFrequency(uint32_t frequency);
    // Starts from the current position; a voice already playing only changes its loop mode.
    void Play(bool looping);
    // Stops where it is.
    void Stop();
    // Changes the loop mode without starting or stopping.
    void SetLooping(bool looping);
    // Frames past the end are taken as the end.
    void SetPosition(uint64_t frame);

    bool IsPlaying();
    // The frame being played.
    uint64_t Position();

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
        uint64_t seekFrame = 0;
    };
    // One decoded frame as the accumulator takes it.
    struct Frame
    {
        float left = 0.0f;
        float right = 0.0f;
        uint64_t index = 0;
    };

    // Audio side, under mLock: hands back an end and takes the settings.
    void Exchange();
    // Audio side: the source to a frame, with nothing decoded ahead.
    void SeekSource(uint64_t frame);
    // Audio side: the next frame of the source, going round to the first when looping;
    // false at the end.
    bool Pull(Frame& frame);
    // Audio side: mixes until the frames are done or a one-shot voice ends; false at the end.
    bool MixFrames(float* accumulator, uint32_t frames, uint64_t step);

    const std::unique_ptr<AudioStreamSource> mSource;
    const AudioFormat mFormat;
    const uint64_t mFrameCount;

    std::mutex mLock;
    Settings mSettings; // guarded by mLock

    // Audio side only.
    Settings mSeen;
    std::vector<int16_t> mDecoded;
    uint32_t mDecodedFrames = 0;
    uint32_t mDecodedUsed = 0;
    uint64_t mSourceFrame = 0; // index of the next frame the source gives
    bool mPrimed = false;      // mCurrent and mNext hold frames
    bool mNextIsReal = false;  // false past the end of a one-shot voice
    Frame mCurrent;
    Frame mNext;
    uint64_t mFraction = 0; // between mCurrent and mNext, 32.32 fixed point
    uint32_t mRounds = 0;   // times round to the first frame in this mix
    bool mEndToReport = false;
    uint32_t mEndedSerial = 0;
    std::atomic<uint64_t> mPublishedFrame{0};
};

} // namespace Platform
