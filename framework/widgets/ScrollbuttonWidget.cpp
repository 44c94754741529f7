/*
 * Paints a scrollbar arrow from a two-cell image, picking the cell and the offset from the
 * pressed, hover and disabled state.
 */
#include "framework/widgets/ScrollbuttonWidget.h"

#include "framework/graphics/Graphics.h"

namespace Vela
{

ScrollbuttonWidget::ScrollbuttonWidget(int32_t arrowType, Image* arrowImage,
                                       ButtonListener* listener, int32_t type)
    : ButtonWidget(arrowType, listener), mType(type), mArrowImage(arrowImage)
{
}

void ScrollbuttonWidget::Draw(Graphics* g)
{
    if (mColorize)
    {
        g->SetColorizeImages(true);
        g->SetColor(mColorizeColor);
    }
    if (mArrowImage != nullptr)
    {
        // The second cell lies outside the button and is clipped away.
        g->DrawImage(mArrowImage, 0, 0);
        // For a width of 16 this is x 16 to 31 of the image. Pressed is tested before hover and
        // shifts the arrow by one pixel.
        const Rect hilite(mWidth, 0, mWidth, mHeight);
        if (IsButtonDown())
            g->DrawImage(mArrowImage, 1, 1, hilite);
        else if (mIsOver && !mDisabled)
            g->DrawImage(mArrowImage, 0, 0, hilite);
    }
    if (mColorize)
        g->SetColorizeImages(false);
}

} // namespace Vela
