/*
 * Defines the surface that a Graphics draws on and the images it draws from, which are the same
 * type. A Graphics adds its translation and calls one of the virtual operations on its
 * destination, passing the source image, the colour and the draw mode. Blt and BltMirror take no
 * clip and expect a source already cut to it, while the other operations that Graphics uses for
 * images receive the clip rectangle. Derived classes override what they can draw.
 */
#pragma once

#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/TransformMatrix3.h"
#include "framework/graphics/TriVertex.h"

#include <cstdint>

namespace Vela
{

// Draw modes of every drawing operation.
enum DrawMode
{
    // Zero is also the starting mDrawMode of a GraphicsState, so a new context draws in this mode.
    DrawMode_Normal = 0,
    DrawMode_Additive = 1
};

// The abstract drawable: a size, a grid of equal cels and optional animation.
// The base draws nothing, so a Graphics on a bare Image only measures.
class Image
{
public:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // One row and one column make an uncut image a single cel of its full size.
    int32_t mNumRows = 1;
    int32_t mNumCols = 1;
    // Owned: the destructor deletes it and copying duplicates it. Null means no animation.
    AnimInfo* mAnimInfo = nullptr;

    // The process-wide empty image that text measuring draws into.
    static Image& Empty();

    Image() = default;
    Image(const Image& other);
    // Member-wise assignment would leave two images holding the same mAnimInfo, and both would
    // delete it.
    Image& operator=(const Image&) = delete;
    // Virtual so that deleting a derived image through an Image pointer also runs its own
    // destructor.
    virtual ~Image();

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    // Data files may cut an image into no rows or columns: its cels are empty.
    int32_t GetCelWidth() const { return mNumCols > 0 ? mWidth / mNumCols : 0; }
    int32_t GetCelHeight() const { return mNumRows > 0 ? mHeight / mNumRows : 0; }
    // Does no range check, so callers test the column and row first, as Graphics::GetCelRect does.
    Rect GetCelRect(int32_t column, int32_t row) const;

    void CopyCelInfo(const Image& other);

    virtual bool FillPolygon(const Point* points, int32_t count, const Rect& clip,
                             const Color& color, int32_t drawMode, int32_t offsetX, int32_t offsetY,
                             int32_t unused);
    virtual void FillRect(const Rect& rect, const Color& color, int32_t drawMode);
    // The outline reaches one pixel beyond the rectangle: a width of 10 touches 11 columns.
    virtual void DrawRect(const Rect& rect, const Color& color, int32_t drawMode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double startX, double startY, double endX, double endY,
                          const Color& color, int32_t drawMode);
    virtual void FillScanLines(const Span* spans, int32_t count, const Color& color,
                               int32_t drawMode);
    // x and y are destination pixels with the translation already added, and srcRect has the size
    // of what remains visible.
    virtual void Blt(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
                     int32_t drawMode);
    virtual void BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                      const Color& color, int32_t drawMode);
    // The centre is measured from the top left corner of srcRect and is the point the image turns
    // about.
    virtual void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                            const Color& color, int32_t drawMode, double angle, float centerX,
                            float centerY);
    // destRect is already translated but not clipped, so the scale can still be worked out from
    // the full rectangles.
    virtual void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect,
                            const Rect& clip, const Color& color, int32_t drawMode,
                            bool fastStretch);
    virtual void BltMatrix(Image* image, float x, float y, const TransformMatrix3& matrix,
                           const Rect& clip, const Color& color, int32_t drawMode,
                           const Rect& srcRect, bool blend);
    // Each element of vertices is a whole triangle of three corners, so numTriangles counts
    // triangles, not vertices.
    virtual void BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3],
                                 int32_t numTriangles, const Rect& clip, const Color& color,
                                 int32_t drawMode, float tx, float ty, bool blend);
    // srcRect names the columns as they lie in the source, before they are mirrored.
    virtual void BltMirror(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                           const Color& color, int32_t drawMode);
    virtual void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect,
                                  const Rect& clip, const Color& color, int32_t drawMode,
                                  bool fastStretch);
    virtual void BltDualTexture(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                                const Color& color, int32_t drawMode, Image* secondImage, float u1,
                                float v1, float u2, float v2, bool flag);
};

} // namespace Vela
