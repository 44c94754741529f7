#pragma once

#include "framework/widgets/ButtonWidget.h"

#include <cstdint>

namespace Vela
{

// The button a dialog makes: one component image drawn as a nine-part box;
// without it, a plain button.
class DialogButton : public ButtonWidget
{
public:
    Image* mComponentImage;
    // How far the label (and, without state rectangles, the box) moves while pressed.
    int32_t mTranslateX = 1;
    int32_t mTranslateY = 1;
    int32_t mTextOffsetX = 0;
    int32_t mTextOffsetY = 0;

    DialogButton(Image* componentImage, int32_t id, ButtonListener* listener);

    void Draw(Graphics* g) override;
};

} // namespace Vela
