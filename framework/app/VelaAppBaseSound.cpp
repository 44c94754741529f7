/*
 * Plays samples and keeps the volume and mute state, handing both to a sound manager and a music
 * interface that may each be absent. The stored music and effects volumes are the wanted levels
 * and survive a mute: while the mute count is above zero, their setters send 0.0 in their place.
 * Mute and Unmute change the counts and then have ApplyVolumes send the levels again.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"
#include "framework/sound/SoundManager.h"

namespace Vela
{

void VelaAppBase::PlaySample(int32_t soundId, bool onlyWhenNotPlaying)
{
    if (!mSoundManager)
        return;
    // Asked before an instance is taken: a fresh instance never plays, and one
    // taken but not played would hold its channel for good.
    if (onlyWhenNotPlaying && mSoundManager->IsSoundPlaying(static_cast<unsigned int>(soundId)))
        return;
    SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(soundId));
    if (!instance)
        return;
    instance->Play(false, true);
}

void VelaAppBase::PlaySamplePanned(int32_t soundId, int32_t pan)
{
    if (!mSoundManager)
        return;
    SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(soundId));
    if (!instance)
        return;
    // Set before Play, so the sound is already panned when it starts.
    instance->SetPan(pan);
    instance->Play(false, true);
}

bool VelaAppBase::IsSamplePlaying(int32_t soundId)
{
    return mSoundManager && mSoundManager->IsSoundPlaying(static_cast<unsigned int>(soundId));
}

double VelaAppBase::GetMasterVolume()
{
    return mSoundManager ? mSoundManager->GetMasterVolume() : 0.0;
}

double VelaAppBase::GetMusicVolume()
{
    return mMusicVolume;
}

double VelaAppBase::GetSfxVolume()
{
    return mSfxVolume;
}

bool VelaAppBase::IsMuted()
{
    return mMuteCount > 0;
}

void VelaAppBase::SetMasterVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetMasterVolume(volume);
}

void VelaAppBase::SetMusicVolume(double volume)
{
    // Stored even while muted: 0.8 set during a mute sends 0.0 now, and the Unmute that ends the
    // mute sends 0.8.
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void VelaAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

// Mutes nest, so two calls need two Unmutes. Automatic ones are also counted apart: with 2 mutes,
// 1 of them automatic, WriteSettings still saves Muted as 1.
void VelaAppBase::Mute(bool automatic)
{
    ++mMuteCount;
    if (automatic)
        ++mAutoMuteCount;
    ApplyVolumes();
}

void VelaAppBase::Unmute(bool automatic)
{
    // A surplus Unmute leaves the counts alone; below zero, the next Mute would not silence
    // anything.
    if (mMuteCount > 0)
    {
        --mMuteCount;
        if (automatic)
            --mAutoMuteCount;
    }
    ApplyVolumes();
}

void VelaAppBase::ApplyVolumes()
{
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

} // namespace Vela
