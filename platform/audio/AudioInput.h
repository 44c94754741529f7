#pragma once

#include <atomic>
#include <cstdint>

namespace Platform
{

// Anything the mixer adds into the output stream. The audio side calls MixInto on its own
// thread; it must return quickly and never wait for a lock another thread may hold.
class AudioInput
{
public:
    AudioInput() = default;
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;
    virtual ~AudioInput() = default;

    // Adds frames of stereo output (left, right, ... in 16-bit sample units) at the
    // output rate into the accumulator.
    virtual void MixInto(float* accumulator, uint32_t frames, uint32_t outputRate) = 0;

    // Set by the owner when the input goes; the mixer then drops it.
    void MarkRemoved() { mRemoved.store(true, std::memory_order_release); }
    bool IsRemoved() const { return mRemoved.load(std::memory_order_acquire); }

private:
    std::atomic<bool> mRemoved{false};
};

} // namespace Platform
