/*
 * Shows the credits on a board and leads back by one button. The constructor loads texts, pictures
 * and their rectangles by name, AddedToManager makes the button and takes the focus, and a press
 * or Enter ends in ButtonDepress, which picks the way back from mReturnTo. That choice is given
 * when the screen is made.
 */
#include "game/screens/CMenuCredits.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

namespace
{

// The name finds both the text and its rectangle. The first must stay the title, since Draw gives
// index 0 another font and spacing.
const char* const kTextKeys[CMenuCredits::kTextCount] = {"credit_tit", "devel_by", "music_by",
                                                         "devel_on",   "sound_by", "copyright"};
const char* const kPictureNames[CMenuCredits::kPictureCount] = {"kofu_logo", "mirel_logo", "horn"};

} // namespace

CMenuCredits::CMenuCredits(GameApp* app, int32_t direction, const char* layout, int32_t returnTo)
    : mReturnTo(returnTo)
{
    SetUpScreen(app, direction, layout);
    LoadBoard();
    ReadPoles();
    for (int32_t text = 0; text < kTextCount; ++text)
        mTexts[text] = GetTextAndRect(kTextKeys[text], mTextRects[text]);
    for (int32_t picture = 0; picture < kPictureCount; ++picture)
    {
        mPictures[picture] = GetAppImage(kPictureNames[picture]);
        GetEntryRect(mPictureRects[picture], kPictureNames[picture]);
    }
    // LoadBoard has to come first, as the wires are laid out from the board's rectangle.
    mWires.Layout(mBoardRect, 0);
}

CMenuCredits::~CMenuCredits()
{
    delete mBack;
}

void CMenuCredits::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    MakeEntryButton(mBack, kBackButton, mSmallButton, manager, mBackRect, "ok", nullptr);
    // Enter reaches the screen.
    manager->SetFocus(this);
}

void CMenuCredits::RemovedFromManager(WidgetManager* manager)
{
    RemoveOwnButtonWhenRemoved(manager, mBack);
}

void CMenuCredits::Update()
{
    CBaseMenu::Update();
    PlaceButton(mBack, mBackRect, mSmallButtonRect);
    Invalidate();
}

void CMenuCredits::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    DrawPicture(g, mBoard, mBoardRect);
    g->SetColor(Color(0, 0, 0));
    // The title keeps its lines together (no spacing); the others take the font's own.
    DrawWrapped(g, FONT_GENERAL_BLACK, mTexts[0], mTextRects[0], 0, 0);
    for (int32_t text = 1; text < kTextCount; ++text)
        DrawWrapped(g, FONT_STAT_TEXT, mTexts[text], mTextRects[text], -1, 0);
    for (int32_t picture = 0; picture < kPictureCount; ++picture)
        DrawPicture(g, mPictures[picture], mPictureRects[picture]);
    mWires.Draw(g, mSlideOffset);
}

void CMenuCredits::KeyChar(char character)
{
    PressOnEnter(character, kBackButton);
}

void CMenuCredits::ButtonDepress(int32_t id)
{
    // Presses during a slide are dropped, so a second click cannot switch screens again while this
    // one leaves.
    if (IsSliding())
        return;
    mApp->PlaySample(SOUND_BUTTON);
    if (id != kBackButton)
        return;
    if (mReturnTo == -1)
    {
        mApp->SwitchScreen(1, GameApp::kScreenMainMenu, GameApp::kScreenCredits, -1);
        return;
    }
    mApp->SwitchScreen(1, GameApp::kScreenGameMenu, GameApp::kScreenCredits, -1);
    // AddedToManager took the focus for Enter; the game screen gets it back, or keys would not
    // reach it.
    if (mWidgetManager)
        mWidgetManager->SetFocus(mApp->GetScreen(GameApp::kScreenGame));
}

} // namespace Vela
