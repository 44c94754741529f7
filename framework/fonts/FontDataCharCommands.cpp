/*
 * Carries out the descriptor commands that set widths, orders, kerning, offsets and image
 * rectangles per character. GetKeyedParams turns the parameters into a layer, a list of keys and
 * as many values, and the command stores each value in mCharData under the key's character code. A
 * key or value of the wrong form is skipped and reported after the loop, so other entries may be
 * stored even when the command returns false.
 */
#include "framework/fonts/FontData.h"

#include "framework/fonts/FontArithmetic.h"
#include "framework/graphics/Image.h"

#include <algorithm>

namespace Vela
{

namespace
{

uint8_t Code(const std::string& text, size_t index)
{
    // A plain char may be signed: byte 0xE9 would then index at -23 instead of 233.
    return static_cast<uint8_t>(text[index]);
}

} // namespace

void FontData::UpdateLayerHeight(FontLayer* layer)
{
    // The height is the lowest glyph bottom: 12 pixels high with a y offset of 3 gives 15.
    // Starting from 0, it never goes negative.
    int64_t height = 0;
    for (const CharData& data : layer->mCharData)
        height = std::max(height, int64_t{data.mImageRect.mHeight} + data.mOffset.mY);
    layer->mHeight = static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX));
}

bool FontData::GetKeyedParams(const ListDataElement& params, FontLayer** layer,
                              std::vector<std::string>* keys, std::vector<int>* values)
{
    if (!GetLayerAndChars(params, layer, keys))
        return false;
    bool converted = DataToIntVector(params[3], values);
    return MatchKeys(*keys, converted, values->size());
}

bool FontData::GetKeyedParams(const ListDataElement& params, FontLayer** layer,
                              std::vector<std::string>* keys, ListDataElement* values)
{
    if (!GetLayerAndChars(params, layer, keys))
        return false;
    bool converted = DataToList(params[3], values);
    return MatchKeys(*keys, converted, values->size());
}

bool FontData::MatchKeys(const std::vector<std::string>& keys, bool converted, size_t valueCount)
{
    // Tested before the sizes, so that a failed conversion is reported as a type error and not as
    // a size mismatch.
    if (!converted)
        return Error(kTypeError);
    return keys.size() == valueCount || Error("List Size Mismatch");
}

bool FontData::SetKeyedInts(const ListDataElement& params, size_t keyLength,
                            const std::function<void(CharData&, const std::string&, int)>& set)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> keys;
    std::vector<int> values;
    if (!GetKeyedParams(params, &layer, &keys, &values))
        return false;
    bool typeError = false;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        // Tested before the key is indexed, here and in set. Keys run in list order, so a repeated
        // key keeps its last stored value.
        if (keys[i].size() != keyLength)
            typeError = true;
        else
            set(layer->mCharData[Code(keys[i], 0)], keys[i], values[i]);
    }
    return !typeError || Error(kTypeError);
}

bool FontData::GetCharIntList(const std::string& key, const DataElement* element,
                              std::vector<int>* values, size_t count)
{
    return key.size() == 1 && element->mIsList && GetIntList(element, values, count);
}

bool FontData::CmdLayerSetCharWidths(const ListDataElement& params)
{
    bool outOfRange = false;
    bool set = SetKeyedInts(params, 1,
                            [&outOfRange](CharData& data, const std::string&, int width)
                            {
                                // The callback returns nothing, so a refused width is flagged here
                                // and reported after the loop; the character keeps its former
                                // width.
                                if (width < -kMaxCharWidth || width > kMaxCharWidth)
                                    outOfRange = true;
                                else
                                    data.mWidth = width;
                            });
    return set && (!outOfRange || Error(kTypeError));
}

bool FontData::CmdLayerSetCharOrders(const ListDataElement& params)
{
    return SetKeyedInts(params, 1,
                        [](CharData& data, const std::string&, int order) { data.mOrder = order; });
}

bool FontData::CmdLayerSetKerningPairs(const ListDataElement& params)
{
    return SetKeyedInts(params, 2,
                        [](CharData& data, const std::string& pair, int offset) {
                            // For the pair AV, the offset goes into A's glyph at the code of V.
                            // Only the low byte is kept: -3 becomes 253 and is stored as -3.
                            data.mKerningOffsets[Code(pair, 1)] =
                                static_cast<int8_t>(offset & 0xFF);
                        });
}

bool FontData::CmdLayerSetCharOffsets(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> chars;
    ListDataElement offsets;
    if (!GetKeyedParams(params, &layer, &chars, &offsets))
        return false;
    bool typeError = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int> offset;
        // Nothing is stored until the whole entry has converted, so a bad one leaves the glyph's
        // offset as it was.
        if (!GetCharIntList(chars[i], offsets[i], &offset, 2))
        {
            typeError = true;
            continue;
        }
        CharData& data = layer->mCharData[Code(chars[i], 0)];
        data.mOffset.mX = offset[0];
        data.mOffset.mY = offset[1];
    }
    return !typeError || Error(kTypeError);
}

bool FontData::CmdLayerSetImageMap(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> chars;
    ListDataElement rects;
    if (!GetKeyedParams(params, &layer, &chars, &rects))
        return false;
    // The rectangles are checked against the image, so the layer needs one before this command
    // runs.
    Image* image = layer->GetImage();
    if (image == nullptr)
        return Error("Layer image not set");

    bool typeError = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int> r;
        if (!GetCharIntList(chars[i], rects[i], &r, 4))
        {
            typeError = true;
            continue;
        }
        // A glyph outside the image would be read past its pixels.
        if (r[0] < 0 || r[1] < 0 || int64_t{r[0]} + r[2] > image->mWidth ||
            int64_t{r[1]} + r[3] > image->mHeight)
        {
            // Ends the command at once; rectangles stored by earlier passes stay.
            return Error("Image rectangle out of bounds");
        }
        layer->mCharData[Code(chars[i], 0)].mImageRect = Rect(r[0], r[1], r[2], r[3]);
    }
    // Must follow the loop, since the height is derived from the stored rectangles.
    UpdateLayerHeight(layer);
    return !typeError || Error(kTypeError);
}

} // namespace Vela
