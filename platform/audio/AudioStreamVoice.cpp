#include "platform/audio/AudioStreamVoice.h"

#include <algorithm>
#include <new>

namespace Platform
{
namespace
{

constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr float kFractionScale = 1.0f / 4294967296.0f;
// Frames decoded at a time: about a fifth of a second at 44.1 kHz. The decoder runs with
// its tables still warm in longer runs: in play, pieces of 2048 frames took twice as long.
constexpr uint32_t kDecodeFrames = 8192;
// A looping source that goes round more often in one mix holds next to nothing it can
// decode; it ends rather than spend the audio side on seeking.
constexpr uint32_t kMostRoundsPerMix = 64;
// Where the source is after a seek that failed.
constexpr uint64_t kSourceLost = ~uint64_t{0};

} // namespace

AudioStreamVoice::AudioStreamVoice(std::unique_ptr<AudioStreamSource> source,
                                   uint64_t mostKeptSamples)
    : mSource(std::move(source)), mFormat(mSource->Format()), mFrameCount(mSource->FrameCount()),
      mKeepable(mFrameCount != 0 && mFormat.channels != 0 &&
                mFrameCount <= mostKeptSamples / mFormat.channels)
{
    mDecoded.resize(static_cast<size_t>(kDecodeFrames) * mFormat.channels);
}

void AudioStreamVoice::SetGains(float left, float right)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.left = left;
    mSettings.right = right;
}

void AudioStreamVoice::SetFrequency(uint32_t frequency)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.frequency = frequency;
}

void AudioStreamVoice::Play(bool looping)
{
    Samples room = looping ? MakeRoom() : Samples();
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.playing = true;
    mSettings.looping = looping;
    ++mSettings.playSerial;
    OfferRoom(room);
}

void AudioStreamVoice::Stop()
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.playing = false;
}

void AudioStreamVoice::SetLooping(bool looping)
{
    Samples room = looping ? MakeRoom() : Samples();
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.looping = looping;
    OfferRoom(room);
}

AudioStreamVoice::Samples AudioStreamVoice::MakeRoom()
{
    Samples room;
    if (!mKeepable || mRoomMade.exchange(true))
        return room;
    try
    {
        room.reserve(static_cast<size_t>(mFrameCount) * mFormat.channels);
    }
    catch (const std::bad_alloc&)
    {
        // Plays from the source alone.
    }
    return room;
}

void AudioStreamVoice::OfferRoom(Samples& room)
{
    // Made once, so nothing offered earlier is dropped.
    if (room.capacity() != 0)
        mRoom = std::move(room);
}

void AudioStreamVoice::SetPosition(uint64_t frame)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.seekPending = true;
    mSettings.seekFrame = std::min(frame, mFrameCount);
}

bool AudioStreamVoice::IsPlaying()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mSettings.playing;
}

uint64_t AudioStreamVoice::Position()
{
    std::lock_guard<std::mutex> lock(mLock);
    if (mSettings.seekPending)
        return mSettings.seekFrame;
    return mPublishedFrame.load(std::memory_order_relaxed);
}

void AudioStreamVoice::Exchange()
{
    if (mEndToReport)
    {
        if (mSettings.playSerial == mEndedSerial)
            mSettings.playing = false;
        mEndToReport = false;
    }
    if (mSettings.seekPending)
    {
        SeekTo(mSettings.seekFrame);
        mSettings.seekPending = false;
    }
    if (mRoom.capacity() != 0)
    {
        // Takes the buffer without freeing anything: mKept had none.
        mKept.swap(mRoom);
        mKeeping = true;
    }
    mSeen = mSettings;
}

void AudioStreamVoice::SeekTo(uint64_t frame)
{
    mFrame = frame;
    mPieceFrames = 0;
    mPieceUsed = 0;
    mPrimed = false;
    mFraction = 0;
    mPublishedFrame.store(frame, std::memory_order_relaxed);
}

uint32_t AudioStreamVoice::NextPiece()
{
    const uint32_t channels = mFormat.channels;
    const uint64_t kept = mKeeping ? mKept.size() / channels : 0;
    mPieceUsed = 0;
    mPieceFrames = 0;
    if (mFrame < kept)
    {
        mPiece = mKept.data() + static_cast<size_t>(mFrame) * channels;
        mPieceFrames = static_cast<uint32_t>(std::min<uint64_t>(kDecodeFrames, kept - mFrame));
        return mPieceFrames;
    }
    if (mFrame >= mFrameCount)
        return 0;
    if (mSourceFrame != mFrame)
    {
        // A source that cannot seek there reads as ended.
        if (!mSource->Seek(mFrame))
        {
            mSourceFrame = kSourceLost;
            return 0;
        }
        mSourceFrame = mFrame;
    }
    if (mKeeping && mFrame == kept)
    {
        // Decoded straight onto the end of what is kept; it stays within the room made.
        const size_t start = mKept.size();
        const uint32_t frames =
            static_cast<uint32_t>(std::min<uint64_t>(kDecodeFrames, mFrameCount - mFrame));
        mKept.resize(start + size_t{frames} * channels);
        mPieceFrames = mSource->Read(mKept.data() + start, frames);
        mKept.resize(start + size_t{mPieceFrames} * channels);
        mPiece = mKept.data() + start;
    }
    else
    {
        mPieceFrames = mSource->Read(mDecoded.data(), kDecodeFrames);
        mPiece = mDecoded.data();
    }
    mSourceFrame += mPieceFrames;
    return mPieceFrames;
}

bool AudioStreamVoice::Pull(Frame& frame)
{
    if (mPieceUsed == mPieceFrames && NextPiece() == 0)
    {
        // Round to the first frame; a source with nothing at its start ends instead.
        if (!mSeen.looping || mFrame == 0 || ++mRounds > kMostRoundsPerMix)
            return false;
        mFrame = 0;
        if (NextPiece() == 0)
            return false;
    }
    const int16_t* samples = mPiece + static_cast<size_t>(mPieceUsed) * mFormat.channels;
    frame.left = samples[0];
    frame.right = mFormat.channels == 2 ? samples[1] : samples[0];
    frame.index = mFrame;
    ++mPieceUsed;
    ++mFrame;
    return true;
}

void AudioStreamVoice::MixInto(float* accumulator, uint32_t frames, uint32_t outputRate)
{
    if (mLock.try_lock())
    {
        Exchange();
        mLock.unlock();
    }
    const uint32_t frequency = mSeen.frequency != 0 ? mSeen.frequency : mFormat.sampleRate;
    if (!mSeen.playing || frequency == 0 || outputRate == 0)
        return;
    const uint64_t step = (uint64_t{frequency} << 32) / outputRate;
    if (!MixFrames(accumulator, frames, step))
    {
        // A one-shot voice rewinds when it ends.
        mSeen.playing = false;
        SeekTo(0);
        mEndToReport = true;
        mEndedSerial = mSeen.playSerial;
        if (mLock.try_lock())
        {
            Exchange();
            mLock.unlock();
        }
        return;
    }
    mPublishedFrame.store(mCurrent.index, std::memory_order_relaxed);
}

bool AudioStreamVoice::MixFrames(float* accumulator, uint32_t frames, uint64_t step)
{
    if (step == 0)
        return false;
    mRounds = 0;
    if (!mPrimed)
    {
        if (!Pull(mCurrent))
            return false;
        mNextIsReal = Pull(mNext);
        if (!mNextIsReal)
            mNext = mCurrent;
        mFraction = 0;
        mPrimed = true;
    }
    const float left = mSeen.left;
    const float right = mSeen.right;
    for (uint32_t i = 0; i < frames; ++i)
    {
        const float fraction = static_cast<uint32_t>(mFraction) * kFractionScale;
        accumulator[2 * i] += (mCurrent.left + (mNext.left - mCurrent.left) * fraction) * left;
        accumulator[2 * i + 1] +=
            (mCurrent.right + (mNext.right - mCurrent.right) * fraction) * right;
        mFraction += step;
        while (mFraction >= kOne)
        {
            mFraction -= kOne;
            if (!mNextIsReal)
                return false;
            mCurrent = mNext;
            mNextIsReal = Pull(mNext);
            if (!mNextIsReal)
                mNext = mCurrent;
        }
    }
    return true;
}

} // namespace Platform
