/*
 * Shows the help pages and plays a small shooting demonstration that needs no input. The
 * constructor loads pictures, places and texts and sets the demonstration up; after that Update
 * places the controls, advances the demonstration and the icons, and Draw paints the result from
 * back to front. mShownMode ties the page together: the arrows change it, and the title, first
 * text, picture and checkbox follow it. Gun 0 runs a cycle of sweeping, firing and reloading
 * controlled by mShotInFlight, while gun 1 stands still and swaps its two colours. Positions are
 * kept without the screen's slide, and mSlideOffset is added when something is placed or drawn.
 */
#include "game/screens/CHelpMenu.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/BirdImages.h"
#include "game/play/RandSpread.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace Vela
{

namespace
{

// This table and the next are indexed by the game mode, 0 to 2, so a mode must be checked before
// it is used here.
const char* const kModeTitles[3] = {"adventure", "arcade", "actions"};
const char* const kFirstBlocks[3] = {"help_txt_1", "help_txt_1_2", "help_txt_1_3"};
const char* const kIconEntries[3] = {"bonus1", "bonus2", "bonus3"};
const char* const kIconOverlays[3] = {"rainbow_tr", "bird_bomb_tr", "rock_tr"};
const int32_t kIconColours[3] = {1, 3, 5};
// Counted in updates: the icon animations move on one frame every seventh update.
constexpr int32_t kIconPeriod = 7;
constexpr int32_t kIconShift = 7;
constexpr int32_t kTextLineSpacing = 12;

// The demonstration's guns turn about this point of their picture.
constexpr int32_t kPivotX = 21;
constexpr int32_t kPivotY = 50;
// Their queue slot stands below them.
constexpr int32_t kSlotX = 5;
constexpr int32_t kSlotY = 55;
constexpr int32_t kMuzzle = 45;
constexpr float kShotSpeed = 8;
// In radians, about 75 degrees to either side of straight up.
constexpr double kAimLimit = 1.32;
constexpr int32_t kAimY = 10;
constexpr int32_t kSweepStart = 200;
constexpr int32_t kSweepRight = 400;
constexpr int32_t kSweepStep = 4;
constexpr int32_t kGun1AimX = 540;
constexpr int32_t kFireFramePeriod = 10;
constexpr int32_t kDemoColours = 7;
constexpr float kDemoBirdSize = CBird::kSize;
// The loaded bird's picture is larger than the bird: it turns about its middle.
constexpr float kLoadedCentre = 23;

// The small bird icon of a colour.
MemoryImage* SmallBird(int32_t colour)
{
    // The colour is used as an index unchecked, so callers must pass a valid one.
    return GameImages.mGunBirds[CGameImages::kGunS][colour];
}

} // namespace

CHelpMenu::CHelpMenu(GameApp* app, int32_t direction, const char* layout, int32_t openedFrom)
    : mOpenedFrom(openedFrom)
{
    SetUpScreen(app, direction, layout);
    ReadPoles();
    mCheckBox = GetImage("check_box");
    LoadBoard();
    mHowTo1 = GetAppImage("img_how1");
    GetAppEntryRect(mHowTo1Rect, "img_how1");
    mHowTo2 = GetAppImage("img_how2");
    GetAppEntryRect(mHowTo2Rect, "img_how2");
    mHowTo3 = GetAppImage("img_how3");
    GetAppEntryRect(mHowTo3Rect, "img_how3");
    GetEntryRect(mPreviousRect, "<");
    GetEntryRect(mNextRect, ">");
    GetEntryRect(mCheckBoxRect, "check_box");
    // Set before SetModeTexts, which leaves the title alone when the help is opened before a new
    // game.
    mTitle = openedFrom == kBeforeNewGame ? GetText("how_play") : nullptr;
    mShownMode = GameMode;
    SetModeTexts(mShownMode);
    GetEntryRect(mTitleRect, "mode_tit");
    GetEntryRect(mCoinRect, "monetka");
    for (int32_t icon = 0; icon < 3; ++icon)
    {
        GetEntryRect(mIconRects[icon], kIconEntries[icon]);
        mIconOverlays[icon] = GetAppImage(kIconOverlays[icon]);
    }

    SetUpDemo();

    // An unknown mode falls back to the first mode's text. The block is read here as well because
    // SetModeTexts returns early before a new game.
    const int32_t mode = mShownMode >= 0 && mShownMode < 3 ? mShownMode : 0;
    GetEntryRect(mTextRects[0], "help_txt_1");
    mTexts[0] = GetText(kFirstBlocks[mode]);
    for (int32_t block = 1; block < kTextBlocks; ++block)
    {
        char key[16];
        // Blocks 1 to 4 use the keys help_txt_2 to help_txt_5, the same for every mode; only block
        // 0 depends on the mode.
        std::snprintf(key, sizeof(key), "help_txt_%d", block + 1);
        mTexts[block] = GetTextAndRect(key, mTextRects[block]);
    }
    // Random starting frames keep the three birds from moving in unison.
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

void CHelpMenu::SetUpDemo()
{
    int32_t rect[4] = {};
    GetEntryRect(rect, "gun1");
    // Entry rectangles are stored as x, width, y, height, so the top edge is element 2.
    mGunX[0] = rect[0];
    mGunY[0] = rect[2];
    GetEntryRect(rect, "gun2");
    mGunX[1] = rect[0];
    mGunY[1] = rect[2];
    for (int32_t index = kGun0Loaded; index <= kGun1Next; ++index)
    {
        CBird& bird = mDemoBirds[index];
        bird.color = Rand() % kDemoColours;
        bird.angle = 0;
        bird.state = CBird::kQueued;
    }
    mDemoBirds[kGun0Loaded].loaded = true;
    mDemoBirds[kGun1Loaded].loaded = true;
    for (int32_t gun = 0; gun < 2; ++gun)
    {
        CBird& next = mDemoBirds[gun == 0 ? kGun0Next : kGun1Next];
        next.x = static_cast<float>(mGunX[gun] + kSlotX);
        next.y = static_cast<float>(mGunY[gun] + kSlotY);
    }
    // The shot's slot stays unused until FireDemoBird copies a bird into it.
    mDemoBirds[kShot].state = CBird::kRemoved;
    mShotInFlight = 0;
    mAimX[0] = kSweepStart;
    mAimX[1] = kGun1AimX;
    // The loaded birds get their position and velocity from aiming, so both guns must be aimed
    // once the gun places are known.
    AimDemoGun(0, mAimX[0], kAimY);
    AimDemoGun(1, mAimX[1], kAimY);
    // Gun 0 starts at 200 moving left, so it reaches 0 after 50 updates and fires on the next one.
    mSweepingLeft = 1;
}

void CHelpMenu::AimDemoGun(int32_t gun, int32_t targetX, int32_t targetY)
{
    if (gun < 0 || gun > 1)
        return;
    const int32_t pivotX = mGunX[gun] + kPivotX;
    const int32_t pivotY = mGunY[gun] + kPivotY;
    // A target level with or below the pivot is refused, which also keeps the division below from
    // having a zero divisor.
    if ((gun == 0 && mShotInFlight) || targetY >= pivotY)
        return;
    float dirX = static_cast<float>(targetX - pivotX);
    float dirY = static_cast<float>(targetY - pivotY);
    NormalizeVector(dirX, dirY, 1.0f);
    // Zero is straight up and positive is to the left: a target 100 left of the pivot and 100
    // above it gives atan(1), about 0.785.
    const double angle =
        std::atan(static_cast<double>(pivotX - targetX) / static_cast<double>(pivotY - targetY));
    CBird& loaded = mDemoBirds[gun == 0 ? kGun0Loaded : kGun1Loaded];
    // Beyond the limit the gun keeps its last accepted angle, and the loaded bird keeps its place
    // and velocity.
    if (std::fabs(angle) < kAimLimit)
    {
        mGunAngle[gun] = angle;
        // A bird's position is its picture's top left corner, and 23 is half of the loaded
        // picture. Aiming straight up puts the corner at pivotX - 23 and pivotY - 68, with a
        // velocity of 0 and -8.
        loaded.x = static_cast<float>(pivotX - 23) + kMuzzle * dirX;
        loaded.y = static_cast<float>(pivotY - 23) + kMuzzle * dirY;
        loaded.vx = kShotSpeed * dirX;
        loaded.vy = kShotSpeed * dirY;
    }
    loaded.angle = static_cast<float>(mGunAngle[gun]);
}

void CHelpMenu::FireDemoBird()
{
    // While this is set the sweep stops and AimDemoGun ignores gun 0.
    mShotInFlight = 1;
    mReloadCountdown = mReloadDelay;
    CBird& shot = mDemoBirds[kGun0Loaded];
    CBird& next = mDemoBirds[kGun0Next];
    shot.state = CBird::kFlying;
    shot.StartScale(0.5f, 1.6f, 1.0f, 0);
    // The fired bird must be copied out before its slot is overwritten with the reloaded one
    // below. The copy keeps the velocity that the last aiming gave it.
    mDemoBirds[kShot] = shot;

    // Aiming is suspended until the reload ends, so the new bird takes over velocity, place and
    // angle from the old one here.
    next.vx = shot.vx;
    next.vy = shot.vy;
    CBird reloaded = next;
    reloaded.x = shot.x;
    reloaded.y = shot.y;
    // The new bird starts from nothing, and MoveDemoBird then changes its size step by step.
    reloaded.width = 0;
    reloaded.height = 0;
    reloaded.angle = static_cast<float>(mGunAngle[0]);
    reloaded.ResetScale(1.0f);
    reloaded.loaded = true;
    // This still refers to gun 0's loaded slot, not to the bird in flight.
    shot = reloaded;

    next.width = 0;
    next.height = 0;
    // The queue gets its new colour only after the old one has gone into the barrel with the copy
    // above.
    next.color = Rand() % kDemoColours;
    next.ResetScale(1.0f);
}

void CHelpMenu::MoveDemoBird(CBird& bird)
{
    const float step = bird.scaleStep;
    bool done = false;
    // The mode tells which way each side goes: 1 grows both, 2 widens and flattens, 3 narrows and
    // heightens, 4 shrinks both. A side that reaches its target first waits for the other. In
    // other modes the size stays as it is.
    switch (bird.scaleMode)
    {
        case 1:
            if (bird.width < bird.targetWidth)
                bird.width += step;
            if (bird.height < bird.targetHeight)
                bird.height += step;
            done = bird.width >= bird.targetWidth && bird.height >= bird.targetHeight;
            break;
        case 2:
            if (bird.width < bird.targetWidth)
                bird.width += step;
            if (bird.height > bird.targetHeight)
                bird.height -= step;
            done = bird.width >= bird.targetWidth && bird.height <= bird.targetHeight;
            break;
        case 3:
            if (bird.width > bird.targetWidth)
                bird.width -= step;
            if (bird.height < bird.targetHeight)
                bird.height += step;
            done = bird.width <= bird.targetWidth && bird.height >= bird.targetHeight;
            break;
        case 4:
            if (bird.width > bird.targetWidth)
                bird.width -= step;
            if (bird.height > bird.targetHeight)
                bird.height -= step;
            done = bird.width <= bird.targetWidth && bird.height <= bird.targetHeight;
            break;
        default:
            return;
    }
    if (!done)
        return;
    // A step can overshoot: from 44 by 2 toward 45 gives 46, which is set back to 45 here.
    bird.width = bird.targetWidth;
    bird.height = bird.targetHeight;
    // Without a pending reset the mode stays set, and later calls find the bird already at its
    // target.
    if (bird.resetPending)
    {
        bird.resetPending = false;
        bird.scaleMode = 0;
    }
}

bool CHelpMenu::BounceDemoBird(CBird& bird)
{
    // StepDemo has already moved the bird, so this looks ahead to the next move. With x 76 and vx
    // -8 the next x is 68, and 68 - 4 is below 70, so the bounce starts: vx becomes 68 - 70 = -2
    // and the next move ends at 74. The call after that move sets vx to 8.
    const float next = bird.x + bird.vx;
    // The flag stops a second bounce from starting during the short step, when the bird is still
    // close to the wall.
    if (next - 4 < kDemoWallX && !bird.bounced)
    {
        bird.bounceVx = bird.vx;
        // This one step lands the bird where the wall throws it back.
        bird.vx = next - kDemoWallX;
        bird.bounced = true;
        if (bird.state == CBird::kFlying)
        {
            switch (Rand() % 3)
            {
                case 0:
                    mApp->PlaySample(SOUND_STOLB_0);
                    break;
                case 1:
                    mApp->PlaySample(SOUND_STOLB_1);
                    break;
                default:
                    mApp->PlaySample(SOUND_STOLB_2);
                    break;
            }
        }
        return true;
    }
    // The short step is over: the saved velocity returns reversed, and the tilt is mirrored to
    // match the new direction.
    if (bird.bounced)
    {
        bird.bounced = false;
        bird.vx = -bird.bounceVx;
        bird.angle = -bird.angle;
    }
    return false;
}

bool CHelpMenu::IsDemoBirdGone(CBird& bird)
{
    // The margins let a bird leave the left and top edges completely before it counts as gone.
    if (bird.x > 800 || bird.x < -86 || bird.y > 600 || bird.y < -86)
    {
        // This check also plays a sound, so the caller must stop asking about a bird once it is
        // gone; StepDemo marks it removed at once.
        if (bird.state == CBird::kFlying)
            mApp->PlaySample(SOUND_OUT_SCREEN);
        return true;
    }
    return false;
}

void CHelpMenu::StepDemo()
{
    // One round runs from 0 right to 400 and back to 0, 100 steps of 4 each way, and the shot is
    // fired at the left end. Turning round at the right end takes an update without movement.
    if (!mShotInFlight)
    {
        int32_t& aim = mAimX[0];
        if (aim >= kSweepRight && !mSweepingLeft)
            mSweepingLeft = 1;
        else if (!mSweepingLeft)
            aim += kSweepStep;
        else if (aim <= 0)
        {
            mSweepingLeft = 0;
            FireDemoBird();
        }
        else
            aim -= kSweepStep;
        // On the update that fires, this call does nothing, because FireDemoBird has just set
        // mShotInFlight.
        AimDemoGun(0, aim, kAimY);
    }
    AimDemoGun(1, mAimX[1], kAimY);

    // The countdown starts at 0, so the first swap comes on the first update; later ones follow
    // every 101 updates, 100 to count down and one to swap. Only the colours change places, so the
    // birds keep their positions.
    if (mSwapCountdown == 0)
    {
        mSwapCountdown = mSwapInterval;
        std::swap(mDemoBirds[kGun1Loaded].color, mDemoBirds[kGun1Next].color);
    }
    else
    {
        --mSwapCountdown;
    }

    CBird& shot = mDemoBirds[kShot];
    // A bird fired earlier in this same update already makes its first move here.
    if (shot.state == CBird::kFlying)
    {
        shot.x += shot.vx;
        shot.y += shot.vy;
    }

    // The reload of 130 updates has room for 13 frames of the fire animation. A strip of up to 13
    // frames therefore ends the reload itself, and a longer one is cut off by the countdown below.
    if (mReloadCountdown > 0 && mUpdateCount % kFireFramePeriod == 0)
    {
        // The strip of colour 0 gives the length for whatever colour is loaded, so the strips need
        // equal frame counts.
        if (++mFireFrame >= FrameCountOf(ColourStrip(CGameImages::kGun, 0)))
        {
            mReloadCountdown = 0;
            mFireFrame = 0;
            // The gun is released by the reload, whether or not the shot has left the screen.
            mShotInFlight = 0;
        }
    }
    StepIcons();
    if (mReloadCountdown > 0 && --mReloadCountdown == 0 && mShotInFlight)
    {
        // A fire animation longer than the reload must not leave the gun still for good.
        mFireFrame = 0;
        mShotInFlight = 0;
    }

    MoveDemoBird(mDemoBirds[kGun0Loaded]);
    MoveDemoBird(mDemoBirds[kGun0Next]);
    if (shot.state == CBird::kFlying)
    {
        MoveDemoBird(shot);
        // Must follow the move above, since the bounce works out the velocity for the next update.
        BounceDemoBird(shot);
        if (IsDemoBirdGone(shot))
            shot.state = CBird::kRemoved;
    }
}

MemoryImage* CHelpMenu::ModePicture(const int32_t** rect) const
{
    // Picture and place are chosen together, and the rectangle is set on every path, so the caller
    // can use it without a check.
    if (mShownMode == 1)
    {
        *rect = mHowTo2Rect;
        return mHowTo2;
    }
    if (mShownMode == 2 && mHowTo3)
    {
        *rect = mHowTo3Rect;
        return mHowTo3;
    }
    *rect = mHowTo1Rect;
    return mHowTo1;
}

void CHelpMenu::SetModeTexts(int32_t mode)
{
    if (mOpenedFrom == kBeforeNewGame)
        return;
    if (mode < 0 || mode > 2)
    {
        // The first text block keeps its previous content here; only the title disappears.
        mTitle = nullptr;
        return;
    }
    mTitle = GetText(kModeTitles[mode]);
    mTexts[0] = GetText(kFirstBlocks[mode]);
}

void CHelpMenu::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    // Opened before a new game the button starts it; elsewhere it goes back.
    const bool beforeNewGame = mOpenedFrom == kBeforeNewGame;
    MakeEntryButton(mOk, kOk, mSmallButton, manager, mOkRect, "ok",
                    beforeNewGame ? nullptr : "back");
    if (!beforeNewGame)
    {
        MakeButton(mPrevious, kPrevious, nullptr, manager)->mLabel.assign(1, '<');
        MakeButton(mNext, kNext, nullptr, manager)->mLabel.assign(1, '>');
    }
    if (!mCheckBox)
        return;
    // The screen can be added to a manager again, so the checkbox of the previous time is freed
    // first.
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
    // The controls leave the manager but stay owned by the screen, and the destructor frees them.
    // Some may be null, such as the arrows before a new game.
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
        // Placed on every update so that the checkbox moves with the sliding screen.
        mDontShow->Resize(mCheckBoxRect[0] + mSlideOffset, mCheckBoxRect[2], mCheckBoxRect[1] / 2,
                          mCheckBoxRect[3]);
        const CPlayerProfile* profile = ProfileList.GetCurrent();
        if (profile && mShownMode >= 0 && mShownMode < CPlayerProfile::kModes)
        {
            // The arrows change the mode without touching the checkbox, so its tick is brought in
            // line with the profile here.
            const bool off = profile->mHelpOff[mShownMode] != 0;
            if (mDontShow->mChecked != off)
                mDontShow->SetChecked(off, false);
        }
    }
    PlaceButton(mOk, mOkRect, mSmallButtonRect);
    PlaceAt(mPrevious, mPreviousRect);
    PlaceAt(mNext, mNextRect);
}

void CHelpMenu::StepIcons()
{
    if (mUpdateCount % kIconPeriod != 0)
        return;
    if (++mCoinFrame >= FrameCountOf(GameImages.mCoin))
        mCoinFrame = 0;
    // One counter drives the three overlays and the first one sets its length, so they need equal
    // frame counts.
    if (++mOverlayFrame >= FrameCountOf(mIconOverlays[0]))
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
    StepDemo();
    // ButtonDepress only sets mStartPending; the change to the play screen is left to this call,
    // repeated on each update.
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
        // The bird goes first, shifted 7 up and to the left of the icon's place, and the overlay
        // is drawn on top of it.
        if (MemoryImage* bird = SmallBird(kIconColours[icon]))
            g->DrawImageCel(bird, x - kIconShift, y - kIconShift, mIconFrames[icon]);
        if (mIconOverlays[icon])
            g->DrawImageCel(mIconOverlays[icon], x, y, mOverlayFrame);
    }
}

void CHelpMenu::DrawDemoBird(const CBird& bird, Graphics* g)
{
    MemoryImage* image =
        ColourPicture(bird.loaded ? CGameImages::kGlow : CGameImages::kPlain, bird.color);
    if (!image)
        return;
    const float s = static_cast<float>(mSlideOffset);
    // Only the loaded picture has animation rows.
    const int32_t row = bird.loaded ? bird.animCounter : 0;
    // Birds that fly or change size need scaling; a queued bird at rest takes the plain rotated
    // path below, and a removed one is not drawn.
    if ((bird.state == CBird::kQueued && bird.scaleMode != 0) || bird.state == CBird::kFlying)
    {
        Transform transform;
        // Scaling comes before turning, so the bird is squeezed along its own axes and not along
        // the screen's.
        transform.Scale(bird.width / kDemoBirdSize, bird.height / kDemoBirdSize);
        transform.RotateRad(bird.angle);
        // A loaded bird scales about its middle. A plain one keeps its bottom edge in place: at
        // half height its centre lies three quarters of the bird's size down, so it grows upward
        // out of its slot.
        if (bird.loaded)
            g->DrawImageTransformCel(image, bird.x + kLoadedCentre + s, bird.y + kLoadedCentre, 0,
                                     row, transform);
        else
            g->DrawImageTransform(image, transform, bird.x + kDemoBirdSize / 2 + s,
                                  bird.y + kDemoBirdSize - bird.height / 2);
    }
    else if (bird.state == CBird::kQueued)
    {
        if (bird.loaded)
            g->DrawImageRotatedCelF(image, bird.x + s, bird.y, 0, row, bird.angle, kLoadedCentre,
                                    kLoadedCentre);
        else
            g->DrawImageRotated(image, bird.x + (kDemoBirdSize - bird.width) / 2 + s,
                                bird.y + kDemoBirdSize - bird.height, bird.angle);
    }
}

void CHelpMenu::DrawDemo(Graphics* g)
{
    const int32_t s = mSlideOffset;
    const int32_t loadedOf[2] = {kGun0Loaded, kGun1Loaded};
    const int32_t nextOf[2] = {kGun0Next, kGun1Next};
    for (int32_t gun = 0; gun < 2; ++gun)
    {
        // The barrel takes the colour of the bird loaded in it, so gun 1's barrel changes with
        // each swap. Gun 1 does not fire and stays on frame 0.
        if (MemoryImage* barrel = ColourStrip(CGameImages::kGun, mDemoBirds[loadedOf[gun]].color))
            g->DrawImageRotatedCel(barrel, mGunX[gun] + s, mGunY[gun], 0, gun == 0 ? mFireFrame : 0,
                                   mGunAngle[gun], kPivotX, kPivotY);
    }
    DrawDemoBird(mDemoBirds[kGun0Loaded], g);
    DrawDemoBird(mDemoBirds[kGun1Loaded], g);
    // The order of these passes matters: the slot's tile lies under the waiting bird, and the
    // highlight and the gun's base lie over it.
    for (int32_t gun = 0; gun < 2; ++gun)
    {
        const CBird& next = mDemoBirds[nextOf[gun]];
        if (GameImages.mTileGun)
            g->DrawImage(GameImages.mTileGun, static_cast<int32_t>(next.x) - 6 + s,
                         static_cast<int32_t>(next.y) - 4);
    }
    DrawDemoBird(mDemoBirds[kGun0Next], g);
    DrawDemoBird(mDemoBirds[kGun1Next], g);
    for (int32_t gun = 0; gun < 2; ++gun)
    {
        const CBird& next = mDemoBirds[nextOf[gun]];
        if (GameImages.mBlick)
            g->DrawImage(GameImages.mBlick, static_cast<int32_t>(next.x) + 4 + s,
                         static_cast<int32_t>(next.y));
    }
    for (int32_t gun = 0; gun < 2; ++gun)
    {
        if (GameImages.mMainGun)
            g->DrawImage(GameImages.mMainGun, mGunX[gun] - 13 + s, mGunY[gun] + 38);
    }
    // Drawn last so that the shot passes in front of both guns.
    DrawDemoBird(mDemoBirds[kShot], g);
}

void CHelpMenu::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    DrawPicture(g, mBoard, mBoardRect);
    const int32_t* pictureRect = nullptr;
    MemoryImage* picture = ModePicture(&pictureRect);
    DrawPicture(g, picture, pictureRect);
    g->SetColor(Color(0, 0, 0));
    DrawWrapped(g, FONT_GENERAL_BLACK, mTitle, mTitleRect, 0, 0);
    DrawDemo(g);
    DrawIcons(g);
    g->SetColor(Color(255, 255, 255));
    for (int32_t block = 0; block < kTextBlocks; ++block)
        DrawWrapped(g, FONT_TUTORIAL, mTexts[block], mTextRects[block], kTextLineSpacing, 0);
    DrawWrapped(g, FONT_STAT_WHITE, mDontShowText, mDontShowRect, -1, 0);
    // The wires come last and hang over the board, the demonstration and the texts.
    mWires.Draw(g, mSlideOffset);
}

void CHelpMenu::KeyChar(char character)
{
    PressOnEnter(character, kOk);
}

void CHelpMenu::ButtonDepress(int32_t id)
{
    // Once a start is pending, further presses are ignored, so neither the mode nor the target can
    // change while the background moves.
    if (IsSliding() || mStartPending)
        return;
    mApp->PlaySample(SOUND_BUTTON);
    switch (id)
    {
        case kOk:
            if (mOpenedFrom == kBeforeNewGame)
            {
                // With a play screen already present, no second start is requested.
                if (mApp->GetScreen(GameApp::kScreenGame))
                    break;
                const CPlayerProfile* profile = ProfileList.GetCurrent();
                const int32_t mode = GameMode;
                // The background moves to the profile's stage in this mode. Without a profile or a
                // valid mode it stays put, but the start still goes ahead.
                if (profile && mode >= 0 && mode < CPlayerProfile::kModes)
                    mApp->MoveBackgroundToStage(profile->mCurrentStage[mode]);
                mStartPending = 1;
            }
            else if (mOpenedFrom == kFromGameMenu)
            {
                // The -1 is the return mode of CGameMenu that resumes the level, so the way back
                // to play stays open after the help.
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
            mShownMode = PreviousMode(mShownMode);
            SetModeTexts(mShownMode);
            break;
        case kNext:
            mShownMode = NextMode(mShownMode);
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
    // Stored per profile and per mode. PlaceControls reads the same flag on the next update, so a
    // tick that was not stored here would be undone. Without a profile the press only makes a
    // sound.
    if (id == kDontShow && profile && mShownMode >= 0 && mShownMode < CPlayerProfile::kModes)
        profile->mHelpOff[mShownMode] = checked ? 1 : 0;
}

} // namespace Vela
