/*
 * Draws a text in two passes over shared glyph commands. The first walks the characters and active
 * layers, works out place and colour, and files a command in GlyphPool by drawing order; the
 * second walks the buckets from low to high and draws. In between, the commands are turned into a
 * key and a bounding box, with which DrawKept can recognise a repeated text. The pool is
 * process-wide, so its lock is held from clearing it until the last glyph is drawn.
 */
#include "framework/fonts/ImageFont.h"

#include "framework/fonts/FontArithmetic.h"
#include "framework/fonts/FontData.h"
#include "framework/fonts/GlyphPool.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/KeptDraws.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/StillPicture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace Vela
{

namespace
{

// The layer's colour multiply and add applied to the drawing colour.
Color LayerColor(const FontLayer& layer, const Color& color)
{
    // Computed in 64 bits and capped at 255 from above: multiply 128, value 200 and add 20 give
    // 25600 / 255 = 100, plus 20 = 120.
    auto component = [](int32_t mult, int32_t value, int32_t add)
    { return ClampToInt(std::min<int64_t>(int64_t{mult} * value / 255 + add, 255)); };
    return Color(component(layer.mColorMult.mRed, color.mRed, layer.mColorAdd.mRed),
                 component(layer.mColorMult.mGreen, color.mGreen, layer.mColorAdd.mGreen),
                 component(layer.mColorMult.mBlue, color.mBlue, layer.mColorAdd.mBlue),
                 component(layer.mColorMult.mAlpha, color.mAlpha, layer.mColorAdd.mAlpha));
}

// Where one layer puts one glyph, relative to the pen.
struct GlyphPlace
{
    int64_t mX;
    // The glyph's top row, not its baseline.
    int64_t mY;
    // The advance without kerning; the size of the drawn pixels comes from the glyph's rectangle
    // instead.
    int64_t mWidth;
    int64_t mKern;
};

// A next of 0 means no character follows, which drops kerning and spacing. The top is found by
// going up from the baseline: baseline 100, ascent 10 and vertical offset 1 give 91, and at factor
// 2 they give 100 - 18 = 82.
GlyphPlace PlaceGlyph(const FontLayer& layer, double factor, int64_t pen, int64_t baseline,
                      uint8_t c, uint8_t next)
{
    const CharData& data = layer.mCharData[c];
    int64_t kerning = next != 0 ? int64_t{data.mKerningOffsets[next]} + layer.mSpacing : 0;
    // Unscaled layers stay in whole numbers, with no rounding at all.
    if (factor == 1.0)
    {
        return {pen + data.mOffset.mX + layer.mOffsetX,
                baseline + data.mOffset.mY + layer.mOffsetY - layer.mAscent, data.mWidth, kerning};
    }
    // Character and layer offsets are added before scaling, so the fraction is cut once and not
    // for each part.
    double offsetX = static_cast<double>(data.mOffset.mX) + layer.mOffsetX;
    double offsetY = static_cast<double>(data.mOffset.mY) + layer.mOffsetY;
    return {pen + TruncToInt(factor * offsetX),
            baseline - TruncToInt(factor * (layer.mAscent - offsetY)),
            TruncToInt(factor * data.mWidth), next != 0 ? TruncToInt(factor * kerning) : 0};
}

} // namespace

// Finds the highest top and lowest bottom over all glyphs of the active layers and asks the
// context about that band. False is the careful answer: the text is then laid out as usual.
bool ImageFont::ClippedAway(const Graphics& graphics, int32_t y, const std::string& text) const
{
    int64_t top = INT64_MAX;
    int64_t bottom = INT64_MIN;
    for (char character : text)
    {
        const uint8_t c = MapChar(character);
        for (const ActiveFontLayer& active : mActiveLayerList)
        {
            const FontLayer& layer = *active.mBaseFontLayer;
            // A glyph's row does not depend on the pen or the next character.
            const int64_t at = PlaceGlyph(layer, LayerFactor(layer), 0, y, c, 0).mY;
            top = std::min(top, at);
            bottom = std::max(bottom, at + active.mScaledCharImageRects[c].mHeight);
        }
    }
    // Places far out are held near the origin when drawn: those are drawn as they are.
    constexpr int64_t kReach = int64_t{1} << 24;
    // top is still above bottom when the text is empty or no layer is active.
    if (top > bottom || top < -kReach || bottom > kReach)
        return false;
    return graphics.ClipsAwayRows(top, bottom);
}

void ImageFont::DrawStringEx(Graphics* graphics, int32_t x, int32_t y, const std::string& text,
                             const Color& color, const Rect& clipRect, std::vector<Rect>* rects,
                             int32_t* width)
{
    (void)clipRect; // the context's own clip applies
    GlyphPool& pool = GlyphPool::Get();
    // Held until return, because the commands stay in the pool until they are drawn. Prepare can
    // take the display lock while this one is held, so the order is pool first, display second.
    CritSectGuard guard(pool.mLock);
    pool.Clear();
    if (rects != nullptr)
        rects->clear();
    if (!mFontData->mInitialized)
    {
        if (width != nullptr)
            *width = 0;
        return;
    }
    Prepare();
    // Callers that ask for rects or width need the layout even for invisible text. The test
    // follows Prepare because it reads the active layers, and comes before the context is changed,
    // so there is nothing to restore.
    if (rects == nullptr && width == nullptr && ClippedAway(*graphics, y, text))
        return;
    bool oldColorize = graphics->GetColorizeImages();
    graphics->SetColorizeImages(true);

    int64_t pen = x;
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint8_t c = MapChar(text[i]);
        uint8_t next = i + 1 < text.size() ? MapChar(text[i + 1]) : 0;
        // Starting from the pen means that negative kerning cannot move it backwards.
        int64_t advance = pen;
        for (const ActiveFontLayer& active : mActiveLayerList)
        {
            const FontLayer& layer = *active.mBaseFontLayer;
            GlyphPlace place = PlaceGlyph(layer, LayerFactor(layer), pen, y, c, next);
            GlyphCommand* command = pool.Add(int64_t{layer.mCharData[c].mOrder} + layer.mBaseOrder);
            // A full pool ends only the loop over layers. Later characters get no command either,
            // so the pen and the reported width stop growing: with two active layers, after 2048
            // characters.
            if (command == nullptr)
                break;
            command->mImage = active.mScaledImage;
            command->mX = ClampToInt(ClampPen(place.mX));
            command->mY = ClampToInt(ClampPen(place.mY));
            command->mSrcRect = active.mScaledCharImageRects[c];
            command->mDrawMode = layer.mDrawMode;
            command->mColor = LayerColor(layer, color);
            if (rects != nullptr)
            {
                // One entry for each character in each layer: three characters in two layers give
                // six.
                rects->emplace_back(command->mX, command->mY, command->mSrcRect.mWidth,
                                    command->mSrcRect.mHeight);
            }
            advance = std::max(advance, pen + place.mWidth + place.mKern);
        }
        // The layer that reaches furthest decides where the next character starts in all layers.
        pen = ClampPen(advance);
    }
    if (width != nullptr)
        *width = ClampToInt(pen - x);

    Color oldColor = graphics->GetColor();
    // Captures by reference, so it must run before this function returns. Within a bucket,
    // commands are drawn in the order they were added.
    auto drawGlyphs = [&]
    {
        for (int bucket = 0; bucket < GlyphPool::kBuckets; ++bucket)
        {
            for (GlyphCommand* command = pool.mFirst[bucket]; command != nullptr;
                 command = command->mNext)
            {
                if (command->mImage == nullptr)
                    continue;
                // Read and put back around each glyph, so that a following glyph with mode -1 gets
                // the context's mode and not this one's.
                int32_t oldMode = graphics->GetDrawMode();
                if (command->mDrawMode != -1)
                    graphics->SetDrawMode(command->mDrawMode);
                graphics->SetColor(command->mColor);
                graphics->DrawImage(command->mImage, command->mX, command->mY,
                                    command->mSrcRect);
                graphics->SetDrawMode(oldMode);
            }
        }
    };
    // The same text over the same pixels (a score on its panel) leaves the same pixels: the
    // glyphs, in the order they are drawn, are all a draw reads apart from the context.
    KeptDraws::Key key;
    // The bounds start inverted, so a text without a drawable glyph fails the test right > left
    // below.
    int64_t left = INT64_MAX;
    int64_t top = INT64_MAX;
    int64_t right = INT64_MIN;
    int64_t bottom = INT64_MIN;
    bool keepable = true;
    for (int bucket = 0; bucket < GlyphPool::kBuckets && keepable; ++bucket)
    {
        for (GlyphCommand* command = pool.mFirst[bucket]; command != nullptr;
             command = command->mNext)
        {
            // The cast gives null both for a null image and for an image of another type. Another
            // type rules out keeping the text; a null image is passed over, as in drawGlyphs.
            const auto* image = dynamic_cast<const MemoryImage*>(command->mImage);
            if (command->mImage != nullptr && image == nullptr)
            {
                keepable = false;
                break;
            }
            if (image == nullptr)
                continue;
            StillPicture::AddImage(key, image);
            // Each command field that drawing reads has to be in the key. If one were left out,
            // two texts that differ only in it would have equal keys.
            for (int64_t value :
                 {int64_t{command->mX}, int64_t{command->mY}, int64_t{command->mSrcRect.mX},
                  int64_t{command->mSrcRect.mY}, int64_t{command->mSrcRect.mWidth},
                  int64_t{command->mSrcRect.mHeight}, int64_t{command->mDrawMode},
                  int64_t{command->mColor.mRed}, int64_t{command->mColor.mGreen},
                  int64_t{command->mColor.mBlue}, int64_t{command->mColor.mAlpha}})
                key.push_back(value);
            left = std::min<int64_t>(left, command->mX);
            top = std::min<int64_t>(top, command->mY);
            right = std::max(right, int64_t{command->mX} + command->mSrcRect.mWidth);
            bottom = std::max(bottom, int64_t{command->mY} + command->mSrcRect.mHeight);
        }
    }
    // Text far off any screen is drawn as it is.
    constexpr int64_t kReach = int64_t{1} << 24;
    // These limits also make the casts below fit: both sizes stay under 2^25.
    keepable = keepable && right > left && bottom > top && left > -kReach && top > -kReach &&
               right < kReach && bottom < kReach;
    if (keepable)
        graphics->DrawKept(std::move(key),
                           Rect(static_cast<int32_t>(left), static_cast<int32_t>(top),
                                static_cast<int32_t>(right - left),
                                static_cast<int32_t>(bottom - top)),
                           drawGlyphs);
    else
        drawGlyphs();
    // The early returns above come before either setting is changed, so this is the one place that
    // restores them.
    graphics->SetColor(oldColor);
    graphics->SetColorizeImages(oldColorize);
}

} // namespace Vela
