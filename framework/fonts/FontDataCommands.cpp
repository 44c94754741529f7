/*
 * Runs the commands of a font descriptor, one parsed list at a time. HandleCommand looks the first
 * word up in kCommands, checks the parameter count and calls the handler, so a handler can index
 * params without looking at its size. The handlers store defines, the character map and the
 * settings of font layers, and report bad parameters through Error. A layer command works on a
 * layer that an earlier command created. Define names and tags are upper-cased before they are
 * stored.
 */
#include "framework/fonts/FontData.h"

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/app/VelaAppBase.h"
#include "framework/fonts/SingleDataElement.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <strings.h>

namespace Vela
{

namespace
{

// The cast is unchecked: call this only for an element whose mIsList is false.
const std::string& TextOf(const DataElement* element)
{
    return static_cast<const SingleDataElement*>(element)->mString;
}

// A colour component given as 0..1; clamped so that absurd values stay defined.
int32_t ColorComponent(double value)
{
    // The fraction is cut off, so 1.0 gives 255 and 0.5 gives 127. Values above 1 are not cut to
    // 255: 2.0 gives 510, and 300 is held at 65535. The clamp comes before the cast because
    // converting a double that does not fit int32_t is undefined.
    return static_cast<int32_t>(std::clamp(value * 255, -65535.0, 65535.0));
}

} // namespace

const char FontData::kTypeError[] = "Invalid Paramater Type";

struct FontData::Command
{
    const char* mName;
    // Counts the command word itself, so Define with a name and a value has 3.
    size_t mParamCount;
    CommandHandler mHandler;
};

// The counts are what lets a handler read params[1] up to the last parameter, so a handler that
// reads one more needs its count raised here as well.
const FontData::Command FontData::kCommands[] = {
    {"Define", 3, &FontData::CmdDefine},
    {"CreateHorzSpanRectList", 4, &FontData::CmdCreateHorzSpanRectList},
    {"SetDefaultPointSize", 2, &FontData::CmdSetDefaultPointSize},
    {"SetCharMap", 3, &FontData::CmdSetCharMap},
    {"CreateLayer", 2, &FontData::CmdCreateLayer},
    {"CreateLayerFrom", 3, &FontData::CmdCreateLayerFrom},
    {"LayerRequireTags", 3, &FontData::CmdLayerRequireTags},
    {"LayerExcludeTags", 3, &FontData::CmdLayerExcludeTags},
    {"LayerPointRange", 4, &FontData::CmdLayerPointRange},
    {"LayerSetPointSize", 3, &FontData::CmdLayerSetPointSize},
    {"LayerSetImage", 3, &FontData::CmdLayerSetImage},
    {"LayerSetDrawMode", 3, &FontData::CmdLayerSetDrawMode},
    {"LayerSetColorMult", 3, &FontData::CmdLayerSetColorMult},
    {"LayerSetColorAdd", 3, &FontData::CmdLayerSetColorAdd},
    {"LayerSetAscent", 3, &FontData::CmdLayerSetAscent},
    {"LayerSetAscentPadding", 3, &FontData::CmdLayerSetAscentPadding},
    {"LayerSetLineSpacingOffset", 3, &FontData::CmdLayerSetLineSpacingOffset},
    {"LayerSetOffset", 3, &FontData::CmdLayerSetOffset},
    {"LayerSetCharWidths", 4, &FontData::CmdLayerSetCharWidths},
    {"LayerSetSpacing", 3, &FontData::CmdLayerSetSpacing},
    {"LayerSetImageMap", 4, &FontData::CmdLayerSetImageMap},
    {"LayerSetCharOffsets", 4, &FontData::CmdLayerSetCharOffsets},
    {"LayerSetKerningPairs", 4, &FontData::CmdLayerSetKerningPairs},
    {"LayerSetBaseOrder", 3, &FontData::CmdLayerSetBaseOrder},
    {"LayerSetCharOrders", 4, &FontData::CmdLayerSetCharOrders},
};

// params[0] must exist and be a plain word, because it is read before the size is checked.
bool FontData::HandleCommand(const ListDataElement& params)
{
    const std::string& word = TextOf(params[0]);
    for (const Command& command : kCommands)
    {
        // Case is ignored, so setcharmap finds SetCharMap.
        if (strcasecmp(word.c_str(), command.mName) != 0)
            continue;
        // The count has to match exactly; there are no optional parameters.
        if (params.size() != command.mParamCount)
            return Error("Invalid Number of Parameters");
        return (this->*command.mHandler)(params);
    }
    return Error("Unknown Command");
}

// A list is turned down before TextOf, whose cast would be wrong for it. Nothing is reported here;
// the callers add the Error.
bool FontData::GetInt(const DataElement* element, int* value)
{
    return !element->mIsList && StringToInt(TextOf(element), *value);
}

// Unlike GetInt this reports the error itself, so callers just return false.
bool FontData::GetLayerParam(const DataElement* element, FontLayer** layer)
{
    return GetLayer(element, layer) || Error(kTypeError);
}

// Reads the layer from params[1] and the characters from params[2]. Either failure has been
// reported by the time this returns false.
bool FontData::GetLayerAndChars(const ListDataElement& params, FontLayer** layer,
                                std::vector<std::string>* chars)
{
    if (!GetLayerParam(params[1], layer))
        return false;
    return DataToStringVector(params[2], chars) || Error(kTypeError);
}

// Accepts only exactly count numbers, so that callers can index the result directly. After a wrong
// count, values still holds what was read.
bool FontData::GetIntList(const DataElement* element, std::vector<int>* values, size_t count)
{
    return DataToIntVector(element, values) && values->size() == count;
}

// The value is stored in one of three ways: a list goes through DerefList into a new list, a word
// that names a define gets a copy of that define's value, and other words are stored as they
// stand.
bool FontData::CmdDefine(const ListDataElement& params)
{
    if (params[1]->mIsList)
        return Error(kTypeError);
    std::string name = StringToUpper(TextOf(params[1]));
    if (IsLiteralToken(name))
        return Error(kTypeError);
    // Erased before the value is worked out, so the value cannot refer to the name's old
    // definition. If a later step fails, the name stays undefined.
    mDefineMap.erase(name);

    const DataElement* value = params[2];
    std::unique_ptr<DataElement> stored;
    if (value->mIsList)
    {
        auto* list = new ListDataElement();
        // Owned before it is filled, so the early return below frees a half-filled list.
        stored.reset(list);
        if (!DerefList(*static_cast<const ListDataElement*>(value), list))
            return false;
    }
    else if (DataElement* defined = GetDefine(TextOf(value)))
    {
        // MakeElements is asked for the full size before the copy is made, so a refusal costs no
        // memory.
        if (!MakeElements(ElementCount(defined, kMaxElements)))
            return false;
        // A copy, so that redefining the other name later leaves this one intact.
        stored.reset(defined->Duplicate());
    }
    else
        stored.reset(value->Duplicate());
    mDefineMap[name] = std::move(stored);
    return true;
}

// Builds one rectangle per width, side by side from the left edge of rect: (10, 20, 0, 30) with
// widths 5 and 7 gives (10, 20, 5, 30) and (15, 20, 7, 30). The third number of rect must be
// present but is not used.
bool FontData::CmdCreateHorzSpanRectList(const ListDataElement& params)
{
    std::vector<int> rect;
    std::vector<int> widths;
    if (params[1]->mIsList || !GetIntList(params[2], &rect, 4) ||
        !DataToIntVector(params[3], &widths))
    {
        return Error(kTypeError);
    }
    // Each rectangle costs four numbers and the list around them, and the outer list adds one: 2
    // widths ask for 11 elements.
    if (!MakeElements(widths.size() * 5 + 1))
        return false;
    auto* list = new ListDataElement();
    // 64 bits, so that a long row of wide spans cannot overflow the running sum.
    int64_t x = rect[0];
    for (int width : widths)
    {
        auto* entry = new ListDataElement();
        for (int64_t value : {x, int64_t{rect[1]}, int64_t{width}, int64_t{rect[3]}})
            entry->Append(new SingleDataElement(std::to_string(value)));
        list->Append(entry);
        x += width;
    }
    // Hands the list to the map, which frees an older definition of the same name.
    mDefineMap[StringToUpper(TextOf(params[1]))].reset(list);
    return true;
}

bool FontData::CmdSetDefaultPointSize(const ListDataElement& params)
{
    return GetInt(params[1], &mDefaultPointSize) || Error(kTypeError);
}

// Pairs the lists by position: (a, b) with (A, B) maps a to A and b to B. Characters not listed
// keep their mapping.
bool FontData::CmdSetCharMap(const ListDataElement& params)
{
    std::vector<std::string> from;
    std::vector<std::string> to;
    if (!DataToStringVector(params[1], &from) || !DataToStringVector(params[2], &to))
        return Error(kTypeError);
    if (from.size() != to.size())
        return Error("List Size Mismatch");
    bool typeError = false;
    for (size_t i = 0; i < from.size(); ++i)
    {
        // A pair that is not one byte on each side is skipped while the others still take effect;
        // the error is reported once, after the loop.
        if (from[i].size() != 1 || to[i].size() != 1)
        {
            typeError = true;
            continue;
        }
        mCharMap[static_cast<uint8_t>(from[i][0])] = static_cast<uint8_t>(to[i][0]);
    }
    return !typeError || Error(kTypeError);
}

// The new layer starts from the defaults in FontLayer, such as no point size limit and the
// context's own draw mode.
bool FontData::CmdCreateLayer(const ListDataElement& params)
{
    if (params[1]->mIsList)
        return Error(kTypeError);
    AddLayer(FontLayer(this), TextOf(params[1]));
    return true;
}

// Settings made on the source before this command are carried over; later ones are not.
bool FontData::CmdCreateLayerFrom(const ListDataElement& params)
{
    FontLayer* source = nullptr;
    if (params[1]->mIsList)
        return Error(kTypeError);
    if (!GetLayerParam(params[2], &source))
        return false;
    AddLayer(*source, TextOf(params[1]));
    return true;
}

// tags selects the list to extend. Names are added to those already there, and all are read before
// the first is added, so a failure changes nothing.
bool FontData::CmdLayerAddTags(const ListDataElement& params,
                               std::vector<std::string> FontLayer::*tags)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> names;
    if (!GetLayerParam(params[1], &layer))
        return false;
    if (!DataToStringVector(params[2], &names))
        return Error(kTypeError);
    // ImageFont upper-cases its own tags and compares exactly, so a tag stored in another case
    // would not match.
    for (const std::string& name : names)
        (layer->*tags).push_back(StringToUpper(name));
    return true;
}

bool FontData::CmdLayerRequireTags(const ListDataElement& params)
{
    return CmdLayerAddTags(params, &FontLayer::mRequiredTags);
}

bool FontData::CmdLayerExcludeTags(const ListDataElement& params)
{
    return CmdLayerAddTags(params, &FontLayer::mExcludedTags);
}

// Both ends are inclusive in ImageFont::IsLayerActive, where a maximum of -1 means no upper limit:
// 10 to 14 covers size 14 but not 15. Both numbers are read before either is stored, so a bad one
// leaves the old range.
bool FontData::CmdLayerPointRange(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    int minimum = 0;
    int maximum = 0;
    if (!GetLayerParam(params[1], &layer))
        return false;
    if (!GetInt(params[2], &minimum) || !GetInt(params[3], &maximum))
        return Error(kTypeError);
    layer->mMinPointSize = minimum;
    layer->mMaxPointSize = maximum;
    return true;
}

// field is a pointer to member, so that the commands which set a single number share one parser.
bool FontData::CmdLayerSetInt(const ListDataElement& params, int32_t FontLayer::*field)
{
    FontLayer* layer = nullptr;
    int value = 0;
    if (!GetLayerParam(params[1], &layer))
        return false;
    if (!GetInt(params[2], &value))
        return Error(kTypeError);
    layer->*field = value;
    return true;
}

bool FontData::CmdLayerSetPointSize(const ListDataElement& params)
{
    return CmdLayerSetInt(params, &FontLayer::mPointSize);
}

bool FontData::CmdLayerSetAscent(const ListDataElement& params)
{
    return CmdLayerSetInt(params, &FontLayer::mAscent);
}

bool FontData::CmdLayerSetAscentPadding(const ListDataElement& params)
{
    return CmdLayerSetInt(params, &FontLayer::mAscentPadding);
}

bool FontData::CmdLayerSetLineSpacingOffset(const ListDataElement& params)
{
    return CmdLayerSetInt(params, &FontLayer::mLineSpacingOffset);
}

bool FontData::CmdLayerSetSpacing(const ListDataElement& params)
{
    return CmdLayerSetInt(params, &FontLayer::mSpacing);
}

// This is added to each character's own order when drawing, so a lower value moves the whole layer
// behind others.
bool FontData::CmdLayerSetBaseOrder(const ListDataElement& params)
{
    return CmdLayerSetInt(params, &FontLayer::mBaseOrder);
}

bool FontData::CmdLayerSetImage(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::string fileName;
    if (!GetLayerParam(params[1], &layer))
        return false;
    if (!DataToString(params[2], &fileName))
        return Error(kTypeError);
    // The name is resolved against the folder of mSourceFile.
    std::string path = ResolvePathFrom(fileName, GetFileDir(mSourceFile, true));
    SharedImageRef image;
    // Fonts load on the loading thread: a new picture is palettized before a display change
    // can walk it.
    if (mApp != nullptr)
        image = mApp->GetSharedImage(path, "", nullptr, true);
    // Also reached when mApp is null, since image then stays empty. On failure the layer keeps its
    // previous image.
    if (image.GetImage() == nullptr)
        return Error("Failed to Load Image");
    layer->mImage = image;
    return true;
}

bool FontData::CmdLayerSetDrawMode(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    int mode = 0;
    if (!GetLayerParam(params[1], &layer))
        return false;
    // Only 0 and 1 are taken, so a command cannot set a layer back to the default of -1.
    if (!GetInt(params[2], &mode) || (mode != 0 && mode != 1))
        return Error(kTypeError);
    layer->mDrawMode = mode;
    return true;
}

// Needs exactly four numbers, red, green, blue and alpha: (1, 1, 1, 0.5) is stored as 255, 255,
// 255, 127.
bool FontData::CmdLayerSetColor(const ListDataElement& params, Color FontLayer::*field)
{
    FontLayer* layer = nullptr;
    std::vector<double> values;
    if (!GetLayerParam(params[1], &layer))
        return false;
    if (!DataToDoubleVector(params[2], &values) || values.size() != 4)
        return Error(kTypeError);
    layer->*field = Color(ColorComponent(values[0]), ColorComponent(values[1]),
                          ColorComponent(values[2]), ColorComponent(values[3]));
    return true;
}

bool FontData::CmdLayerSetColorMult(const ListDataElement& params)
{
    return CmdLayerSetColor(params, &FontLayer::mColorMult);
}

bool FontData::CmdLayerSetColorAdd(const ListDataElement& params)
{
    return CmdLayerSetColor(params, &FontLayer::mColorAdd);
}

// The offset is in unscaled layer pixels; PlaceGlyph multiplies it by the layer's factor.
bool FontData::CmdLayerSetOffset(const ListDataElement& params)
{
    FontLayer* layer = nullptr;
    std::vector<int> offset;
    if (!GetLayerParam(params[1], &layer))
        return false;
    if (!GetIntList(params[2], &offset, 2))
        return Error(kTypeError);
    layer->mOffsetX = offset[0];
    layer->mOffsetY = offset[1];
    return true;
}

} // namespace Vela
