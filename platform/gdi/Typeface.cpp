/*
 * Opens a font file through FreeType and reads its design metrics once, in font units. Open hands
 * the face to a Typeface, which owns it until its destructor releases it. Creating and releasing a
 * face both hold the library's lifetime lock, because FreeType needs those calls serialised on a
 * shared library object.
 */
#include "platform/gdi/Typeface.h"

#include "platform/gdi/FreeTypeLibrary.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>

namespace Gdi
{
std::unique_ptr<Typeface> Typeface::Open(const std::string& path)
{
    FreeTypeLibrary& library = FreeTypeLibrary::Instance();
    if (library.Handle() == nullptr)
    {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(library.FaceLifetimeLock());
    FT_Face face = nullptr;
    if (FT_New_Face(library.Handle(), path.c_str(), 0, &face) != 0)
    {
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
    {
        // No Typeface owns the face yet, so it has to be released here; the lock is already held.
        FT_Done_Face(face);
        return nullptr;
    }
    return std::unique_ptr<Typeface>(new Typeface(face));
}

Typeface::Typeface(FT_Face face) : mFace(face)
{
    mDesign.unitsPerEm = face->units_per_EM;
    mDesign.ascender = face->ascender;
    // FreeType gives the descender as a normally negative number. It is kept as a magnitude, like
    // usWinDescent, so that ascender plus descender is the cell height.
    mDesign.descender = std::abs(face->descender);
    mDesign.maxAdvanceWidth = face->max_advance_width;
    mDesign.underlinePosition = face->underline_position;
    mDesign.underlineThickness = face->underline_thickness;

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    if (os2 != nullptr && os2->version != 0xFFFF)
    {
        // The cell the system's text output uses comes from these, not from the line metrics.
        if (os2->usWinAscent + os2->usWinDescent > 0)
        {
            mDesign.ascender = os2->usWinAscent;
            mDesign.descender = os2->usWinDescent;
        }
        mDesign.averageCharWidth = os2->xAvgCharWidth;
        mDesign.strikeoutPosition = os2->yStrikeoutPosition;
        mDesign.strikeoutSize = os2->yStrikeoutSize;
    }
    // Line spacing beyond the cell.
    mDesign.lineGap = std::max(0, face->height - (mDesign.ascender + mDesign.descender));
    if (mDesign.averageCharWidth <= 0)
    {
        mDesign.averageCharWidth = mDesign.maxAdvanceWidth / 2;
    }
}

Typeface::~Typeface()
{
    std::lock_guard<std::mutex> guard(FreeTypeLibrary::Instance().FaceLifetimeLock());
    FT_Done_Face(mFace);
}
} // namespace Gdi
