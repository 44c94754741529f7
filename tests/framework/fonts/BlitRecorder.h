/*
 * Keeps the arguments of each Blt call in call order instead of painting, so a test can compare
 * what was drawn.
 */
#pragma once

#include "framework/graphics/Image.h"

#include <string>
#include <vector>

namespace Vela::Testing
{

// A destination image that records the blits drawn into it.
class BlitRecorder : public Image
{
public:
    struct Blit
    {
        // Not owned: the pointer is only as good as the image the caller drew.
        Image* image;
        int x;
        int y;
        Rect src;
        Color color;
        int drawMode;
    };
    std::vector<Blit> mBlits;

    BlitRecorder()
    {
        mWidth = 1000;
        mHeight = 1000;
    }

    void Blt(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
             int32_t drawMode) override
    {
        mBlits.push_back({image, x, y, srcRect, color, drawMode});
    }
};

} // namespace Vela::Testing
