#pragma once

#include "framework/fonts/ActiveFontLayer.h"
#include "framework/fonts/Font.h"

#include <list>
#include <string>
#include <vector>

namespace Vela
{

class FontData;
class FontLayer;
class Image;
class VelaAppBase;

// The bitmap font: for its point size, scale and tags it picks the layers of
// its shared FontData that apply and draws every glyph of every layer sorted
// by drawing order, so that e.g. all outlines come before any fill.
class ImageFont : public Font
{
public:
    FontData* mFontData;
    int mPointSize = 0;
    std::vector<std::string> mTagVector;
    bool mActiveListValid = false;
    std::list<ActiveFontLayer> mActiveLayerList;
    double mScale = 1.0;

    ImageFont(VelaAppBase* app, const std::string& descriptorPath);
    ImageFont(Image* image, const std::string& widthsPath);
    ImageFont(const ImageFont& other);
    ~ImageFont() override;

    int32_t StringWidth(const std::string& text) override;
    int32_t CharWidth(char character) override;
    int32_t CharWidthKern(char character, char previousCharacter) override;
    void DrawString(Graphics* graphics, int32_t x, int32_t y, const std::string& text,
                    const Color& color, const Rect& clipRect) override;
    Font* Duplicate() override;

    virtual void GenerateActiveLayers();
    // y is the baseline. rects receives each glyph's place; width the advance.
    virtual void DrawStringEx(Graphics* graphics, int32_t x, int32_t y, const std::string& text,
                              const Color& color, const Rect& clipRect, std::vector<Rect>* rects,
                              int32_t* width);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize() const { return mPointSize; }
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize() const;
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag) const;
    virtual std::string GetDefine(const std::string& name);
    virtual void Prepare();

private:
    // Size factor of a layer at the font's point size and scale.
    double LayerFactor(const FontLayer& layer) const;
    // Whether every glyph of text at baseline y lands in rows the context clips away (a band
    // of a kept panel drawn again under its texts): then nothing needs laying out.
    bool ClippedAway(const Graphics& graphics, int32_t y, const std::string& text) const;
    bool IsLayerActive(const FontLayer& layer) const;
    // False when the scaled image would be too large to make.
    bool MakeScaledImage(ActiveFontLayer* active, double factor);
    uint8_t MapChar(char character) const;
};

} // namespace Vela
