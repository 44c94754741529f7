#pragma once

#include "framework/sound/SoundInstance.h"

namespace Vela
{

// An instance without a sound buffer: it accepts every call and never plays.
// Played with auto release, it counts as released at the next query.
class NullSoundInstance : public SoundInstance
{
public:
    void Release() override;
    void SetBaseVolume(double volume) override { mBaseVolume = volume; }
    void SetBasePan(int pan) override { mBasePan = pan; }
    void AdjustPitch(double) override {}
    void SetVolume(double volume) override { mVolume = volume; }
    void SetPan(int pan) override { mPan = pan; }
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override {}
    bool IsPlaying() override { return false; }
    bool IsReleased() override;
    double GetVolume() override { return mVolume; }

private:
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
    int mBasePan = 0;
    double mBaseVolume = 1.0;
    int mPan = 0;
    double mVolume = 1.0;
};

} // namespace Vela
