/*
 * Copies and destroys a font layer's drawing state, where mOwnsImage decides whether the image is
 * duplicated and deleted or merely shared.
 */
#include "framework/fonts/ActiveFontLayer.h"

#include "framework/graphics/MemoryImage.h"

namespace Vela
{

// An owned image must be a MemoryImage, as the cast is unchecked.
ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer), mScaledImage(other.mScaledImage),
      mOwnsImage(other.mOwnsImage)
{
    for (int i = 0; i < 256; ++i)
        mScaledCharImageRects[i] = other.mScaledCharImageRects[i];
    // Each copy owns its own scaled image.
    if (mOwnsImage && mScaledImage != nullptr)
        mScaledImage = new MemoryImage(*static_cast<MemoryImage*>(other.mScaledImage));
}

ActiveFontLayer::~ActiveFontLayer()
{
    if (mOwnsImage)
        delete mScaledImage;
}

} // namespace Vela
