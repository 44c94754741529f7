/*
 * Fills a bitmap font's layers, either by running a descriptor through the base class parser or by
 * cutting up an image strip according to a widths file. Both ways refuse to run once mInitialized
 * is set, and set it only on success. Layers live in a list, and the name map points into it under
 * upper-case names. Glyph rectangles are checked against the images after a descriptor has loaded,
 * but during the reading of a widths file.
 */
#include "framework/fonts/FontData.h"

#include "framework/app/StringUtils.h"
#include "framework/app/VelaAppBase.h"
#include "framework/fonts/FontArithmetic.h"
#include "framework/fonts/SingleDataElement.h"
#include "framework/graphics/Image.h"
#include "platform/file/StdioFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace Vela
{

namespace
{

// The next non-blank character of a widths file; false at its end.
bool ReadNonBlank(FILE* file, char* c)
{
    // An int keeps EOF distinct from every byte value, which a char could not.
    int read;
    do
        read = fgetc(file);
    while (read != EOF && std::isspace(read));
    if (read == EOF)
        return false;
    *c = static_cast<char>(read);
    return true;
}

// The next decimal integer of a widths file; false at its end or when none stands there.
bool ReadInt(FILE* file, int* value)
{
    char c;
    if (!ReadNonBlank(file, &c))
        return false;
    std::string text(1, c);
    int read;
    while ((read = fgetc(file)) != EOF && std::isdigit(read))
        text += static_cast<char>(read);
    // The character that ended the number may be the next key: in A12B7 the B goes back to be read
    // after 12.
    if (read != EOF)
        ungetc(read, file);
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // A letter or a lone minus sign gives strtol no number, so end stays at the start and the read
    // fails.
    if (end == text.c_str() || *end != '\0' || parsed > INT32_MAX || parsed < INT32_MIN)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

} // namespace

FontData::FontData()
{
    for (int i = 0; i < 256; ++i)
        mCharMap[i] = static_cast<uint8_t>(i);
}

FontData::~FontData()
{
    // The name map points into the layer list, so it is emptied first.
    mDefineMap.clear();
    mFontLayerMap.clear();
    mFontLayerList.clear();
}

void FontData::DeRef()
{
    // The count starts at 0, so a DeRef without any Ref also deletes; the object must come from
    // new.
    if (--mRefCount <= 0)
        delete this;
}

bool FontData::Load(VelaAppBase* app, const std::string& path)
{
    if (mInitialized)
        return false;
    mApp = app;
    mCurrentLine.clear();
    mFontErrorHeader = "Font Descriptor Error in " + path + "\r\n";
    mSourceFile = path;
    mInitialized = LoadDescriptor(path) && GlyphsFitImages();
    return true;
}

bool FontData::LoadLegacy(Image* image, const std::string& widthsPath)
{
    if (mInitialized)
        return false;
    FontLayer* layer = AddLayer(FontLayer(this), "");
    layer->mImage = image;
    int imageHeight = image != nullptr ? image->mHeight : 0;
    layer->mAscent = imageHeight;
    layer->mHeight = imageHeight;

    FILE* file = PlatformOpenFile(widthsPath.c_str(), "r");
    if (file == nullptr)
        return false;
    mSourceFile = widthsPath;

    // The file opens with the width of the space, which ReadNonBlank would skip as a key, then the
    // ascent, which replaces the image height set above.
    bool ok = ReadInt(file, &layer->mCharData[' '].mWidth) && ReadInt(file, &layer->mAscent) &&
              layer->mCharData[' '].mWidth >= 0 && layer->mCharData[' '].mWidth <= kMaxCharWidth;
    // Left edge of the next glyph. With A 5 B 7, A starts at 0, B at 5, and x ends at 12; a
    // narrower image fails the load.
    int64_t x = 0;
    char c;
    int width;
    while (ok && ReadNonBlank(file, &c) && c != '\0' && ReadInt(file, &width))
    {
        // A negative width would place glyphs outside the strip.
        if (width < 0)
            ok = false;
        CharData& data = layer->mCharData[static_cast<uint8_t>(c)];
        data.mImageRect = Rect(static_cast<int32_t>(x), 0, width, imageHeight);
        data.mWidth = width;
        x += width;
        if (image == nullptr || x > image->mWidth)
            ok = false;
    }
    fclose(file);
    if (!ok)
        return false;

    // A strip with one case serves both: if a has width 0 and A does not, a maps to A. Letters
    // with widths in both cases or neither keep their mapping.
    for (int upper = 'A'; upper <= 'Z'; ++upper)
    {
        int lower = upper + ('a' - 'A');
        if (layer->mCharData[upper].mWidth == 0 && layer->mCharData[lower].mWidth != 0)
            mCharMap[upper] = static_cast<uint8_t>(lower);
        else if (layer->mCharData[lower].mWidth == 0 && layer->mCharData[upper].mWidth != 0)
            mCharMap[lower] = static_cast<uint8_t>(upper);
    }
    mInitialized = true;
    return true;
}

FontLayer* FontData::AddLayer(const FontLayer& layer, const std::string& name)
{
    mFontLayerList.push_back(layer);
    FontLayer* added = &mFontLayerList.back();
    // A taken name keeps its first layer; the new one stays in the list and is still returned.
    if (!mFontLayerMap.emplace(StringToUpper(name), added).second)
        Error("Layer Already Exists");
    return added;
}

bool FontData::GetLayer(const DataElement* element, FontLayer** layer)
{
    if (element->mIsList)
        return false;
    auto it =
        mFontLayerMap.find(StringToUpper(static_cast<const SingleDataElement*>(element)->mString));
    if (it == mFontLayerMap.end())
        return Error("Undefined Layer");
    *layer = it->second;
    return true;
}

bool FontData::Error(const std::string& message)
{
    if (mApp == nullptr)
        return DescParser::Error(message);
    std::string text = mFontErrorHeader + message;
    if (!mCurrentLine.empty())
        text += " on Line " + std::to_string(mCurrentLineNum) + ":\r\n\r\n" + mCurrentLine;
    mError = text;
    mApp->FatalErrorBox(text);
    return false;
}

bool FontData::GlyphsFitImages() const
{
    for (const FontLayer& layer : mFontLayerList)
    {
        Image* image = layer.GetImage();
        // Without an image both limits are 0, so only empty rectangles pass.
        int64_t width = image != nullptr ? image->mWidth : 0;
        int64_t height = image != nullptr ? image->mHeight : 0;
        for (const CharData& data : layer.mCharData)
        {
            const Rect& r = data.mImageRect;
            bool empty = r.mWidth == 0 || r.mHeight == 0;
            if (r.mWidth < 0 || r.mHeight < 0 ||
                (!empty && (r.mX < 0 || r.mY < 0 || int64_t{r.mX} + r.mWidth > width ||
                            int64_t{r.mY} + r.mHeight > height)))
            {
                const_cast<FontData*>(this)->Error("Image rectangle out of bounds");
                return false;
            }
        }
    }
    return true;
}

} // namespace Vela
