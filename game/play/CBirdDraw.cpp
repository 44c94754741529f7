/*
 * Draws a bird from the fields that the update steps leave behind, without changing it. Draw picks
 * the picture and its transform from state, kind and animMode, while DrawPlain uses unrotated
 * pictures and has the arcade poses. Both add the slide offset of the play screen to x and hand
 * over to DrawIcons at the end, except for eaters and painters on a path. The choice of strip and
 * counter must match the stepping code, since a counter is meaningful just for the strip it was
 * stepped against.
 */
#include "game/play/CBird.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform.h"
#include "game/play/BirdImages.h"
#include "game/play/PathDirections.h"
#include "game/play/PlayState.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameState.h"

namespace Vela
{

namespace
{

constexpr int32_t kArcade = 1;

// The position's place on the bird's path: its angle and leftward flag, when the bird
// stands between the first point and the last.
bool OnPath(const CBird& bird, float* angle, bool* leftward)
{
    if (bird.pathIndex < 0 || static_cast<size_t>(bird.pathIndex) >= PathDirectionTable.size())
        return false;
    const CPathDirections& directions = PathDirectionTable[static_cast<size_t>(bird.pathIndex)];
    const int32_t index = static_cast<int32_t>(bird.pathPos);
    // The size is made signed before 1 is taken off, so an empty path gives -1 and is refused
    // instead of wrapping to a huge number. The last point itself does not count as on the path.
    if (index < 0 ||
        static_cast<int64_t>(index) >= static_cast<int64_t>(directions.mAngles.size()) - 1)
        return false;
    *angle = directions.mAngles[static_cast<size_t>(index)];
    *leftward = directions.mLeftward[static_cast<size_t>(index)];
    return true;
}

void DrawCelThrough(Graphics* g, MemoryImage* image, const Transform& transform, float x, float y,
                    int32_t row)
{
    if (image)
        g->DrawImageTransformCel(image, x, y, 0, row, transform);
}

// Special birds are strips of their own animation: they show the kind's current cel.
int32_t IconRow(const MemoryImage* image, int32_t kindFrame)
{
    const int32_t frames = FrameCountOf(image);
    // A frame left over from a longer strip falls back to cel 0, so the cel asked for is not past
    // the end.
    return kindFrame >= 0 && kindFrame < frames ? kindFrame : 0;
}

// Blinks off just after a bonus is given, 1070 updates before it expires, and near its end.
bool BonusIconBlinkedOff(int32_t bonusTime)
{
    // Both ends of a window belong to it: the icon is hidden for 19 updates, such as 1049 down to
    // 1031, and shown for the 21 between two windows.
    static constexpr int32_t kOff[][2] = {{21, 39},   {61, 79},    {101, 119},
                                          {951, 969}, {991, 1009}, {1031, 1049}};
    for (const auto& window : kOff)
    {
        if (bonusTime >= window[0] && bonusTime <= window[1])
            return true;
    }
    return false;
}

} // namespace

// Draws eaters and painters on a path first, then shots and queued birds that change size, then
// resting queued birds, then birds on the board, settling or falling. In arcade mode the last
// group gets no body here; DrawPlain has those pictures.
void CBird::Draw(Graphics* g) const
{
    if (state == kRemoved)
        return;
    const float s = static_cast<float>(PlaySlideOffset());
    float a = 0;
    bool f = false;
    const bool onPath = OnPath(*this, &a, &f);

    if ((kind == kEater || kind == kPainter) && onPath)
    {
        Transform transform;
        transform.RotateRad(f ? -a : a);
        // On a leftward stretch the negative height mirrors the picture, and the angle changes
        // sign to go with it.
        transform.Scale(facing * width / kSize, (f ? -height : height) / kSize);
        MemoryImage* icon = KindIcon(kind);
        DrawCelThrough(g, icon, transform, x + 23 + s, y + 23, IconRow(icon, kindFrame));
        return;
    }

    // A queued bird goes through the transform while scaleMode is set, because its size can then
    // differ from 36.
    if (state == kFlying || (state == kQueued && scaleMode != 0))
    {
        Transform transform;
        transform.Scale(width / kSize, height / kSize);
        transform.RotateRad(angle);
        if (!loaded)
        {
            // The centre is set half a height above y + 36, so the bottom edge stays put while the
            // bird grows: y + 27 at height 18 and y + 18 at full size.
            if (MemoryImage* image = ColourPicture(CGameImages::kPlain, color))
                g->DrawImageTransform(image, transform, x + 18 + s,
                                      y - static_cast<float>(static_cast<int32_t>(height) / 2) +
                                          36);
        }
        else
        {
            MemoryImage* image = nullptr;
            bool icon = true;
            // For a rocket, facing holds no direction but picks the picture: 1 its own, 3 the
            // triple rocket's and 4 the ninja's.
            if (kind == kBomb || kind == kRainbow || kind == kDrunk || kind == kRocketBomb ||
                kind == kColorBomb || (kind == kRocket && facing == 1))
                image = KindIcon(kind);
            else if (kind == kNinja || (kind == kRocket && facing == 4))
                image = KindIcon(kNinja);
            else if (kind == kTripleRocket || (kind == kRocket && facing == 3))
                image = KindIcon(kTripleRocket);
            else
            {
                // A plain colour bird shows its pose by animCounter, which Update raises to 2
                // during flight, whereas the special pictures run on kindFrame.
                image = ColourPicture(CGameImages::kGlow, color);
                icon = false;
            }
            DrawCelThrough(g, image, transform, x + 23 + s, y + 23,
                           icon ? IconRow(image, kindFrame) : animCounter);
        }
    }
    else if (state == kQueued)
    {
        // A smaller bird is centred across but stands on the bottom edge: at 20 x 20 it moves 8
        // pixels right and 16 down.
        const float left = x + s + static_cast<float>((36 - static_cast<int32_t>(width)) / 2);
        const float top = y + static_cast<float>(36 - static_cast<int32_t>(height));
        MemoryImage* image = nullptr;
        // The first three cases choose an image for the shared call below. The last one covers a
        // loaded bird of plain colour and draws it directly, leaving image null so that nothing is
        // drawn twice.
        if (!loaded && kind == kPlain)
            image = ColourPicture(CGameImages::kPlain, color);
        else if (!loaded && kind >= kBomb && kind <= kColorBomb)
            image = QueuedKindImage(kind);
        else if (loaded && kind >= kBomb && kind <= kColorBomb)
            image = KindIcon(kind);
        else if (MemoryImage* pose = ColourPicture(CGameImages::kGlow, color))
            g->DrawImageRotatedCelF(pose, x + s, y, 0, animCounter, angle, 23, 23);
        if (image)
        {
            // Rotated about the middle of its cel.
            const Rect cel = image->GetCelRect(0, IconRow(image, kindFrame));
            g->DrawImageRotated(image, left, top, angle, &cel);
        }
    }
    else if ((state == kOnBoard || state == kSettling || state == kFalling) && kind != kCoin)
    {
        // Alpha 0 means no blending at all, not an invisible bird; other values are used as the
        // opacity.
        if (alpha != 0)
        {
            g->SetColor(Color(255, 255, 255, alpha));
            g->SetColorizeImages(true);
        }
        // The rainbow bird turns by its own angle and needs no path, so it is tested before the
        // path birds.
        if (GameMode != kArcade && kind == kRainbow)
        {
            Transform transform;
            transform.Scale(width / kSize, height / kSize);
            transform.RotateRad(angle);
            MemoryImage* image = KindIcon(kRainbow);
            DrawCelThrough(g, image, transform, x + 18 + s, y + 18, IconRow(image, kindFrame));
        }
        else if (GameMode != kArcade && onPath)
        {
            // Level walking and idling reverse the angle on leftward stretches, while the other
            // modes keep it as stored. The flip below is a separate choice, which leaves out only
            // mode 2.
            const bool mirroredTurn = animMode == 0 || animMode == 5;
            Transform transform;
            transform.RotateRad(mirroredTurn && f ? -a : a);
            const bool flipY = f && animMode != 2;
            transform.Scale(facing * width / kSize, (flipY ? -height : height) / kSize);
            switch (animMode)
            {
                case 0:
                {
                    // This condition has to agree with the one in StepWalk, which counts 20 frames
                    // for the fast last bird and 40 for the others.
                    MemoryImage* image = color == kLastBirdColor && pathSpeed > 0.2f
                                             ? GameImages.mBirdCrazy
                                             : ColourStrip(CGameImages::kGunA, color);
                    DrawCelThrough(g, image, transform, x + 18 + s, y + 18, frame);
                    break;
                }
                // One strip serves both ways: StepWalk counts animCounter up in mode 1 and down in
                // mode 3.
                case 1:
                case 3:
                    DrawCelThrough(g, ColourStrip(CGameImages::kGunInA, color), transform,
                                   x + 18 + s, y + 18, animCounter);
                    break;
                case 2:
                    DrawCelThrough(g, ColourStrip(CGameImages::kGunV, color), transform, x + 18 + s,
                                   y + 18, frame);
                    break;
                // Likewise for sitting down and getting up, with animCounter2.
                case 4:
                case 6:
                    DrawCelThrough(g, ColourStrip(CGameImages::kGunInS, color), transform,
                                   x + 18 + s, y + 18, animCounter2);
                    break;
                case 5:
                    DrawCelThrough(g, ColourStrip(CGameImages::kGunS, color), transform, x + 18 + s,
                                   y + 18, animCounter2);
                    break;
                default:
                    break;
            }
        }
        // The colouring belongs to the graphics object, so leaving it on would tint whatever is
        // drawn next.
        if (alpha != 0)
            g->SetColorizeImages(false);
    }
    DrawIcons(g, s);
}

// Draws birds without turning them. Queued and flying birds have no branch here, so nothing but a
// coin's picture can appear for them.
void CBird::DrawPlain(Graphics* g) const
{
    if (state == kRemoved)
        return;
    const float s = static_cast<float>(PlaySlideOffset());
    float a = 0;
    bool f = false;
    const bool onPath = OnPath(*this, &a, &f);

    if ((kind == kEater || kind == kPainter) && onPath)
    {
        if (MemoryImage* icon = KindIcon(kind))
            g->DrawImageMirror(icon, static_cast<int32_t>(x) + static_cast<int32_t>(s),
                               static_cast<int32_t>(y),
                               icon->GetCelRect(0, IconRow(icon, kindFrame)), !f);
        return;
    }

    if ((state == kOnBoard || state == kSettling || state == kFalling) && kind != kCoin)
    {
        if (alpha != 0)
        {
            g->SetColor(Color(255, 255, 255, alpha));
            g->SetColorizeImages(true);
        }
        const Transform identity;
        if (GameMode != kArcade)
        {
            // The last bird is tested first because its colour has its own picture, shown even off
            // the path; a common bird is left out when OnPath fails.
            if (color == kLastBirdColor)
                DrawCelThrough(g, GameImages.mFinalBird, identity, x + 18 + s, y + 18, 0);
            else if (kind == kRainbow)
            {
                if (MemoryImage* image = KindIcon(kRainbow))
                    g->DrawImageCel(image, static_cast<int32_t>(x) + static_cast<int32_t>(s),
                                    static_cast<int32_t>(y), 0, IconRow(image, kindFrame));
            }
            else if (onPath)
                DrawCelThrough(g, ColourStrip(CGameImages::kGunS, color), identity, x + 18 + s,
                               y + 18, 0);
        }
        else if (animMode == 0)
            DrawCelThrough(g, ColourPicture(CGameImages::kGlow, color), identity, x + 23 + s,
                           y + 23, 2);
        else if (animMode == 1)
            DrawCelThrough(g, ColourPicture(CGameImages::kHit, color), identity, x + 23 + s, y + 23,
                           animCounter);
        else if (animMode == 2)
            DrawCelThrough(g, ColourStrip(CGameImages::kGunS, color), identity, x + 23 + s, y + 23,
                           animCounter2);
        if (alpha != 0)
            g->SetColorizeImages(false);
    }
    DrawIcons(g, s);
}

// Draws what a kind adds to the bird. A coin is a picture of its own, shown in any state that gets
// here; other kinds need a bird on the board that is not the last one and is not blinked off.
void CBird::DrawIcons(Graphics* g, float s) const
{
    const int32_t o = BonusIconOffset;
    const int32_t offset = static_cast<int32_t>(s);
    if (kind == kCoin)
    {
        if (MemoryImage* coin = KindIcon(kCoin))
            g->DrawImageCel(coin, static_cast<int32_t>(x + 6) + offset, static_cast<int32_t>(y) + 6,
                            kindFrame);
        return;
    }
    if (kind == kPlain || state != kOnBoard || color == kLastBirdColor ||
        BonusIconBlinkedOff(bonusTime))
        return;
    MemoryImage* icon = KindIcon(kind);
    if (!icon)
        return;
    const int32_t left = static_cast<int32_t>(x + static_cast<float>(o)) + offset;
    const int32_t top = static_cast<int32_t>(y) + o;
    // These kinds are one finished picture and get no tint. The rest are drawn over the shared
    // bonus picture, both coloured with the glow that StepGlow last set.
    switch (kind)
    {
        case 6:
        case 7:
        case 8:
        case 9:
        case 12:
        case 14:
        case 15:
            g->DrawImageCel(icon, left, top, kindFrame);
            return;
        default:
            break;
    }
    g->SetColor(glowColor);
    g->SetColorizeImages(true);
    if (GameImages.mMainBonus)
        g->DrawImageCel(GameImages.mMainBonus, left, top, kindFrame);
    float a = 0;
    bool f = false;
    // Kind 3 turns with the path, so it goes through a transform placed 18 pixels in, half the
    // bird's size. Off the path or in arcade mode it is drawn upright like the others.
    if (kind == 3 && GameMode != kArcade && OnPath(*this, &a, &f))
    {
        Transform transform;
        transform.RotateRad(a);
        g->DrawImageTransformCel(icon, x + static_cast<float>(o) + 18 + s,
                                 y + static_cast<float>(o) + 18, 0, kindFrame, transform);
    }
    else
    {
        g->DrawImageCel(icon, left, top, kindFrame);
    }
    g->SetColorizeImages(false);
}

} // namespace Vela
