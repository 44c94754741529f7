/*
 * Paints the play screen from back to front: background and lower board, then the list or grid
 * board, the gun, flying birds, panels, and effects on top. Parts that seldom change are drawn
 * through kept records, and those are valid only as long as the values describing them cover what
 * the drawing code reads. Almost everything is shifted by mSlideOffset, so the screen can slide as
 * a whole. The aim guide is the exception to plain painting, as it flies a bird along the shot's
 * path while drawing.
 */
#include "game/play/CGame.h"

#include "framework/fonts/Font.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/KeptMixes.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/StillPicture.h"
#include "framework/graphics/Transform.h"
#include "game/play/BirdImages.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/CLevelVariant.h"
#include "game/play/CParticleSystem.h"
#include "game/play/PlayState.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameOptions.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"
#include "game/shell/StageImages.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace Vela
{

namespace
{

constexpr int32_t kStageWithOffsets = 3;
constexpr int32_t kAimGuideSteps = 270;
// Both reaches are squared distances: 300 is about 17 pixels and 430 about 21.
constexpr float kGuideReachChain = 300.0f;
constexpr float kGuideReachGrid = 430.0f;

float Squared(float dx, float dy)
{
    return dx * dx + dy * dy;
}

} // namespace

// Lists as numbers what the still layer is painted from, so that two equal lists mean the same
// picture. Whatever DrawBoardUnder newly paints from needs a value here too, or a stale picture
// could stay on screen.
bool CGame::AddStillUnderlayState(StillPicture::State& state, bool* whole) const
{
    *whole = false;
    if (!AddBaseStillState(state))
        return false;
    const bool board = GameMode != kArcade && !mChains.empty();
    // Recorded even when there is no board, so a screen without one differs from a screen with
    // one.
    state.push_back(board);
    if (!board)
        return true;
    auto add = [&state](int64_t value) { state.push_back(value); };
    // The address alone would miss a new image placed where an old one was, so the serial, size
    // and change count are listed with it.
    add(reinterpret_cast<intptr_t>(BoardImage1)), add(BoardImageSerial);
    if (BoardImage1)
        add(BoardImage1->mWidth), add(BoardImage1->mHeight), add(BoardImage1->mChangeCount);
    const StageImages* stage = CurrentStageImages();
    add(reinterpret_cast<intptr_t>(stage));
    if (!stage)
        return true;
    for (const MemoryImage* connector : stage->mConnectors)
        StillPicture::AddImage(state, connector);
    for (const CTrackTile& mark : mConnectorMarks)
    {
        int32_t x = 0;
        int32_t y = 0;
        // Copies the bits instead of converting, because 10.25 and 10.5 would both turn into 10
        // and a small move would go unnoticed.
        std::memcpy(&x, &mark.x, sizeof(x));
        std::memcpy(&y, &mark.y, sizeof(y));
        add(mark.type), add(x), add(y);
    }
    return true;
}

// The condition matches the board flag in AddStillUnderlayState; the two have to change together.
void CGame::DrawStillUnderlay(Graphics* g, bool moving)
{
    DrawBase(g, moving);
    if (GameMode != kArcade && !mChains.empty())
        DrawBoardUnder(g);
}

// The order of the calls is the stacking order. The underlaid flag is cleared as it is read, so it
// covers one draw only and has to be set again for the next.
void CGame::Draw(Graphics* g)
{
    // The stage background may have drawn this part already, with its own kept picture.
    if (!std::exchange(mUnderlaid, false))
        DrawStillUnderlay(g, true);
    const bool listMode = GameMode != kArcade;
    // In list mode without chains nothing more is drawn, not even the gun or the panels.
    if (listMode && mChains.empty())
        return;
    if (listMode)
        DrawListBoard(g);
    else
        DrawArcadeBoard(g);

    const int32_t s = mSlideOffset;
    const CLevelVariant& variant = CurrentVariant();
    if (MemoryImage* deflector = GameImages.mDempher)
    {
        for (const CDeflector& d : variant.mDeflectors)
            g->DrawImageCel(deflector, d.mX + s, d.mY, mDeflectorFrame);
    }
    if (MemoryImage* arrow = GameImages.mDempherArrow)
    {
        for (const CDeflector& d : variant.mDeflectors)
        {
            Transform transform;
            transform.RotateRad(d.mAngle);
            g->DrawImageTransformCel(arrow, static_cast<float>(d.mX + s + 17),
                                     static_cast<float>(d.mY + 17), 0, mDeflectorFrame, transform);
        }
    }
    if (GoldPointIndex >= 0 && static_cast<size_t>(GoldPointIndex) < variant.mCoinPoints.size() &&
        !mLosing && !mTimers[kTimerNext].IsRunning() && GameImages.mCoin)
    {
        const CCoinPoint& coin = variant.mCoinPoints[static_cast<size_t>(GoldPointIndex)];
        // A coin point is the middle of a square of 36 pixels, so 18 is taken off to get its
        // corner.
        g->DrawImageCel(GameImages.mCoin, coin.mX + s - 18, coin.mY - 18, GoldFrame);
    }
    // The gun stands still most of the time, over pixels that do not change. Every draw from
    // here on sets the colour it uses: the one the board left (a bonus bird's glow, new every
    // frame) would only make the gun and the panels look changed to their kept draws.
    g->SetColor(Color(255, 255, 255));
    g->DrawKept([this](Graphics& kept) { mGun.Draw(&kept); });
    for (const CBird& bird : mFlyingBirds)
        bird.Draw(g);
    PlayFlyingBirds.Draw(g, s);
    if (mTimers[kTimerHelp].IsRunning())
        DrawAimGuide(g);
    // The panels and their texts change now and then: most frames leave them as they were.
    g->SetColor(Color(255, 255, 255));
    // HudStill also stores this frame's values, so it is called once per draw and before
    // HudInputs. The first frame after a change is drawn directly; recording starts when two
    // frames in a row agree.
    if (HudStill())
        g->DrawKept(mHudRecord, HudInputs(), [this](Graphics& kept) { DrawHud(&kept); });
    else
        DrawHud(g);

    if (DebugPointsOverlay)
    {
        g->SetColor(Color(255, 0, 0));
        for (const CCoinPoint& coin : variant.mCoinPoints)
            g->DrawRect(coin.mX - 18, coin.mY - 18, 36, 36);
    }
    if (LossSnapshot)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, LossSnapshotAlpha));
        g->DrawImage(LossSnapshot, s, 0);
        g->SetColorizeImages(false);
    }
    mScorePopups.Draw(g);
    GlobalParticles.Draw(g);
    for (const Diamond& diamond : mDiamonds)
    {
        const int32_t x = static_cast<int32_t>(diamond.mX);
        const int32_t y = static_cast<int32_t>(diamond.mY);
        if (GameImages.mGlow)
            g->DrawImage(GameImages.mGlow, x + s - 18, y - 18);
        if (diamond.mImage)
            g->DrawImageCel(diamond.mImage, x + s, y, diamond.mFrame);
    }
    // Waits until the slide is over, as DrawOverlay fills from the corner of the screen and knows
    // nothing of the slide offset.
    if ((mInactive || mPauseDim != 0) && s == 0)
        DeferOverlay(2);
    mFadingText.Draw(g);
}

void CGame::DrawBoardUnder(Graphics* g)
{
    const int32_t s = mSlideOffset;
    if (BoardImage1)
        g->DrawImage(BoardImage1, s, 0);
    const StageImages* stage = CurrentStageImages();
    if (stage)
    {
        for (const CTrackTile& mark : mConnectorMarks)
        {
            // The type is used as an index into the stage's connector pictures, so marks outside
            // that range are passed over.
            if (mark.type < 0 || mark.type >= StageImages::kConnectors)
                continue;
            if (MemoryImage* connector = stage->mConnectors[mark.type])
                g->DrawImageF(connector, mark.x + static_cast<float>(s) + 13, mark.y + 30.5f);
        }
    }
}

// Draws the target with the danger level as its cel, then one of two pairs of eyes: the plain
// eyes, shifted by their own offsets, while the alarm is hidden, and the animated alarm eyes in
// the other states.
void CGame::DrawListWatcher(Graphics* g, const DangerWatcher& watcher)
{
    const int32_t s = mSlideOffset;
    MemoryImage* target = mHudImages[kImageFinalTarget];
    MemoryImage* eye = mHudImages[kImageFinalEye];
    MemoryImage* alarm = mHudImages[kImageEyeAlarm];
    if (target)
        g->DrawImageCel(target, watcher.mX + s, watcher.mY, watcher.mDangerLevel);
    if (watcher.mState == DangerWatcher::kHidden)
    {
        if (!eye)
            return;
        g->DrawImage(eye, watcher.mEye1X + static_cast<int32_t>(watcher.mEye1OffsetX) + s,
                     watcher.mEye1Y + static_cast<int32_t>(watcher.mEye1OffsetY));
        g->DrawImage(eye, watcher.mEye2X + static_cast<int32_t>(watcher.mEye2OffsetX) + s,
                     watcher.mEye2Y + static_cast<int32_t>(watcher.mEye2OffsetY));
        return;
    }
    if (!alarm)
        return;
    const bool fading = watcher.mState == DangerWatcher::kAppearing ||
                        watcher.mState == DangerWatcher::kDisappearing;
    // Only the two passing states use the watcher's alpha. Colouring is switched off again below,
    // or whatever is drawn next would be tinted as well.
    if (fading)
    {
        g->SetColor(Color(255, 255, 255, watcher.mAlpha));
        g->SetColorizeImages(true);
    }
    g->DrawImageCel(alarm, watcher.mEye1X + s - 10, watcher.mEye1Y - 10, watcher.mFrameA);
    g->DrawImageCel(alarm, watcher.mEye2X + s - 10, watcher.mEye2Y - 10, watcher.mFrameB);
    if (fading)
        g->SetColorizeImages(false);
}

// Stacks watchers, chains, reverse birds and the end runner, with the upper board image last so
// that tubes cover the birds passing through them.
void CGame::DrawListBoard(Graphics* g)
{
    const int32_t s = mSlideOffset;
    // The watcher looks the same for seconds at a time.
    for (const DangerWatcher& watcher : mWatchers)
        g->DrawKept([this, &watcher](Graphics& kept) { DrawListWatcher(&kept, watcher); });

    for (const CChain& chain : mChains)
    {
        if (!chain.mInUse)
            continue;
        if (Option3D)
            chain.Draw(g);
        else
            chain.DrawPlain(g);
    }
    for (const CBird& bird : mReverseBirds)
    {
        if (Option3D)
            bird.Draw(g);
        else
            bird.DrawPlain(g);
    }
    // The runner shows only on a finished level with runs left, and gives way to a loss or to the
    // change of level.
    if (mEndRunsLeft != 0 && mFinished && !mTimers[kTimerNext].IsRunning() && !mLosing)
    {
        MemoryImage* spark = GameImages.mSparkTrail;
        if (Option3D)
        {
            mEndRunner.Draw(g);
            // The point's index is also the cel, so each place in the trail has its own picture.
            for (int32_t j = 0; spark && j < kTrailPoints; ++j)
                g->DrawImageCelF(spark, mEndRunnerTrail[j].x + 13, mEndRunnerTrail[j].y + 28, 0, j);
        }
        else
        {
            mEndRunner.DrawPlain(g);
            for (int32_t j = 0; spark && j < kTrailPoints; ++j)
                g->DrawImageCel(spark, static_cast<int32_t>(mEndRunnerTrail[j].x - 5),
                                static_cast<int32_t>(mEndRunnerTrail[j].y + 10), j);
        }
    }
    // Without tubes the board over the birds stays empty: drawing it would change nothing.
    if (BoardImage2 && !mTubeParts.empty())
        g->DrawImage(BoardImage2, s, 0);
}

// Draws the deadline between the two poles with its warnings and alarm eyes, and then the grid
// over it. Only the first watcher is used, and one stage shifts most pieces by offsets of its own.
void CGame::DrawArcadeBoard(Graphics* g)
{
    const int32_t s = mSlideOffset;
    const StageImages* stage = CurrentStageImages();
    const bool stage3 = mApp && mApp->mCurrentStage == kStageWithOffsets;
    if (!mWatchers.empty() && stage)
    {
        const DangerWatcher& w = mWatchers.front();
        const int32_t xL = mLeftPole[0];
        const int32_t halfL = static_cast<int32_t>(static_cast<uint32_t>(mLeftPole[1]) / 2u);
        const int32_t quarterL = static_cast<int32_t>(static_cast<uint32_t>(mLeftPole[1]) / 4u);
        const int32_t xR = mRightPole[0];
        const bool on = w.mState == DangerWatcher::kOn;
        if (on)
        {
            // While the alarm is on, the deadline glows with mRunnerAlpha as its grey level. Both
            // the draw mode and the colouring are put back before the warnings, which are drawn
            // normally.
            g->SetDrawMode(1);
            g->SetColor(Color(mRunnerAlpha, mRunnerAlpha, mRunnerAlpha, 255));
            g->SetColorizeImages(true);
        }
        if (MemoryImage* tile = stage->mDeadline)
        {
            // The stage with offsets has three tiles fewer and starts 10 pixels further right: an
            // index of 10 gives 7 tiles there and 10 elsewhere.
            const int32_t tiles = stage3 ? w.mIndex - 3 : w.mIndex;
            for (int32_t i = 0; i < tiles; ++i)
                g->DrawImage(tile, i * tile->mWidth + halfL + xL + s + (stage3 ? 25 : 15),
                             w.mEye1Y + 14);
        }
        if (on)
        {
            g->SetColorizeImages(false);
            g->SetDrawMode(0);
        }
        if (MemoryImage* warning = stage->mWarning)
        {
            g->DrawImage(warning, w.mEye1X + s + (stage3 ? 24 : 7), w.mEye1Y + 7);
            g->DrawImage(warning, w.mEye2X + s + (stage3 ? -11 : 7), w.mEye2Y + 7);
        }
        if (MemoryImage* connector = stage->mDeadlineConnector)
        {
            g->DrawImageMirror(connector, halfL + xL + s + (stage3 ? 22 : 8), w.mEye1Y + 5, true);
            g->DrawImageMirror(connector, quarterL + xR + s + (stage3 ? -18 : -8), w.mEye2Y + 5,
                               false);
        }
        const int32_t dx1 = stage3 ? 15 : 0;
        const int32_t dx2 = stage3 ? -17 : 0;
        MemoryImage* alarm = mHudImages[kImageEyeAlarm];
        if (w.mState == DangerWatcher::kAppearing || w.mState == DangerWatcher::kDisappearing)
        {
            if (alarm)
            {
                g->SetColor(Color(255, 255, 255, w.mAlpha));
                g->SetColorizeImages(true);
                g->DrawImageCel(alarm, w.mEye1X + s + dx1, w.mEye1Y, w.mFrameA);
                g->DrawImageCel(alarm, w.mEye2X + s + dx2, w.mEye2Y, w.mFrameB);
                g->SetColorizeImages(false);
            }
        }
        else if (on)
        {
            if (GameImages.mSparkTrail)
                g->DrawImageCel(GameImages.mSparkTrail, mDeadlineRunnerX + s - (stage3 ? 20 : 0),
                                mDeadlineRunnerY, mAlarmFrame);
            if (alarm)
            {
                g->DrawImageCel(alarm, w.mEye1X + s + dx1, w.mEye1Y, w.mFrameA);
                g->DrawImageCel(alarm, w.mEye2X + s + dx2, w.mEye2Y, w.mFrameB);
            }
        }
    }
    // The grid's birds share their fractions of a pixel, a colour at a time.
    const KeptMixes::Repeating repeating;
    // Grid birds use the plain drawing whatever Option3D says, unlike the chains.
    for (const std::vector<CBird>& row : mGridRows)
    {
        for (const CBird& bird : row)
            bird.DrawPlain(g);
    }
}

// Collects the panels' changing values as numbers and compares them with those of the previous
// call. Every call replaces the stored values, so a second call in the same frame would always
// report that nothing changed.
bool CGame::HudStill()
{
    std::vector<int64_t>& now = mHudNow;
    now.clear();
    uint32_t fill = 0;
    // Compared by its bits, so even a change of less than a pixel counts as one.
    std::memcpy(&fill, &mProgressFill, sizeof(fill));
    now.insert(now.end(), {int64_t{mSlideOffset}, int64_t{mFinished}, int64_t{fill}});
    const auto add = [&now](const char* text, size_t size)
    {
        for (size_t i = 0; i < size && text[i] != 0; ++i)
            now.push_back(text[i]);
        // The closing 0 keeps neighbouring texts apart; without it "12" followed by "3" would
        // equal "1" followed by "23".
        now.push_back(0);
    };
    add(mLevelTitle, sizeof(mLevelTitle));
    add(mLivesText, sizeof(mLivesText));
    add(mCoinsText, sizeof(mCoinsText));
    add(mScoreText.c_str(), mScoreText.size());
    const bool still = now == mHudShown;
    // Keeps this frame's values and leaves the old vector in mHudNow, whose memory the next call
    // uses again.
    mHudShown.swap(now);
    return still;
}

// Builds on the values HudStill has just stored and adds what changes rarely: places, pictures and
// fonts. Anything new that DrawHud reads belongs in one of the two, or the kept panels will not
// follow it.
std::vector<int64_t> CGame::HudInputs() const
{
    std::vector<int64_t> inputs(mHudShown);
    for (const int32_t(&rect)[4] : mHudRects)
        inputs.insert(inputs.end(), std::begin(rect), std::end(rect));
    for (const MemoryImage* image : mHudImages)
        StillPicture::AddImage(inputs, image);
    for (const Font* font : {FONT_GENERAL_BLACK, FONT_NUMBER_SMALL})
        inputs.push_back(static_cast<int64_t>(reinterpret_cast<intptr_t>(font)));
    // The glyphs' pictures (and the screen's) are named by the recorder's key, not here: any
    // picture made, deleted or changed since takes the draw down again.
    inputs.push_back(static_cast<int64_t>(MemoryImage::PictureChanges()));
    return inputs;
}

void CGame::DrawHud(Graphics* g)
{
    const int32_t s = mSlideOffset;
    for (int32_t panel : {kImageStatLeft, kImageStatRight})
    {
        // The panel rectangles hold left, width, top, height in that order, so index 2 is the top
        // edge and index 1 the width.
        const int32_t* rect = mHudRects[panel == kImageStatLeft ? kRectStatLeft : kRectStatRight];
        if (MemoryImage* image = mHudImages[panel])
            g->DrawImage(image, rect[0] + s, rect[2]);
    }
    const int32_t* bar = mHudRects[kRectProgress];
    if (mHudImages[kImageProgress] && !mFinished)
    {
        // The bar grows by cutting the picture, not by stretching it: a fill of 57.8 shows its
        // left 57 pixels.
        g->DrawImage(mHudImages[kImageProgress], bar[0] + s, bar[2],
                     Rect(0, 0, static_cast<int32_t>(mProgressFill), bar[3]));
    }
    else if (mFinished && mHudImages[kImageProgressFinal])
    {
        const int32_t* full = mHudRects[kRectProgressFinal];
        g->DrawImage(mHudImages[kImageProgressFinal], full[0] + s, full[2]);
    }

    g->SetColor(Color(0, 0, 0));
    if (FONT_GENERAL_BLACK)
    {
        g->SetFont(FONT_GENERAL_BLACK);
        const int32_t* rect = mHudRects[kRectStage];
        WriteWordWrapped(g, Rect(rect[0] + s, rect[2], rect[1], rect[3]), mLevelTitle, 0, 0);
    }
    if (FONT_NUMBER_SMALL)
    {
        g->SetFont(FONT_NUMBER_SMALL);
        const int32_t* scores = mHudRects[kRectScores];
        WriteWordWrapped(g, Rect(scores[0] + s, scores[2], scores[1], scores[3]), mScoreText, 0, 0);
        g->DrawString(mLivesText, mHudRects[kRectLives][0] + s, mHudRects[kRectLives][2]);
        g->DrawString(mCoinsText, mHudRects[kRectGold][0] + s, mHudRects[kRectGold][2]);
    }
}

void CGame::DrawOverlay(Graphics* g)
{
    const int32_t width = mApp ? mApp->mWidth : mWidth;
    const int32_t height = mApp ? mApp->mHeight : mHeight;
    g->SetColor(Color(0, 0, 0, mPauseDim));
    g->FillRect(0, 0, width, height);
    if (!FONT_GENERAL)
        return;
    g->SetFont(FONT_GENERAL);
    const int32_t textWidth = FONT_GENERAL->StringWidth(mPauseText);
    // The text fades in twice as fast as the background darkens: a dim of 100 gives 200. The dim
    // has to stay at 127 or below for this to remain a valid alpha.
    g->SetColor(Color(255, 255, 255, 2 * mPauseDim));
    g->DrawString(mPauseText, (width - textWidth) / 2, height / 2);
}

// Plays the shot ahead within a single draw, for at most 270 steps, and ends at the first obstacle
// or off the field. AimGuideBird itself is moved, so each call starts from where the bird stands
// and leaves it where the flight ended.
void CGame::DrawAimGuide(Graphics* g)
{
    CBird& guide = AimGuideBird;
    const float s = static_cast<float>(mSlideOffset);
    // The guide's dots are the first cel of the aim-guide bird.
    MemoryImage* dot = KindIcon(CBird::kAimGuide);
    const CLevelVariant& variant = CurrentVariant();
    for (int32_t step = 0; step < kAimGuideSteps; ++step)
    {
        // Dots and obstacle tests share the even steps from 4 on, which leaves room before the gun
        // and gives at most 133 dots.
        if (step > 2 && step % 2 == 0)
        {
            if (dot)
            {
                g->SetColor(guide.glowColor);
                g->SetColorizeImages(true);
                g->DrawImageCel(dot, static_cast<int32_t>(s + guide.x + 19),
                                static_cast<int32_t>(guide.y + 19), 0);
                g->SetColorizeImages(false);
            }
            if (GameMode != kArcade)
            {
                for (CChain& chain : mChains)
                {
                    if (chain.mInUse && chain.HitByShot(*this, CChain::kAimProbe))
                        return;
                }
                for (const Diamond& diamond : mDiamonds)
                {
                    if (Squared(diamond.mX - guide.x, diamond.mY - guide.y) < kGuideReachChain)
                        return;
                }
                for (const CDeflector& d : variant.mDeflectors)
                    guide.TakeDeflector(d);
                if (GoldPointIndex >= 0 &&
                    static_cast<size_t>(GoldPointIndex) < variant.mCoinPoints.size())
                {
                    const CCoinPoint& coin =
                        variant.mCoinPoints[static_cast<size_t>(GoldPointIndex)];
                    // The coin's middle is turned into its corner first, so that it is measured
                    // from the same point as the bird's own position.
                    if (Squared(static_cast<float>(coin.mX - 18) - guide.x,
                                static_cast<float>(coin.mY - 18) - guide.y) < kGuideReachChain)
                        return;
                }
            }
            else
            {
                for (const std::vector<CBird>& row : mGridRows)
                {
                    for (const CBird& bird : row)
                    {
                        // Birds that have left the board state no longer stop a shot, so they do
                        // not stop the guide.
                        if (bird.state == CBird::kOnBoard &&
                            Squared(bird.x - guide.x, bird.y - guide.y) < kGuideReachGrid)
                            return;
                    }
                }
            }
        }
        if (guide.IsOffField())
            return;
        // Only the wall the guide is flying toward is tested.
        if (guide.vx < 0)
            guide.BounceLeftWall();
        else
            guide.BounceRightWall();
        // A step that bounced is not moved on here as well.
        if (!guide.bounced)
        {
            guide.x += guide.vx;
            guide.y += guide.vy;
        }
    }
}

} // namespace Vela
