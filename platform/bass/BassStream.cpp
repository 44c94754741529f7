/*
 * Drives one mixer voice as a channel that can be played, paused, resumed and stopped. The wanted
 * state is kept apart from whether the voice was started, so a playing channel can be silent while
 * the output is stopped and sound again when it restarts. Play and Resume both start the voice
 * through SetOutputRunning, and volume and pan reach it through ApplyGains. Nothing here locks, so
 * calls must be serialised by the owner.
 */
#include "platform/bass/BassStream.h"

#include "platform/audio/AudioMixer.h"

#include <algorithm>

namespace Platform
{
namespace
{
constexpr int kLowestFrequency = 100;
constexpr int kHighestFrequency = 200000;
} // namespace

BassStream::BassStream(std::unique_ptr<AudioStreamSource> source, bool looping)
    : mVoice(std::make_shared<AudioStreamVoice>(std::move(source))), mLooping(looping)
{
    ApplyGains();
    AudioMixer::Instance().Add(mVoice);
}

BassStream::~BassStream()
{
    mVoice->Stop();
    AudioMixer::Instance().Remove(mVoice);
}

bool BassStream::Play(bool restart, bool looping, bool outputRunning)
{
    if (restart)
        mVoice->SetPosition(0);
    mLooping = looping;
    mState = State::Playing;
    SetOutputRunning(outputRunning);
    return true;
}

void BassStream::Stop()
{
    mState = State::Stopped;
    mVoice->Stop();
    mVoiceStarted = false;
}

bool BassStream::Pause()
{
    // Active() first turns a one-shot stream that has already ended into a stopped one, so it
    // cannot be paused and later resumed.
    if (Active() != BASS_CHANNEL_PLAYING)
        return false;
    mState = State::Paused;
    mVoice->Stop();
    mVoiceStarted = false;
    return true;
}

bool BassStream::Resume(bool outputRunning)
{
    if (mState != State::Paused)
        return false;
    mState = State::Playing;
    SetOutputRunning(outputRunning);
    return true;
}

void BassStream::SetOutputRunning(bool running)
{
    if (mState != State::Playing)
        return;
    if (running)
    {
        // Play again even when already playing: the loop mode may have changed.
        mVoice->Play(mLooping);
        mVoiceStarted = true;
    }
    else if (mVoiceStarted)
    {
        // Settles a stream that ended by itself before mVoiceStarted is cleared; afterwards its
        // end could not be noticed, and the next output start would play it again.
        Active();
        mVoice->Stop();
        mVoiceStarted = false;
    }
}

bool BassStream::SetPosition(QWORD bytes)
{
    // Rounds down to a whole frame: with 4-byte frames, 10 bytes give frame 2.
    const uint64_t frame = bytes / mVoice->Format().BlockAlign();
    if (frame >= mVoice->FrameCount())
        return false;
    mVoice->SetPosition(frame);
    return true;
}

bool BassStream::SetAttributes(int frequency, int volume, int pan)
{
    // Checked before anything is changed, so a refused frequency leaves volume and pan as they
    // were.
    if (frequency != BASS_KEEP_FREQUENCY && frequency != 0 &&
        (frequency < kLowestFrequency || frequency > kHighestFrequency))
        return false;
    if (frequency != BASS_KEEP_FREQUENCY)
        mVoice->SetFrequency(static_cast<uint32_t>(frequency));
    if (volume != BASS_KEEP_VOLUME)
        mVolume = std::clamp(volume, 0, 100);
    if (pan != BASS_KEEP_PAN)
        mPan = std::clamp(pan, -100, 100);
    ApplyGains();
    return true;
}

void BassStream::SetOverallGain(float gain)
{
    mOverallGain = gain;
    ApplyGains();
}

DWORD BassStream::Active()
{
    // A one-shot stream that played to its end is stopped.
    if (mState == State::Playing && mVoiceStarted && !mVoice->IsPlaying())
    {
        mState = State::Stopped;
        mVoiceStarted = false;
    }
    switch (mState)
    {
        case State::Playing:
            return BASS_CHANNEL_PLAYING;
        case State::Paused:
            return BASS_CHANNEL_PAUSED;
        default:
            return BASS_CHANNEL_STOPPED;
    }
}

void BassStream::ApplyGains()
{
    // Pan only lowers the opposite side: overall gain 0.5, volume 80 and pan 50 give 0.4, then
    // left 0.2 and right 0.4.
    const float gain = mOverallGain * static_cast<float>(mVolume) / 100.0f;
    const float left = mPan > 0 ? (100 - mPan) / 100.0f : 1.0f;
    const float right = mPan < 0 ? (100 + mPan) / 100.0f : 1.0f;
    mVoice->SetGains(gain * left, gain * right);
}

} // namespace Platform
