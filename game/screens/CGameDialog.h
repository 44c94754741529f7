#pragma once

#include "framework/widgets/Dialog.h"

#include <cstdint>

namespace Vela
{

class ButtonWidget;
class Font;
class GameApp;
class WidgetManager;

// The frame every game dialog shares: a modal 431 x 249 box of the picture "dlg", centred in
// the window over a black veil that fades in across the whole window, a title line and a
// word-wrapped text, and up to two buttons of its own made from "btn_small" that stand above
// it and follow it when it is dragged.
class CGameDialog : public Dialog
{
public:
    static constexpr int32_t kWidth = 431;
    static constexpr int32_t kHeight = 249;
    static constexpr int32_t kButtonY = 155;
    static constexpr int32_t kFullFade = 100;
    static constexpr int32_t kFadeStep = 4;

    // One button of the dialog, with its place inside it (x, width, y, height).
    struct OwnButton
    {
        ButtonWidget* mButton = nullptr; // owned
        int32_t mRect[4] = {};
        // Whether this dialog added it to the manager, and so removes it.
        bool mAdded = false;
    };

    GameApp* mApp;
    OwnButton mButtons[2];
    // The veil's opacity, 0..100.
    int32_t mFade = 0;

    // A missing title or text is empty.
    CGameDialog(GameApp* app, int32_t dialogId, const char* title, const char* text,
                const Insets& insets, int32_t spaceAfterHeader, Font* headerFont, Font* linesFont);
    ~CGameDialog() override;

    // Sizes the dialog to 431 x 249, centred in a window of the width and the application's
    // height, and shows it under its id.
    static void Show(GameApp* app, CGameDialog* dialog, int32_t windowWidth = -1);

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int32_t x, int32_t y, int32_t width, int32_t height) override;

protected:
    // Makes button slot 0 or 1 with its id, the text of the caption key as label, one cell
    // of "btn_small" in size at (x, y) inside the dialog; the dialog then adds it or not.
    ButtonWidget* MakeButton(int32_t slot, int32_t id, const char* captionKey, int32_t x,
                             int32_t y);
    void AddButton(int32_t slot);
    // Makes and adds buttons 0 and 1 at their usual places (40 and 220), captioned by the
    // texts of the keys.
    void AddTwoButtons(const char* firstKey, const char* secondKey);
    // Plays the button sound.
    void Click();
    // Closes the dialog; it is deleted once the current handler has returned.
    void Close();
    const char* Text(const char* key) const;
    void DrawVeil(Graphics* g);
};

} // namespace Vela
