/*
 * Draws an image through a matrix, or a list of triangles, by turning either into vertices for
 * DrawTriangleStrip. BltMatrix and BltTrianglesTex supply this image's pixels, clip and format and
 * note the change afterwards; the Into methods do the geometry for whatever destination memory the
 * caller passes, and leave clipping to the image and change tracking to that caller.
 */
#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/ImageClipping.h"
#include "framework/rasterizer/TriangleFillTable.h"
#include "framework/rasterizer/TriangleStrip.h"

namespace Vela
{

namespace
{

// A destination whose alpha is known to be opaque takes the fills that ignore it.
int32_t FormatCodeOf(const MemoryImage& image)
{
    // All three flags must agree; an image whose mForced is not set takes the Argb8888 fills even
    // if both alpha flags are clear.
    return image.mForced && !image.mHasAlpha && !image.mHasTrans ? FillFormatCode_Rgb888
                                                                 : FillFormatCode_Argb8888;
}

} // namespace

void MemoryImage::BltMatrix(Image* image, float x, float y, const TransformMatrix3& matrix,
                            const Rect& clip, const Color& color, int32_t drawMode,
                            const Rect& srcRect, bool blend)
{
    uint32_t* bits = GetBits();
    if (!bits)
        return;
    // The pitch is in bytes, four per pixel, not in pixels as in the row code of the other blits.
    BltMatrixInto(image, x, y, matrix, ImageClipping::InsideImage(clip, mWidth, mHeight), color,
                  drawMode, srcRect, blend, bits, mWidth * 4, FormatCodeOf(*this));
    NoteBitsChanged();
}

void MemoryImage::BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3],
                                  int32_t numTriangles, const Rect& clip, const Color& color,
                                  int32_t drawMode, float tx, float ty, bool blend)
{
    uint32_t* bits = GetBits();
    if (!bits)
        return;
    BltTrianglesTexInto(texture, vertices, numTriangles,
                        ImageClipping::InsideImage(clip, mWidth, mHeight), color, drawMode, tx, ty,
                        blend, bits, mWidth * 4, FormatCodeOf(*this));
    NoteBitsChanged();
}

void MemoryImage::BltMatrixInto(Image* image, float x, float y, const TransformMatrix3& matrix,
                                const Rect& clip, const Color& color, int32_t drawMode,
                                const Rect& srcRect, bool blend, void* destBits, int32_t destPitch,
                                int32_t formatCode)
{
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    // An empty source is turned away here because its width and height are divisors below.
    if (!source || source->mWidth <= 0 || source->mHeight <= 0)
        return;
    // The source rectangle is centred on the origin before the matrix applies.
    const float w = static_cast<float>(srcRect.mWidth);
    const float h = static_cast<float>(srcRect.mHeight);
    const float width = static_cast<float>(source->mWidth);
    const float height = static_cast<float>(source->mHeight);
    // Texture coordinates are fractions of the whole source: a rectangle at 16 of width 32 in a 64
    // pixel wide image runs from 0.25 to 0.75. The far edges are summed in 64 bits so that
    // position plus size cannot overflow.
    const float left = static_cast<float>(srcRect.mX) / width;
    const float right = static_cast<float>(int64_t{srcRect.mX} + srcRect.mWidth) / width;
    const float top = static_cast<float>(srcRect.mY) / height;
    const float bottom = static_cast<float>(int64_t{srcRect.mY} + srcRect.mHeight) / height;
    // The corners go top left, top right, bottom left, bottom right, so the first three and the
    // last three form two triangles that together cover the rectangle.
    TriVertex strip[4] = {{-w / 2, -h / 2, left, top, 0xFFFFFFFF},
                          {w / 2, -h / 2, right, top, 0xFFFFFFFF},
                          {-w / 2, h / 2, left, bottom, 0xFFFFFFFF},
                          {w / 2, h / 2, right, bottom, 0xFFFFFFFF}};
    for (TriVertex& vertex : strip)
    {
        const Vector3 moved = matrix * Vector3{vertex.x, vertex.y, 1.0f};
        // After the matrix, x and y place the point that was the rectangle's centre, moved back by
        // half a pixel on both axes.
        vertex.x = moved.x + (x - 0.5f);
        vertex.y = moved.y + (y - 0.5f);
    }
    DrawTriangleStrip(strip, 4, source, color, drawMode, clip, destBits, destPitch, formatCode,
                      blend, false);
}

void MemoryImage::BltTrianglesTexInto(Image* texture, const TriVertex (*vertices)[3],
                                      int32_t numTriangles, const Rect& clip, const Color& color,
                                      int32_t drawMode, float tx, float ty, bool blend,
                                      void* destBits, int32_t destPitch, int32_t formatCode)
{
    // Another kind of image draws the triangles untextured.
    MemoryImage* source = dynamic_cast<MemoryImage*>(texture);
    for (int32_t i = 0; i < numTriangles; ++i)
    {
        // The caller's vertices are const, so the offset is applied to a copy.
        TriVertex triangle[3];
        bool vertexColor = false;
        for (int k = 0; k < 3; ++k)
        {
            triangle[k] = vertices[i][k];
            triangle[k].x += tx;
            triangle[k].y += ty;
            // One vertex with a nonzero colour turns vertex colours on for the whole triangle;
            // with all three at 0 they stay off.
            vertexColor = vertexColor || triangle[k].color != 0;
        }
        DrawTriangleStrip(triangle, 3, source, color, drawMode, clip, destBits, destPitch,
                          formatCode, blend, vertexColor);
    }
}

} // namespace Vela
