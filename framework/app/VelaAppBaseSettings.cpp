#include "framework/app/VelaAppBase.h"

#include <algorithm>
#include <cmath>

namespace Vela
{

void VelaAppBase::ReadSettings()
{
    mReadFromRegistry = true;
    mRegKey = GetString("RegistryKey", mRegKey);
    if (mRegKey.empty())
        return;

    int32_t value = 0;
    if (RegistryReadInteger("MusicVolume", &value))
        mMusicVolume = value / 100.0;
    if (RegistryReadInteger("SfxVolume", &value))
        mSfxVolume = value / 100.0;
    // Written as 0 or 1; any other count would swallow or force later mutes.
    if (RegistryReadInteger("Muted", &value))
        mMuteCount = std::clamp(value, 0, 1);
    if (RegistryReadInteger("ScreenMode", &value))
        mIsWindowed = value == 0;
    RegistryReadInteger("PreferredX", &mPreferredX);
    RegistryReadInteger("PreferredY", &mPreferredY);
    if (RegistryReadInteger("CustomCursors", &value))
        EnableCustomCursors(value != 0);
    RegistryReadBoolean("WaitForVSync", &mWaitForVSync);
    // Left at 1 by a run that did not end through WriteSettings.
    if (RegistryReadInteger("InProgress", &value))
        mLastShutdownWasGraceful = value == 0;
    if (!mIsScreenSaver)
        RegistryWriteInteger("InProgress", 1);
}

void VelaAppBase::WriteSettings()
{
    // Rounded: a truncated 0.29 x 100 would come back one percent lower each run.
    RegistryWriteInteger("MusicVolume", static_cast<int32_t>(std::lround(mMusicVolume * 100)));
    RegistryWriteInteger("SfxVolume", static_cast<int32_t>(std::lround(mSfxVolume * 100)));
    // Only the player's own part of the mute count is kept.
    RegistryWriteInteger("Muted", mMuteCount > mAutoMuteCount ? 1 : 0);
    RegistryWriteInteger("ScreenMode", mIsWindowed ? 0 : 1);
    RegistryWriteInteger("PreferredX", mPreferredX);
    RegistryWriteInteger("PreferredY", mPreferredY);
    RegistryWriteInteger("CustomCursors", mCustomCursorsEnabled ? 1 : 0);
    RegistryWriteInteger("InProgress", 0);
    RegistryWriteBoolean("WaitForVSync", mWaitForVSync);
}

} // namespace Vela
