#pragma once

#include "tools/datagen/art/Mask.h"

#include <cstdint>
#include <memory>
#include <string>

namespace DataGen
{

// The glyphs of one font file at one pixel size, rendered with FreeType for
// the bitmap fonts of the data set (only the generator renders fonts from
// files; the game draws the bitmaps).
class GlyphRenderer
{
public:
    struct Glyph
    {
        int32_t advance = 0; // whole pixels to the next pen position
        Mask coverage;       // placed with the pen at x 0 and the baseline at y 0
    };

    // Null when the file cannot be opened as a scalable font.
    static std::unique_ptr<GlyphRenderer> Open(const std::string& path, int32_t pixelSize);
    ~GlyphRenderer();

    int32_t Ascent() const { return mAscent; }
    int32_t Descent() const { return mDescent; }
    // A character of the program's 8-bit set; characters the face lacks
    // come out empty.
    Glyph Render(uint8_t byte) const;
    bool HasGlyph(uint8_t byte) const;
    // Pixels added between two characters, rounded.
    int32_t Kerning(uint8_t left, uint8_t right) const;

    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

private:
    GlyphRenderer() = default;
    uint32_t GlyphIndex(uint8_t byte) const;

    struct Library;
    std::unique_ptr<Library> mLibrary;
    int32_t mAscent = 0;
    int32_t mDescent = 0;
};

} // namespace DataGen
