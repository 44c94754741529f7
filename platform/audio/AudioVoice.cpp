/*
 * Mixes 8-bit or 16-bit, mono or stereo sample memory into a stereo float accumulator, resampling
 * by linear interpolation. The setters write mSettings under the lock; MixInto copies them to
 * mSeen through Exchange when the lock is free and mixes from that copy alone. MixFrames turns the
 * loop settings into a Span and picks a kernel for the format, and MixWith cuts the block into
 * runs that the kernel can read without bounds checks. The frame reached goes back through
 * mPublishedFrame, and the end of a one-shot voice through a later Exchange.
 */
#include "platform/audio/AudioVoice.h"

#include <algorithm>
#include <cstring>

namespace Platform
{
namespace
{

// One whole frame in 32.32 fixed point: the high half of a position is the frame, the low half the
// fraction towards the next one.
constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr float kFractionScale = 1.0f / 4294967296.0f;

// Samples in 16-bit units: 8-bit data is unsigned around 128.
inline float SampleAt(const uint8_t* data, uint32_t index, uint8_t)
{
    // Scaled to the 16-bit range so that both depths mix equally loud: 0 gives -32768, 128 gives 0
    // and 255 gives 32512.
    return (static_cast<int32_t>(data[index]) - 128) * 256.0f;
}
inline float SampleAt(const uint8_t* data, uint32_t index, int16_t)
{
    int16_t value;
    // Copied rather than read through a cast pointer, as the bytes need not be aligned for
    // int16_t.
    std::memcpy(&value, data + static_cast<size_t>(index) * 2, sizeof(value));
    return value;
}

// Adds frames of one source layout into the stereo accumulator.
template <typename Sample, int Channels> struct MixKernel
{
    static float At(const uint8_t* data, uint32_t frame, int channel)
    {
        // The value of Sample() is ignored; its type selects the SampleAt overload.
        return SampleAt(data, frame * Channels + channel, Sample());
    }

    // Every frame read here has its successor inside the data.
    static void Interpolated(const uint8_t* data, uint64_t& position, uint64_t step, float left,
                             float right, float* out, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t frame = static_cast<uint32_t>(position >> 32);
            // The cast drops the frame number and keeps the fraction, which the scale brings to
            // 0..1: 0x80000000 becomes 0.5.
            const float fraction = static_cast<uint32_t>(position) * kFractionScale;
            const float a = At(data, frame, 0);
            const float l = a + (At(data, frame + 1, 0) - a) * fraction;
            float r = l;
            if constexpr (Channels == 2)
            {
                const float b = At(data, frame, 1);
                r = b + (At(data, frame + 1, 1) - b) * fraction;
            }
            // Added, not assigned, so that what is already in the accumulator stays in the mix.
            out[2 * i] += l * left;
            out[2 * i + 1] += r * right;
            position += step;
        }
    }

    // Frames read one for one at the output rate.
    static void Exact(const uint8_t* data, uint64_t& position, float left, float right, float* out,
                      uint32_t count)
    {
        // The fraction is not looked at, so the caller must pass a position that lies exactly on a
        // frame.
        const uint32_t first = static_cast<uint32_t>(position >> 32);
        for (uint32_t i = 0; i < count; ++i)
        {
            const float l = At(data, first + i, 0);
            const float r = Channels == 2 ? At(data, first + i, 1) : l;
            out[2 * i] += l * left;
            out[2 * i + 1] += r * right;
        }
        position += uint64_t{count} << 32;
    }

    // The last frame, whose successor is the loop's first when looping and itself otherwise.
    static void Last(const uint8_t* data, bool looping, uint32_t loopStart, uint64_t& position,
                     uint64_t step, float left, float right, float* out)
    {
        const uint32_t frame = static_cast<uint32_t>(position >> 32);
        // With looping, the blend runs towards the loop's first frame, so the seam is as smooth as
        // any other step; otherwise the last frame is held.
        const uint32_t next = looping ? loopStart : frame;
        const float fraction = static_cast<uint32_t>(position) * kFractionScale;
        const float a = At(data, frame, 0);
        const float l = a + (At(data, next, 0) - a) * fraction;
        float r = l;
        if constexpr (Channels == 2)
        {
            const float b = At(data, frame, 1);
            r = b + (At(data, next, 1) - b) * fraction;
        }
        out[0] += l * left;
        out[1] += r * right;
        position += step;
    }
};

// The frames a voice plays: all of them once, or up to the loop's end and then from its start.
struct Span
{
    uint32_t end;
    uint32_t loopStart;
    bool looping;
};

// Back inside the span; false when a one-shot voice has passed its end.
inline bool Wrap(const Span& span, uint64_t& position)
{
    const uint64_t length = uint64_t{span.end} << 32;
    if (position < length)
        return true;
    if (!span.looping)
        return false;
    const uint64_t start = uint64_t{span.loopStart} << 32;
    // The overshoot is carried into the loop, which keeps the pitch steady across the seam. With
    // start 40 and end 100, position 105.5 becomes 45.5; the remainder also covers a step longer
    // than the loop, as 230 becomes 40 + 130 % 60 = 50. The start must lie below the end, or this
    // divides by zero.
    position = start + (position - length) % (length - start);
    return true;
}

// Needs a step above zero. Returns false once a one-shot voice has passed its end, leaving the
// rest of the output as it was.
template <typename Kernel>
bool MixWith(const uint8_t* data, const Span& span, uint64_t& position, uint64_t step, float left,
             float right, float* out, uint32_t frames)
{
    uint32_t done = 0;
    while (done < frames)
    {
        if (!Wrap(span, position))
            return false;
        const uint32_t frame = static_cast<uint32_t>(position >> 32);
        const uint32_t remaining = frames - done;
        float* target = out + 2 * static_cast<size_t>(done);
        // The last frame is kept out of the long runs because its successor is not simply the next
        // one in memory.
        if (frame + 1 < span.end)
        {
            // Steps that stay before the last frame.
            const uint64_t limit = uint64_t{span.end - 1} << 32;
            // Rounded up, to count every position still below the last frame. With end 10,
            // position 7.5 and step 0.5, the limit is 9 and the count 3: 7.5, 8 and 8.5. Position
            // 9 is then left to Last.
            const uint64_t span = (limit - position + step - 1) / step;
            const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(remaining, span));
            // A whole step from a whole frame never gains a fraction, so the entire run can skip
            // interpolation.
            if (step == kOne && static_cast<uint32_t>(position) == 0)
                Kernel::Exact(data, position, left, right, target, count);
            else
                Kernel::Interpolated(data, position, step, left, right, target, count);
            done += count;
        }
        else
        {
            // Makes one output frame per pass; a small step stays on the last frame for several
            // passes, each checked by Wrap first.
            Kernel::Last(data, span.looping, span.loopStart, position, step, left, right, target);
            ++done;
        }
    }
    // A voice that reached its end with the last frame ends now, not a block later.
    return Wrap(span, position);
}

} // namespace

AudioVoice::AudioVoice(std::shared_ptr<AudioSamples> samples) : mSamples(std::move(samples))
{
    // Until SetFrequency is called, the data plays at its own rate.
    mSettings.frequency = mSamples->format.sampleRate;
    mSeen = mSettings;
}

void AudioVoice::SetGains(float left, float right)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.left = left;
    mSettings.right = right;
}

void AudioVoice::SetFrequency(uint32_t frequency)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.frequency = frequency;
}

void AudioVoice::Play(bool looping)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.playing = true;
    mSettings.looping = looping;
    ++mSettings.playSerial;
}

void AudioVoice::Stop()
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.playing = false;
}

void AudioVoice::SetLooping(bool looping)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.looping = looping;
}

void AudioVoice::SetLoopRegion(uint32_t start, uint32_t end)
{
    std::lock_guard<std::mutex> lock(mLock);
    mSettings.loopStart = start;
    mSettings.loopEnd = end;
}

void AudioVoice::SetPosition(uint32_t frame)
{
    std::lock_guard<std::mutex> lock(mLock);
    // Only noted here, since mPosition belongs to the audio side. The frame is not checked: past
    // the end, a one-shot voice ends at the next mix and a looping one wraps.
    mSettings.seekPending = true;
    mSettings.seekFrame = frame;
}

bool AudioVoice::IsPlaying()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mSettings.playing;
}

bool AudioVoice::IsLooping()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mSettings.looping;
}

uint32_t AudioVoice::Position()
{
    std::lock_guard<std::mutex> lock(mLock);
    // A seek not yet taken is answered from the settings, so a caller reads back the position it
    // has just set.
    if (mSettings.seekPending)
        return mSettings.seekFrame;
    return mPublishedFrame.load(std::memory_order_relaxed);
}

void AudioVoice::Exchange()
{
    if (mEndToReport)
    {
        // If start 1 ends and Play makes start 2 before this runs, the serials differ and the
        // voice goes on playing.
        if (mSettings.playSerial == mEndedSerial)
            mSettings.playing = false;
        mEndToReport = false;
    }
    if (mSettings.seekPending)
    {
        mPosition = uint64_t{mSettings.seekFrame} << 32;
        // Published here too, because a stopped voice leaves MixInto before its own store.
        mPublishedFrame.store(mSettings.seekFrame, std::memory_order_relaxed);
        mSettings.seekPending = false;
    }
    // Copied last, so that mSeen has the end applied and no seek pending.
    mSeen = mSettings;
}

void AudioVoice::MixInto(float* accumulator, uint32_t frames, uint32_t outputRate)
{
    // The audio side never waits: if a setter holds the lock, this block uses the settings of an
    // earlier one.
    if (mLock.try_lock())
    {
        Exchange();
        mLock.unlock();
    }
    // At frequency 0 the voice is silent and holds its position, but still counts as playing.
    if (!mSeen.playing || mSeen.frequency == 0 || outputRate == 0)
        return;
    // Source frames per output frame: 22050 Hz into 44100 Hz gives 0.5, and equal rates give
    // exactly kOne, which opens the way to Exact.
    const uint64_t step = (uint64_t{mSeen.frequency} << 32) / outputRate;
    if (!MixFrames(accumulator, frames, step))
    {
        // A one-shot voice rewinds when it ends.
        mSeen.playing = false;
        mPosition = 0;
        mEndToReport = true;
        mEndedSerial = mSeen.playSerial;
        // Tries to report the end at once. If the lock is taken, mEndToReport stays set and the
        // Exchange of a later MixInto reports it.
        if (mLock.try_lock())
        {
            Exchange();
            mLock.unlock();
        }
    }
    mPublishedFrame.store(static_cast<uint32_t>(mPosition >> 32), std::memory_order_relaxed);
}

bool AudioVoice::MixFrames(float* accumulator, uint32_t frames, uint64_t step)
{
    const AudioFormat& format = mSamples->format;
    const uint32_t frameCount = mSamples->FrameCount();
    // Empty data ends the voice even when looping; this also keeps zero out of the divisions in
    // Wrap and MixWith.
    if (frameCount == 0 || step == 0)
        return false;
    const uint8_t* data = mSamples->bytes.data();
    Span span = {frameCount, 0, mSeen.looping};
    // A region is used only if it is not empty and lies inside the data, which is what Wrap and
    // the kernels rely on.
    if (span.looping && mSeen.loopStart < mSeen.loopEnd && mSeen.loopEnd <= frameCount)
    {
        span.end = mSeen.loopEnd;
        span.loopStart = mSeen.loopStart;
    }
    const float left = mSeen.left;
    const float right = mSeen.right;
    // Chosen once per call, so the sample loops carry no format tests.
    if (format.bitsPerSample == 8)
    {
        if (format.channels == 2)
            return MixWith<MixKernel<uint8_t, 2>>(data, span, mPosition, step, left, right,
                                                  accumulator, frames);
        return MixWith<MixKernel<uint8_t, 1>>(data, span, mPosition, step, left, right, accumulator,
                                              frames);
    }
    if (format.channels == 2)
        return MixWith<MixKernel<int16_t, 2>>(data, span, mPosition, step, left, right, accumulator,
                                              frames);
    return MixWith<MixKernel<int16_t, 1>>(data, span, mPosition, step, left, right, accumulator,
                                          frames);
}

} // namespace Platform
