#pragma once

#include "framework/fonts/Font.h"
#include "platform/Types.h"

#include <cstdint>
#include <string>

namespace Vela
{

class DDImage;
class VelaAppBase;

// A font drawn by the system's text output; the framework's own controls and
// the developer overlays use it when no bitmap font is given to them.
class SysFont : public Font
{
public:
    HFONT mHFont = nullptr;      // owned
    VelaAppBase* mApp = nullptr; // not owned

    SysFont(VelaAppBase* app, const std::string& faceName, int32_t pointSize, int32_t charSet = 0,
            bool bold = false, bool italic = false, bool underline = false);
    // Makes its own handle from the other font's description.
    SysFont(const SysFont& other);
    ~SysFont() override;

    int32_t StringWidth(const std::string& text) override;
    // Draws on a display image's surface; a plain software image, or one
    // whose surface cannot be had, is left as it is.
    void DrawString(Graphics* graphics, int32_t x, int32_t y, const std::string& text,
                    const Color& color, const Rect& clipRect) override;
    Font* Duplicate() override;

private:
    void Init(const std::string& faceName, int32_t pointSize, int32_t charSet, bool bold,
              bool italic, bool underline);
    // The context fonts are measured on: one of the main display's resolution.
    static HDC GetMeasuringDC();
    void OutputText(HDC context, Graphics* graphics, int32_t x, int32_t y, const std::string& text,
                    const Color& color, const Rect& clipRect);
    void DrawOnSurface(DDImage* image, Graphics* graphics, int32_t x, int32_t y,
                       const std::string& text, const Color& color, const Rect& clipRect);
    static void ReleaseMeasuringDC(HDC context);
};

} // namespace Vela
