#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/Widget.h"

#include <cstdint>
#include <string>

namespace Vela
{

class ButtonListener;
class Font;
class Graphics;
class Image;

// The push button behind every menu and dialog button: drawn from state
// images (or as a plain raised box), fading an "over" picture in and out, and
// reporting presses, releases, hovering and holding to its listener.
class ButtonWidget : public Widget
{
public:
    enum ButtonColor
    {
        ColorLabel = 0,
        ColorLabelHilite = 1,
        // The pressed label of the plain style; owners that use it install it.
        ColorLabelPressed = 2,
    };

    int32_t mId;
    std::string mLabel;
    // 0 centred, 1 right-aligned, anything else left-aligned.
    int32_t mLabelJustify = 0;
    Font* mFont = nullptr; // owned
    Image* mButtonImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    // A state's picture is its own image while its rectangle has width 0, else
    // that rectangle of the button image.
    Rect mNormalRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    // Draws the pressed look at rest and the other way round.
    bool mInverted = false;
    bool mBtnNoDraw = false;
    // The plain style draws no background or bevel.
    bool mFrameNoDraw = false;
    ButtonListener* mButtonListener;
    // How far the over picture is faded in, 0 to 1.
    double mOverAlpha = 0;
    // Change of the over alpha per update; 0 switches at once.
    double mOverAlphaSpeed = 0;
    double mOverAlphaFadeInSpeed = 0;
    int32_t mLabelOffsetY = 0;
    int32_t mLabelOffsetX = 0;
    Color mColorizeColor = Color(255, 255, 255, 255);
    bool mColorize = false;

    ButtonWidget(int32_t id, ButtonListener* listener);
    ~ButtonWidget() override;

    virtual void DrawButtonImage(Graphics* g, Image* image, const Rect& rect, int32_t x, int32_t y);
    // Keeps its own duplicate.
    virtual void SetFont(Font* font);
    virtual bool IsButtonDown();

    bool HaveButtonImage(Image* image, const Rect& rect) const;

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int32_t x, int32_t y) override;
    void MouseDown(int32_t x, int32_t y, int32_t clickCode) override;
    void MouseReleased(int32_t x, int32_t y) override;

protected:
    // Where the label's baseline starts for a font, by the justification.
    void GetLabelPosition(int32_t& x, int32_t& y) const;

private:
    bool LookChangesWhenOver() const;
    void DrawImageStyle(Graphics* g, bool pressed, int32_t textX, int32_t textY);
    void DrawPlainStyle(Graphics* g, bool pressed, int32_t textX, int32_t textY);
    void DrawLabel(Graphics* g, const Color& color, int32_t x, int32_t y);
};

} // namespace Vela
