#pragma once

#include "framework/sound/SoundInstance.h"

#include <cstdint>

struct IDirectSoundBuffer;

namespace Vela
{

class DSoundManager;

// Turns a linear volume (0 silent, 1 full) into hundredths of a decibel of attenuation:
// (log10(9v + 1) - 1) x 2333, truncated, with anything below -2000 silenced at -10000.
int32_t VolumeToAttenuation(double volume);

// A sound instance over its own duplicate of a loaded sound's buffer, so that one sound
// can sound several times at once. Without a source buffer it is silent. Its operations
// hold the manager's lock, as the manager's own do when they reach it.
class DSoundInstance : public SoundInstance
{
public:
    // A failed duplication shows the error's name and ends the program.
    DSoundInstance(DSoundManager* manager, IDirectSoundBuffer* sourceSound);
    ~DSoundInstance() override;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(double semitones) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override { return mVolume; }

    // The attenuation of volume x base volume x the manager's volume, sent to the buffer.
    void ApplyVolume();
    void ApplyPan();

    bool IsAutoRelease() const { return mAutoRelease; }
    void SetAutoRelease(bool autoRelease) { mAutoRelease = autoRelease; }

private:
    DSoundManager* mManager;
    IDirectSoundBuffer* mSourceSound;
    IDirectSoundBuffer* mSoundBuffer = nullptr;
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
    int32_t mBasePan = 0;
    double mBaseVolume = 1.0;
    int32_t mPan = 0;
    double mVolume = 1.0;
    uint32_t mDefaultFrequency = 44100;
};

} // namespace Vela
