#pragma once

#include "framework/fonts/DescParser.h"
#include "framework/fonts/FontLayer.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>

namespace Vela
{

class Image;
class VelaAppBase;

// The parsed content of one bitmap font, shared by an ImageFont and its
// copies: layers, a character map and the descriptor's defines. Filled from a
// font descriptor or from an image strip and a widths file; loads once.
class FontData : public DescParser
{
public:
    bool mInitialized = false;
    int mRefCount = 0;
    VelaAppBase* mApp = nullptr;
    int mDefaultPointSize = 0;
    uint8_t mCharMap[256];
    // A list keeps layer addresses stable for the name map.
    std::list<FontLayer> mFontLayerList;
    std::map<std::string, FontLayer*> mFontLayerMap;
    std::string mSourceFile;
    std::string mFontErrorHeader;

    FontData();
    ~FontData() override;

    // False when already loaded; otherwise true, and mInitialized tells the outcome.
    bool Load(VelaAppBase* app, const std::string& path);
    bool LoadLegacy(Image* image, const std::string& widthsPath);

    void Ref() { ++mRefCount; }
    void DeRef();

    bool GetLayer(const DataElement* element, FontLayer** layer);
    bool Error(const std::string& message) override;
    bool HandleCommand(const ListDataElement& params) override;

private:
    typedef bool (FontData::*CommandHandler)(const ListDataElement& params);
    struct Command;
    static const Command kCommands[];
    // The error of every parameter of the wrong kind.
    static const char kTypeError[];

    // Parameter kinds of the commands.
    bool GetInt(const DataElement* element, int* value);
    bool GetLayerParam(const DataElement* element, FontLayer** layer);
    // The layer and the character list of the per-character commands.
    bool GetLayerAndChars(const ListDataElement& params, FontLayer** layer,
                          std::vector<std::string>* chars);
    // The layer, the keys and one value per key of the per-character commands.
    bool GetKeyedParams(const ListDataElement& params, FontLayer** layer,
                        std::vector<std::string>* keys, std::vector<int>* values);
    bool GetKeyedParams(const ListDataElement& params, FontLayer** layer,
                        std::vector<std::string>* keys, ListDataElement* values);
    bool MatchKeys(const std::vector<std::string>& keys, bool converted, size_t valueCount);
    // Hands each key of keyLength characters its number, with the glyph of
    // its first character; keys of another length are reported at the end.
    bool SetKeyedInts(const ListDataElement& params, size_t keyLength,
                      const std::function<void(CharData&, const std::string&, int)>& set);
    // One character with a list of count numbers.
    bool GetCharIntList(const std::string& key, const DataElement* element,
                        std::vector<int>* values, size_t count);
    // Sets the layer height from the glyphs' heights and offsets.
    static void UpdateLayerHeight(FontLayer* layer);
    bool GetIntList(const DataElement* element, std::vector<int>* values, size_t count);

    bool CmdDefine(const ListDataElement& params);
    bool CmdCreateHorzSpanRectList(const ListDataElement& params);
    bool CmdSetDefaultPointSize(const ListDataElement& params);
    bool CmdSetCharMap(const ListDataElement& params);
    bool CmdCreateLayer(const ListDataElement& params);
    bool CmdCreateLayerFrom(const ListDataElement& params);
    bool CmdLayerAddTags(const ListDataElement& params, std::vector<std::string> FontLayer::*tags);
    bool CmdLayerRequireTags(const ListDataElement& params);
    bool CmdLayerExcludeTags(const ListDataElement& params);
    bool CmdLayerPointRange(const ListDataElement& params);
    bool CmdLayerSetInt(const ListDataElement& params, int32_t FontLayer::*field);
    bool CmdLayerSetPointSize(const ListDataElement& params);
    bool CmdLayerSetImage(const ListDataElement& params);
    bool CmdLayerSetDrawMode(const ListDataElement& params);
    bool CmdLayerSetColor(const ListDataElement& params, Color FontLayer::*field);
    bool CmdLayerSetColorMult(const ListDataElement& params);
    bool CmdLayerSetColorAdd(const ListDataElement& params);
    bool CmdLayerSetAscent(const ListDataElement& params);
    bool CmdLayerSetAscentPadding(const ListDataElement& params);
    bool CmdLayerSetLineSpacingOffset(const ListDataElement& params);
    bool CmdLayerSetOffset(const ListDataElement& params);
    bool CmdLayerSetCharWidths(const ListDataElement& params);
    bool CmdLayerSetSpacing(const ListDataElement& params);
    bool CmdLayerSetImageMap(const ListDataElement& params);
    bool CmdLayerSetCharOffsets(const ListDataElement& params);
    bool CmdLayerSetKerningPairs(const ListDataElement& params);
    bool CmdLayerSetBaseOrder(const ListDataElement& params);
    bool CmdLayerSetCharOrders(const ListDataElement& params);

    FontLayer* AddLayer(const FontLayer& layer, const std::string& name);
    // Every glyph must lie inside its layer's final image.
    bool GlyphsFitImages() const;
};

} // namespace Vela
