/*
 * Creates, describes and deletes fonts through handles. Both creating calls end in
 * CreateFontIndirectA, which wraps the LOGFONTA in a FontObject and gives it to the HandleTable to
 * own. GetObjectA and DeleteObject then find the object by that handle, while stock objects come
 * from StockFonts.
 */
#include "platform/gdi/FontApi.h"

#include "platform/gdi/FontObject.h"
#include "platform/gdi/HandleTable.h"
#include "platform/gdi/StockFonts.h"

#include <cstring>
#include <memory>

using Gdi::HandleTable;

HFONT CreateFontA(int32_t height, int32_t width, int32_t escapement, int32_t orientation,
                  int32_t weight, DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  LPCSTR faceName)
{
    // Zeroed first, so a null face name leaves an empty one.
    LOGFONTA logFont{};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    // Compared with 0 rather than cast, because a cast to BYTE would turn 0x100 into 0 and lose
    // the flag.
    logFont.lfItalic = italic != 0 ? 1 : 0;
    logFont.lfUnderline = underline != 0 ? 1 : 0;
    logFont.lfStrikeOut = strikeOut != 0 ? 1 : 0;
    logFont.lfCharSet = static_cast<BYTE>(charSet);
    logFont.lfOutPrecision = static_cast<BYTE>(outPrecision);
    logFont.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    logFont.lfQuality = static_cast<BYTE>(quality);
    logFont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName != nullptr)
    {
        // Stops one short of the array, so the last byte stays zero and ends even a name that is
        // cut.
        std::strncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    }
    return CreateFontIndirectA(&logFont);
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont)
{
    if (logFont == nullptr)
    {
        return nullptr;
    }
    return HandleTable::Instance().AddObject(std::make_unique<Gdi::FontObject>(*logFont));
}

HGDIOBJ GetStockObject(int32_t index)
{
    return Gdi::StockFonts::Get(index);
}

int32_t GetObjectA(HGDIOBJ object, int32_t size, LPVOID buffer)
{
    const Gdi::GdiObject* found = HandleTable::Instance().FindObject(object);
    // A null buffer passes with any size, since it only asks for the size needed.
    if (found == nullptr || (buffer != nullptr && size <= 0))
    {
        return 0;
    }
    return found->Describe(size, buffer);
}

BOOL DeleteObject(HGDIOBJ object)
{
    return HandleTable::Instance().DeleteObject(object) ? TRUE : FALSE;
}
