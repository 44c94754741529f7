/*
 * Frees the font before the image it was built over, then nulls both so that a repeated call does
 * nothing.
 */
#include "framework/resources/ResourceManagerFontRes.h"

#include "framework/fonts/Font.h"
#include "framework/graphics/Image.h"

namespace Vela
{

void ResourceManager::FontRes::DeleteResource()
{
    delete mFont;
    mFont = nullptr;
    delete mImage;
    mImage = nullptr;
}

} // namespace Vela
