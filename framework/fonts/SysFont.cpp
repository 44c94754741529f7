/*
 * Creates a GDI font, measures it and draws text with it on DirectDraw surfaces. Measuring selects
 * the font into a temporary context that is made and deleted within the call. Drawing goes from
 * DrawString, which picks out display images, to DrawOnSurface, which frees the surface for the
 * system and borrows its context, and then to OutputText, which makes the text call. Each function
 * that selects the font puts the old one back before the context is given up.
 */
#include "framework/fonts/SysFont.h"

#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/MulDiv.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/TextApi.h"

#include <vector>

namespace Vela
{

SysFont::SysFont(VelaAppBase* app, const std::string& faceName, int32_t pointSize, int32_t charSet,
                 bool bold, bool italic, bool underline)
    : mApp(app)
{
    Init(faceName, pointSize, charSet, bold, italic, underline);
}

// Each font deletes its handle in the destructor, so two fonts must not share one. The metrics are
// copied rather than measured again, as the new handle is made from the same description.
SysFont::SysFont(const SysFont& other) : Font(), mApp(other.mApp)
{
    LOGFONTA logFont{};
    // GetObjectA returns the number of bytes it stored; anything but the full structure leaves
    // mHFont null.
    if (other.mHFont != nullptr && GetObjectA(other.mHFont, static_cast<int32_t>(sizeof(logFont)),
                                              &logFont) == static_cast<int32_t>(sizeof(logFont)))
        mHFont = CreateFontIndirectA(&logFont);
    mHeight = other.mHeight;
    mAscent = other.mAscent;
}

SysFont::~SysFont()
{
    if (mHFont != nullptr)
        DeleteObject(mHFont);
}

// Each context obtained here must go back through ReleaseMeasuringDC.
HDC SysFont::GetMeasuringDC()
{
    return PlatformCreateMeasuringDC();
}

void SysFont::ReleaseMeasuringDC(HDC context)
{
    DeleteDC(context);
}

void SysFont::Init(const std::string& faceName, int32_t pointSize, int32_t charSet, bool bold,
                   bool italic, bool underline)
{
    HDC context = GetMeasuringDC();
    // A point is 1/72 inch, so at 96 dots per inch a 12 point font gets 12 * 96 / 72 = 16 pixels.
    const int32_t dotsPerInch = GetDeviceCaps(context, LOGPIXELSY);
    // A negative height asks for the character height, not the cell height.
    const int32_t characterHeight = MulDiv(pointSize, dotsPerInch, 72);
    mHFont = CreateFontA(-characterHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? 1 : 0,
                         underline ? 1 : 0, 0, static_cast<DWORD>(charSet), OUT_TT_PRECIS,
                         CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         faceName.c_str());

    HGDIOBJ oldFont = SelectObject(context, mHFont);
    TEXTMETRICA metrics{};
    // These describe the font the system really picked, which need not be the named face. If the
    // call fails, mAscent and mHeight keep the values they had.
    if (GetTextMetricsA(context, &metrics))
    {
        mAscent = metrics.tmAscent;
        mHeight = metrics.tmHeight;
    }
    SelectObject(context, oldFont);
    ReleaseMeasuringDC(context);
}

// Lets the system lay the text out without drawing it: DT_CALCRECT only extends the rectangle,
// which starts at 0, so its right edge is the width. DT_NOPREFIX makes an ampersand count as a
// character instead of an underline mark.
int32_t SysFont::StringWidth(const std::string& text)
{
    HDC context = GetMeasuringDC();
    HGDIOBJ oldFont = SelectObject(context, mHFont);
    // DrawTextExA takes a writable buffer, so it works on a copy; the terminator is not part of
    // the length passed.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    RECT rect{0, 0, 0, 0};
    DrawTextExA(context, buffer.data(), static_cast<int32_t>(text.size()), &rect,
                DT_CALCRECT | DT_NOPREFIX, nullptr);
    SelectObject(context, oldFont);
    ReleaseMeasuringDC(context);
    return rect.right;
}

void SysFont::OutputText(HDC context, Graphics* graphics, int32_t x, int32_t y,
                         const std::string& text, const Color& color, const Rect& clipRect)
{
    HGDIOBJ oldFont = SelectObject(context, mHFont);
    // Otherwise the system would fill the cell behind each character with the background colour.
    SetBkMode(context, TRANSPARENT);
    // The clip rectangle is used as it comes, in surface coordinates, while x and y still get the
    // translation of graphics added. GDI leaves out the right and bottom edges, so position plus
    // size is the right limit.
    IntersectClipRect(context, clipRect.mX, clipRect.mY, clipRect.mX + clipRect.mWidth,
                      clipRect.mY + clipRect.mHeight);
    SetTextColor(context, RGB(static_cast<BYTE>(color.mRed), static_cast<BYTE>(color.mGreen),
                              static_cast<BYTE>(color.mBlue)));
    // y names the baseline; the output call takes the top of the cell.
    const int32_t outX = static_cast<int32_t>(graphics->mTransX + x);
    // With y 50, an ascent of 12 and no translation the cell starts at 39, so the ascent fills
    // rows 39 to 50 and ends on the baseline row.
    const int32_t outY = static_cast<int32_t>(y - mAscent + 1 + graphics->mTransY);
    TextOutA(context, outX, outY, text.data(), static_cast<int32_t>(text.size()));
    SelectObject(context, oldFont);
}

void SysFont::DrawString(Graphics* graphics, int32_t x, int32_t y, const std::string& text,
                         const Color& color, const Rect& clipRect)
{
    if (graphics == nullptr)
        return;
    // System text goes through the device context of a display surface;
    // images without one get nothing.
    if (auto* surfaceImage = dynamic_cast<DDImage*>(graphics->mDestImage))
        DrawOnSurface(surfaceImage, graphics, x, y, text, color, clipRect);
}

void SysFont::DrawOnSurface(DDImage* image, Graphics* graphics, int32_t x, int32_t y,
                            const std::string& text, const Color& color, const Rect& clipRect)
{
    IDirectDrawSurface* surface = image->GetSurface();
    if (surface == nullptr)
        return;
    // The system draws through the surface's own context, which a lock would block.
    const bool wasLocked = image->mLockCount > 0;
    // One Unlock is enough for nested locks, as only the outermost one locks the surface.
    // mLockCount stays as it is, because the lock is taken again at the end.
    if (wasLocked)
        surface->Unlock(nullptr);
    // Text goes onto the 3D screen after what its open scene drew.
    if (image->IsDrawnBy3D())
        image->mDDInterface->mD3DInterface->EndSceneIfActive();
    HDC context = nullptr;
    if (surface->GetDC(&context) == DD_OK && context != nullptr)
    {
        // Where the system's text lands is not followed.
        image->NoteUnknownWrite();
        OutputText(context, graphics, x, y, text, color, clipRect);
        // The context has to go back before the surface can be locked again.
        surface->ReleaseDC(context);
        // The surface now holds the newer picture.
        image->FreeMemoryCopies();
    }
    if (wasLocked)
        surface->Lock(nullptr, &image->mLockedSurfaceDesc, DDLOCK_WAIT, nullptr);
}

Font* SysFont::Duplicate()
{
    return new SysFont(*this);
}

} // namespace Vela
