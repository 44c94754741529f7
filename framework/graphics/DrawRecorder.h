#pragma once

#include "framework/graphics/Image.h"
#include "framework/graphics/KeptDraws.h"
#include "framework/graphics/Rect.h"

#include <cstdint>

namespace Vela
{

// An image that draws nothing: it takes down every draw it is given as the key of a kept draw
// (KeptDraws), every value the draw reads apart from the destination's pixels, and widens the
// area to hold each draw's pixels. A draw it cannot describe (polygons, triangles, two
// textures, a source that is not a memory image) makes the whole record unusable.
class DrawRecorder : public Image
{
public:
    DrawRecorder(int32_t width, int32_t height);

    const KeptDraws::Key& Key() const { return mKey; }
    // Empty when nothing was drawn.
    Rect Area() const;
    bool Usable() const { return mUsable; }
    // Whether every draw taken down gives each row from that row's pixels alone, and the same
    // rows when the clip leaves it fewer: an outline, a line, a stretch or the triangles of a
    // matrix clipped may step otherwise from where the clip begins.
    bool DrawsRowsApart() const { return mRowsApart; }
    // Whether every draw taken down fills or clears a rectangle: it gives each pixel from that
    // pixel alone, and the same pixels whatever part of it the clip leaves.
    bool DrawsPixelsApart() const { return mPixelsApart; }

    bool FillPolygon(const Point* points, int32_t count, const Rect& clip, const Color& color,
                     int32_t drawMode, int32_t offsetX, int32_t offsetY, int32_t unused) override;
    void FillRect(const Rect& rect, const Color& color, int32_t drawMode) override;
    void DrawRect(const Rect& rect, const Color& color, int32_t drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                  int32_t drawMode) override;
    void FillScanLines(const Span* spans, int32_t count, const Color& color,
                       int32_t drawMode) override;
    void Blt(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
             int32_t drawMode) override;
    void BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
              const Color& color, int32_t drawMode) override;
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                    const Color& color, int32_t drawMode, double angle, float centerX,
                    float centerY) override;
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                    const Color& color, int32_t drawMode, bool fastStretch) override;
    void BltMatrix(Image* image, float x, float y, const TransformMatrix3& matrix,
                   const Rect& clip, const Color& color, int32_t drawMode, const Rect& srcRect,
                   bool blend) override;
    void BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int32_t numTriangles,
                         const Rect& clip, const Color& color, int32_t drawMode, float tx, float ty,
                         bool blend) override;
    void BltMirror(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
                   int32_t drawMode) override;
    void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect,
                          const Rect& clip, const Color& color, int32_t drawMode,
                          bool fastStretch) override;
    void BltDualTexture(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                        const Color& color, int32_t drawMode, Image* secondImage, float u1,
                        float v1, float u2, float v2, bool flag) override;

private:
    void Add(int64_t value) { mKey.push_back(value); }
    void AddFloat(float value);
    void AddDouble(double value);
    void AddRect(const Rect& rect);
    void AddColor(const Color& color, int32_t drawMode);
    void AddSource(Image* image);
    void AddStretch(int64_t call, Image* image, const Rect& destRect, const Rect& srcRect,
                    const Rect& clip, const Color& color, int32_t drawMode, bool fastStretch);
    // The pixels of one draw, cut to the image.
    void Widen(const Rect& area);

    KeptDraws::Key mKey;
    int64_t mLeft;
    int64_t mTop;
    int64_t mRight;
    int64_t mBottom;
    bool mUsable = true;
    bool mRowsApart = true;
    bool mPixelsApart = true;
};

} // namespace Vela
