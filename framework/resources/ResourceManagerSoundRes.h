#pragma once

#include "framework/resources/ResourceManagerBaseRes.h"

namespace Vela
{

class ResourceManager::SoundRes : public ResourceManager::BaseRes
{
public:
    int mSoundId = -1;
    // Below 0: leave the sound's own volume.
    double mVolume = -1.0;
    int mPan = 0;

    // The sound stays in the sound manager; only the id is forgotten.
    void DeleteResource() override { mSoundId = -1; }
    bool IsLoaded() const override { return mSoundId != -1; }
};

} // namespace Vela
