#include "platform/audio/AudioStreamVoice.h"

#include <algorithm>

namespace Platform
{
namespace
{

constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr float kFractionScale = 1.0f / 4294967296.0f;
// Frames decoded at a time.
constexpr uint32_t kDecodeFrames = 2048;
// A looping source that goes round more often in one mix holds next to nothing it can
// decode; it ends rather than spend the audio side on seeking.
constexpr uint32_t kMostRoundsPerMix = 64;

} // namespace

AudioStreamVoice::AudioStreamVoice(std::unique_ptr<AudioStreamSource> source)
    : mSource(std::move(source)), mFormat(mSource->Format()), mFrameCount(mSource->FrameCount())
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
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.playing = true;
    mSettings.looping = looping;
    ++mSettings.playSerial;
}

void AudioStreamVoice::Stop()
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.playing = false;
}

void AudioStreamVoice::SetLooping(bool looping)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.looping = looping;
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
        SeekSource(mSettings.seekFrame);
        mSettings.seekPending = false;
    }
    mSeen = mSettings;
}

void AudioStreamVoice::SeekSource(uint64_t frame)
{
    // A source that cannot seek there reads as ended.
    mSourceFrame = mSource->Seek(frame) ? frame : mFrameCount;
    mDecodedFrames = 0;
    mDecodedUsed = 0;
    mPrimed = false;
    mFraction = 0;
    mPublishedFrame.store(frame, std::memory_order_relaxed);
}

bool AudioStreamVoice::Pull(Frame& frame)
{
    if (mDecodedUsed == mDecodedFrames)
    {
        mDecodedUsed = 0;
        mDecodedFrames =
            mSourceFrame < mFrameCount ? mSource->Read(mDecoded.data(), kDecodeFrames) : 0;
        if (mDecodedFrames == 0)
        {
            // Round to the first frame; a source with nothing at its start ends instead.
            if (!mSeen.looping || mSourceFrame == 0 || ++mRounds > kMostRoundsPerMix ||
                !mSource->Seek(0))
                return false;
            mSourceFrame = 0;
            mDecodedFrames = mSource->Read(mDecoded.data(), kDecodeFrames);
            if (mDecodedFrames == 0)
                return false;
        }
    }
    const int16_t* samples = mDecoded.data() + static_cast<size_t>(mDecodedUsed) * mFormat.channels;
    frame.left = samples[0];
    frame.right = mFormat.channels == 2 ? samples[1] : samples[0];
    frame.index = mSourceFrame;
    ++mDecodedUsed;
    ++mSourceFrame;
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
        SeekSource(0);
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
