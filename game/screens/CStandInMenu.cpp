/*
 * Shows a plain menu screen whose one button leads back to the main menu. The button is made the
 * first time the screen joins a widget manager, leaves the manager with the screen and is kept
 * until the destructor deletes it. Each update places it anew, so it slides along with the screen.
 */
#include "game/screens/CStandInMenu.h"

#include "framework/fonts/Font.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

// A screen opened with direction 2 returns with 1, one opened with any other value returns with 2.
CStandInMenu::CStandInMenu(GameApp* app, int32_t direction, const char* layout, int32_t screenId)
    : mScreenId(screenId), mReturnDirection(direction == 2 ? 1 : 2)
{
    SetUpScreen(app, direction, layout);
    ReadPoles();
}

CStandInMenu::~CStandInMenu()
{
    delete mBack;
}

void CStandInMenu::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    if (!mBack)
    {
        mBack = new ButtonWidget(kBackButton, this);
        mBack->SetFont(FONT_GENERAL);
        mBack->SetColor(ButtonWidget::ColorLabel, Color(255, 255, 255, 215));
        mBack->SetColor(ButtonWidget::ColorLabelHilite, Color(255, 255, 255));
        mBack->SetColor(ButtonWidget::ColorLabelPressed, Color(245, 245, 245));
        mBack->mFrameNoDraw = true;
        mBack->SetHandCursor(true);
        if (const char* caption = GetText("back"))
            mBack->mLabel = caption;
    }
    manager->AddWidget(mBack);
}

void CStandInMenu::RemovedFromManager(WidgetManager* manager)
{
    CBaseMenu::RemovedFromManager(manager);
    if (mBack)
        manager->RemoveWidget(mBack);
}

void CStandInMenu::Update()
{
    if (mBack)
    {
        Font* font = FONT_GENERAL;
        const int32_t width = font ? font->StringWidth(mBack->mLabel) + 40 : 120;
        const int32_t height = font ? font->GetHeight() + 10 : 30;
        // A caption 60 wide gives a button 100 wide, so with a screen width of 800 and no slide
        // offset it starts at 350.
        mBack->Resize(mSlideOffset + (mScreenWidth - width) / 2, mHeight - 100, width, height);
    }
    CBaseMenu::Update();
    Invalidate();
}

void CStandInMenu::ButtonDepress(int32_t id)
{
    // A press is ignored while the screen is still sliding.
    if (mSlideDirection != 0 || id != kBackButton)
        return;
    mApp->PlaySample(SOUND_BUTTON);
    mApp->SwitchScreen(static_cast<uint8_t>(mReturnDirection), GameApp::kScreenMainMenu, mScreenId,
                       -1);
}

} // namespace Vela
