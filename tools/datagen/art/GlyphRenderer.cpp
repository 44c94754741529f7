/*
 * Turns single bytes into coverage masks, advances and kerning with one FreeType face. Open loads
 * and sizes that face; Render, HasGlyph and Kerning then find glyphs through GlyphIndex, where 0
 * stands for a character the face lacks. Render reads the slot that the face reuses for each load,
 * so it copies the pixels into a Mask before returning.
 */
#include "tools/datagen/art/GlyphRenderer.h"

#include "platform/text/Windows1252.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace DataGen
{

struct GlyphRenderer::Library
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Library()
    {
        // The face goes before the library it belongs to, and either may still be null when Open
        // gave up halfway.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

std::unique_ptr<GlyphRenderer> GlyphRenderer::Open(const std::string& path, int32_t pixelSize)
{
    std::unique_ptr<GlyphRenderer> renderer(new GlyphRenderer());
    renderer->mLibrary = std::make_unique<Library>();
    Library& lib = *renderer->mLibrary;
    if (FT_Init_FreeType(&lib.library) != 0 ||
        FT_New_Face(lib.library, path.c_str(), 0, &lib.face) != 0 || !FT_IS_SCALABLE(lib.face) ||
        FT_Set_Pixel_Sizes(lib.face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return nullptr;
    // FreeType counts these metrics in 64ths of a pixel; adding 63 rounds up, so 784 (12.25
    // pixels) gives 13. The descender is negative below the baseline, hence the sign change.
    renderer->mAscent = static_cast<int32_t>((lib.face->size->metrics.ascender + 63) >> 6);
    renderer->mDescent = static_cast<int32_t>((-lib.face->size->metrics.descender + 63) >> 6);
    return renderer;
}

GlyphRenderer::~GlyphRenderer() = default;

uint32_t GlyphRenderer::GlyphIndex(uint8_t byte) const
{
    return FT_Get_Char_Index(mLibrary->face, Platform::Windows1252::ToCodePoint(byte));
}

bool GlyphRenderer::HasGlyph(uint8_t byte) const
{
    return GlyphIndex(byte) != 0;
}

GlyphRenderer::Glyph GlyphRenderer::Render(uint8_t byte) const
{
    Glyph glyph;
    FT_Face face = mLibrary->face;
    const uint32_t index = GlyphIndex(byte);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    const FT_GlyphSlot slot = face->glyph;
    glyph.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    // A glyph without ink may have no buffer; its advance is already set, so it still moves the
    // pen.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr)
        return glyph;
    // bitmap_top counts upward from the baseline but the mask's y grows downward: a top of 10
    // becomes row -10.
    glyph.coverage = Mask(slot->bitmap_left, -slot->bitmap_top, static_cast<int32_t>(bitmap.width),
                          static_cast<int32_t>(bitmap.rows));
    for (uint32_t y = 0; y < bitmap.rows; ++y)
    {
        // Rows lie pitch bytes apart, which may differ from the width.
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (uint32_t x = 0; x < bitmap.width; ++x)
            glyph.coverage.Local(static_cast<int32_t>(x), static_cast<int32_t>(y)) =
                row[x] / 255.0f;
    }
    return glyph;
}

int32_t GlyphRenderer::Kerning(uint8_t left, uint8_t right) const
{
    FT_Face face = mLibrary->face;
    if (!FT_HAS_KERNING(face))
        return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(face, GlyphIndex(left), GlyphIndex(right), FT_KERNING_UNFITTED, &delta) != 0)
        return 0;
    return static_cast<int32_t>(std::lround(delta.x / 64.0));
}

} // namespace DataGen
