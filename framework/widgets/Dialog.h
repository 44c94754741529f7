#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Insets.h"
#include "framework/widgets/Widget.h"

#include <cstdint>
#include <string>

namespace Vela
{

class DialogButton;
class DialogListener;
class Font;
class Image;

// A movable box with a header line, word-wrapped body lines, a footer line and
// up to two buttons: 1000 (yes or OK) and 1001 (no or cancel). It keeps the
// id of the button that completed a press as its result.
class Dialog : public Widget, public ButtonListener
{
public:
    enum ButtonMode
    {
        ButtonsNone = 0,
        ButtonsYesNo = 1,
        ButtonsOkCancel = 2,
        // One button labelled with the footer, which is then not drawn as text.
        ButtonsFooter = 3,
    };

    enum DialogColor
    {
        ColorHeader = 0,
        ColorLines = 1,
        ColorFooter = 2,
        ColorButtonText = 3,
        ColorButtonTextHilite = 4,
        ColorBackground = 5,
        ColorOutline = 6,
    };

    static constexpr int32_t kYesButtonId = 1000;
    static constexpr int32_t kNoButtonId = 1001;
    static constexpr int32_t kNoResult = 2147483647;

    DialogListener* mDialogListener;
    Image* mComponentImage;
    DialogButton* mYesButton = nullptr; // owned
    DialogButton* mNoButton = nullptr;  // owned
    std::string mDialogHeader;
    std::string mDialogFooter;
    std::string mDialogLines;
    int32_t mButtonMode;
    Font* mHeaderFont = nullptr; // owned
    Font* mLinesFont = nullptr;  // owned
    // Justification of the lines: -1 left, 0 centred, 1 right.
    int32_t mTextAlign = 0;
    // Added to the lines font's spacing when measuring.
    int32_t mLineSpacingOffset = 0;
    int32_t mButtonHeight;
    Insets mContentInsets;
    Insets mBackgroundInsets = Insets(24, 24, 24, 24);
    int32_t mSpaceAfterHeader = 10;
    bool mDragging = false;
    // The pointer's position in the dialog when the drag started.
    int32_t mDragMouseX = 0;
    int32_t mDragMouseY = 0;
    int32_t mId;
    bool mIsModal;
    int32_t mResult = kNoResult;
    int32_t mButtonHorzSpacing = 8;
    int32_t mButtonSidePadding = 0;

    Dialog(Image* componentImage, Image* buttonImage, int32_t dialogId, bool isModal,
           const std::string& header, const std::string& lines, const std::string& footer,
           int32_t buttonMode);
    ~Dialog() override;

    // Each button keeps its own duplicate.
    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    virtual int32_t GetPreferredHeight(int32_t width);
    virtual bool IsModal();
    // Runs the main loop until a button completes, the dialog leaves the
    // manager or the application stops; the result, or kNoResult.
    virtual int32_t WaitForResult(bool autoKill = true);

    void EnsureFonts();

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void ZOrderChanged() override;
    void SetColor(int32_t index, const Color& color) override;
    void Resize(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void MouseDown(int32_t x, int32_t y, int32_t clickCode) override;
    void MouseReleased(int32_t x, int32_t y) override;
    void MouseDrag(int32_t x, int32_t y) override;

    void ButtonPress(int32_t id) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
