#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/Widget.h"

#include <cstdint>

namespace Vela
{

class Image;
class SliderListener;

// Sets a value from 0 to 1 by dragging a thumb along a track. The track image
// holds three cells of equal width: left end, middle, right end.
class Slider : public Widget
{
public:
    SliderListener* mListener;
    double mVal = 0;
    int32_t mId;
    Image* mTrackImage; // not owned
    Image* mThumbImage; // not owned
    bool mDragging = false;
    // The pointer's x inside the thumb when the drag started.
    int32_t mRelX = 0;
    Color mColorizeColor;
    bool mColorize = false;

    Slider(Image* trackImage, Image* thumbImage, int32_t id, SliderListener* listener);

    // Neither clamped nor reported.
    virtual void SetValue(double value);
    virtual bool HasTransparencies();

    void Draw(Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int32_t x, int32_t y) override;
    void MouseDown(int32_t x, int32_t y, int32_t clickCode) override;
    void MouseReleased(int32_t x, int32_t y) override;
    void MouseDrag(int32_t x, int32_t y) override;

private:
    int32_t ThumbWidth() const;
    int32_t ThumbX() const;
    bool OnThumb(int32_t x) const;
};

} // namespace Vela
