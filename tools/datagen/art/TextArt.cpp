/*
 * Turns a string into a pixel width or into coverage by walking its bytes along a pen position.
 * Width and Line open a renderer for the length of the call and move the pen alike: kerning
 * against the previous byte first, then the glyph's own advance. Fit calls Width again and again
 * to find a size that can then be handed to Line.
 */
#include "tools/datagen/art/TextArt.h"

#include "tools/datagen/art/GlyphRenderer.h"

#include <cmath>

namespace DataGen
{

namespace
{

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

} // namespace

int32_t TextArt::Width(const std::string& face, int32_t pixels, const std::string& text)
{
    const std::unique_ptr<GlyphRenderer> renderer = GlyphRenderer::Open(kFontFolder + face, pixels);
    if (!renderer)
        return 0;
    int32_t pen = 0;
    uint8_t previous = 0;
    for (char c : text)
    {
        const uint8_t byte = static_cast<uint8_t>(c);
        // Zero means that no byte has gone before, so the first glyph gets no kerning.
        if (previous != 0)
            pen += renderer->Kerning(previous, byte);
        pen += renderer->Render(byte).advance;
        previous = byte;
    }
    return pen;
}

int32_t TextArt::Fit(const std::string& face, int32_t pixels, const std::string& text,
                     int32_t width)
{
    // Opens and measures the face anew for each size and stops at 6 even if the text is still too
    // wide there.
    while (pixels > 6 && Width(face, pixels, text) > width)
        --pixels;
    return pixels;
}

Mask TextArt::Line(const std::string& face, int32_t pixels, const std::string& text, Vec2 origin,
                   int32_t clipWidth, int32_t clipHeight)
{
    const std::unique_ptr<GlyphRenderer> renderer = GlyphRenderer::Open(kFontFolder + face, pixels);
    if (!renderer)
        return Mask();
    Mask line;
    double pen = origin.x;
    uint8_t previous = 0;
    for (char c : text)
    {
        const uint8_t byte = static_cast<uint8_t>(c);
        if (previous != 0)
            pen += renderer->Kerning(previous, byte);
        const GlyphRenderer::Glyph glyph = renderer->Render(byte);
        // A glyph without coverage adds nothing to the mask but still moves the pen below.
        if (!glyph.coverage.Empty())
            line = line.Union(glyph.coverage.Shifted(static_cast<int32_t>(std::lround(pen)),
                                                     static_cast<int32_t>(std::lround(origin.y))));
        // The pen keeps its fraction and is rounded only where a glyph is placed, so rounding
        // errors do not add up along the line.
        pen += glyph.advance;
        previous = byte;
    }
    return line.Clipped(clipWidth, clipHeight);
}

} // namespace DataGen
