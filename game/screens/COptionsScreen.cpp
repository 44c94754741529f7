/*
 * Connects checkboxes and sliders to the application's settings and to the current profile. The
 * sliders live from constructor to destructor, while the checkboxes are built anew each time the
 * screen is added to a manager, from the settings at that moment. User changes arrive in
 * CheckboxChecked and SliderVal, which tell controls apart by the ids in mLayout. Update moves the
 * controls with the slide and keeps the full screen box in step with the window.
 */
#include "game/screens/COptionsScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameOptions.h"
#include "game/shell/GameResources.h"

namespace Vela
{

namespace
{

// Indexed by Box, so the order must match that enum.
const char* const kBoxEntries[COptionsScreen::kBoxCount] = {"check_box", "custom_chk", "accel_chk"};

} // namespace

// mLayout is stored as a reference, so the layout passed in must outlive the screen.
COptionsScreen::COptionsScreen(GameApp* app, int32_t direction, const char* layoutName,
                               const Layout& layout)
    : mLayout(layout)
{
    SetUpScreen(app, direction, layoutName);
    LoadBoard();
    // The keys follow the order of Text. Each key yields both the text and its rectangle, and Draw
    // walks the two arrays together.
    const char* const textKeys[kTextCount] = {"disp_mode", layout.mTitleKey, "sound",
                                              "music",     "custom_cursor",  "accelerator"};
    for (int32_t text = 0; text < kTextCount; ++text)
        mTexts[text] = GetTextAndRect(textKeys[text], mTextRects[text]);
    mMusicSlider = new Slider(GetImage("slider"), GetImage("center"), layout.mMusicSliderId, this);
    mMusicSlider->SetValue(app->GetMusicVolume());
    mSoundSlider = new Slider(GetImage("slider"), GetImage("center"), layout.mSoundSliderId, this);
    mSoundSlider->SetValue(app->GetSfxVolume());
    GetEntryRect(mMusicRect, "music_sl");
    GetEntryRect(mSoundRect, "sound_sl");
    ReadPoles();
    mWires.Layout(mBoardRect, 0);
}

COptionsScreen::~COptionsScreen()
{
    delete mMusicSlider;
    delete mSoundSlider;
    DeleteButtons(mButtons);
    for (Checkbox* box : mBoxes)
        delete box;
}

void COptionsScreen::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    manager->AddWidget(mMusicSlider);
    manager->AddWidget(mSoundSlider);
    PlaceAt(mMusicSlider, mMusicRect);
    PlaceAt(mSoundSlider, mSoundRect);

    // Fetched on each add. Without it the boxes and buttons stay null, which is why the other
    // methods test a box before using it.
    mCheckBox = GetImage("check_box");
    // Without the box picture the screen keeps its sliders only.
    if (!mCheckBox)
        return;
    for (int32_t box = 0; box < kBoxCount; ++box)
        GetEntryRect(mBoxRects[box], kBoxEntries[box]);

    for (int32_t id = 0; id < mLayout.mButtonCount; ++id)
        MakeEntryButton(mButtons[id], id, mSmallButton, manager, mButtonRects[id],
                        mLayout.mButtons[id].mEntry, mLayout.mButtons[id].mCaption);

    // The full screen box's entry gives the picture size for all three boxes. Its width covers
    // both states side by side: a width of 40 puts the ticked half at x 0 and the empty half at x
    // 20, each 20 wide.
    const int32_t width = mBoxRects[kFullScreenBox][1];
    const int32_t height = mBoxRects[kFullScreenBox][3];
    const bool ticked[kBoxCount] = {!mApp->mIsWindowed, OptionCustomCursor != 0, Option3D != 0};
    // Brings the option in line with the window's real state, because SwitchDisplay reads the
    // option and not the window.
    OptionFullScreen = ticked[kFullScreenBox] ? 1 : 0;
    for (int32_t box = 0; box < kBoxCount; ++box)
    {
        // Frees the box left from an earlier add. RemovedFromManager must have taken it out of its
        // manager by then.
        delete mBoxes[box];
        auto* checkbox = new Checkbox(mCheckBox, mCheckBox, mLayout.mBoxIds[box], this);
        // The picture holds the ticked box on the left, the empty one on the right.
        checkbox->mCheckedRect = Rect(0, 0, width / 2, height);
        checkbox->mUncheckedRect = Rect(width / 2, 0, width / 2, height);
        checkbox->SetChecked(ticked[box], false);
        const int32_t* rect = mBoxRects[box];
        // Half the entry's width, since a box shows one half of the picture at a time.
        checkbox->Resize(rect[0] + mSlideOffset, rect[2], rect[1] / 2, rect[3]);
        manager->AddWidget(checkbox);
        mBoxes[box] = checkbox;
    }
}

void COptionsScreen::RemovedFromManager(WidgetManager* manager)
{
    CBaseMenu::RemovedFromManager(manager);
    manager->RemoveWidget(mMusicSlider);
    manager->RemoveWidget(mSoundSlider);
    for (Checkbox* box : mBoxes)
    {
        if (box)
            manager->RemoveWidget(box);
    }
    RemoveButtons(manager, mButtons);
}

// Repeats the placement from AddedToManager with the current slide offset, so the controls travel
// with the screen.
void COptionsScreen::PlaceControls()
{
    for (int32_t box = 0; box < kBoxCount; ++box)
    {
        const int32_t* rect = mBoxRects[box];
        if (mBoxes[box])
            mBoxes[box]->Resize(rect[0] + mSlideOffset, rect[2], rect[1] / 2, rect[3]);
    }
    for (int32_t id = 0; id < mLayout.mButtonCount; ++id)
        PlaceButton(mButtons[id], mButtonRects[id], mSmallButtonRect);
    PlaceAt(mMusicSlider, mMusicRect);
    PlaceAt(mSoundSlider, mSoundRect);
}

void COptionsScreen::Update()
{
    PlaceControls();
    // A display change made elsewhere (Alt+Enter) shows at once, without a click.
    Checkbox* fullScreen = mBoxes[kFullScreenBox];
    // Here the box and the option follow the window, not the other way round. If the box is ticked
    // but the application is now windowed, the box is cleared and OptionFullScreen becomes 0.
    if (fullScreen && fullScreen->mChecked != !mApp->mIsWindowed)
    {
        fullScreen->SetChecked(!mApp->mIsWindowed, false);
        OptionFullScreen = fullScreen->mChecked ? 1 : 0;
    }
    CBaseMenu::Update();
    Invalidate();
}

void COptionsScreen::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    DrawPicture(g, mBoard, mBoardRect);
    g->SetColor(Color(0, 0, 0));
    for (int32_t text = 0; text < kTextCount; ++text)
        DrawLine(g, FONT_GENERAL_BLACK, mTexts[text], mTextRects[text]);
    mWires.Draw(g, mSlideOffset);
}

// Applies OptionFullScreen and Option3D together, so a caller must store the new value before
// calling. The first argument is the windowed state, hence the negation.
void COptionsScreen::SwitchDisplay()
{
    mApp->SwitchScreenMode(!OptionFullScreen, Option3D != 0, false);
    mApp->RestoreWindow();
}

// Stores the new value in the global option, copies it to the profile if there is one, and then
// applies it. The cursor box needs no display switch. Ids come from the layout, not from Box: in
// COptionsMenu the cursor box has id 5.
void COptionsScreen::CheckboxChecked(int32_t id, bool checked)
{
    mApp->PlaySample(SOUND_BUTTON);
    CPlayerProfile* profile = ProfileList.GetCurrent();
    const uint8_t value = checked ? 1 : 0;
    if (id == mLayout.mBoxIds[kFullScreenBox])
    {
        OptionFullScreen = value;
        if (profile)
            profile->mFullScreen = value;
        SwitchDisplay();
    }
    else if (id == mLayout.mBoxIds[kCursorBox])
    {
        OptionCustomCursor = value;
        if (profile)
            profile->mOwnCursor = value;
    }
    else if (id == mLayout.mBoxIds[kAccelerationBox])
    {
        Option3D = value;
        if (profile)
            profile->mAcceleration = value;
        SwitchDisplay();
    }
}

// The volume reaches the application as a double, while the profile keeps it as a float. With no
// current profile the change affects the application alone.
void COptionsScreen::SliderVal(int32_t id, double value)
{
    CPlayerProfile* profile = ProfileList.GetCurrent();
    if (id == mLayout.mMusicSliderId)
    {
        mApp->SetMusicVolume(value);
        if (profile)
            profile->mMusicVolume = static_cast<float>(value);
    }
    else if (id == mLayout.mSoundSliderId)
    {
        mApp->SetSfxVolume(value);
        if (profile)
            profile->mSoundVolume = static_cast<float>(value);
    }
}

} // namespace Vela
