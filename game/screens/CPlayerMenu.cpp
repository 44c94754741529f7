/*
 * Lets the player choose, create or delete a profile. The shared ProfileList is the source of the
 * names: RefreshList copies them into the list widget, and ListClicked passes the clicked name
 * back as the new current player. The list and scrollbar are made the first time the screen is
 * added to a manager and reused after that, so code that can run earlier must allow for null.
 * Creating and deleting are handed to dialogs.
 */
#include "game/screens/CPlayerMenu.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/CDialogDelete.h"
#include "game/screens/CDialogName.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

#include <cstring>

namespace Vela
{

namespace
{

// Indexed by ButtonId, so both orders must match.
const char* const kEntries[CPlayerMenu::kButtonCount] = {"done", "delete", "cancel", "create_pl"};

} // namespace

CPlayerMenu::CPlayerMenu(GameApp* app, int32_t direction, const char* layout)
{
    SetUpScreen(app, direction, layout);
    LoadBoard();
    mTitle = GetTextAndRect("player_sel", mTitleRect);
    ReadPoles();
    mListBack = GetImage("back_sel");
    GetEntryRect(mListBackRect, "back_sel");
    GetEntryRect(mListRect, "pl_list");
}

CPlayerMenu::~CPlayerMenu()
{
    DeleteButtons(mButtons);
    delete mList;
    delete mScrollbar;
}

void CPlayerMenu::RefreshList()
{
    if (!mList)
        return;
    // Clears the old lines first, or a second refresh would show the names twice. With no profiles
    // the list then stays empty.
    mList->RemoveAll();
    if (ProfileList.mCount <= 0)
        return;
    // strnlen stops at the size of the field, so a name without a terminator is not read past its
    // end.
    for (const CPlayerProfile& profile : ProfileList.mProfiles)
        mList->AddLine(std::string(profile.mName, strnlen(profile.mName, sizeof(profile.mName))),
                       false);
    // The current player is found by name among the lines, so this has to follow the loop that
    // adds them.
    if (const CPlayerProfile* current = ProfileList.GetCurrent())
        mList->SetSelect(mList->GetLineIndex(
            std::string(current->mName, strnlen(current->mName, sizeof(current->mName)))));
}

void CPlayerMenu::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    if (!mList)
    {
        // The list draws the hovered line's picture first, then the selected line's.
        mList = new ListWidget(kListId, FONT_GENERAL, GetImage("sel_n"), GetImage("sel_a"), this);
        mList->mDrawOutline = false;
        mList->mJustify = 1;
        // The two widgets refer to each other: the scrollbar is given the list, and the list is
        // then given the scrollbar.
        mScrollbar = new ScrollbarWidget(kScrollbarId, GetImage("up"), GetImage("down"), mList);
        mList->mScrollbar = mScrollbar;
        mScrollbar->SetInvisibleIfNoScroll(true);
    }
    // Runs on each add, not just the first, so a reused list picks up profiles that changed in the
    // meantime.
    RefreshList();
    manager->AddWidget(mList);
    manager->AddWidget(mScrollbar);

    for (int32_t id = 0; id < kButtonCount; ++id)
        MakeEntryButton(mButtons[id], id, id == kCreate ? nullptr : mSmallButton, manager,
                        mButtonRects[id], kEntries[id], nullptr);
}

void CPlayerMenu::RemovedFromManager(WidgetManager* manager)
{
    CBaseMenu::RemovedFromManager(manager);
    RemoveButtons(manager, mButtons);
    if (mList)
        manager->RemoveWidget(mList);
    if (mScrollbar)
        manager->RemoveWidget(mScrollbar);
}

void CPlayerMenu::Update()
{
    CBaseMenu::Update();
    // Relies on the enum order: ids 0 to 2 use the small button picture, and kCreate, after them,
    // has no picture and is placed by its own entry.
    for (int32_t id = kDone; id <= kCancel; ++id)
        PlaceButton(mButtons[id], mButtonRects[id], mSmallButtonRect);
    PlaceAt(mButtons[kCreate], mButtonRects[kCreate]);
    if (mList)
    {
        PlaceAt(mList, mListRect);
        // Reads the list's position, so it must follow the placement of the list. A list at x 200
        // that is 300 wide puts the scrollbar at x 500, against its right edge and equally high.
        if (mScrollbar)
            mScrollbar->ResizeScrollbar(mList->mX + mList->mWidth, mList->mY, kScrollbarWidth,
                                        mList->mHeight);
    }
    Invalidate();
}

void CPlayerMenu::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    DrawPicture(g, mBoard, mBoardRect);
    // Drawn after the board so that it lies on top of it.
    DrawPicture(g, mListBack, mListBackRect);
    g->SetColor(Color(0, 0, 0));
    DrawLine(g, FONT_GENERAL_BLACK, mTitle, mTitleRect);
}

void CPlayerMenu::ButtonDepress(int32_t id)
{
    if (IsSliding())
        return;
    mApp->PlaySample(SOUND_BUTTON);
    switch (id)
    {
        // Both buttons do the same. A click in the list has already changed the current player,
        // and cancel does not undo that.
        case kDone:
        case kCancel:
            // Without a player there is no way back until one is made.
            if (ProfileList.mCount > 0)
                mApp->SwitchScreen(1, GameApp::kScreenMainMenu, GameApp::kScreenPlayer, -1);
            break;
        case kDelete:
            // With no profiles there is nothing to delete, so the press just plays the sound.
            if (ProfileList.mCount > 0)
                CGameDialog::Show(
                    mApp, new CDialogDelete(GetText("del_tit"), GetText("del_text_profile"), mApp));
            break;
        case kCreate:
            CGameDialog::Show(
                mApp, new CDialogName(GetText("create_pl_tit"), GetText("enter_name"), mApp));
            break;
        default:
            break;
    }
}

void CPlayerMenu::ListClicked(int32_t id, int32_t lineIndex, int32_t /*clickCode*/)
{
    if (id != kListId || !mList)
        return;
    mList->SetSelect(lineIndex);
    // The buffer starts zeroed and at most kNameSize - 1 characters are copied, so the last byte
    // stays 0 and the name is terminated even when it is cut.
    char name[CPlayerProfile::kNameSize] = {};
    std::strncpy(name, mList->GetStringAt(lineIndex).c_str(), CPlayerProfile::kNameSize - 1);
    // The profile is selected by name, not by line number.
    ProfileList.Select(name);
}

} // namespace Vela
