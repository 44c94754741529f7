#pragma once

#include "framework/widgets/ButtonWidget.h"

#include <cstdint>

namespace Vela
{

// An arrow button at one end of a scrollbar; its id is its arrow type, 0 up or
// left and 1 down or right. The arrow image holds two cells of the button's
// width side by side: normal, then hilited.
class ScrollbuttonWidget : public ButtonWidget
{
public:
    bool mHorizontal = false;
    // Given at construction and kept.
    int32_t mType;
    Image* mArrowImage;

    ScrollbuttonWidget(int32_t arrowType, Image* arrowImage, ButtonListener* listener,
                       int32_t type);

    void Draw(Graphics* g) override;
};

} // namespace Vela
