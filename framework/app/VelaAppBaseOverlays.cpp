/*
 * Renders short texts into small cached images and copies these onto the widget manager's image.
 * Making a text and showing it are separate steps: the overlay methods redraw an image when its
 * text changes, and DrawOverlays only copies what is there. The frame rate and the mouse position
 * share one image and font, so the later text replaces the earlier, while the demo time has its
 * own pair. Images and fonts are made on first use and kept until FreeOverlays.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/StringUtils.h"
#include "framework/display/DDInterface.h"
#include "framework/fonts/SysFont.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/time/Clock.h"

#include <algorithm>

// The small text overlays in the bottom-right corner: frames per second or
// the mouse position, and the time left in a played demo.

namespace Vela
{

namespace
{

constexpr int32_t kOverlayWidth = 50;
constexpr int32_t kOverlayMargin = 10;
constexpr int32_t kOverlayGap = 5;

} // namespace

// The image and font are references to the caller's pointers, because both may be created here and
// a too narrow image is replaced.
void VelaAppBase::DrawOverlayText(DDImage*& image, SysFont*& font, const std::string& text)
{
    if (mDDInterface == nullptr)
        return;
    if (font == nullptr)
        font = new SysFont(this, "Tahoma", 8);
    // 50 pixels hold the texts in the font they were measured for; a wider
    // font on this system gets a wider image rather than a cut text.
    const int32_t width = std::max(kOverlayWidth, font->StringWidth(text) + 4);
    // A text 61 pixels wide needs max(50, 65) = 65, so a 50-pixel image is dropped; a later,
    // shorter text keeps the 65-pixel one.
    if (image != nullptr && image->mWidth < width)
    {
        delete image;
        image = nullptr;
    }
    if (image == nullptr)
    {
        image = new DDImage(mDDInterface);
        image->Create(width, font->GetHeight() + 4);
        image->SetForcedAlphaFlags(false, false);
        image->SetVolatile(true);
        // Kept only on the display.
        image->PurgeBits();
    }
    Graphics g(image);
    g.SetFont(font);
    // A reused image still shows its last text, so all of it is painted over first.
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, image->mWidth, image->mHeight);
    g.SetColor(Color(255, 255, 255));
    g.DrawString(text, 2, font->GetAscent());
    ++image->mChangeCount;
    MemoryImage::CountPictureChange();
}

void VelaAppBase::DrawFpsOverlay()
{
    ++mFPSCount;
    // The text is renewed about once a second. A set mFPSReset skips the wait, shows 0 and starts
    // a new interval.
    if (mFPSTimer.GetDuration() < 1000.0 && !mFPSReset)
        return;
    mFPSTimer.Stop();
    if (mFPSReset)
    {
        mFPSRate = 0;
        mFPSReset = false;
    }
    else
    {
        // Adding 0.5 rounds to the nearest whole number: 59 frames in 1010 ms give 58.4, then
        // 58.9, cut to 58.
        mFPSRate = static_cast<int32_t>(mFPSCount * 1000 / mFPSTimer.GetDuration() + 0.5);
    }
    mFPSTimer.Start();
    mFPSCount = 0;
    DrawOverlayText(mOverlayImage, mOverlayFont, StrFormat("FPS: %d", mFPSRate));
}

void VelaAppBase::DrawMousePosOverlay(int32_t x, int32_t y)
{
    DrawOverlayText(mOverlayImage, mOverlayFont, StrFormat("%d,%d", x, y));
}

void VelaAppBase::DrawDemoTimeOverlay()
{
    const DWORD now = GetTickCount();
    // The wait shrinks as the demo runs faster: 500 ms at a multiplier of 2. The unsigned
    // difference stays right when the tick count wraps.
    if (now - mDemoTimeLastDraw < 1000.0 / mUpdateMultiplier)
        return;
    mDemoTimeLastDraw = now;
    // Updates left times milliseconds per update: 6000 left at a step of 10 are 60000 ms, shown as
    // 00:01:00.
    const int64_t left = (int64_t{mDemoLength} - mUpdateCount) * mUpdateStep;
    DrawOverlayText(mDemoTimeImage, mDemoTimeFont,
                    StrFormat("%02d:%02d:%02d", static_cast<int>(left / 3600000),
                              static_cast<int>((left / 60000) % 60),
                              static_cast<int>((left / 1000) % 60)));
}

void VelaAppBase::DrawOverlays()
{
    if (!mShowFPS || mOverlayImage == nullptr || mWidgetManager->mImage == nullptr)
        return;
    Graphics g(mWidgetManager->mImage);
    const int32_t x = mWidth - mOverlayImage->mWidth - kOverlayMargin;
    const int32_t y = mHeight - mOverlayImage->mHeight - kOverlayMargin;
    g.DrawImage(mOverlayImage, x, y);
    // The demo time sits 5 pixels above the first overlay and depends on its position, so it is
    // not drawn without it.
    if (mPlayingDemoBuffer && mDemoTimeImage != nullptr)
        g.DrawImage(mDemoTimeImage, mWidth - mDemoTimeImage->mWidth - kOverlayMargin,
                    y - mDemoTimeImage->mHeight - kOverlayGap);
}

void VelaAppBase::FreeOverlays()
{
    delete mOverlayImage;
    mOverlayImage = nullptr;
    delete mDemoTimeImage;
    mDemoTimeImage = nullptr;
    delete mOverlayFont;
    mOverlayFont = nullptr;
    delete mDemoTimeFont;
    mDemoTimeFont = nullptr;
}

} // namespace Vela
