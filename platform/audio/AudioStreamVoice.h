#pragma once

#include "platform/audio/AudioInput.h"
#include "platform/audio/AudioStreamSource.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform
{

// A voice fed by a source that decodes as it plays: the audio side reads the source a
// piece at a time. It plays once or loops without a gap (the frame after the last is the
// first). A looping voice over a sound of up to a limit keeps what it decodes from the
// first frame on, so that once the whole sound is kept, later rounds and seeks read memory
// and never the source; a one-shot voice, or a longer sound, holds only the piece being
// played. Any thread sets it; the audio side takes the settings when it can take the
// voice's lock without waiting, as sample voices do, and it alone touches the source once
// the voice exists. The memory to keep the sound in is made on the thread that first makes
// the voice loop, never the audio side. The source and that memory go with the voice, on
// the thread that lets go of the voice last, never the audio side (the mixer hands removed
// inputs back to the other side).
class AudioStreamVoice : public AudioInput
{
public:
    // Samples left as they are when the vector grows: the decoder fills them at once, and
    // zeroing a whole sound as it is kept cost the audio side a pass over it.
    template <class T> struct UnsetAllocator : std::allocator<T>
    {
        template <class U> struct rebind
        {
            using other = UnsetAllocator<U>;
        };
        UnsetAllocator() = default;
        template <class U> UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
        template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
        template <class U, class... A> void construct(U* at, A&&... values)
        {
            ::new (static_cast<void*>(at)) U(std::forward<A>(values)...);
        }
    };
    using Samples = std::vector<int16_t, UnsetAllocator<int16_t>>;

    // Samples (all channels) of the longest sound kept: 3 minutes of 44.1 kHz stereo, ~32 MB.
    static constexpr uint64_t kMostKeptSamples = uint64_t{3 * 60 * 44100} * 2;

    explicit AudioStreamVoice(std::unique_ptr<AudioStreamSource> source,
                              uint64_t mostKeptSamples = kMostKeptSamples);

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
    // Any thread: room for the whole sound the first time the voice is made to loop, if it
    // is kept at all; empty otherwise.
    Samples MakeRoom();
    // Under mLock: hands room made to the audio side.
    void OfferRoom(Samples& room);
    // Audio side: the next frame to play, with nothing decoded ahead; the source is sought
    // when it is next read.
    void SeekTo(uint64_t frame);
    // Audio side: the frames from mFrame on, from what is kept or else from the source;
    // 0 at the end of what the source gives.
    uint32_t NextPiece();
    // Audio side: the next frame of the sound, going round to the first when looping;
    // false at the end.
    bool Pull(Frame& frame);
    // Audio side: mixes until the frames are done or a one-shot voice ends; false at the end.
    bool MixFrames(float* accumulator, uint32_t frames, uint64_t step);

    const std::unique_ptr<AudioStreamSource> mSource;
    const AudioFormat mFormat;
    const uint64_t mFrameCount;
    const bool mKeepable; // short enough to keep
    std::atomic<bool> mRoomMade{false};

    std::mutex mLock;
    Settings mSettings; // guarded by mLock
    Samples mRoom;      // guarded by mLock, until the audio side takes it

    // Audio side only.
    Settings mSeen;
    std::vector<int16_t> mDecoded;
    // Frames [0, size / channels) as the source gave them, within the room made for the
    // whole sound: growing it never allocates.
    Samples mKept;
    bool mKeeping = false;
    const int16_t* mPiece = nullptr; // in mDecoded or mKept
    uint32_t mPieceFrames = 0;
    uint32_t mPieceUsed = 0;
    uint64_t mFrame = 0;       // index of the next frame handed out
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
