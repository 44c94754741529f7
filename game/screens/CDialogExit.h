#pragma once

#include "framework/widgets/Dialog.h"

#include <cstdint>
#include <string>

namespace Vela
{

class ButtonWidget;
class GameApp;
class WidgetManager;

// The question whether to leave the game: "yes" ends the program, "no" closes the dialog.
// A modal box of the picture "dlg" over a black veil that fades in across the window.
// Later: the other dialogs of the game share this frame (veil, fade, two buttons).
class CDialogExit : public Dialog
{
public:
    static constexpr int32_t kYes = 0;
    static constexpr int32_t kNo = 1;

    ButtonWidget* mYes = nullptr;
    ButtonWidget* mNo = nullptr;
    GameApp* mApp;
    // Offsets of the buttons from the dialog's corner: x, width, y, height.
    int32_t mYesRect[4] = {};
    int32_t mNoRect[4] = {};
    // Opacity of the veil, 0..100.
    int32_t mFade = 0;

    CDialogExit(const char* title, const char* text, GameApp* app);
    ~CDialogExit() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void ButtonDepress(int32_t id) override;

private:
    ButtonWidget* MakeButton(int32_t id, const char* captionKey, int32_t x, int32_t y,
                             int32_t rect[4]);
};

} // namespace Vela
