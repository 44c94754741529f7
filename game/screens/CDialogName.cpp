/*
 * Asks for a new player's name and creates the profile. The edit field is a widget of its own
 * beside the dialog, so it is added, moved and removed along with it. The field filters characters
 * through AllowChar, and text it hands over takes the same path as the first button, ending in
 * CreateProfile. A refused name brings up a message and leaves this dialog open.
 */
#include "game/screens/CDialogName.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/CDialogUniqName.h"
#include "game/screens/CMainMenu.h"
#include "game/screens/CPlayerMenu.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

#include <cstring>

namespace Vela
{

namespace
{

constexpr int32_t kOkButtonX = 40 + 76;

} // namespace

CDialogName::CDialogName(const char* title, const char* text, GameApp* app)
    : CGameDialog(app, kDialogId, title, text, Insets(24, 40, 24, 20), 3, FONT_GENERAL_BLACK,
                  FONT_STAT_TEXT)
{
    if (app && app->mAppImages)
    {
        app->mAppImages->GetEntryRect("name_field", mFieldRect);
        mFieldImage = app->mAppImages->GetImage("name_field");
    }
}

CDialogName::~CDialogName()
{
    // Only the field is owned; the picture belongs to the application's images. The field must be
    // out of the manager by now, which RemovedFromManager sees to.
    delete mField;
}

bool CDialogName::IsNameCharacter(char character)
{
    // Only the listed characters are refused; everything else passes, spaces included.
    switch (character)
    {
        case '#':
        case '$':
        case '%':
        case '&':
        case '(':
        case ')':
        case '*':
        case '+':
        case '-':
        case '.':
        case ':':
        case '@':
        case '^':
            return false;
        default:
            return true;
    }
}

void CDialogName::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    if (mApp && mApp->mPlayerMenu)
    {
        AddTwoButtons("done", "cancel");
    }
    else
    {
        // The first player must be made: the cancel button is made but never shown.
        MakeButton(0, 0, "ok", kOkButtonX, kButtonY);
        MakeButton(1, 1, "cancel", 220, kButtonY);
        AddButton(0);
    }

    // The field is made once and used again if the dialog is added a second time.
    if (!mField)
    {
        mField = new EditWidget(kFieldId, this);
        mField->SetFont(FONT_GENERAL);
        mField->mMaxChars = kMaxNameLength;
    }
    PlaceField();
    // The field is placed before it is added, and then takes the focus so that the player can type
    // at once.
    manager->AddWidget(mField);
    manager->SetFocus(mField);
}

void CDialogName::RemovedFromManager(WidgetManager* manager)
{
    CGameDialog::RemovedFromManager(manager);
    if (mField)
        manager->RemoveWidget(mField);
}

void CDialogName::PlaceField()
{
    // The rectangle is ordered x, width, y, height, so element 2 is the top. The dialog's own
    // position is added because the field is not drawn inside it: with a dialog at (100, 50) and a
    // rectangle of 20, 200, 90, 30, the field lands at (130, 140), 200 by 30.
    if (mField)
        mField->Resize(mX + mFieldRect[0] + kFieldIndent, mY + mFieldRect[2], mFieldRect[1],
                       mFieldRect[3]);
}

void CDialogName::Draw(Graphics* g)
{
    CGameDialog::Draw(g);
    if (mFieldImage)
        g->DrawImage(mFieldImage, mFieldRect[0], mFieldRect[2]);
}

void CDialogName::Resize(int32_t x, int32_t y, int32_t width, int32_t height)
{
    CGameDialog::Resize(x, y, width, height);
    PlaceField();
}

void CDialogName::ButtonDepress(int32_t id)
{
    if (id == 0)
    {
        Click();
        CreateProfile();
    }
    else if (id == 1)
    {
        Click();
        Close();
    }
}

void CDialogName::CreateProfile()
{
    const std::string text = mField ? mField->GetDisplayString() : std::string();
    if (text.empty())
        return;
    // strncpy writes no terminator when the text has 10 or more characters; the zeros put here
    // first end the name in that case.
    std::memset(mName, 0, sizeof(mName));
    std::strncpy(mName, text.c_str(), kMaxNameLength);

    if (!ProfileList.Create(mName))
    {
        // The name is taken, or the list has room for no more players.
        if (mApp)
        {
            // Create only says that it failed, so the count picks the message. In a full list, a
            // name already taken is reported as a full list too.
            const bool full = ProfileList.mCount >= CProfileList::kMaxProfiles;
            auto* refused = new CDialogUniqName(Text(full ? "prof_tit_full" : "prof_tit_uniq"),
                                                Text(full ? "prof_full" : "prof_uniq"), mApp);
            Show(mApp, refused);
        }
        return;
    }

    // The new player keeps the volumes in force.
    CPlayerProfile* profile = ProfileList.GetCurrent();
    if (profile && mApp)
    {
        profile->mMusicVolume = static_cast<float>(mApp->GetMusicVolume());
        profile->mSoundVolume = static_cast<float>(mApp->GetSfxVolume());
    }
    if (mApp && mApp->mPlayerMenu)
        mApp->mPlayerMenu->RefreshList();
    if (mApp && mApp->mMainMenu)
        mApp->mMainMenu->UpdateWelcomeText();
    Close();
}

void CDialogName::EditWidgetText(int32_t /*id*/, const std::string& text)
{
    // Empty text is dropped before the click; with the button, the click comes first and
    // CreateProfile drops it.
    if (!text.empty())
        ButtonDepress(0);
}

bool CDialogName::AllowChar(int32_t /*id*/, char character)
{
    return IsNameCharacter(character);
}

} // namespace Vela
