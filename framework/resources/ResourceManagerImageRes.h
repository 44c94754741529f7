/*
 * Keeps what the manifest says about one image beside the shared reference that loading fills in;
 * that reference alone decides whether the record counts as loaded.
 */
#pragma once

#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/SharedImageRef.h"
#include "framework/resources/ResourceManagerBaseRes.h"

#include <cstdint>
#include <string>

namespace Vela
{

class ResourceManager::ImageRes : public ResourceManager::BaseRes
{
public:
    SharedImageRef mImage;
    std::string mAlphaImage;
    std::string mAlphaGridImage;
    std::string mVariant;
    bool mPalletize = true;
    bool mA4R4G4B4 = false;
    bool mA8R8G8B8 = false;
    bool mDDSurface = false;
    bool mPurgeBits = false;
    bool mMinimizeSubdivisions = false;
    int mRows = 1;
    int mCols = 1;
    uint32_t mAlphaColor = 0xFFFFFF;
    AnimInfo mAnimInfo;

    // Drops only this record's reference; the settings stay for a later load.
    void DeleteResource() override { mImage.Release(); }
    bool IsLoaded() const override { return mImage.GetImage() != nullptr; }
};

} // namespace Vela
