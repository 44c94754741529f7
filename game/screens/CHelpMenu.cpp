#include "game/screens/CHelpMenu.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <cstdio>
#include <initializer_list>

namespace Vela
{

namespace
{

const char* const kModeTitles[3] = {"adventure", "arcade", "actions"};
const char* const kFirstBlocks[3] = {"help_txt_1", "help_txt_1_2", "help_txt_1_3"};
const char* const kIconEntries[3] = {"bonus1", "bonus2", "bonus3"};
const char* const kIconOverlays[3] = {"rainbow_tr", "bird_bomb_tr", "rock_tr"};
const int32_t kIconColours[3] = {1, 3, 5};
constexpr int32_t kIconPeriod = 7;
constexpr int32_t kIconShift = 7;
constexpr int32_t kTextLineSpacing = 12;

// The small bird icon of a colour.
MemoryImage* SmallBird(int32_t colour)
{
    return GameImages.mGunBirds[CGameImages::kGunS][colour];
}

} // namespace

CHelpMenu::CHelpMenu(GameApp* app, int32_t direction, const char* layout, int32_t openedFrom)
    : mOpenedFrom(openedFrom)
{
    SetUpScreen(app, direction, layout);
    ReadPoles();
    mCheckBox = GetImage("check_box");
    mSmallButton = GetAppImage("btn_small");
    GetAppEntryRect(mSmallButtonRect, "btn_small");
    mBoard = GetAppImage("back_menu");
    GetAppEntryRect(mBoardRect, "back_menu");
    mHowTo1 = GetAppImage("img_how1");
    GetAppEntryRect(mHowTo1Rect, "img_how1");
    mHowTo2 = GetAppImage("img_how2");
    GetAppEntryRect(mHowTo2Rect, "img_how2");
    GetEntryRect(mOkRect, "ok");
    GetEntryRect(mPreviousRect, "<");
    GetEntryRect(mNextRect, ">");
    GetEntryRect(mCheckBoxRect, "check_box");
    mTitle = openedFrom == kBeforeNewGame ? GetText("how_play") : nullptr;
    mShownMode = GameMode;
    SetModeTexts(mShownMode);
    GetEntryRect(mTitleRect, "mode_tit");
    GetEntryRect(mCoinRect, "monetka");
    for (int32_t icon = 0; icon < 3; ++icon)
        GetEntryRect(mIconRects[icon], kIconEntries[icon]);

    // Later: the live demonstration's two guns and five birds are set up here.

    const int32_t mode = mShownMode >= 0 && mShownMode < 3 ? mShownMode : 0;
    GetEntryRect(mTextRects[0], "help_txt_1");
    mTexts[0] = GetText(kFirstBlocks[mode]);
    for (int32_t block = 1; block < kTextBlocks; ++block)
    {
        char key[16];
        std::snprintf(key, sizeof(key), "help_txt_%d", block + 1);
        mTexts[block] = GetTextAndRect(key, mTextRects[block]);
    }
    for (int32_t& frame : mIconFrames)
        frame = Rand() % FrameCountOf(SmallBird(0));
    mDontShowText = GetTextAndRect("dont_show", mDontShowRect);
    mWires.Layout(mBoardRect, 0);
}

CHelpMenu::~CHelpMenu()
{
    delete mOk;
    delete mPrevious;
    delete mNext;
    delete mDontShow;
}

void CHelpMenu::SetModeTexts(int32_t mode)
{
    if (mOpenedFrom == kBeforeNewGame)
        return;
    if (mode < 0 || mode > 2)
    {
        mTitle = nullptr;
        return;
    }
    mTitle = GetText(kModeTitles[mode]);
    mTexts[0] = GetText(kFirstBlocks[mode]);
}

void CHelpMenu::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    delete mOk;
    mOk = MakeButton(kOk, mSmallButton, manager);
    if (mOpenedFrom != kBeforeNewGame)
    {
        SetupButton(mOk, mOkRect, "ok", FONT_GENERAL, "back");
        delete mPrevious;
        mPrevious = MakeButton(kPrevious, nullptr, manager);
        mPrevious->mLabel.assign(1, '<');
        delete mNext;
        mNext = MakeButton(kNext, nullptr, manager);
        mNext->mLabel.assign(1, '>');
    }
    else
    {
        SetupButton(mOk, mOkRect, "ok", FONT_GENERAL, nullptr);
    }
    if (!mCheckBox)
        return;
    delete mDontShow;
    mDontShow = new Checkbox(mCheckBox, mCheckBox, kDontShow, this);
    // The picture holds the empty box on the left, the ticked one on the right.
    const int32_t half = mCheckBoxRect[1] / 2;
    mDontShow->mUncheckedRect = Rect(0, 0, half, mCheckBoxRect[3]);
    mDontShow->mCheckedRect = Rect(half, 0, half, mCheckBoxRect[3]);
    mDontShow->Resize(mCheckBoxRect[0] + mSlideOffset, mCheckBoxRect[2], half, mCheckBoxRect[3]);
    manager->AddWidget(mDontShow);
    // Enter reaches the screen.
    manager->SetFocus(this);
}

void CHelpMenu::RemovedFromManager(WidgetManager* manager)
{
    CBaseMenu::RemovedFromManager(manager);
    for (Widget* control : std::initializer_list<Widget*>{mOk, mPrevious, mNext, mDontShow})
    {
        if (control)
            manager->RemoveWidget(control);
    }
}

void CHelpMenu::PlaceControls()
{
    if (mDontShow)
    {
        mDontShow->Resize(mCheckBoxRect[0] + mSlideOffset, mCheckBoxRect[2], mCheckBoxRect[1] / 2,
                          mCheckBoxRect[3]);
        const CPlayerProfile* profile = ProfileList.GetCurrent();
        if (profile && mShownMode >= 0 && mShownMode < CPlayerProfile::kModes)
        {
            const bool off = profile->mHelpOff[mShownMode] != 0;
            if (mDontShow->mChecked != off)
                mDontShow->SetChecked(off, false);
        }
    }
    PlaceButton(mOk, mOkRect, mSmallButtonRect);
    if (mPrevious)
        mPrevious->Resize(mPreviousRect[0] + mSlideOffset, mPreviousRect[2], mPreviousRect[1],
                          mPreviousRect[3]);
    if (mNext)
        mNext->Resize(mNextRect[0] + mSlideOffset, mNextRect[2], mNextRect[1], mNextRect[3]);
}

void CHelpMenu::StepIcons()
{
    if (mUpdateCount % kIconPeriod != 0)
        return;
    if (++mCoinFrame >= FrameCountOf(GameImages.mCoin))
        mCoinFrame = 0;
    if (++mOverlayFrame >= FrameCountOf(GetAppImage(kIconOverlays[0])))
        mOverlayFrame = 0;
    for (int32_t& frame : mIconFrames)
    {
        if (++frame >= FrameCountOf(SmallBird(0)))
            frame = 0;
    }
}

void CHelpMenu::Update()
{
    CBaseMenu::Update();
    PlaceControls();
    // Later: the live demonstration's guns sweep, aim, swap and fire here.
    StepIcons();
    OpenPlayWhenStageStill(mStartPending, GameApp::kScreenHelp);
    Invalidate();
}

void CHelpMenu::DrawIcons(Graphics* g)
{
    if (GameImages.mCoin)
        g->DrawImageCel(GameImages.mCoin, mCoinRect[0] + mSlideOffset, mCoinRect[2], mCoinFrame);
    for (int32_t icon = 0; icon < 3; ++icon)
    {
        const int32_t x = mIconRects[icon][0] + mSlideOffset;
        const int32_t y = mIconRects[icon][2];
        if (MemoryImage* bird = SmallBird(kIconColours[icon]))
            g->DrawImageCel(bird, x - kIconShift, y - kIconShift, mIconFrames[icon]);
        if (MemoryImage* overlay = GetAppImage(kIconOverlays[icon]))
            g->DrawImageCel(overlay, x, y, mOverlayFrame);
    }
}

void CHelpMenu::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    DrawPicture(g, mBoard, mBoardRect);
    if (mShownMode == 1)
        DrawPicture(g, mHowTo2, mHowTo2Rect);
    else
        DrawPicture(g, mHowTo1, mHowTo1Rect);
    g->SetColor(Color(0, 0, 0));
    DrawWrapped(g, FONT_GENERAL_BLACK, mTitle, mTitleRect, 0, 0);
    // Later: the live demonstration is drawn here.
    DrawIcons(g);
    g->SetColor(Color(255, 255, 255));
    for (int32_t block = 0; block < kTextBlocks; ++block)
        DrawWrapped(g, FONT_TUTORIAL, mTexts[block], mTextRects[block], kTextLineSpacing, 0);
    DrawWrapped(g, FONT_STAT_WHITE, mDontShowText, mDontShowRect, -1, 0);
    mWires.Draw(g, mSlideOffset);
}

void CHelpMenu::KeyChar(char character)
{
    PressOnEnter(character, kOk);
}

void CHelpMenu::ButtonDepress(int32_t id)
{
    if (IsSliding() || mStartPending)
        return;
    mApp->PlaySample(SOUND_BUTTON);
    switch (id)
    {
        case kOk:
            if (mOpenedFrom == kBeforeNewGame)
            {
                if (mApp->GetScreen(GameApp::kScreenGame))
                    break;
                const CPlayerProfile* profile = ProfileList.GetCurrent();
                const int32_t mode = GameMode;
                if (profile && mode >= 0 && mode < CPlayerProfile::kModes)
                {
                    const int32_t stage = profile->mCurrentStage[mode] - 1;
                    if (stage != mApp->mCurrentStage)
                        mApp->ChangeStage(stage);
                }
                mStartPending = 1;
            }
            else if (mOpenedFrom == kFromGameMenu)
            {
                mApp->SwitchScreen(1, GameApp::kScreenGameMenu, GameApp::kScreenHelp, -1);
                if (mWidgetManager)
                    mWidgetManager->SetFocus(mApp->GetScreen(GameApp::kScreenGame));
            }
            else
            {
                mApp->SwitchScreen(1, GameApp::kScreenMainMenu, GameApp::kScreenHelp, -1);
            }
            break;
        case kPrevious:
            mShownMode = mShownMode == 0 ? 2 : mShownMode == 2 ? 1 : 0;
            SetModeTexts(mShownMode);
            break;
        case kNext:
            mShownMode = mShownMode == 0 ? 1 : mShownMode == 1 ? 2 : 0;
            SetModeTexts(mShownMode);
            break;
        default:
            break;
    }
}

void CHelpMenu::CheckboxChecked(int32_t id, bool checked)
{
    mApp->PlaySample(SOUND_BUTTON);
    CPlayerProfile* profile = ProfileList.GetCurrent();
    if (id == kDontShow && profile && mShownMode >= 0 && mShownMode < CPlayerProfile::kModes)
        profile->mHelpOff[mShownMode] = checked ? 1 : 0;
}

} // namespace Vela
