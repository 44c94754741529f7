#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/Widget.h"

#include <cstdint>

namespace Vela
{

class CheckboxListener;
class Image;

// Toggles a checked state on every press. Drawn from two images, from two
// rectangles of one image, or as a plain box with a cross.
class Checkbox : public Widget
{
public:
    CheckboxListener* mListener;
    int32_t mId;
    bool mChecked = false;
    Image* mUncheckedImage; // not owned
    Image* mCheckedImage;   // not owned
    // With a width, both states are parts of the unchecked image.
    Rect mCheckedRect;
    Rect mUncheckedRect;
    Color mOutlineColor = Color(255, 255, 255, 255);
    Color mBkgColor = Color(80, 80, 80);
    Color mCheckColor = Color(255, 255, 0);
    Color mColorizeColor = Color(255, 255, 255, 255);
    bool mColorize = false;

    Checkbox(Image* uncheckedImage, Image* checkedImage, int32_t id, CheckboxListener* listener);

    virtual void SetChecked(bool checked, bool notify = true);
    virtual bool IsChecked();

    void Draw(Graphics* g) override;
    void MouseDown(int32_t x, int32_t y, int32_t clickCode) override;
};

} // namespace Vela
