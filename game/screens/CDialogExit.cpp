#include "game/screens/CDialogExit.h"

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

constexpr int32_t kDialogId = 2;
constexpr int32_t kFadeStep = 4;
constexpr int32_t kFullFade = 100;
constexpr int32_t kButtonY = 155;

MemoryImage* AppImage(GameApp* app, const char* name)
{
    return app && app->mAppImages ? app->mAppImages->GetImage(name) : nullptr;
}

} // namespace

CDialogExit::CDialogExit(const char* title, const char* text, GameApp* app)
    : Dialog(AppImage(app, "dlg"), nullptr, kDialogId, true, title ? title : "", text ? text : "",
             "", ButtonsNone),
      mApp(app)
{
    mContentInsets = Insets(24, 40, 24, 20);
    mSpaceAfterHeader = 10;
    if (FONT_GENERAL_BLACK)
        SetHeaderFont(FONT_GENERAL_BLACK);
    if (FONT_STAT_TEXT)
        SetLinesFont(FONT_STAT_TEXT);
    // The veil covers the whole window, beyond the dialog.
    mClip = false;
}

CDialogExit::~CDialogExit()
{
    delete mYes;
    delete mNo;
}

ButtonWidget* CDialogExit::MakeButton(int32_t id, const char* captionKey, int32_t x, int32_t y,
                                      int32_t rect[4])
{
    auto* button = new ButtonWidget(id, this);
    button->SetFont(FONT_GENERAL);
    button->SetColor(ButtonWidget::ColorLabel, Color(255, 255, 255, 215));
    button->SetColor(ButtonWidget::ColorLabelHilite, Color(255, 255, 255));
    button->SetColor(ButtonWidget::ColorLabelPressed, Color(245, 245, 245));
    button->SetHandCursor(true);
    MemoryImage* image = AppImage(mApp, "btn_small");
    button->mButtonImage = image;
    const int32_t cell = image ? image->mWidth / 3 : 0;
    const int32_t height = image ? image->mHeight : 0;
    button->mNormalRect = Rect(0, 0, cell, height);
    button->mOverRect = Rect(cell, 0, cell, height);
    button->mDownRect = Rect(2 * cell, 0, cell, height);
    const char* caption = mApp && mApp->mResource ? mApp->mResource->GetText(captionKey) : nullptr;
    button->mLabel = caption ? caption : "";
    rect[0] = x;
    rect[1] = cell;
    rect[2] = y;
    rect[3] = height;
    return button;
}

void CDialogExit::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    if (!mYes)
        mYes = MakeButton(kYes, "yes", 40, kButtonY, mYesRect);
    if (!mNo)
        mNo = MakeButton(kNo, "no", 220, kButtonY, mNoRect);
    manager->AddWidget(mYes);
    manager->AddWidget(mNo);
    Resize(mX, mY, mWidth, mHeight);
}

void CDialogExit::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    for (ButtonWidget* button : {mYes, mNo})
    {
        if (button)
            manager->RemoveWidget(button);
    }
}

void CDialogExit::Update()
{
    if (mFade < kFullFade)
        mFade += kFadeStep;
    Widget::Update();
    Invalidate();
}

void CDialogExit::Draw(Graphics* g)
{
    if (mFade > 0 && mApp)
    {
        g->SetColor(Color(0, 0, 0, mFade));
        g->FillRect(-mApp->mWidth, -mApp->mHeight, 2 * mApp->mWidth + 20, 2 * mApp->mHeight + 20);
    }
    Dialog::Draw(g);
}

void CDialogExit::Resize(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Dialog::Resize(x, y, width, height);
    if (mYes)
        mYes->Resize(x + mYesRect[0], y + mYesRect[2], mYesRect[1], mYesRect[3]);
    if (mNo)
        mNo->Resize(x + mNoRect[0], y + mNoRect[2], mNoRect[1], mNoRect[3]);
}

void CDialogExit::ButtonDepress(int32_t id)
{
    if (mApp)
        mApp->PlaySample(SOUND_BUTTON);
    if (id == kYes)
    {
        // The program ends; the dialog stays until the application goes.
        if (mApp)
            mApp->Shutdown();
    }
    else if (id == kNo && mApp)
    {
        mApp->KillDialogObject(this);
    }
}

} // namespace Vela
