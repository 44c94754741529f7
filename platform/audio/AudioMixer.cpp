/*
 * Sums the inputs into one output block and passes their ownership between threads. New inputs
 * wait in mAdded until Render moves them to mInputs; marked ones go on to mRemoved, which a later
 * Add or Remove empties. Inputs dropped by this route are thus released by those callers and not
 * during a render.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Platform
{
namespace
{
// Frames mixed per pass; larger requests are mixed in pieces.
constexpr uint32_t kBlockFrames = 1024;
} // namespace

AudioMixer& AudioMixer::Instance()
{
    // Never deleted, so a render still running while the process exits finds the mixer alive.
    static AudioMixer* mixer = new AudioMixer();
    return *mixer;
}

void AudioMixer::Add(std::shared_ptr<AudioInput> input)
{
    std::vector<std::shared_ptr<AudioInput>> removed;
    std::lock_guard<std::mutex> lock(mListLock);
    mAdded.push_back(std::move(input));
    CollectRemoved(removed);
    // What was removed is freed here, on this side, after the lock goes.
}

void AudioMixer::Remove(const std::shared_ptr<AudioInput>& input)
{
    if (!input)
        return;
    // Marked before the lock is taken, so Render can skip the input from its next check on, even
    // before the lists change.
    input->MarkRemoved();
    std::vector<std::shared_ptr<AudioInput>> removed;
    std::lock_guard<std::mutex> lock(mListLock);
    // One that the audio side never took goes at once.
    const auto added = std::find(mAdded.begin(), mAdded.end(), input);
    if (added != mAdded.end())
    {
        removed.push_back(std::move(*added));
        mAdded.erase(added);
    }
    CollectRemoved(removed);
}

void AudioMixer::CollectRemoved(std::vector<std::shared_ptr<AudioInput>>& removed)
{
    for (auto& input : mRemoved)
        removed.push_back(std::move(input));
    mRemoved.clear();
}

size_t AudioMixer::InputCount()
{
    // The render lock comes before the list lock, as in Render; the opposite order could deadlock
    // with it.
    std::lock_guard<std::mutex> render(mRenderLock);
    std::lock_guard<std::mutex> lock(mListLock);
    size_t count = mAdded.size();
    for (const auto& input : mInputs)
        count += input->IsRemoved() ? 0 : 1;
    return count;
}

void AudioMixer::Render(int16_t* out, uint32_t frames)
{
    std::lock_guard<std::mutex> render(mRenderLock);
    // When the list is busy, this render goes on with the inputs it has, and additions wait for a
    // later one.
    if (mListLock.try_lock())
    {
        for (auto& input : mAdded)
            mInputs.push_back(std::move(input));
        mAdded.clear();
        for (auto& input : mInputs)
        {
            // Moving leaves a null pointer behind, which the erase below looks for.
            if (input->IsRemoved())
                mRemoved.push_back(std::move(input));
        }
        mInputs.erase(std::remove(mInputs.begin(), mInputs.end(), nullptr), mInputs.end());
        mListLock.unlock();
    }
    if (mAccumulator.size() < kBlockFrames * kOutputChannels)
        mAccumulator.resize(kBlockFrames * kOutputChannels);

    const float gain = MasterGain();
    while (frames > 0)
    {
        const uint32_t count = std::min(frames, kBlockFrames);
        float* accumulator = mAccumulator.data();
        std::fill_n(accumulator, count * kOutputChannels, 0.0f);
        for (const auto& input : mInputs)
        {
            // Checked again for each block, as an input may be marked after the lists were sorted
            // out.
            if (!input->IsRemoved())
                input->MixInto(accumulator, count, kOutputRate);
        }
        for (uint32_t i = 0; i < count * kOutputChannels; ++i)
        {
            // Clamped before the cast, so a loud sum of 40000 becomes 32767 instead of wrapping to
            // a negative sample.
            const float value = std::nearbyint(accumulator[i] * gain);
            out[i] = static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
        }
        out += count * kOutputChannels;
        frames -= count;
    }
}

} // namespace Platform
