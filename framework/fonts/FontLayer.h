#pragma once

#include "framework/fonts/CharData.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/SharedImageRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vela
{

class FontData;

// One named layer of a bitmap font: an image with a glyph per character code,
// and how and when the layer is drawn. Copied by value when a layer is made
// from another; the copy shares the image.
class FontLayer
{
public:
    FontData* mFontData;
    std::vector<std::string> mRequiredTags;
    std::vector<std::string> mExcludedTags;
    CharData mCharData[256];
    Color mColorMult{255, 255, 255, 255};
    Color mColorAdd{0, 0, 0, 0};
    SharedImageRef mImage;
    // -1: the drawing context's own mode.
    int32_t mDrawMode = -1;
    int32_t mOffsetX = 0;
    int32_t mOffsetY = 0;
    int32_t mSpacing = 0;
    int32_t mMinPointSize = -1;
    int32_t mMaxPointSize = -1;
    // 0: drawn at its natural size.
    int32_t mPointSize = 0;
    int32_t mAscent = 0;
    int32_t mAscentPadding = 0;
    int32_t mHeight = 0;
    int32_t mLineSpacingOffset = 0;
    int32_t mBaseOrder = 0;

    explicit FontLayer(FontData* fontData) : mFontData(fontData) {}
    FontLayer(const FontLayer& other) = default;
    FontLayer& operator=(const FontLayer& other) = default;

    // The image glyphs are drawn from (shared or not).
    Image* GetImage() const { return mImage; }
};

} // namespace Vela
