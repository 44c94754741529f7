#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/Insets.h"
#include "framework/widgets/WidgetContainer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vela
{

class Graphics;
class Image;

// A node of the widget tree with visibility, enabling, focus and pointer
// state, a colour table, hit-test insets, tab links and every overridable
// event. Mouse events arrive in the widget's own coordinates.
class Widget : public WidgetContainer
{
public:
    bool mVisible = true;
    // The widget itself can be hit; its children can be hit either way.
    bool mMouseVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    // A mouse button went down on the widget and is still held.
    bool mIsDown = false;
    bool mIsOver = false;
    // The widget does not paint its whole rectangle.
    bool mHasTransparencies = false;
    std::vector<Color> mColors;
    Insets mMouseInsets;
    // The pointer shows the hand cursor while over the widget.
    bool mHandCursor = false;
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;

    // Whether the widgets' text output takes ^RRGGBB^ colour changes; on.
    static bool sWriteColoredString;

    Widget();
    ~Widget() override;

    virtual void ZOrderChanged();
    virtual void SetVisible(bool visible);
    virtual void SetColorsRGBA(const int32_t (*colors)[4], int32_t count);
    virtual void SetColorsRGB(const int32_t (*colors)[3], int32_t count);
    virtual void SetColor(int32_t index, const Color& color);
    virtual Color GetColorWithDefault(int32_t index, const Color& defaultColor) const;
    virtual const Color& GetColor(int32_t index) const;
    virtual void SetDisabled(bool disabled);
    virtual void SetHandCursor(bool on);
    virtual void ResizeToRect(const Rect& rect);
    virtual void Resize(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void Move(int32_t x, int32_t y);
    virtual bool WantsFocus();
    virtual void DrawOverlay(Graphics* g);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char character);
    virtual void KeyDown(int32_t key);
    virtual void KeyUp(int32_t key);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int32_t x, int32_t y);
    // Buttons: 0 left, 1 right, 2 middle.
    virtual void MouseButtonDown(int32_t x, int32_t y, int32_t button, int32_t clickCount);
    // Click codes: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
    virtual void MouseDown(int32_t x, int32_t y, int32_t clickCode);
    virtual void MouseButtonUp(int32_t x, int32_t y, int32_t button, int32_t clickCount);
    virtual void MouseUp(int32_t x, int32_t y, int32_t clickCode);
    virtual void MouseReleased(int32_t x, int32_t y);
    virtual void MouseDrag(int32_t x, int32_t y);
    virtual void MouseWheel(int32_t delta);
    // False lets a hit fall through to the widgets below.
    virtual bool IsPointVisible(int32_t x, int32_t y);
    // y is the baseline; the text is centred on the widget's width.
    virtual Rect WriteCenteredLineShadowed(Graphics* g, int32_t y, const std::string& text,
                                           const Color& textColor, const Color& shadowColor,
                                           int32_t shadowOffsetX, int32_t shadowOffsetY);
    virtual Rect WriteCenteredLine(Graphics* g, int32_t y, const std::string& text);
    // The drawing context's text layout with colour changes switched by the
    // widget-wide switch for the call.
    virtual int32_t WriteString(Graphics* g, const std::string& text, int32_t x, int32_t y,
                                int32_t width = -1, int32_t justification = -1, bool draw = true,
                                int32_t offset = 0, int32_t length = -1);
    virtual int32_t WriteWordWrapped(Graphics* g, const Rect& rect, const std::string& text,
                                     int32_t lineSpacing, int32_t justification);
    virtual int32_t GetWordWrappedHeight(Graphics* g, int32_t width, const std::string& text,
                                         int32_t lineSpacing);
    virtual int32_t GetNumDigits(int32_t number);
    // The strip holds the digits 0 to 9 in ten cells side by side.
    virtual void WriteNumberFromStrip(Graphics* g, int32_t number, int32_t x, int32_t y,
                                      Image* numberStrip, int32_t spacing);
    // In the parent's coordinates; the right and bottom edges are outside.
    virtual bool Contains(int32_t x, int32_t y) const;
    virtual Rect GetInsetRect() const;

    // Queues DrawOverlay with the manager, to paint over what is drawn later.
    void DeferOverlay(int32_t priority = 0);
};

} // namespace Vela
