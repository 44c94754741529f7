#pragma once

#include "platform/audio/AudioInput.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform
{

// The one output stream of the process: every input added here is summed into 16-bit
// stereo frames at 44100 Hz, scaled by the master gain. Inputs are added and removed from
// any thread; the audio side takes the list's lock only when it is free, so it never waits
// for another thread. Sample voices (AudioVoice) and voices that decode as they play
// (AudioStreamVoice) share the list.
class AudioMixer
{
public:
    static constexpr uint32_t kOutputRate = 44100;
    static constexpr uint32_t kOutputChannels = 2;

    static AudioMixer& Instance();

    void Add(std::shared_ptr<AudioInput> input);
    // Marks the input removed; the mixer lets go of it on a later render.
    void Remove(const std::shared_ptr<AudioInput>& input);

    // A linear factor over everything mixed (the system's wave-out volume).
    void SetMasterGain(float gain) { mMasterGain.store(gain, std::memory_order_relaxed); }
    float MasterGain() const { return mMasterGain.load(std::memory_order_relaxed); }

    // Audio side: mixes frames of interleaved stereo into out. One caller at a time.
    void Render(int16_t* out, uint32_t frames);

    // The inputs the audio side still holds, for tests.
    size_t InputCount();

private:
    AudioMixer() = default;
    // Under mListLock: takes what the audio side let go of.
    void CollectRemoved(std::vector<std::shared_ptr<AudioInput>>& removed);

    std::mutex mListLock;
    std::vector<std::shared_ptr<AudioInput>> mAdded;   // guarded by mListLock
    std::vector<std::shared_ptr<AudioInput>> mRemoved; // guarded by mListLock

    std::mutex mRenderLock;
    std::vector<std::shared_ptr<AudioInput>> mInputs; // audio side, under mRenderLock
    std::vector<float> mAccumulator;                  // audio side, under mRenderLock

    std::atomic<float> mMasterGain{1.0f};
};

} // namespace Platform
