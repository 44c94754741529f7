/*
 * Draws pictures through a matrix, and textured triangles, onto this image. Both draws note the
 * area they can touch, then go to the 3D renderer, to MemoryImage when no surface can be had, or
 * to the locked surface. The surface path runs through DrawTrianglesOnSurface, which locks,
 * recognizes the pixel format and gives a callable the raw bits with an area that is safe to
 * index.
 */
#include "framework/graphics/DDImage.h"

#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/display/SurfaceChannels.h"
#include "framework/display/SurfaceTarget.h"
#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/ImageClipping.h"
#include "framework/graphics/TransformMatrix3.h"
#include "framework/graphics/TriVertex.h"
#include "framework/rasterizer/TriangleFillTable.h"

#include <algorithm>

namespace Vela
{

namespace
{

// Finds the box around all vertices, moved by tx and ty. Columns 2, 9 and 5 with tx 10 give 12 to
// 19. Without triangles the area is empty, and the first vertex is not read.
Rect TrianglesArea(const TriVertex (*vertices)[3], int32_t numTriangles, float tx, float ty)
{
    if (numTriangles <= 0)
        return Rect();
    double left = vertices[0][0].x, top = vertices[0][0].y;
    double right = left, bottom = top;
    for (int32_t i = 0; i < numTriangles; ++i)
    {
        for (const TriVertex& vertex : vertices[i])
        {
            // A NaN is kept, so that the area becomes every pixel.
            left = vertex.x < left || vertex.x != vertex.x ? vertex.x : left;
            // Once an edge is NaN, comparing with it is false, so later vertices cannot replace
            // it.
            right = vertex.x > right || vertex.x != vertex.x ? vertex.x : right;
            top = vertex.y < top || vertex.y != vertex.y ? vertex.y : top;
            bottom = vertex.y > bottom || vertex.y != vertex.y ? vertex.y : bottom;
        }
    }
    return WrittenRows::Covering(left + tx, top + ty, right + tx, bottom + ty);
}

} // namespace

// Locks the surface and calls draw with bits, pitch, area and format code. For a pixel format it
// does not know, or an unsuitable pitch, draw is not called.
template <class Draw> void DDImage::DrawTrianglesOnSurface(const Rect& clip, Draw draw)
{
    SurfaceTarget target;
    SurfaceChannels channels;
    if (!BeginSurfaceDraw(target, channels))
        return;
    // Zero stands for an unknown format. Two 16-bit layouts are told apart by their masks: green
    // has six bits in 0x07E0 and five in 0x03E0.
    int32_t formatCode = 0;
    if (target.mBitCount == 32)
        formatCode = FillFormatCode_Rgb888;
    else if (target.mBitCount == 16 && target.mRedMask == 0xF800 && target.mGreenMask == 0x07E0 &&
             target.mBlueMask == 0x001F)
        formatCode = FillFormatCode_Rgb565;
    else if (target.mBitCount == 16 && target.mRedMask == 0x7C00 && target.mGreenMask == 0x03E0 &&
             target.mBlueMask == 0x001F)
        formatCode = FillFormatCode_Rgb555;
    const int32_t bytes = target.mBitCount / 8;
    // The pitch must be a whole number of pixels and hold a full row. At 16 bits and width 101 a
    // row needs 202 bytes: a pitch of 204 passes, 203 does not. The format code is tested first,
    // which also keeps a zero byte count out of the division.
    const bool wholePixels = formatCode != 0 && target.mPitch % bytes == 0 &&
                             int64_t{target.mPitch} >= int64_t{target.mWidth} * bytes;
    if (wholePixels)
        draw(target.mBits, target.mPitch,
             ImageClipping::InsideImage(clip, mWidth, mHeight).Intersection(SurfaceArea(target)),
             formatCode);
    // Outside the test above, so that the lock is released even when nothing was drawn.
    UnlockSurface();
    FreeMemoryCopies();
}

void DDImage::BltMatrix(Image* image, float x, float y, const TransformMatrix3& matrix,
                        const Rect& clip, const Color& color, int32_t drawMode, const Rect& srcRect,
                        bool blend)
{
    // The bounds are worked out only when writes are followed, and cut to the clip because nothing
    // outside it is drawn.
    if (FollowsWrites())
        NoteWritten(MatrixBltArea(x, y, matrix, srcRect).Intersection(clip));
    if (IsDrawnBy3D())
    {
        if (MemoryImage* source = dynamic_cast<MemoryImage*>(image))
            mDDInterface->mD3DInterface->BltTransformed(source, &clip, color, drawMode, srcRect,
                                                        matrix, blend, x, y, true);
        return;
    }
    // An image that cannot have a surface keeps its picture in memory.
    if (!mVideoOnly && !GetSurface())
    {
        MemoryImage::BltMatrix(image, x, y, matrix, clip, color, drawMode, srcRect, blend);
        return;
    }
    // A video-only image comes here too; BeginSurfaceDraw refuses it, so nothing is drawn.
    DrawTrianglesOnSurface(clip,
                           [&](void* bits, int32_t pitch, const Rect& area, int32_t formatCode)
                           {
                               // The area takes the place of the clip: it is already cut to both
                               // the image and the surface, as writing to raw bits requires.
                               BltMatrixInto(image, x, y, matrix, area, color, drawMode, srcRect,
                                             blend, bits, pitch, formatCode);
                           });
}

void DDImage::BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int32_t numTriangles,
                              const Rect& clip, const Color& color, int32_t drawMode, float tx,
                              float ty, bool blend)
{
    if (FollowsWrites())
        NoteWritten(TrianglesArea(vertices, numTriangles, tx, ty).Intersection(clip));
    if (IsDrawnBy3D())
    {
        if (MemoryImage* source = dynamic_cast<MemoryImage*>(texture))
            mDDInterface->mD3DInterface->BltTriangles(vertices, numTriangles, color, drawMode,
                                                      source, tx, ty, blend);
        return;
    }
    // GetSurface is not asked for a video-only image, which must not fall back to memory.
    if (!mVideoOnly && !GetSurface())
    {
        MemoryImage::BltTrianglesTex(texture, vertices, numTriangles, clip, color, drawMode, tx, ty,
                                     blend);
        return;
    }
    DrawTrianglesOnSurface(clip,
                           [&](void* bits, int32_t pitch, const Rect& area, int32_t formatCode)
                           {
                               BltTrianglesTexInto(texture, vertices, numTriangles, area, color,
                                                   drawMode, tx, ty, blend, bits, pitch,
                                                   formatCode);
                           });
}

} // namespace Vela
