/*
 * Chooses the layers of a FontData that apply to a font's point size, scale and tags, and measures
 * text with them. GenerateActiveLayers rebuilds the list of active layers and the metrics drawn
 * from it. The setters only clear mActiveListValid, and Prepare rebuilds on the next use, so code
 * that reads the list must call Prepare first. A font and its duplicates share one FontData by
 * reference count, and the active layers point into it, so it has to outlive them.
 */
#include "framework/fonts/ImageFont.h"

#include "framework/app/StringUtils.h"
#include "framework/app/VelaAppBase.h"
#include "framework/fonts/FontArithmetic.h"
#include "framework/fonts/FontData.h"
#include "framework/fonts/GlyphPool.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>

namespace Vela
{

// If loading leaves the FontData uninitialized, GenerateActiveLayers does nothing and the font has
// no active layers. The list is marked valid either way, so Prepare does not try again until a
// setter clears the flag.
ImageFont::ImageFont(VelaAppBase* app, const std::string& descriptorPath)
    : mFontData(new FontData())
{
    mFontData->Ref();
    mFontData->Load(app, descriptorPath);
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveLayers();
    mActiveListValid = true;
}

ImageFont::ImageFont(Image* image, const std::string& widthsPath) : mFontData(new FontData())
{
    mFontData->Ref();
    mFontData->LoadLegacy(image, widthsPath);
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveLayers();
    mActiveListValid = true;
}

// The copy takes its own reference to the same FontData, which keeps the layer pointers in the
// copied entries good. A stale list is not copied; the copy builds its own in Prepare.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize),
      mTagVector(other.mTagVector), mActiveListValid(other.mActiveListValid), mScale(other.mScale)
{
    mFontData->Ref();
    if (mActiveListValid)
    {
        for (const ActiveFontLayer& active : other.mActiveLayerList)
            mActiveLayerList.push_back(active);
    }
}

ImageFont::~ImageFont()
{
    // The entries point into mFontData, which DeRef may destroy, so they go first.
    mActiveLayerList.clear();
    mFontData->DeRef();
}

Font* ImageFont::Duplicate()
{
    return new ImageFont(*this);
}

uint8_t ImageFont::MapChar(char character) const
{
    // Where char is signed, the cast turns bytes from 128 up into indices 128 to 255 instead of
    // negative ones.
    return mFontData->mCharMap[static_cast<uint8_t>(character)];
}

// A layer made for 12 points, in a font of 24 points at scale 1.5, gives 24 * 1.5 / 12 = 3. A
// layer without a point size follows the scale alone.
double ImageFont::LayerFactor(const FontLayer& layer) const
{
    if (layer.mPointSize != 0)
        return mPointSize * mScale / layer.mPointSize;
    return mScale;
}

// The layer must admit the point size, all of its required tags must be set, and none of its
// excluded ones may be. With the default limits of -1, sizes from 0 up pass.
bool ImageFont::IsLayerActive(const FontLayer& layer) const
{
    if (mPointSize < layer.mMinPointSize)
        return false;
    if (layer.mMaxPointSize != -1 && mPointSize > layer.mMaxPointSize)
        return false;
    for (const std::string& tag : layer.mRequiredTags)
    {
        if (std::find(mTagVector.begin(), mTagVector.end(), tag) == mTagVector.end())
            return false;
    }
    for (const std::string& tag : mTagVector)
    {
        if (std::find(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), tag) !=
            layer.mExcludedTags.end())
        {
            return false;
        }
    }
    return true;
}

// Lays the 256 glyphs side by side in one new image, each cut to whole pixels: at factor 1.5 a 7
// by 9 glyph becomes 10 by 13 and the next one starts 10 pixels further on. On failure active gets
// no image, though its rectangles have been written.
bool ImageFont::MakeScaledImage(ActiveFontLayer* active, double factor)
{
    const FontLayer& layer = *active->mBaseFontLayer;
    // 64 bits, because 256 large widths could overflow 32. ClampToInt alters x only in a row so
    // long that the size check refuses it.
    int64_t x = 0;
    int32_t height = 0;
    for (int c = 0; c < 256; ++c)
    {
        const Rect& source = layer.mCharData[c].mImageRect;
        int32_t width = std::max(TruncToInt(factor * source.mWidth), 0);
        int32_t glyphHeight = std::max(TruncToInt(factor * source.mHeight), 0);
        active->mScaledCharImageRects[c] = Rect(ClampToInt(x), 0, width, glyphHeight);
        x += width;
        height = std::max(height, glyphHeight);
    }

    // The factor comes from the descriptor and the caller: a scaled copy no
    // image file could hold is refused before any pixel is made.
    if (x > MemoryImage::kMaxDimension || height > MemoryImage::kMaxDimension ||
        x * height > kMaxScaledLayerPixels)
        return false;
    // Fonts are made on the loading thread too, while a display change may walk every image.
    const auto guard = gVelaApp ? gVelaApp->LockDisplay() : std::optional<CritSectGuard>();
    auto* image = new MemoryImage();
    if (!image->Create(static_cast<int32_t>(x), height))
    {
        delete image;
        return false;
    }
    if (Image* layerImage = layer.GetImage())
    {
        // Glyphs are stretched one by one, because each width is cut separately and the row is no
        // evenly scaled copy of the layer's image.
        Graphics graphics(image);
        for (int c = 0; c < 256; ++c)
        {
            const Rect& dest = active->mScaledCharImageRects[c];
            if (dest.mWidth > 0 && dest.mHeight > 0)
                graphics.DrawImageStretched(layerImage, dest, layer.mCharData[c].mImageRect);
        }
    }
    image->Palettize();
    active->mScaledImage = image;
    // Set only for an image made here; an unscaled entry borrows the layer's own image.
    active->mOwnsImage = true;
    return true;
}

// The metrics cover all active layers: the largest ascent, height and line spacing offset, but the
// smallest ascent padding.
void ImageFont::GenerateActiveLayers()
{
    if (!mFontData->mInitialized)
        return;
    mActiveLayerList.clear();
    mAscent = 0;
    mHeight = 0;
    mAscentPadding = 0;
    mLineSpacingOffset = 0;

    bool first = true;
    for (FontLayer& layer : mFontData->mFontLayerList)
    {
        if (!IsLayerActive(layer))
            continue;
        mActiveLayerList.emplace_back();
        ActiveFontLayer& active = mActiveLayerList.back();
        active.mBaseFontLayer = &layer;

        double factor = 1.0;
        // Otherwise the factor is exactly 1, and the layer's own image and rectangles serve
        // without a copy.
        if (mScale != 1.0 || (layer.mPointSize != 0 && layer.mPointSize != mPointSize))
        {
            factor = LayerFactor(layer);
            if (!MakeScaledImage(&active, factor))
            {
                // A layer too large at this size fails the whole font: it
                // measures and draws nothing until its size changes.
                mActiveLayerList.clear();
                mAscent = mHeight = mAscentPadding = mLineSpacingOffset = 0;
                return;
            }
        }
        else
        {
            active.mScaledImage = layer.GetImage();
            for (int c = 0; c < 256; ++c)
                active.mScaledCharImageRects[c] = layer.mCharData[c].mImageRect;
        }

        mAscent = std::max(mAscent, TruncToInt(factor * layer.mAscent));
        mHeight = std::max(mHeight, TruncToInt(factor * layer.mHeight));
        int32_t padding = TruncToInt(factor * layer.mAscentPadding);
        int32_t lineSpacing = TruncToInt(factor * layer.mLineSpacingOffset);
        // The first layer sets the value outright. Paddings 3 and 5 give 3, while a minimum that
        // started from 0 would give 0; likewise a negative line spacing offset would lose against
        // a starting 0.
        mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
        mLineSpacingOffset = first ? lineSpacing : std::max(mLineSpacingOffset, lineSpacing);
        first = false;
    }
}

// The flag is set even when GenerateActiveLayers gave up on a layer that is too large, so the
// failed attempt is not repeated on every call.
void ImageFont::Prepare()
{
    if (!mActiveListValid)
    {
        GenerateActiveLayers();
        mActiveListValid = true;
    }
}

// Only marks the list stale, so several changes in a row cost one rebuild.
void ImageFont::SetPointSize(int pointSize)
{
    mPointSize = pointSize;
    mActiveListValid = false;
}

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mActiveListValid = false;
}

int ImageFont::GetDefaultPointSize() const
{
    return mFontData->mDefaultPointSize;
}

// Returns whether the tag was added; a tag already present leaves the built layers valid.
bool ImageFont::AddTag(const std::string& tag)
{
    std::string upper = StringToUpper(tag);
    // The upper-cased form is passed because HasTag compares exactly.
    if (HasTag(upper))
        return false;
    mTagVector.push_back(upper);
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    auto it = std::find(mTagVector.begin(), mTagVector.end(), StringToUpper(tag));
    if (it == mTagVector.end())
        return false;
    mTagVector.erase(it);
    mActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const
{
    return std::find(mTagVector.begin(), mTagVector.end(), tag) != mTagVector.end();
}

// An unknown name gives an empty string.
std::string ImageFont::GetDefine(const std::string& name)
{
    DataElement* element = mFontData->GetDefine(name);
    return element != nullptr ? DescParser::ElementToString(element) : "";
}

// Without a previous character neither kerning nor layer spacing is counted.
int32_t ImageFont::CharWidth(char character)
{
    return CharWidthKern(character, 0);
}

// Gives the widest result among the active layers, or 0 if there are none. At factor 2, width 8,
// kerning -1 and spacing 2 make 16 + 2 = 18. A previousCharacter of 0 means the start of the text.
int32_t ImageFont::CharWidthKern(char character, char previousCharacter)
{
    Prepare();
    uint8_t c = MapChar(character);
    uint8_t previous = previousCharacter != 0 ? MapChar(previousCharacter) : 0;
    int64_t widest = 0;
    bool first = true;
    for (const ActiveFontLayer& active : mActiveLayerList)
    {
        const FontLayer& layer = *active.mBaseFontLayer;
        double factor = LayerFactor(layer);
        int64_t width = TruncToInt(factor * layer.mCharData[c].mWidth);
        int64_t kern = 0;
        if (previousCharacter != 0)
        {
            // Added as doubles, since the sum of two large integers could overflow.
            kern = TruncToInt(factor * (layer.mCharData[previous].mKerningOffsets[c] +
                                        static_cast<double>(layer.mSpacing)));
        }
        // The first layer is taken as it is, because kerning can make the sum negative and a
        // comparison with 0 would hide that.
        widest = first ? width + kern : std::max(widest, width + kern);
        first = false;
    }
    return ClampToInt(widest);
}

// Kerning is counted with the second character of a pair here, while DrawStringEx counts it with
// the first.
int32_t ImageFont::StringWidth(const std::string& text)
{
    int64_t width = 0;
    char previous = 0;
    for (char c : text)
    {
        width += CharWidthKern(c, previous);
        previous = c;
    }
    return ClampToInt(width);
}

void ImageFont::DrawString(Graphics* graphics, int32_t x, int32_t y, const std::string& text,
                           const Color& color, const Rect& clipRect)
{
    // Null rects and width tell DrawStringEx that only pixels are wanted, which lets it skip text
    // that is clipped away.
    DrawStringEx(graphics, x, y, text, color, clipRect, nullptr, nullptr);
}

} // namespace Vela
