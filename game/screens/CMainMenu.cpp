/*
 * Builds the main menu from its layout entries, keeps its buttons in step with the sliding screen
 * and turns presses into screen switches. The constructor reads the pictures and texts,
 * AddedToManager makes the buttons, and Update places them again from the slide offset. The still
 * parts are drawn by DrawStillUnderlay, with AddStillUnderlayState describing them so that a kept
 * picture can stand in; the wires go on top in Draw. The button ids double as indexes into
 * mButtons and select the rectangles through ButtonRect.
 */
#include "game/screens/CMainMenu.h"

#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/CDialogExit.h"
#include "game/screens/CDialogName.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <cstdio>
#include <utility>

namespace Vela
{

namespace
{

constexpr int32_t kWelcomeWidth = 500;
constexpr int32_t kStartLabelOffset = 9;

struct MenuButton
{
    int32_t mId;
    const char* mEntry;
    // The start buttons' picture is their own screen entry; the others share one.
    bool mStartButton;
};

// Ids are slots in mButtons, not positions in this table. The button that changes the player is
// left out because it takes no font or label colours and is set up by hand in AddedToManager.
const MenuButton kMenuButtons[] = {
    {CMainMenu::kOptions, "options", false},
    {CMainMenu::kHighScore, "highscore", false},
    {CMainMenu::kHelp, "help", false},
    {CMainMenu::kExit, "exit", false},
    {CMainMenu::kStartAdventure, "start_adv", true},
    {CMainMenu::kStartArcade, "start_arc", true},
    {CMainMenu::kStartAction, "start_act", true},
};

} // namespace

CMainMenu::CMainMenu(GameApp* app, int32_t direction, const char* layout)
{
    SetUpScreen(app, direction, layout);
    mMediumButtonImage = GetAppImage("btn_medium");
    mBigBackImage = GetAppImage("btn_big_back");
    GetAppEntryRect(mMediumButtonEntry, "btn_medium");
    GetAppEntryRect(mBigBackEntry, "btn_big_back");
    GetEntryRect(mStartSizeRect, "start_adv");
    if (mImages)
        mImages->SetVisible("menu_logo", true);
    mCopyright = GetImage("copyright");
    GetEntryRect(mCopyrightRect, "copyright");
    ReadPoles();
    mWelcomeText = GetTextAndRect("welcome", mWelcomeRect);
    UpdateWelcomeText();
    // Remembered here because Update must wait for the slide to end before it can ask for a name.
    mNoProfileYet = ProfileList.mCount == 0 ? 1 : 0;
    mWires.LayoutMainMenu();
}

CMainMenu::~CMainMenu()
{
    DeleteButtons(mButtons);
}

void CMainMenu::UpdateWelcomeText()
{
    const char* welcome = mWelcomeText ? mWelcomeText : "";
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    // The name is added only when a player exists. Both forms are cut to 63 characters and a
    // terminator, so a long name loses its end.
    if (ProfileList.mCount == 0 || !profile)
        std::snprintf(mWelcomeLine, sizeof(mWelcomeLine), "%s", welcome);
    else
        std::snprintf(mWelcomeLine, sizeof(mWelcomeLine), "%s %s", welcome, profile->mName);
}

int32_t* CMainMenu::ButtonRect(int32_t id)
{
    switch (id)
    {
        case kOptions:
            return mOptionsRect;
        case kHighScore:
            return mHighScoreRect;
        case kHelp:
            return mHelpRect;
        case kExit:
            return mExitRect;
        case kStartAdventure:
            return mStartAdventureRect;
        case kStartArcade:
            return mStartArcadeRect;
        case kStartAction:
            return mStartActionRect;
        default:
            // Ids without a case, kNotYou among them, share this rectangle, so the result is never
            // null.
            return mNotYouRect;
    }
}

void CMainMenu::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    for (const MenuButton& entry : kMenuButtons)
    {
        auto* button = new ButtonWidget(entry.mId, this);
        button->SetFont(FONT_GENERAL);
        button->SetColor(ButtonWidget::ColorLabel, Color(255, 255, 255, 235));
        button->SetColor(ButtonWidget::ColorLabelHilite, Color(255, 255, 255));
        button->SetColor(ButtonWidget::ColorLabelPressed, Color(245, 245, 245));
        button->mFrameNoDraw = true;
        button->SetHandCursor(true);
        button->mButtonImage = entry.mStartButton ? GetImage(entry.mEntry) : mMediumButtonImage;
        if (entry.mStartButton)
            button->mLabelOffsetX = kStartLabelOffset;
        SetupButton(button, ButtonRect(entry.mId), entry.mEntry, FONT_GENERAL,
                    entry.mStartButton ? "start" : nullptr);
        // Kept as well as handed to the manager: Update, RemovedFromManager and the destructor
        // reach the buttons through this array.
        mButtons[entry.mId] = button;
        manager->AddWidget(button);
    }

    auto* notYou = new ButtonWidget(kNotYou, this);
    notYou->mFrameNoDraw = true;
    notYou->SetHandCursor(true);
    GetEntryRect(mNotYouRect, "is_not_you");
    notYou->mButtonImage = GetImage("is_not_you");
    CutPictureCells(notYou);
    mButtons[kNotYou] = notYou;
    manager->AddWidget(notYou);
}

void CMainMenu::RemovedFromManager(WidgetManager* manager)
{
    CBaseMenu::RemovedFromManager(manager);
    RemoveButtons(manager, mButtons);
}

void CMainMenu::Update()
{
    // Tells the application once, at the first update; Draw reports the first frame shown in the
    // same way.
    if (!mStarted)
    {
        mStarted = true;
        mApp->MainMenuStarted();
    }
    if (mNoProfileYet && ProfileList.mCount != 0)
    {
        // A player was made while the menu came in (a level opened from the command line
        // makes one): greet it rather than ask for a name.
        mNoProfileYet = 0;
        UpdateWelcomeText();
    }
    // The dialog waits until the screen stands still, and clearing the flag keeps it from opening
    // again at the next update.
    if (mNoProfileYet && mSlideDirection == 0)
    {
        auto* dialog = new CDialogName(GetText("create_pl_tit"), GetText("enter_name"), mApp);
        CGameDialog::Show(mApp, dialog, mScreenWidth);
        mNoProfileYet = 0;
    }

    // Rectangles hold x, width, y and height in that order. A button is a third of its picture's
    // width, so an entry 360 wide gives a button of 120.
    const int32_t mediumWidth =
        static_cast<int32_t>(static_cast<uint32_t>(mMediumButtonEntry[1]) / 3u);
    const int32_t startWidth = static_cast<int32_t>(static_cast<uint32_t>(mStartSizeRect[1]) / 3u);
    for (int32_t id = kOptions; id <= kExit; ++id)
    {
        // The buttons are made in AddedToManager, so an empty slot is passed over.
        if (const int32_t* rect = mButtons[id] ? ButtonRect(id) : nullptr)
            mButtons[id]->Resize(rect[0] + mSlideOffset, rect[2], mediumWidth,
                                 mMediumButtonEntry[3]);
    }
    for (int32_t id = kStartAdventure; id <= kStartAction; ++id)
    {
        if (const int32_t* rect = mButtons[id] ? ButtonRect(id) : nullptr)
            mButtons[id]->Resize(rect[0] + mSlideOffset, rect[2], startWidth, mStartSizeRect[3]);
    }
    if (ButtonWidget* notYou = mButtons[kNotYou])
    {
        const int32_t width = notYou->mButtonImage ? notYou->mButtonImage->mWidth / 3 : 0;
        notYou->Resize(mNotYouRect[0] + mSlideOffset, mNotYouRect[2], width, mNotYouRect[3]);
    }

    CBaseMenu::Update();
    Invalidate();
}

void CMainMenu::Draw(Graphics* g)
{
    // The stage background may have drawn the underlay already, with its own kept picture.
    if (!std::exchange(mUnderlaid, false))
        DrawStillUnderlay(g, true);
    // The wires are drawn here, outside the picture that may be kept.
    mWires.Draw(g, mSlideOffset);

    if (!mShown)
    {
        mShown = true;
        mApp->MainMenuShown();
    }
}

// Sets whole to false because Draw still has the wires to add. A changing value that
// DrawStillUnderlay uses must be added here too, or a kept picture would go on showing the old
// one; when the base refuses, nothing more is added.
bool CMainMenu::AddStillUnderlayState(StillPicture::State& state, bool* whole) const
{
    *whole = false;
    if (!AddBaseStillState(state))
        return false;
    auto add = [&state](int64_t value) { state.push_back(value); };
    auto image = [&state](const MemoryImage* picture) { StillPicture::AddImage(state, picture); };
    image(mBigBackImage);
    image(mCopyright);
    for (const int32_t* rect : {mStartAdventureRect, mStartArcadeRect, mStartActionRect,
                                mBigBackEntry, mWelcomeRect, mCopyrightRect})
        state.insert(state.end(), rect, rect + 4);
    add(reinterpret_cast<intptr_t>(FONT_GENERAL));
    // The text goes in letter by letter, so another player's name changes the state. Its address
    // would not do, as the buffer stays the same.
    for (const char* c = mWelcomeLine; c < mWelcomeLine + kWelcomeSize && *c; ++c)
        add(*c);
    return true;
}

void CMainMenu::DrawStillUnderlay(Graphics* g, bool moving)
{
    DrawBase(g, moving);
    if (mBigBackImage)
    {
        // The back's entry gives how far it reaches out to the left of and above the button: with
        // an entry x of 12, a button at 300 puts the back at 288.
        for (const int32_t* rect : {mStartAdventureRect, mStartArcadeRect, mStartActionRect})
            g->DrawImage(mBigBackImage, mSlideOffset + rect[0] - mBigBackEntry[0],
                         rect[2] - mBigBackEntry[2]);
    }
    if (FONT_GENERAL)
    {
        g->SetFont(FONT_GENERAL);
        g->SetColor(Color(255, 255, 255));
        int32_t notYouEntry[4] = {};
        GetEntryRect(notYouEntry, "is_not_you");
        // The line starts one entry width to the left of its entry and one button height above it:
        // x 400 and width 150 give 250, y 90 and height 24 give 66.
        const Rect welcome(mSlideOffset + mWelcomeRect[0] - mWelcomeRect[1],
                           mWelcomeRect[2] - notYouEntry[3], kWelcomeWidth,
                           FONT_GENERAL->GetHeight());
        WriteWordWrapped(g, welcome, mWelcomeLine, 0, 0);
    }
    // This entry marks the centre: a picture 300 wide at x 400 starts at 250.
    if (mCopyright)
        g->DrawImage(mCopyright, mSlideOffset + mCopyrightRect[0] - (mCopyright->mWidth >> 1),
                     mCopyrightRect[2] - (mCopyright->mHeight >> 1));
}

void CMainMenu::StartMode(int32_t mode)
{
    // Set before the switch, because screens such as CMenuMap take their mode from this global. A
    // mode not yet begun goes through the choice of difficulty, a begun one to the continue
    // screen.
    GameMode = mode;
    if (ProfileList.IsModeUnstarted(mode))
        mApp->SwitchScreen(1, GameApp::kScreenDifficulty, GameApp::kScreenMainMenu, -1);
    else
        mApp->SwitchScreen(1, GameApp::kScreenContinue, GameApp::kScreenMainMenu, -1);
}

void CMainMenu::ButtonDepress(int32_t id)
{
    // A screen on the move takes no presses.
    if (mSlideDirection != 0)
        return;
    // Played after the check above, so a press during a slide is silent too.
    mApp->PlaySample(SOUND_BUTTON);
    switch (id)
    {
        case kOptions:
            mApp->SwitchScreen(2, GameApp::kScreenOptions, GameApp::kScreenMainMenu,
                               GameApp::kKeepMainMenu);
            break;
        case kHighScore:
            mApp->SwitchScreen(2, GameApp::kScreenScores, GameApp::kScreenMainMenu,
                               GameApp::kKeepMainMenu);
            break;
        case kHelp:
            mApp->SwitchScreen(2, GameApp::kScreenHelp, GameApp::kScreenMainMenu,
                               GameApp::kKeepMainMenu);
            break;
        case kExit:
            CGameDialog::Show(mApp,
                              new CDialogExit(GetText("exit_from_game"), GetText("exit_dlg"), mApp),
                              mScreenWidth);
            break;
        case kStartAdventure:
            StartMode(0);
            break;
        case kStartArcade:
            StartMode(1);
            break;
        case kStartAction:
            StartMode(2);
            break;
        case kNotYou:
            mApp->SwitchScreen(2, GameApp::kScreenPlayer, GameApp::kScreenMainMenu,
                               GameApp::kKeepMainMenu);
            break;
        default:
            break;
    }
}

} // namespace Vela
