/*
 * Counts the users of the sound device, opening it for the first and deleting it after the last,
 * with mLock guarding the count and the pointer. Each successful Acquire needs one Release.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/AudioMixer.h"

namespace Platform
{

AudioOutput& AudioOutput::Instance()
{
    static AudioOutput* output = new AudioOutput();
    return *output;
}

bool AudioOutput::Acquire()
{
    std::lock_guard<std::mutex> lock(mLock);
    if (mUsers == 0 && !mOffline)
    {
        mDevice = OpenAudioDevice();
        // The count is still 0 here, so the next Acquire tries to open again.
        if (mDevice == nullptr)
            return false;
    }
    ++mUsers;
    return true;
}

void AudioOutput::Release()
{
    // Taken out under the lock but deleted after it, so other callers need not wait for the
    // closing.
    AudioDevice* closing = nullptr;
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mUsers == 0)
            return;
        if (--mUsers == 0)
        {
            closing = mDevice;
            mDevice = nullptr;
        }
    }
    // Closing waits for the device's thread, which never takes mLock.
    delete closing;
}

bool AudioOutput::IsOpen()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mUsers > 0;
}

std::vector<int16_t> AudioOutput::Render(uint32_t milliseconds)
{
    // Widened first, since 100000 ms times 44100 exceeds 32 bits; 10 ms gives 441 frames.
    const uint32_t frames =
        static_cast<uint32_t>(uint64_t{milliseconds} * AudioMixer::kOutputRate / 1000);
    std::vector<int16_t> samples(static_cast<size_t>(frames) * AudioMixer::kOutputChannels);
    AudioMixer::Instance().Render(samples.data(), frames);
    return samples;
}

void AudioOutput::SetOffline(bool offline)
{
    std::lock_guard<std::mutex> lock(mLock);
    mOffline = offline;
}

bool AudioOutput::IsOffline()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mOffline;
}

} // namespace Platform
