#pragma once

#include "framework/widgets/DeferredOverlay.h"
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/ModalLevel.h"
#include "framework/widgets/WidgetContainer.h"
#include "framework/widgets/WidgetFlag.h"
#include "framework/widgets/WidgetFlagsMod.h"

#include <cstdint>
#include <list>
#include <vector>

namespace Vela
{

class Graphics;
class Image;
class VelaAppBase;
class Widget;

// The root of the widget tree and the only way input reaches widgets: keys
// and the wheel go to the focus widget, moves to the widget under the
// pointer, and every mouse event to the widget that took a press until its
// buttons are up. It also keeps the modal levels, the popup, the keys held
// down and the overlays drawn after the widgets.
class WidgetManager : public WidgetContainer
{
public:
    static constexpr int32_t kNoOverlayPriority = 2147483647;
    static constexpr int32_t kKeyCount = 255;

    // Receives Ctrl+Tab as a typed Tab.
    Widget* mDefaultTab = nullptr;
    // The screen's context while DrawScreen runs.
    Graphics* mCurrentGraphics = nullptr;
    VelaAppBase* mApp = nullptr;
    Image* mImage = nullptr;
    Widget* mPopupWidget = nullptr;
    std::vector<DeferredOverlay> mDeferredOverlays;
    int32_t mMinDeferredOverlayPriority = kNoOverlayPriority;
    bool mHasFocus = true;
    Widget* mFocusWidget = nullptr;
    // Took the press of the buttons still held; receives every mouse event.
    Widget* mLastDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    // Applied to the default flags while the application has no focus.
    WidgetFlagsMod mLostFocusFlagsMod;
    // In force below the modal widget.
    WidgetFlagsMod mBelowModalFlagsMod;
    WidgetFlagsMod mDefaultBelowModalFlagsMod{0, WidgetFlag_AllowMouse | WidgetFlag_AllowFocus};
    std::list<ModalLevel> mModalLevels;
    bool mMouseIn = false;
    int32_t mLastMouseX = 0;
    int32_t mLastMouseY = 0;
    // Button bits (1 left, 2 right, 4 middle) whose press went to the held widget.
    int32_t mDownButtons = 0;
    // Every button currently down.
    int32_t mActualDownButtons = 0;
    int32_t mLastInputUpdateCount = 0;
    // 1 while the key is down; Shift (16), Ctrl (17) and Alt (18) are read by widgets.
    bool mKeyDown[kKeyCount] = {};
    int32_t mWidgetFlags = WidgetFlag_Default;

    explicit WidgetManager(VelaAppBase* app);
    ~WidgetManager() override;

    void SetSize(int32_t width, int32_t height);

    bool MouseDown(int32_t x, int32_t y, int32_t clickCode);
    bool MouseUp(int32_t x, int32_t y, int32_t clickCode);
    bool MousePosition(int32_t x, int32_t y);
    bool MouseExit();
    bool MouseWheel(int32_t delta);
    bool KeyChar(char character);
    bool KeyDown(int32_t key);
    bool KeyUp(int32_t key);
    // The application window gained or lost the keyboard focus.
    void GotFocus();
    void LostFocus();

    // Pointer moves without held buttons, and re-checks after tree changes.
    void MouseMove(int32_t x, int32_t y);
    void MouseDrag(int32_t x, int32_t y);

    void SetFocus(Widget* widget);

    void AddBaseModal(Widget* widget, const WidgetFlagsMod& belowFlagsMod);
    // With the default below-modal masks: no mouse and no focus below.
    void AddBaseModalDefault(Widget* widget);
    void RemoveBaseModal(Widget* widget);
    void SetBaseModal(Widget* widget, const WidgetFlagsMod& belowFlagsMod);

    Widget* GetAnyWidgetAt(int32_t x, int32_t y, int32_t* localX, int32_t* localY);
    // As GetAnyWidgetAt, but a disabled widget answers none.
    Widget* GetWidgetAt(int32_t x, int32_t y, int32_t* localX, int32_t* localY);

    void RehupMouse();
    // Drops every reference to a widget that is disabled or leaves the tree.
    void DisableWidget(Widget* widget);
    // Forgets a widget in the saved states of the modal levels.
    void ForgetInModalLevels(Widget* widget);
    void ReleaseMouseButtons();
    void RemovePopup();

    // One update of the tree; answers whether anything was ever invalidated.
    bool UpdateFrame();
    bool UpdateFrameF(float fraction);
    // Draws the dirty top-level widgets into the screen image; answers
    // whether any was dirty.
    bool DrawScreen();

    void DeferOverlay(Widget* widget, int32_t priority);
    // Draws queued overlays in ascending priority while the lowest is below the limit.
    void FlushDeferredOverlayWidgets(int32_t priorityLimit);

    int32_t GetWidgetFlags() const;
    void InitModalFlags(ModalFlags& flags) const;

private:
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    // Clears the over widget and tells it the pointer left.
    void LeaveOverWidget();
    void SendMouseUps(Widget* widget, int32_t buttons);
    // The held widget's position of a window point.
    void ToHeldWidget(Widget* widget, int32_t x, int32_t y, int32_t* localX, int32_t* localY) const;
    static int32_t ButtonBit(int32_t clickCode);
};

} // namespace Vela
