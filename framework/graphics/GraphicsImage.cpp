/*
 * Draws images and parts of them: whole-pixel, mirrored, fractional, stretched, rotated or
 * transformed. Each draw adds the context's translation and ends in an operation of the
 * destination image, with the current image colour and draw mode. DrawImage and the mirrored draw
 * cut the source to the clip themselves; the others hand the clip rectangle on. DrawImageTransform
 * sits on top and picks the simplest of these draws that can express the transform.
 */
#include "framework/graphics/Graphics.h"

#include "framework/graphics/DrawnBy3D.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"

namespace Vela
{

namespace
{

// Source rectangles must lie inside the source image: the image operations
// read them without checking.
bool IsInsideImage(const Rect& srcRect, const Image* image)
{
    // The sums are made in 64 bits because a large mX plus a width could overflow 32 bits and pass
    // the test. An empty rectangle passes here and is dropped by ClipDestination.
    return srcRect.mX >= 0 && srcRect.mY >= 0 && srcRect.mWidth >= 0 && srcRect.mHeight >= 0 &&
           int64_t{srcRect.mX} + srcRect.mWidth <= image->GetWidth() &&
           int64_t{srcRect.mY} + srcRect.mHeight <= image->GetHeight();
}

Rect WholeImage(const Image* image)
{
    return Rect(0, 0, image->GetWidth(), image->GetHeight());
}

// Where srcRect drawn at (destX, destY) lands inside the clip; false when
// nothing of it does.
bool ClipDestination(int32_t destX, int32_t destY, const Rect& srcRect, const Rect& clip,
                     Rect& clipped)
{
    // clipped is written even when the result is false, so callers use it only after a true
    // result.
    clipped = Rect(destX, destY, srcRect.mWidth, srcRect.mHeight).Intersection(clip);
    return clipped.mWidth > 0 && clipped.mHeight > 0;
}

} // namespace

void Graphics::DrawImage(Image* image, int32_t x, int32_t y)
{
    DrawImage(image, x, y, WholeImage(image));
}

void Graphics::DrawImage(Image* image, int32_t x, int32_t y, const Rect& srcRect)
{
    if (!IsInsideImage(srcRect, image))
        return;
    // The clip is in destination pixels, so the translation has to come before the clipping.
    const int32_t destX = TranslateX(x);
    const int32_t destY = TranslateY(y);
    Rect clipped;
    if (!ClipDestination(destX, destY, srcRect, mClipRect, clipped))
        return;
    // The window starts as far into the source as the clip cut off the destination. With
    // srcRect.mX 10, destX -5 and a clip starting at 0, clipped.mX is 0 and the window starts at
    // 10 + 0 + 5 = 15.
    Rect window(srcRect.mX + clipped.mX - destX, srcRect.mY + clipped.mY - destY, clipped.mWidth,
                clipped.mHeight);
    mDestImage->Blt(image, clipped.mX, clipped.mY, window, GetImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, int32_t x, int32_t y, bool mirror)
{
    DrawImageMirror(image, x, y, WholeImage(image), mirror);
}

void Graphics::DrawImageMirror(Image* image, int32_t x, int32_t y, const Rect& srcRect, bool mirror)
{
    // Without mirroring this is an ordinary draw, so callers can pass the flag through without
    // branching.
    if (!mirror)
    {
        DrawImage(image, x, y, srcRect);
        return;
    }
    if (!IsInsideImage(srcRect, image))
        return;
    const int32_t destX = TranslateX(x);
    const int32_t destY = TranslateY(y);
    Rect clipped;
    if (!ClipDestination(destX, destY, srcRect, mClipRect, clipped))
        return;
    // Columns cut on the left come off the source's right edge.
    Rect window(srcRect.mX + srcRect.mWidth + destX - clipped.mX - clipped.mWidth,
                srcRect.mY + clipped.mY - destY, clipped.mWidth, clipped.mHeight);
    // For a source 10 wide at column 0, drawn at destX -3 with a clip starting at 0, 7 columns
    // remain and the window starts at 0 + 10 - 3 - 0 - 7 = 0. Source columns 7 to 9, which would
    // have appeared leftmost, are the ones dropped.
    mDestImage->BltMirror(image, clipped.mX, clipped.mY, window, GetImageColor(), mDrawMode);
}

void Graphics::DrawImageF(Image* image, float x, float y)
{
    DrawImageF(image, x, y, WholeImage(image));
}

void Graphics::DrawImageF(Image* image, float x, float y, const Rect& srcRect)
{
    // The translation is added as a float, so the fraction of the position survives, and srcRect
    // goes on uncut together with the clip.
    mDestImage->BltF(image, mTransX + x, mTransY + y, srcRect, mClipRect, GetImageColor(),
                     mDrawMode);
}

void Graphics::DrawImageStretched(Image* image, const Rect& destRect, const Rect& srcRect)
{
    // Only the corner moves with the translation; the size is taken as given.
    Rect translated(TranslateX(destRect.mX), TranslateY(destRect.mY), destRect.mWidth,
                    destRect.mHeight);
    mDestImage->StretchBlt(image, translated, srcRect, mClipRect, GetImageColor(), mDrawMode,
                           mFastStretch);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX,
                                 float centerY, const Rect* srcRect)
{
    // A null srcRect stands for the whole image.
    Rect source = srcRect != nullptr ? *srcRect : WholeImage(image);
    mDestImage->BltRotated(image, mTransX + x, mTransY + y, source, mClipRect, GetImageColor(),
                           mDrawMode, angle, centerX, centerY);
}

void Graphics::DrawImageRotated(Image* image, float x, float y, double angle, const Rect* srcRect)
{
    // The default centre is the middle of the source in whole pixels: a width of 5 gives 2. It is
    // measured from the source's own corner, not from the image's.
    int32_t centerX = (srcRect != nullptr ? srcRect->mWidth : image->GetWidth()) / 2;
    int32_t centerY = (srcRect != nullptr ? srcRect->mHeight : image->GetHeight()) / 2;
    DrawImageRotatedF(image, x, y, angle, static_cast<float>(centerX), static_cast<float>(centerY),
                      srcRect);
}

void Graphics::DrawImageRotated(Image* image, int32_t x, int32_t y, double angle, int32_t centerX,
                                int32_t centerY, const Rect* srcRect)
{
    DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), angle,
                      static_cast<float>(centerX), static_cast<float>(centerY), srcRect);
}

void Graphics::DrawImageMatrix(Image* image, const TransformMatrix3& matrix, const Rect& srcRect,
                               float x, float y)
{
    mDestImage->BltMatrix(image, mTransX + x, mTransY + y, matrix, mClipRect, GetImageColor(),
                          mDrawMode, srcRect, mLinearBlend);
}

// (x, y) is where the middle of srcRect goes, before the transform's own shifts. The matrix branch
// passes it on unchanged, while the other branches subtract half the size to find a top left
// corner.
void Graphics::DrawImageTransform(Image* image, const Transform& transform, const Rect& srcRect,
                                  float x, float y, bool floatPosition)
{
    // Complex transforms need the full matrix whatever the destination. A simple one takes this
    // way too when the position is fractional and the destination is drawn by 3D.
    if (transform.mComplex || (floatPosition && IsDrawnBy3D(mDestImage)))
    {
        Transform copy = transform; // the matrix is rebuilt on demand
        DrawImageMatrix(image, copy.GetMatrix(), srcRect, x, y);
        return;
    }

    float halfWidth = srcRect.mWidth * 0.5f;
    float halfHeight = srcRect.mHeight * 0.5f;
    // The + 0.5 rounds positions that are truncated later.
    if (transform.mHaveRot)
    {
        // The shift made before the rotation moves the pivot the opposite way within the source.
        // For a source 20 wide and mTransX1 4, centerX is 10 - 4 = 6, and subtracting it from the
        // position puts the pivot at x + mTransX2.
        float centerX = halfWidth - transform.mTransX1;
        float centerY = halfHeight - transform.mTransY1;
        float posX = x + transform.mTransX2 - centerX + 0.5f;
        float posY = y + transform.mTransY2 - centerY + 0.5f;
        if (floatPosition)
            DrawImageRotatedF(image, posX, posY, transform.mRot, centerX, centerY, &srcRect);
        else
            DrawImageRotated(image, static_cast<int32_t>(posX), static_cast<int32_t>(posY),
                             transform.mRot, static_cast<int32_t>(centerX),
                             static_cast<int32_t>(centerY), &srcRect);
    }
    else if (transform.mHaveScale)
    {
        // The scaling is about the middle, so half of the scaled size is taken off the position. A
        // source 10 wide at scale 1.5 has a scaled half of 7.5: at x 20 with no shift, the left
        // edge 12.5 is truncated to 12 and the width is 15.
        float scaledHalfWidth = halfWidth * transform.mScaleX;
        float scaledHalfHeight = halfHeight * transform.mScaleY;
        Rect destRect(static_cast<int32_t>(x + transform.mTransX2 - scaledHalfWidth),
                      static_cast<int32_t>(y + transform.mTransY2 - scaledHalfHeight),
                      static_cast<int32_t>(2 * scaledHalfWidth),
                      static_cast<int32_t>(2 * scaledHalfHeight));
        DrawImageStretched(image, destRect, srcRect);
    }
    else
    {
        // With neither rotation nor scale between them, the two shifts simply add up. A
        // whole-pixel draw of 10.6 becomes 11.1 and is truncated to 11.
        float posX = x + transform.mTransX1 + transform.mTransX2 - halfWidth + 0.5f;
        float posY = y + transform.mTransY1 + transform.mTransY2 - halfHeight + 0.5f;
        if (floatPosition)
            DrawImageF(image, posX, posY, srcRect);
        else
            DrawImage(image, static_cast<int32_t>(posX), static_cast<int32_t>(posY), srcRect);
    }
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, float x, float y)
{
    DrawImageTransform(image, transform, WholeImage(image), x, y, true);
}

} // namespace Vela
