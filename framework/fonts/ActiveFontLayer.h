#pragma once

#include "framework/graphics/Rect.h"

namespace Vela
{

class FontLayer;
class Image;

// A font layer chosen for the font's current size and tags, with the image
// its glyphs are drawn from: the layer's own, or a scaled copy it owns.
class ActiveFontLayer
{
public:
    FontLayer* mBaseFontLayer = nullptr;
    Image* mScaledImage = nullptr;
    bool mOwnsImage = false;
    Rect mScaledCharImageRects[256];

    ActiveFontLayer() = default;
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();
};

} // namespace Vela
