/*
 * The common ground of the screens: it slides a screen in and out, loads its layout pictures,
 * makes its buttons and keeps birds, palms, fades and the cursor moving behind them. SetUpScreen
 * comes first, since it sets the application, the pictures and the start offset that the other
 * methods read. Update steps the motion, and the drawing adds mSlideOffset to the x of what
 * belongs to the screen. The methods for still pictures and holes repeat the conditions and
 * positions of DrawBase and DrawPoles, so a change to one side must be made on the other.
 */
#include "game/screens/CBaseMenu.h"

#include "framework/app/MersenneTwister.h"
#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/CParticleSystem.h"
#include "game/screens/CDecorParallax.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameOptions.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <algorithm>
#include <cmath>

namespace Vela
{

// Shared by all screens: 1 darkens the screen, 2 clears it again, 0 rests. Update returns the
// state to 0 at either end, and DrawBase paints the black cover only while it is non-zero,
// whatever the alpha.
uint8_t ScreenFadeState = 0;
int32_t ScreenFadeAlpha = 0;

// Sideways shifts of the left and the right pole, one row per stage from 1. At stage 4 the left
// pole moves 15 to the right and the right pole 15 to the left.
const int32_t PoleOffsetTable[5][2] = {{0, 0}, {0, 0}, {4, 3}, {15, -15}, {-6, 2}};

namespace
{

// A full fade takes 255 / 5 = 51 updates.
constexpr int32_t kFadeStep = 5;
// Updates between two new birds, in the menus and during play.
constexpr int32_t kMenuBirdPeriod = 300;
constexpr int32_t kPlayBirdPeriod = 2300;
constexpr int32_t kMaxMenuBirds = 20;
constexpr int32_t kCursorFramePeriod = 20;

// Where the player stands in the mode being shown: the map 0..4 and the stage 1..5; none
// without a profile.
bool CurrentPlace(int32_t* map, int32_t* stage)
{
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    if (!profile)
        return false;
    // The results serve as array indices, the map into mColumns and the stage less one into
    // PoleOffsetTable, so values outside the range are pulled back into it. Without a profile the
    // outputs are not written, and callers therefore set them to 0 and 1 beforehand.
    const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
    *map = std::clamp(profile->mCurrentMap[mode], 0, CPlayerProfile::kMaps - 1);
    *stage = std::clamp(profile->mCurrentStage[mode], 1, CPlayerProfile::kStages);
    return true;
}

// One palm angle swinging between its bounds.
void Sway(float& angle, uint8_t& rising, float top, float bottom, float step)
{
    // At either bound one update only turns the direction and leaves the angle as it is. An angle
    // that starts beyond a bound needs no special care: it is turned or stepped back toward the
    // range. The bounds may be passed by less than one step.
    if (angle >= top && rising)
        rising = 0;
    else if (angle > bottom)
        angle += rising ? step : -step;
    else if (!rising)
        rising = 1;
    else
        angle += step;
}

void DrawAt(Graphics* g, MemoryImage* image, int32_t x, int32_t y)
{
    if (image)
        g->DrawImage(image, x, y);
}

void DrawRotated(Graphics* g, MemoryImage* image, float angle, int32_t x, int32_t y)
{
    if (!image)
        return;
    // Here x and y are the middle of the picture, about which it turns, while DrawAt takes the
    // top-left corner.
    Transform transform;
    transform.RotateRad(angle);
    g->DrawImageTransform(image, transform, static_cast<float>(x), static_cast<float>(y));
}

} // namespace

CBaseMenu::CBaseMenu()
{
    for (int32_t pole = 0; pole < 2; ++pole)
    {
        // Random start angles keep the palms from looking alike on every screen. The unsigned cast
        // keeps the remainder from being negative, so the crown starts between -0.2 and 0.29, the
        // front leaves between -0.03 and 0.01 and the back leaves between -0.03 and 0.
        mCrownAngle[pole] = static_cast<float>(static_cast<uint32_t>(Rand()) % 50u * 0.01 - 0.2);
        mFrontAngle[pole] = static_cast<float>(static_cast<uint32_t>(Rand()) % 5u * 0.01 - 0.03);
        mBackAngle[pole] = static_cast<float>((Rand() & 3) * 0.01 - 0.03);
    }
    // The two poles start in opposite directions, so that they do not swing in step.
    mCrownRising[0] = 1;
    mCrownRising[1] = 0;
    mFrontRising[0] = 0;
    mFrontRising[1] = 1;
    mBackRising[0] = 1;
    mBackRising[1] = 0;
}

CBaseMenu::~CBaseMenu()
{
    // Null when SetUpScreen has not run. The pictures are released through the list before the
    // list itself goes.
    if (mImages)
        mImages->ReleaseAll();
    delete mImages;
    mWires.mWires.clear();
}

void CBaseMenu::SetUpScreen(GameApp* app, int32_t direction, const char* layout)
{
    mApp = app;
    mScreenWidth = app->mWidth;
    mSlideDirection = static_cast<uint8_t>(direction);
    mEntering = 1;
    // The screen starts two widths off: at width 800, direction 1 begins at 1600 and moves left,
    // direction 2 begins at -1600 and moves right. Another direction leaves the offset as it is.
    if (direction == 1)
        mSlideOffset = 2 * mScreenWidth;
    else if (direction == 2)
        mSlideOffset = -2 * mScreenWidth;
    // Call this once per screen object: the list is made here and freed only in the destructor.
    mImages = new CEngineImageBase(app->mResource, app);
    // A screen shows without the pictures it could not load; the log names them.
    if (!mImages->Load(layout))
    {
        for (const std::string& picture : mImages->mFailedImages)
            app->LogErrorToFile("Cannot load " + picture + " of the screen " + layout +
                                ": the picture is missing or damaged");
    }
}

void CBaseMenu::ReadPoles()
{
    // Rectangles in this class are four numbers in the order x, width, y, height. The layout gives
    // the place of the poles, while their size is overwritten below with that of the column
    // picture.
    GetEntryRect(mLeftPole, "stolb_left");
    GetEntryRect(mRightPole, "stolb_right");
    int32_t map = 0;
    int32_t stage = 1;
    CurrentPlace(&map, &stage);
    // Without a profile the map stays 0, so the first column is measured. A missing picture gives
    // poles of size 0.
    const MemoryImage* pole =
        mApp ? mApp->mStageImages[mApp->mCurrentStage].mColumns[map] : nullptr;
    const int32_t width = pole ? pole->mWidth : 0;
    const int32_t height = pole ? pole->mHeight : 0;
    mLeftPole[1] = width;
    mLeftPole[3] = height;
    mRightPole[1] = width;
    mRightPole[3] = height;
}

void CBaseMenu::LoadBoard()
{
    // These come from the application's pictures, not from the screen's layout, so the destructor
    // here does not release them.
    mBoard = GetAppImage("back_menu");
    GetAppEntryRect(mBoardRect, "back_menu");
    mSmallButton = GetAppImage("btn_small");
    GetAppEntryRect(mSmallButtonRect, "btn_small");
}

const char* CBaseMenu::GetText(const char* key)
{
    // Callers must expect null: SetupButton then leaves the label empty, and DrawLine and
    // DrawWrapped draw nothing.
    if (!mApp || !mApp->mResource)
        return nullptr;
    return mApp->mResource->GetText(key);
}

const char* CBaseMenu::GetTextAndRect(const char* key, int32_t rect[4])
{
    GetEntryRect(rect, key);
    return GetText(key);
}

MemoryImage* CBaseMenu::GetImage(const char* name)
{
    return mImages ? mImages->GetImage(name) : nullptr;
}

MemoryImage* CBaseMenu::GetAppImage(const char* name)
{
    if (!mApp || !mApp->mAppImages)
        return nullptr;
    return mApp->mAppImages->GetImage(name);
}

int32_t CBaseMenu::GetEntryRect(int32_t rect[4], const char* name)
{
    // Without pictures the result is -1 and the rectangle is not written, so it keeps what the
    // caller put there.
    return mImages ? mImages->GetEntryRect(name, rect) : -1;
}

int32_t CBaseMenu::GetAppEntryRect(int32_t rect[4], const char* name)
{
    if (!mApp || !mApp->mAppImages)
        return -1;
    return mApp->mAppImages->GetEntryRect(name, rect);
}

int32_t CBaseMenu::GetAppFrameDelay(const char* name)
{
    if (!mApp || !mApp->mAppImages)
        return 0;
    return mApp->mAppImages->GetFrameDelay(name);
}

void CBaseMenu::RemoveButtons(WidgetManager* manager, ButtonWidget* const* buttons, int32_t count)
{
    // The buttons leave the manager but stay alive. DeleteButtons frees them and belongs after
    // this, since the manager was given plain pointers to them.
    for (int32_t i = 0; i < count; ++i)
    {
        if (buttons[i])
            manager->RemoveWidget(buttons[i]);
    }
}

void CBaseMenu::DeleteButtons(ButtonWidget** buttons, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        delete buttons[i];
        // Clearing the slot lets a second call, or the delete in MakeButton, meet null instead of
        // a freed button.
        buttons[i] = nullptr;
    }
}

void CBaseMenu::SetupButton(ButtonWidget* button, int32_t rect[4], const char* entryName,
                            Font* font, const char* captionKey)
{
    GetEntryRect(rect, entryName);
    // A label set beforehand wins over the text of the layout.
    if (button->mLabel.empty())
    {
        const char* text = GetText(captionKey ? captionKey : entryName);
        if (text)
            button->mLabel = text;
    }
    // A picture button only gets its cells here; PlaceButton gives it its place and size. The rest
    // of the method is for buttons that are text alone.
    if (button->mButtonImage)
    {
        CutPictureCells(button);
        return;
    }
    const int32_t labelWidth = font ? font->StringWidth(button->mLabel) : 0;
    // The text is centred in its entry and the button shrinks to it: an entry at x 100, 200 wide,
    // with a label of 120 becomes x 140, width 120. A label wider than the entry keeps the left
    // edge and runs out to the right. The caller's rectangle is changed along with the button.
    if (labelWidth < rect[1])
        rect[0] += (rect[1] - labelWidth) / 2;
    rect[1] = labelWidth;
    rect[3] = font ? font->GetHeight() : 0;
    button->Resize(mSlideOffset + rect[0], rect[2], rect[1], rect[3]);
}

void CBaseMenu::CutPictureCells(ButtonWidget* button)
{
    if (!button->mButtonImage)
        return;
    // The picture holds three cells side by side: normal, pointer over, pressed. The division
    // drops a remainder, so a width of 100 gives cells of 33 and leaves the last column unused.
    const int32_t third = button->mButtonImage->mWidth / 3;
    const int32_t height = button->mButtonImage->mHeight;
    button->mNormalRect = Rect(0, 0, third, height);
    button->mOverRect = Rect(third, 0, third, height);
    button->mDownRect = Rect(2 * third, 0, third, height);
}

ButtonWidget* CBaseMenu::MakeButton(ButtonWidget*& slot, int32_t id, Image* picture,
                                    WidgetManager* manager)
{
    // The former button of the slot is freed, so it must have left its manager before this call.
    delete slot;
    auto* button = new ButtonWidget(id, this);
    slot = button;
    button->SetFont(FONT_GENERAL);
    button->SetColor(ButtonWidget::ColorLabel, Color(255, 255, 255, 215));
    button->SetColor(ButtonWidget::ColorLabelHilite, Color(255, 255, 255));
    button->SetColor(ButtonWidget::ColorLabelPressed, Color(245, 245, 245));
    button->mFrameNoDraw = true;
    // May be null, which makes SetupButton treat the button as text alone.
    button->mButtonImage = picture;
    button->SetHandCursor(true);
    if (manager)
        manager->AddWidget(button);
    return button;
}

void CBaseMenu::MakeEntryButton(ButtonWidget*& slot, int32_t id, Image* picture,
                                WidgetManager* manager, int32_t rect[4], const char* entryName,
                                const char* captionKey)
{
    // MakeButton has to run first, because SetupButton looks at the picture to choose between
    // cells and text.
    SetupButton(MakeButton(slot, id, picture, manager), rect, entryName, FONT_GENERAL, captionKey);
}

void CBaseMenu::PlaceButton(ButtonWidget* button, const int32_t entry[4], const int32_t picture[4])
{
    if (!button)
        return;
    // The place comes from the layout entry, the size from the picture's rectangle, whose width
    // covers all three cells.
    const int32_t cell = static_cast<int32_t>(static_cast<uint32_t>(picture[1]) / 3u);
    button->Resize(entry[0] + mSlideOffset, entry[2], cell, picture[3]);
}

void CBaseMenu::PlaceAt(Widget* widget, const int32_t rect[4])
{
    if (widget)
        widget->Resize(rect[0] + mSlideOffset, rect[2], rect[1], rect[3]);
}

void CBaseMenu::RemoveOwnButtonWhenRemoved(WidgetManager* manager, ButtonWidget* button)
{
    // The qualified call runs this class's version, so an override of RemovedFromManager can use
    // this helper without calling itself again.
    CBaseMenu::RemovedFromManager(manager);
    if (button)
        manager->RemoveWidget(button);
}

void CBaseMenu::PressOnEnter(char character, int32_t id)
{
    // Enter takes the same way as a press of the button with this id.
    if (character == '\r')
        ButtonDepress(id);
}

void CBaseMenu::OpenPlayWhenStageStill(uint8_t& startPending, int32_t screenId)
{
    if (!startPending || !mApp)
        return;
    // The request stays pending while the stage is changing, so this has to be called again until
    // it goes through.
    if (mApp->mDecorParallax && mApp->mDecorParallax->mStageSwitching)
        return;
    // Cleared before the switch, so that a later call cannot open the play screen twice.
    startPending = 0;
    mApp->SwitchScreen(1, GameApp::kScreenGame, screenId, -1);
    if (MusicInterface* music = mApp->mMusicInterface)
    {
        // Fades out the first stage track found playing and looks no further.
        for (int32_t track = 1; track <= GameApp::kStages; ++track)
        {
            if (music->IsPlaying(track))
            {
                music->FadeOut(track, false, 0.02);
                break;
            }
        }
    }
}

void CBaseMenu::DrawPicture(Graphics* g, Image* picture, const int32_t rect[4])
{
    if (picture)
        g->DrawImage(picture, rect[0] + mSlideOffset, rect[2]);
}

void CBaseMenu::DrawLine(Graphics* g, Font* font, const char* text, const int32_t rect[4])
{
    if (!font || !text)
        return;
    g->SetFont(font);
    g->DrawString(text, rect[0] + mSlideOffset, rect[2]);
}

void CBaseMenu::DrawWrapped(Graphics* g, Font* font, const char* text, const int32_t rect[4],
                            int32_t lineSpacing, int32_t justification)
{
    if (!font || !text)
        return;
    g->SetFont(font);
    WriteWordWrapped(g, Rect(rect[0] + mSlideOffset, rect[2], rect[1], rect[3]), text, lineSpacing,
                     justification);
}

void CBaseMenu::Update()
{
    Widget::Update();
    const int32_t count = mUpdateCount;
    const bool playing = mApp && mApp->mGame;
    const bool startupGone = !mApp || !mApp->mLoadingMenu;

    // During play this class neither steps nor draws the global particles; DrawBase has the same
    // condition, and the two must agree.
    if (!playing)
        GlobalParticles.Update(count);

    if ((count % kMenuBirdPeriod == 0 && !playing) || (count % kPlayBirdPeriod == 0 && playing))
    {
        if (GameResourcesLoaded && startupGone)
            SpawnFlyingBird();
    }
    if (GameResourcesLoaded && startupGone)
    {
        // Birds still in the air when play is on are hurried along on every update.
        if (playing)
            MenuFlyingBirds.SpeedUp();
        MenuFlyingBirds.Update(count);
    }

    // Both directions are held to 0 and 255, so the tests for the end are sure to be met even from
    // an alpha that is no multiple of the step.
    if (ScreenFadeState == 2)
    {
        if (ScreenFadeAlpha > 0)
            ScreenFadeAlpha = std::max(ScreenFadeAlpha - kFadeStep, 0);
        if (ScreenFadeAlpha == 0)
            ScreenFadeState = 0;
    }
    else if (ScreenFadeState == 1)
    {
        if (ScreenFadeAlpha < 255)
            ScreenFadeAlpha = std::min(ScreenFadeAlpha + kFadeStep, 255);
        if (ScreenFadeAlpha == 255)
            ScreenFadeState = 0;
    }

    // Entering ends when the offset reaches 0, closing when the screen is two widths away; either
    // clears its flag and stops the slide. The offset is not set to the goal, so a screen comes to
    // rest exactly at 0 only if kSlideStep divides twice the screen width.
    if (mSlideDirection == 1)
    {
        mSlideOffset -= kSlideStep;
        if (mSlideOffset <= -2 * mScreenWidth && mClosing)
            mClosing = 0, mSlideDirection = 0;
        else if (mSlideOffset <= 0 && mEntering)
            mEntering = 0, mSlideDirection = 0;
    }
    else if (mSlideDirection == 2)
    {
        mSlideOffset += kSlideStep;
        if (mSlideOffset >= 0 && mEntering)
            mEntering = 0, mSlideDirection = 0;
        else if (mSlideOffset >= 2 * mScreenWidth && mClosing)
            mClosing = 0, mSlideDirection = 0;
    }

    mWires.Update(count);

    if (OptionCustomCursor && GameResourcesLoaded && GameCursorIndex >= kFirstAnimatedCursor &&
        GameCursorIndex < kGameCursorCount && count % kCursorFramePeriod == 0)
    {
        // A picture without cells counts as one, so its frame stays 0. The frame is shared by all
        // screens, like the cursor itself.
        const MemoryImage* cursor = GameCursorImages[GameCursorIndex];
        if (cursor && ++GameCursorFrame >= std::max(cursor->mNumRows * cursor->mNumCols, 1))
            GameCursorFrame = 0;
    }

    // Only the turned drawing in DrawPoles uses the angles, so they rest without Option3D.
    if (Option3D)
        StepSway();
}

void CBaseMenu::StepSway()
{
    for (int32_t pole = 0; pole < 2; ++pole)
    {
        // The crown crosses its range of 0.5 in about 250 updates, the front leaves theirs of 0.06
        // in about 200 and the back leaves theirs of 0.05 in about 250.
        Sway(mCrownAngle[pole], mCrownRising[pole], 0.2f, -0.3f, 0.002f);
        Sway(mFrontAngle[pole], mFrontRising[pole], 0.03f, -0.03f, 0.0003f);
        Sway(mBackAngle[pole], mBackRising[pole], 0.03f, -0.02f, 0.0002f);
    }
}

void CBaseMenu::SpawnFlyingBird()
{
    if (MenuFlyingBirds.Count() > kMaxMenuBirds)
        return;
    const bool playing = mApp && mApp->mGame;
    int32_t style = 1;
    // One menu bird in three on average has style 2; during play the style is 1 and no number is
    // drawn for it.
    if (!playing && Rand() % 3 == 1)
        style = 2;
    if (MenuFlyingBirds.mSlotLimit == 0)
        MenuFlyingBirds.mSlotLimit = kMaxMenuBirds;
    float x = -10.0f;
    if (Rand() % 3 == 1)
    {
        // About a third of the birds start 10 beyond the right edge, with the style negated; the
        // others start at -10 with a positive style.
        x = static_cast<float>((mApp ? mApp->mWidth : 0) + 10);
        style = -style;
    }
    const int32_t colour = Rand() % 8;
    // Heights from 30 to 249.
    const int32_t y = Rand() % 220 + 30;
    MenuFlyingBirds.Init(style, x, static_cast<float>(y), colour);
}

void CBaseMenu::Draw(Graphics* g)
{
    DrawBase(g, true);
}

void CBaseMenu::DrawBase(Graphics* g, bool moving)
{
    const bool playing = mApp && mApp->mGame;
    // The order sets the depth: birds and particles lie behind the poles, the layout pictures
    // cover the poles, and the fade covers everything. Without moving, only the birds are left
    // out.
    if (moving && GameResourcesLoaded && (!mApp || !mApp->mLoadingMenu))
        MenuFlyingBirds.Draw(g, 0);
    if (!playing)
        GlobalParticles.Draw(g);
    // A right pole at x 0 stands for a screen without poles; AddBaseHoles and AddBaseStillState
    // read it the same way.
    if (mApp && mRightPole[0] != 0)
        DrawPoles(g);
    if (mImages)
        mImages->Draw(g, mSlideOffset, 0);
    if (mApp && ScreenFadeState != 0)
    {
        g->SetColor(Color(0, 0, 0, ScreenFadeAlpha));
        g->FillRect(0, 0, mApp->mWidth, mApp->mHeight);
    }
}

bool CBaseMenu::AddStillUnderlayState(StillPicture::State& /*state*/, bool* /*whole*/) const
{
    // As in AddBaseStillState, false says that no still picture can stand for the screen.
    return false;
}

void CBaseMenu::AddUnderlayHoles(std::vector<Rect>& holes) const
{
    AddBaseHoles(holes);
}

void CBaseMenu::DrawStillUnderlay(Graphics* g, bool moving)
{
    DrawBase(g, moving);
}

void CBaseMenu::AddBaseHoles(std::vector<Rect>& holes) const
{
    // The birds may be anywhere in their flight, so their areas are left open under the same
    // condition by which DrawBase draws them.
    if (GameResourcesLoaded && (!mApp || !mApp->mLoadingMenu))
        MenuFlyingBirds.AddFootprints(holes, 0);
    // Without Option3D the palms do not turn and need no holes. The stage is checked because it
    // indexes the stage pictures below.
    if (!Option3D || !mApp || mRightPole[0] == 0 || mApp->mCurrentStage < 0 ||
        mApp->mCurrentStage >= GameApp::kStageRecords)
        return;
    // The swaying palms, turned about their middles (DrawPoles): the squares they reach at
    // any angle, a pixel wider for float positions.
    const StageImages& images = mApp->mStageImages[mApp->mCurrentStage];
    const int32_t lx = mLeftPole[0] + mSlideOffset;
    const int32_t rx = mRightPole[0] + mSlideOffset;
    const int32_t ly = mLeftPole[2];
    const int32_t ry = mRightPole[2];
    // The same middles as the DrawRotated calls in DrawPoles, including the 40 for the left leaf
    // against 20 for the others.
    const struct
    {
        const MemoryImage* mImage;
        int32_t mX;
        int32_t mY;
    } palms[] = {{images.mPalmLeavesBack, lx + 20, ly},  {images.mPalmLeavesBack, rx + 20, ry},
                 {images.mPalmLeavesFront, lx + 20, ly}, {images.mPalmLeavesFront, rx + 20, ry},
                 {images.mPalmLeaf, lx + 40, ly},        {images.mPalmLeaf, rx + 20, ry}};
    for (const auto& palm : palms)
    {
        if (!palm.mImage)
            continue;
        // Half the diagonal is the furthest a corner gets from the middle: a picture of 60 x 80
        // gives 50, a reach of 52 and a square with sides of 104.
        const double half = std::hypot(palm.mImage->mWidth, palm.mImage->mHeight) / 2;
        const int32_t reach = static_cast<int32_t>(std::ceil(half)) + 2;
        holes.emplace_back(palm.mX - reach, palm.mY - reach, 2 * reach, 2 * reach);
    }
}

bool CBaseMenu::AddBaseStillState(StillPicture::State& state) const
{
    const bool playing = mApp && mApp->mGame;
    const bool birdsDrawn = GameResourcesLoaded && (!mApp || !mApp->mLoadingMenu);
    // Particles count only outside play, when DrawBase draws them. The later returns of false come
    // after values were added, so the caller must drop the state then.
    if (!mApp || (!playing && !GlobalParticles.mEmitters.empty()) || ScreenFadeState != 0)
        return false;
    auto add = [&state](int64_t value) { state.push_back(value); };
    auto image = [&state](const MemoryImage* picture) { StillPicture::AddImage(state, picture); };
    add(mSlideOffset), add(playing), add(birdsDrawn);
    if (mRightPole[0] != 0)
    {
        const CDecorParallax* background = mApp->mDecorParallax;
        const int32_t stage = mApp->mCurrentStage;
        // A stage change blends the palms with an alpha that the state does not hold, so there is
        // no still picture meanwhile.
        if ((background && background->mStageSwitching) || stage < 0 ||
            stage >= GameApp::kStageRecords)
            return false;
        const StageImages& images = mApp->mStageImages[stage];
        // The palms that sway every update are drawn in holes of their own (AddBaseHoles),
        // whatever their angles.
        int32_t map = 0;
        int32_t place = 1;
        // The commas run from left to right, so CurrentPlace has filled map and place before they
        // are added. Whether there is a profile counts too, since the pole shifts depend on it.
        add(CurrentPlace(&map, &place)), add(map), add(place);
        for (int32_t i = 0; i < 4; ++i)
            add(mLeftPole[i]), add(mRightPole[i]);
        add(stage), add(Option3D);
        for (const MemoryImage* picture : {images.mPalmShadow, images.mPalmLeavesBack,
                                           images.mPalmLeavesFront, images.mPalmLeaf})
            image(picture);
        for (const MemoryImage* column : images.mColumns)
            image(column);
    }
    if (mImages)
    {
        for (int32_t slot = 0; slot < mImages->mCount; ++slot)
        {
            const MemoryImage* picture = mImages->mImages[slot];
            // Skipped pictures add nothing; the slot number added for the others shows which ones
            // were drawn.
            if (!mImages->mVisible[slot] || !picture)
                continue;
            const CImageListEntry& entry = mImages->mEntries[slot];
            // Pictures in other modes may change by themselves, so one visible picture of that
            // sort rules out a still screen.
            if (entry.mMode != CImageListEntry::kStatic)
                return false;
            add(slot), add(entry.mX), add(entry.mY), add(mImages->mFrames[slot]);
            image(picture);
        }
    }
    return true;
}

void CBaseMenu::DrawPoles(Graphics* g)
{
    const int32_t o = mSlideOffset;
    const int32_t lx = mLeftPole[0] + o;
    const int32_t ly = mLeftPole[2];
    const int32_t rx = mRightPole[0] + o;
    const int32_t ry = mRightPole[2];
    int32_t map = 0;
    int32_t stage = 1;
    const bool hasProfile = CurrentPlace(&map, &stage);
    // Stages count from 1 and the table from 0.
    const int32_t dl = hasProfile ? PoleOffsetTable[stage - 1][0] : 0;
    const int32_t dr = hasProfile ? PoleOffsetTable[stage - 1][1] : 0;

    const CDecorParallax* background = mApp->mDecorParallax;
    if (background && background->mStageSwitching)
    {
        const StageImages& images =
            mApp->mStageImages[std::clamp(background->mNewStage, 0, GameApp::kStages - 1)];
        // The new stage's decoration fades in while the old picture fades out.
        g->SetColor(Color(255, 255, 255, 255 - background->mSwitchAlpha));
        // The tint must be switched off again before the return below, or later pictures would be
        // drawn half clear as well.
        g->SetColorizeImages(true);
        DrawAt(g, images.mPalmShadow, lx - 138, ly + 498);
        DrawAt(g, images.mPalmShadow, rx - 138, ry + 498);
        DrawAt(g, images.mPalmLeavesBack, lx - 130, ly - 70);
        DrawAt(g, images.mPalmLeavesBack, rx - 130, ry - 70);
        DrawAt(g, images.mColumns[map], lx + dl, ly);
        DrawAt(g, images.mColumns[map], rx + dr, ry);
        DrawAt(g, images.mPalmLeavesFront, lx - 100, ly - 70);
        DrawAt(g, images.mPalmLeavesFront, rx - 100, ry - 70);
        DrawAt(g, images.mPalmLeaf, lx + 40, ly - 70);
        DrawAt(g, images.mPalmLeaf, rx + 20, ry - 70);
        g->SetColorizeImages(false);
        return;
    }

    const StageImages& images = mApp->mStageImages[mApp->mCurrentStage];
    // Drawn from back to front: shadow, back leaves, column, front leaves, single leaf. The column
    // hides the middle of the back leaves and is itself covered by the front ones.
    DrawAt(g, images.mPalmShadow, lx - 138, ly + 498);
    DrawAt(g, images.mPalmShadow, rx - 138, ry + 498);
    if (Option3D)
    {
        // Turned pictures are placed by their middle and fixed ones by their corner, which is why
        // the offsets of the two branches differ. A change here needs the same change in the palm
        // list of AddBaseHoles.
        DrawRotated(g, images.mPalmLeavesBack, mBackAngle[0], lx + 20, ly);
        DrawRotated(g, images.mPalmLeavesBack, mBackAngle[1], rx + 20, ry);
    }
    else
    {
        DrawAt(g, images.mPalmLeavesBack, lx - 150, ly - 40);
        DrawAt(g, images.mPalmLeavesBack, rx - 150, ry - 40);
    }
    if (hasProfile)
    {
        DrawAt(g, images.mColumns[map], lx + dl, ly);
        DrawAt(g, images.mColumns[map], rx + dr, ry);
    }
    else
    {
        DrawAt(g, images.mColumns[0], lx, ly);
        DrawAt(g, images.mColumns[0], rx, ry);
    }
    if (Option3D)
    {
        DrawRotated(g, images.mPalmLeavesFront, mFrontAngle[0], lx + 20, ly);
        DrawRotated(g, images.mPalmLeavesFront, mFrontAngle[1], rx + 20, ry);
        DrawRotated(g, images.mPalmLeaf, mCrownAngle[0], lx + 40, ly);
        DrawRotated(g, images.mPalmLeaf, mCrownAngle[1], rx + 20, ry);
    }
    else
    {
        DrawAt(g, images.mPalmLeavesFront, lx - 140, ly - 40);
        DrawAt(g, images.mPalmLeavesFront, rx - 140, ry - 40);
        DrawAt(g, images.mPalmLeaf, lx - 20, ly - 40);
        DrawAt(g, images.mPalmLeaf, rx - 20, ry - 40);
    }
}

void CBaseMenu::MouseDown(int32_t x, int32_t y, int32_t clickCode)
{
    if (clickCode <= 0)
        return;
    // The same condition under which the birds are drawn, so that birds not yet shown cannot be
    // hit.
    if (!GameResourcesLoaded || (mApp && mApp->mLoadingMenu))
        return;
    const float pointX = static_cast<float>(x);
    const float pointY = static_cast<float>(y);
    // Each of the three gets the click, whether or not an earlier one was hit.
    MenuFlyingBirds.HitTest(pointX, pointY, false);
    WireFlyOffBirds.HitTest(pointX, pointY, false);
    mWires.Click(x, y);
}

} // namespace Vela
