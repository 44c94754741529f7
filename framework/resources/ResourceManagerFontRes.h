/*
 * Holds a font entry's manifest texts and the font built from them; the record owns the font as
 * well as its image.
 */
#pragma once

#include "framework/resources/ResourceManagerBaseRes.h"

#include <string>

namespace Vela
{

class Font;
class Image;

class ResourceManager::FontRes : public ResourceManager::BaseRes
{
public:
    Font* mFont = nullptr;
    // The strip of an image-plus-widths font; owned.
    Image* mImage = nullptr;
    std::string mImagePath;
    std::string mTags;

    // The qualified call names this class because virtual dispatch in a destructor cannot reach a
    // derived override.
    ~FontRes() override { FontRes::DeleteResource(); }

    void DeleteResource() override;
    bool IsLoaded() const override { return mFont != nullptr; }
};

} // namespace Vela
