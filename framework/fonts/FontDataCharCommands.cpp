#include "framework/fonts/FontData.h"

#include "framework/graphics/Image.h"

#include <algorithm>

namespace Vela
{

namespace
{

const char kTypeError[] = "Invalid Paramater Type";

uint8_t Code(const std::string& text, size_t index)
{
    return static_cast<uint8_t>(text[index]);
}

} // namespace

void FontData::UpdateLayerHeight(FontLayer* layer)
{
    int64_t height = 0;
    for (const CharData& data : layer->mCharData)
        height = std::max(height, int64_t{data.mImageRect.mHeight} + data.mOffset.mY);
    layer->mHeight = static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX));
}

bool FontData::CmdLayerSetCharWidths(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> chars;
    std::vector<int> widths;
    if (!GetLayerAndChars(params, &layer, &chars))
        return false;
    if (!DataToIntVector(params[3], &widths))
        return Error(kTypeError);
    if (chars.size() != widths.size())
        return Error("List Size Mismatch");
    bool typeError = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        if (chars[i].size() != 1)
            typeError = true;
        else
            layer->mCharData[Code(chars[i], 0)].mWidth = widths[i];
    }
    return !typeError || Error(kTypeError);
}

bool FontData::CmdLayerSetCharOrders(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> chars;
    std::vector<int> orders;
    if (!GetLayerAndChars(params, &layer, &chars))
        return false;
    if (!DataToIntVector(params[3], &orders))
        return Error(kTypeError);
    if (chars.size() != orders.size())
        return Error("List Size Mismatch");
    bool typeError = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        if (chars[i].size() != 1)
            typeError = true;
        else
            layer->mCharData[Code(chars[i], 0)].mOrder = orders[i];
    }
    return !typeError || Error(kTypeError);
}

bool FontData::CmdLayerSetKerningPairs(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> pairs;
    std::vector<int> offsets;
    if (!GetLayerAndChars(params, &layer, &pairs))
        return false;
    if (!DataToIntVector(params[3], &offsets))
        return Error(kTypeError);
    if (pairs.size() != offsets.size())
        return Error("List Size Mismatch");
    bool typeError = false;
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        if (pairs[i].size() != 2)
            typeError = true;
        else
        {
            layer->mCharData[Code(pairs[i], 0)].mKerningOffsets[Code(pairs[i], 1)] =
                static_cast<int8_t>(offsets[i] & 0xFF);
        }
    }
    return !typeError || Error(kTypeError);
}

bool FontData::CmdLayerSetCharOffsets(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> chars;
    ListDataElement offsets;
    if (!GetLayerAndChars(params, &layer, &chars))
        return false;
    if (!DataToList(params[3], &offsets))
        return Error(kTypeError);
    if (chars.size() != offsets.size())
        return Error("List Size Mismatch");
    bool typeError = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int> offset;
        if (chars[i].size() != 1 || !offsets[i]->mIsList || !GetIntList(offsets[i], &offset, 2))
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
    if (!GetLayerAndChars(params, &layer, &chars))
        return false;
    if (!DataToList(params[3], &rects))
        return Error(kTypeError);
    if (chars.size() != rects.size())
        return Error("List Size Mismatch");
    Image* image = layer->GetImage();
    if (image == nullptr)
        return Error("Layer image not set");

    bool typeError = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int> r;
        if (chars[i].size() != 1 || !rects[i]->mIsList || !GetIntList(rects[i], &r, 4))
        {
            typeError = true;
            continue;
        }
        if (r[0] < 0 || r[1] < 0 || int64_t{r[0]} + r[2] > image->mWidth ||
            int64_t{r[1]} + r[3] > image->mHeight)
        {
            return Error("Image rectangle out of bounds");
        }
        layer->mCharData[Code(chars[i], 0)].mImageRect = Rect(r[0], r[1], r[2], r[3]);
    }
    UpdateLayerHeight(layer);
    return !typeError || Error(kTypeError);
}

} // namespace Vela
