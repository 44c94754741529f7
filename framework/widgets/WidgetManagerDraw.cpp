/*
 * Paints one frame into mImage: dirty top-level widgets in list order, then the cursor, then the
 * overlays that were queued while drawing. DrawScreen lends its own context through
 * mCurrentGraphics, and DeferOverlay and FlushDeferredOverlayWidgets share the queue and its
 * lowest pending priority. Overlays therefore land on top of widgets that come later in the list.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

// Repainting the dirty top-level widgets, the game cursor and the overlays.

namespace Vela
{

bool WidgetManager::DrawScreen()
{
    ModalFlags flags;
    InitModalFlags(flags);

    // Counts hidden widgets too. One that is dirty but not visible is not drawn and stays dirty,
    // yet still makes the result true.
    int32_t dirtyCount = 0;
    for (Widget* widget : mWidgets)
    {
        if (widget->mDirty)
            ++dirtyCount;
    }

    // Each frame starts with an empty queue, and the sentinel priority stands for nothing pending.
    mDeferredOverlays.clear();
    mMinDeferredOverlayPriority = kNoOverlayPriority;

    Graphics g(mImage);
    mCurrentGraphics = &g;

    // Drawing on a display image goes straight to its surface: keep it locked throughout.
    DDImage* surfaceImage = dynamic_cast<DDImage*>(mImage);
    const bool surfaceLocked = surfaceImage != nullptr && surfaceImage->LockSurface();

    if (dirtyCount > 0)
    {
        bool accelerated = mApp != nullptr && mApp->Is3DAccelerated();
        for (Widget* widget : mWidgets)
        {
            // Checked for clean widgets as well, because the modal widget may need no repaint
            // while those after it still have to be drawn with the flags above it.
            if (widget == mBaseModalWidget)
                flags.mReachedModal = true;
            if (widget->mDirty && widget->mVisible)
            {
                // Each widget works on its own copy, so its translation does not carry over to the
                // next one.
                Graphics widgetGraphics(g);
                widgetGraphics.SetFastStretch(!accelerated);
                widgetGraphics.SetLinearBlend(accelerated);
                widgetGraphics.Translate(widget->mX, widget->mY);
                widget->DrawAll(flags, &widgetGraphics);
                widget->mDirty = false;
            }
        }
        if (mApp != nullptr)
        {
            Graphics cursorGraphics(g);
            mApp->DrawGameCursor(&cursorGraphics);
        }
    }

    FlushDeferredOverlayWidgets(kNoOverlayPriority);
    // Waits for the overlays, which draw on the same surface, and runs only if the lock succeeded.
    if (surfaceLocked)
        surfaceImage->UnlockSurface();
    // The context is a local of this call, so the pointer must not outlive it.
    mCurrentGraphics = nullptr;
    return dirtyCount > 0;
}

void WidgetManager::DeferOverlay(Widget* widget, int32_t priority)
{
    mDeferredOverlays.push_back({widget, priority});
    mMinDeferredOverlayPriority = std::min(mMinDeferredOverlayPriority, priority);
}

void WidgetManager::FlushDeferredOverlayWidgets(int32_t priorityLimit)
{
    // Overlays only make sense inside DrawScreen, which supplies the context.
    if (mCurrentGraphics == nullptr)
        return;
    // Each round draws the entries at the lowest priority and finds the next lowest among the
    // rest. With priorities 5, 2, 5 the first round draws the 2 and sets the minimum to 5, and the
    // second draws both 5s in queue order.
    for (;;)
    {
        int32_t nextMin = kNoOverlayPriority;
        // By index: an overlay may queue further overlays while it draws.
        for (size_t i = 0; i < mDeferredOverlays.size(); ++i)
        {
            Widget* widget = mDeferredOverlays[i].mWidget;
            if (widget == nullptr)
                continue;
            int32_t priority = mDeferredOverlays[i].mPriority;
            if (priority == mMinDeferredOverlayPriority)
            {
                // Marks the entry as done before drawing. The slot stays in the vector, so indexes
                // hold until the whole queue is cleared.
                mDeferredOverlays[i].mWidget = nullptr;
                Graphics overlayGraphics(*mCurrentGraphics);
                overlayGraphics.Translate(widget->mX, widget->mY);
                widget->DrawOverlay(&overlayGraphics);
            }
            else
            {
                nextMin = std::min(nextMin, priority);
            }
        }
        mMinDeferredOverlayPriority = nextMin;
        if (mMinDeferredOverlayPriority == kNoOverlayPriority)
        {
            mDeferredOverlays.clear();
            return;
        }
        if (mMinDeferredOverlayPriority >= priorityLimit)
            return;
    }
}

} // namespace Vela
