/*
 * Tracks the release state of a silent instance: Play records the request, and a later IsReleased
 * turns it into a release.
 */
#include "framework/sound/NullSoundInstance.h"

namespace Vela
{

void NullSoundInstance::Release()
{
    Stop();
    mReleased = true;
}

bool NullSoundInstance::Play(bool, bool autoRelease)
{
    Stop();
    mHasPlayed = true;
    mAutoRelease = autoRelease;
    return false;
}

bool NullSoundInstance::IsReleased()
{
    if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying())
        Release();
    return mReleased;
}

} // namespace Vela
