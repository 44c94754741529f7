/*
 * Stands in for a real widget in the manager tests and turns the calls it receives into text
 * lines, so that a test can compare their exact order. The focus and key handlers log first and
 * then call the Widget versions, while the mouse handlers, UpdateF and the draw methods do not
 * call the base. Update is counted instead of logged, which keeps frame updates out of the
 * expected event lists. Hooks and public fields let a test change the behaviour without deriving
 * another class.
 */
#pragma once

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "tests/support/EventLog.h"

#include <functional>
#include <string>
#include <vector>

// A widget that logs every event it receives under its name, then runs the
// base behaviour. Its Draw fills its rectangle with its fill colour.
class TestWidget : public Vela::Widget
{
public:
    std::string mName;
    // Borrowed and used without a null check, so the log must outlive the last event the widget
    // receives.
    EventLog* mLog;
    Vela::Color mFill = Vela::Color(255, 255, 255);
    // Called last in Update, after the base update and the count, so a hook sees mUpdates already
    // raised. An empty hook is skipped, because calling an empty std::function throws.
    std::function<void()> mOnUpdate;
    std::function<void()> mOnUpdateF;
    int mUpdates = 0;
    // A priority of 0 or more queues an overlay from Draw.
    int32_t mOverlayPriority = -1;
    // False lets hits fall through.
    bool mPointVisible = true;

    // Writes the geometry fields directly instead of going through Resize.
    TestWidget(const std::string& name, EventLog* log, int32_t x = 0, int32_t y = 0,
               int32_t width = 10, int32_t height = 10)
        : mName(name), mLog(log)
    {
        mX = x;
        mY = y;
        mWidth = width;
        mHeight = height;
    }

    void Update() override
    {
        Widget::Update();
        ++mUpdates;
        if (mOnUpdate)
            mOnUpdate();
    }
    void UpdateF(float fraction) override
    {
        mLog->Add("%s UpdateF %g", mName.c_str(), fraction);
        if (mOnUpdateF)
            mOnUpdateF();
    }
    // Fills from (0, 0), so the caller must have moved the graphics origin to the widget. The
    // overlay has to be requested again in each Draw.
    void Draw(Vela::Graphics* g) override
    {
        mLog->Add("%s Draw", mName.c_str());
        g->SetColor(mFill);
        g->FillRect(0, 0, mWidth, mHeight);
        if (mOverlayPriority >= 0)
            DeferOverlay(mOverlayPriority);
    }
    // Fills a single pixel, which distinguishes an overlay from the full-size fill of Draw in
    // recorded calls.
    void DrawOverlay(Vela::Graphics* g) override
    {
        mLog->Add("%s Overlay", mName.c_str());
        g->SetColor(mFill);
        g->FillRect(0, 0, 1, 1);
    }
    void GotFocus() override
    {
        mLog->Add("%s GotFocus", mName.c_str());
        Widget::GotFocus();
    }
    void LostFocus() override
    {
        mLog->Add("%s LostFocus", mName.c_str());
        Widget::LostFocus();
    }
    void KeyChar(char character) override
    {
        // The character is logged as its number, so control characters stay readable.
        mLog->Add("%s KeyChar %d", mName.c_str(), character);
        Widget::KeyChar(character);
    }
    void KeyDown(int32_t key) override
    {
        mLog->Add("%s KeyDown %d", mName.c_str(), key);
        Widget::KeyDown(key);
    }
    void KeyUp(int32_t key) override
    {
        mLog->Add("%s KeyUp %d", mName.c_str(), key);
        Widget::KeyUp(key);
    }
    void MouseEnter() override { mLog->Add("%s Enter", mName.c_str()); }
    void MouseLeave() override { mLog->Add("%s Leave", mName.c_str()); }
    void MouseMove(int32_t x, int32_t y) override
    {
        mLog->Add("%s Move %d,%d", mName.c_str(), x, y);
    }
    void MouseButtonDown(int32_t x, int32_t y, int32_t button, int32_t count) override
    {
        mLog->Add("%s ButtonDown %d,%d b%d n%d", mName.c_str(), x, y, button, count);
    }
    void MouseButtonUp(int32_t x, int32_t y, int32_t button, int32_t count) override
    {
        mLog->Add("%s ButtonUp %d,%d b%d n%d", mName.c_str(), x, y, button, count);
    }
    void MouseReleased(int32_t x, int32_t y) override
    {
        mLog->Add("%s Released %d,%d", mName.c_str(), x, y);
    }
    void MouseDrag(int32_t x, int32_t y) override
    {
        mLog->Add("%s Drag %d,%d", mName.c_str(), x, y);
    }
    bool IsPointVisible(int32_t, int32_t) override { return mPointVisible; }
    void MouseWheel(int32_t delta) override { mLog->Add("%s Wheel %d", mName.c_str(), delta); }
};
