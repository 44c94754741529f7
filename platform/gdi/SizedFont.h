#pragma once

#include "platform/gdi/Glyph.h"
#include "platform/gdi/ScaledMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace Gdi
{
class Typeface;

// A typeface at one size with its rendered characters. Glyphs are made once and never change,
// so the references handed out stay valid, and usable without the lock, for the font's life.
class SizedFont
{
public:
    SizedFont(Typeface& typeface, const ScaledMetrics& metrics);
    ~SizedFont();

    const ScaledMetrics& Metrics() const { return mMetrics; }

    // The glyph of each Windows-1252 byte of the text, in order.
    void GetGlyphs(const char* text, size_t length, std::vector<const Glyph*>& glyphs);

    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

private:
    const Glyph& GlyphLocked(uint8_t byte);
    std::unique_ptr<Glyph> Render(uint8_t byte);

    Typeface& mTypeface;
    ScaledMetrics mMetrics;
    FT_Size mSize = nullptr;
    std::array<std::unique_ptr<Glyph>, 256> mGlyphs;
};
} // namespace Gdi
