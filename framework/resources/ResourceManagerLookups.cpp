/*
 * Finds resources by id without loading anything. GetFont answers a miss with null, while the
 * Throw methods go through ThrowNotFound, which records the error and throws.
 */
#include "framework/resources/ResourceManager.h"

#include "framework/app/StringUtils.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/resources/ResourceManagerFontRes.h"
#include "framework/resources/ResourceManagerImageRes.h"
#include "framework/resources/ResourceManagerSoundRes.h"

namespace Vela
{

void ResourceManager::ThrowNotFound(const char* format, const std::string& id)
{
    // Fail keeps the first error, so the exception may carry an older text than the one for this
    // id. The flag it sets also stops the LoadNext calls until LoadResources clears it.
    Fail(StrFormat(format, id.c_str()));
    throw ResourceManagerException(GetErrorText());
}

Font* ResourceManager::GetFont(const std::string& id)
{
    auto it = mFontMap.find(id);
    return it == mFontMap.end() ? nullptr : static_cast<FontRes*>(it->second)->mFont;
}

SharedImageRef ResourceManager::GetImageThrow(const std::string& id)
{
    auto it = mImageMap.find(id);
    if (it != mImageMap.end() && it->second->IsLoaded())
        return static_cast<ImageRes*>(it->second)->mImage;
    // No return value is needed after this call, as ThrowNotFound is declared noreturn.
    ThrowNotFound("Image resource not found: %s", id);
}

int ResourceManager::GetSoundThrow(const std::string& id)
{
    auto it = mSoundMap.find(id);
    if (it != mSoundMap.end() && it->second->IsLoaded())
        return static_cast<SoundRes*>(it->second)->mSoundId;
    ThrowNotFound("Sound resource not found: %s", id);
}

Font* ResourceManager::GetFontThrow(const std::string& id)
{
    Font* font = GetFont(id);
    if (font == nullptr)
        ThrowNotFound("Font resource not found: %s", id);
    return font;
}

} // namespace Vela
