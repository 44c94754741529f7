/*
 * Keeps a dialog's own buttons in step with the dialog and darkens the window behind it. The
 * buttons are not part of the dialog's own area: they go into the same widget manager, so their
 * places are stored relative to the dialog and turned into manager positions when they are added
 * and on Resize. MakeButton fills a slot, AddButton needs that slot filled and the dialog already
 * in a manager, and RemovedFromManager takes the added buttons out again so that the destructor
 * can delete them. Update raises mFade, which DrawVeil reads.
 */
#include "game/screens/CGameDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

namespace
{

MemoryImage* AppImage(GameApp* app, const char* name)
{
    return app && app->mAppImages ? app->mAppImages->GetImage(name) : nullptr;
}

} // namespace

CGameDialog::CGameDialog(GameApp* app, int32_t dialogId, const char* title, const char* text,
                         const Insets& insets, int32_t spaceAfterHeader, Font* headerFont,
                         Font* linesFont)
    : Dialog(AppImage(app, "dlg"), nullptr, dialogId, true, title ? title : "", text ? text : "",
             "", ButtonsNone),
      mApp(app)
{
    mContentInsets = insets;
    mSpaceAfterHeader = spaceAfterHeader;
    if (headerFont)
        SetHeaderFont(headerFont);
    if (linesFont)
        SetLinesFont(linesFont);
    // The veil covers the whole window, beyond the dialog.
    mClip = false;
}

CGameDialog::~CGameDialog()
{
    for (OwnButton& own : mButtons)
        delete own.mButton;
}

void CGameDialog::Show(GameApp* app, CGameDialog* dialog, int32_t windowWidth)
{
    // A negative width stands for the application's own. With a width of 800 the dialog's left
    // edge is (800 - 431) / 2 = 184.
    const int32_t width = windowWidth >= 0 ? windowWidth : app->mWidth;
    dialog->Resize((width - kWidth) / 2, (app->mHeight - kHeight) / 2, kWidth, kHeight);
    app->AddDialog(dialog->mId, dialog);
}

const char* CGameDialog::Text(const char* key) const
{
    return mApp && mApp->mResource ? mApp->mResource->GetText(key) : nullptr;
}

ButtonWidget* CGameDialog::MakeButton(int32_t slot, int32_t id, const char* captionKey, int32_t x,
                                      int32_t y)
{
    OwnButton& own = mButtons[slot];
    // A slot can be filled again, so its former button is freed first; on a first call this
    // deletes null.
    delete own.mButton;
    auto* button = new ButtonWidget(id, this);
    button->SetFont(FONT_GENERAL);
    button->SetColor(ButtonWidget::ColorLabel, Color(255, 255, 255, 215));
    button->SetColor(ButtonWidget::ColorLabelHilite, Color(255, 255, 255));
    button->SetColor(ButtonWidget::ColorLabelPressed, Color(245, 245, 245));
    button->SetHandCursor(true);
    MemoryImage* image = AppImage(mApp, "btn_small");
    button->mButtonImage = image;
    // The picture holds three cells side by side: normal, hovered and pressed. A picture 300 wide
    // gives cells of 100, starting at 0, 100 and 200. Without a picture the button gets zero size.
    const int32_t cell = image ? image->mWidth / 3 : 0;
    const int32_t height = image ? image->mHeight : 0;
    button->mNormalRect = Rect(0, 0, cell, height);
    button->mOverRect = Rect(cell, 0, cell, height);
    button->mDownRect = Rect(2 * cell, 0, cell, height);
    const char* caption = Text(captionKey);
    button->mLabel = caption ? caption : "";
    own.mButton = button;
    own.mRect[0] = x;
    own.mRect[1] = cell;
    own.mRect[2] = y;
    own.mRect[3] = height;
    own.mAdded = false;
    return button;
}

void CGameDialog::AddButton(int32_t slot)
{
    OwnButton& own = mButtons[slot];
    // Outside a manager nothing is added and mAdded stays false, so RemovedFromManager will not
    // try to remove the button.
    if (!own.mButton || !mWidgetManager)
        return;
    mWidgetManager->AddWidget(own.mButton);
    own.mAdded = true;
    // With the dialog at x 184, a button made at 40 lands at 224.
    own.mButton->Resize(mX + own.mRect[0], mY + own.mRect[2], own.mRect[1], own.mRect[3]);
}

void CGameDialog::AddTwoButtons(const char* firstKey, const char* secondKey)
{
    MakeButton(0, 0, firstKey, 40, kButtonY);
    MakeButton(1, 1, secondKey, 220, kButtonY);
    AddButton(0);
    AddButton(1);
}

void CGameDialog::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
}

void CGameDialog::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    for (OwnButton& own : mButtons)
    {
        // A button that was made but not added is unknown to the manager. The buttons stay owned
        // by their slots here.
        if (own.mButton && own.mAdded)
            manager->RemoveWidget(own.mButton);
        own.mAdded = false;
    }
}

void CGameDialog::Update()
{
    // From 0 the veil reaches 100 after 25 updates and stays there, which leaves the window
    // visible through it.
    if (mFade < kFullFade)
        mFade += kFadeStep;
    Widget::Update();
    Invalidate();
}

void CGameDialog::DrawVeil(Graphics* g)
{
    if (mFade <= 0 || !mApp)
        return;
    g->SetColor(Color(0, 0, 0, mFade));
    // Starting a whole window size up and to the left covers the window wherever in it the dialog
    // stands.
    g->FillRect(-mApp->mWidth, -mApp->mHeight, 2 * mApp->mWidth + 20, 2 * mApp->mHeight + 20);
}

void CGameDialog::Draw(Graphics* g)
{
    // The veil stands over what does not move under it.
    g->DrawKept([this](Graphics& kept) { DrawVeil(&kept); });
    Dialog::Draw(g);
}

void CGameDialog::Resize(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Dialog::Resize(x, y, width, height);
    for (OwnButton& own : mButtons)
    {
        // Show sizes the dialog before it is added, when the slots may still be empty.
        if (own.mButton)
            own.mButton->Resize(x + own.mRect[0], y + own.mRect[2], own.mRect[1], own.mRect[3]);
    }
}

void CGameDialog::Click()
{
    if (mApp)
        mApp->PlaySample(SOUND_BUTTON);
}

void CGameDialog::Close()
{
    if (mApp)
        mApp->KillDialogObject(this);
}

} // namespace Vela
