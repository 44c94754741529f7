/*
 * Turns drawing requests into Direct3D calls, opening the scene on demand and setting blend mode
 * and filter before each draw. Image operations first make sure the image has textures, then hand
 * the work to its texture record. The clipped, mirrored, stretched and rotated variants only build
 * a matrix and meet in BltTransformed. The two-texture blit and the untextured shapes build their
 * own vertices here. When preparation fails, the operation returns without drawing.
 */
#include "framework/display/D3DInterface.h"

#include "framework/display/TextureData.h"
#include "framework/display/VertexClipping.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TransformMatrix3.h"
#include "platform/d3d/Direct3DInterfaces.h"

namespace Vela
{

namespace
{

// The vertex of the two-texture blit: position, colour and two coordinate pairs.
struct DualTexVertex
{
    // The field order is fixed by the vertex format flags: position with rhw, diffuse colour, then
    // the two coordinate pairs. Moving a field would make the device read the wrong values.
    D3DVALUE sx;
    D3DVALUE sy;
    D3DVALUE sz;
    D3DVALUE rhw;
    D3DCOLOR color;
    D3DVALUE tu1;
    D3DVALUE tv1;
    D3DVALUE tu2;
    D3DVALUE tv2;
};
// Nine 4-byte fields make 36 bytes. Direct3D derives the vertex stride from the format flags, so
// padding would shift every vertex after the first.
static_assert(sizeof(DualTexVertex) == 36);

constexpr DWORD kDualTexVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2;

// The position is already in screen space, so rhw is 1 and no transform applies. The specular
// colour and texture coordinates are zero because these vertices are drawn without a texture.
D3DTLVERTEX PlainVertex(float x, float y, uint32_t color)
{
    return {x, y, 0.0f, 1.0f, color, 0, 0.0f, 0.0f};
}

// Textures stay bound between draws, so untextured shapes must empty both stages or they would
// pick up the image of an earlier blit.
void ClearTextures(IDirect3DDevice7* device)
{
    D3DInterface::CheckDXError(device->SetTexture(0, nullptr), "SetTexture NULL");
    D3DInterface::CheckDXError(device->SetTexture(1, nullptr), "SetTexture2 0");
}

} // namespace

// The scene comes first because OpenScene is what checks that a device exists, and the later steps
// use the device unchecked. After true, the image's mTextureData is set and callers may
// dereference it.
bool D3DInterface::PrepareImageDraw(MemoryImage* image, int32_t drawMode, bool linear)
{
    if (!PrepareScene() || !PrepareImageTexture(image))
        return false;
    SetDrawMode(drawMode);
    SetTextureFilter(linear);
    return true;
}

void D3DInterface::Blt(MemoryImage* image, float x, float y, const Rect& srcRect,
                       const Color& color, int32_t drawMode, bool linear)
{
    if (!PrepareImageDraw(image, drawMode, linear))
        return;
    image->mTextureData->Blt(mD3DDevice, x, y, srcRect, color);
}

// The matrix holds nothing but the move to x, y; going through BltTransformed is what brings in
// the clip rectangle. Filtering is linear here.
void D3DInterface::BltF(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect& clip,
                        const Color& color, int32_t drawMode)
{
    TransformMatrix3 matrix;
    matrix.Translate(x, y);
    BltTransformed(image, &clip, color, drawMode, srcRect, matrix, true, 0, 0, false);
}

// Shifts the image left by its width, flips it about x = 0 and moves it into place, so it still
// covers x to x + width. With width 32 and x = 100, column 0 goes to -32, then 32, then 132, while
// column 32 ends at 100.
void D3DInterface::BltMirror(MemoryImage* image, float x, float y, const Rect& srcRect,
                             const Color& color, int32_t drawMode, bool linear)
{
    TransformMatrix3 matrix;
    matrix.Translate(-static_cast<float>(srcRect.mWidth), 0);
    matrix.Scale(-1, 1);
    matrix.Translate(x, y);
    BltTransformed(image, nullptr, color, drawMode, srcRect, matrix, linear, 0, 0, false);
}

void D3DInterface::StretchBlt(MemoryImage* image, const Rect& destRect, const Rect& srcRect,
                              const Rect& clip, const Color& color, int32_t drawMode,
                              bool fastStretch, bool mirror)
{
    // The source size is the divisor of both scales below, so an empty source has to leave first.
    if (srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
        return;
    float scaleX = static_cast<float>(destRect.mWidth) / static_cast<float>(srcRect.mWidth);
    const float scaleY = static_cast<float>(destRect.mHeight) / static_cast<float>(srcRect.mHeight);
    TransformMatrix3 matrix;
    if (mirror)
    {
        // Mirroring flips about x = 0 while scaling. A 50 wide source stretched to 100 at x = 10
        // has scale -2: column 0 goes to -50, then 100, then 110, and column 50 ends at 10.
        matrix.Translate(-static_cast<float>(srcRect.mWidth), 0);
        scaleX = -scaleX;
    }
    matrix.Scale(scaleX, scaleY);
    matrix.Translate(static_cast<float>(destRect.mX), static_cast<float>(destRect.mY));
    // A fast stretch means point filtering; otherwise the filter is linear.
    BltTransformed(image, &clip, color, drawMode, srcRect, matrix, !fastStretch, 0, 0, false);
}

// Moves the centre to the origin, rotates, and moves it back plus x, y. The centre is measured
// from the drawn rectangle's corner and lands on x + centerX, y + centerY whatever the angle; at
// angle 0 the matrix is a plain move by x, y.
void D3DInterface::BltRotated(MemoryImage* image, float x, float y, const Rect& clip,
                              const Color& color, int32_t drawMode, double angle, float centerX,
                              float centerY, const Rect& srcRect)
{
    TransformMatrix3 matrix;
    matrix.Translate(-centerX, -centerY);
    matrix.RotateRad(static_cast<float>(angle));
    matrix.Translate(x + centerX, y + centerY);
    BltTransformed(image, &clip, color, drawMode, srcRect, matrix, true, 0, 0, false);
}

// A null clip is allowed, and BltMirror passes one.
void D3DInterface::BltTransformed(MemoryImage* image, const Rect* clip, const Color& color,
                                  int32_t drawMode, const Rect& srcRect,
                                  const TransformMatrix3& matrix, bool linear, float offsetX,
                                  float offsetY, bool centered)
{
    if (!PrepareImageDraw(image, drawMode, linear))
        return;
    image->mTextureData->BltTransformed(mD3DDevice, matrix, srcRect, color, clip, offsetX, offsetY,
                                        centered);
}

void D3DInterface::BltTriangles(const TriVertex (*vertices)[3], int32_t numTriangles,
                                const Color& color, int32_t drawMode, MemoryImage* image,
                                float offsetX, float offsetY, bool linear)
{
    if (!PrepareImageDraw(image, drawMode, linear))
        return;
    image->mTextureData->BltTriangles(mD3DDevice, vertices, numTriangles, DiffuseColor(color),
                                      offsetX, offsetY);
}

// Draws the first image piece by piece, with the second image's texture combined in stage 1. It
// does its own preparation instead of using PrepareImageDraw, because it needs the dual scene and
// textures for both images.
void D3DInterface::BltDualTexture(MemoryImage* image, float x, float y, const Rect& srcRect,
                                  const Color& color, int32_t drawMode, bool linear,
                                  MemoryImage* secondImage, float u1, float v1, float u2, float v2,
                                  int32_t combineMode)
{
    if (!PrepareDualScene() || !PrepareImageTexture(image) || !PrepareImageTexture(secondImage))
        return;
    SetDrawMode(drawMode);
    SetTextureFilter(linear);
    TextureData* data = image->mTextureData;
    const Rect src = data->InsideImage(srcRect);
    // The requested size is tested as well as the clipped one, since it is the divisor for the
    // coordinate steps below.
    if (srcRect.mWidth <= 0 || srcRect.mHeight <= 0 || src.mWidth <= 0 || src.mHeight <= 0)
        return;
    // Keeps the visible part in place after clipping: if the request starts at column -4 and the
    // part inside starts at 0, x moves right by 4.
    x += static_cast<float>(src.mX - srcRect.mX);
    y += static_cast<float>(src.mY - srcRect.mY);
    // Only the first piece of the second image is used, whatever its size. Without pieces, stage 1
    // gets a null texture.
    IDirectDrawSurface7* second = secondImage->mTextureData->mTextures.empty()
                                      ? nullptr
                                      : secondImage->mTextureData->mTextures[0].mTexture;
    const uint32_t diffuse = DiffuseColor(color);
    // The second coordinates step by the source rectangle's size but count
    // from the image's edges, not from the rectangle's corner.
    const float stepU = (u2 - u1) / static_cast<float>(srcRect.mWidth);
    const float stepV = (v2 - v1) / static_cast<float>(srcRect.mHeight);
    data->ForEachPiece(
        src, x, y,
        [&](const PieceCut& cut)
        {
            const float column = static_cast<float>(cut.mSourceX);
            const float line = static_cast<float>(cut.mSourceY);
            const float w = static_cast<float>(cut.mWidth);
            const float h = static_cast<float>(cut.mHeight);
            const float secondLeft = u1 + column * stepU;
            const float secondRight = u1 + (column + w) * stepU;
            const float secondTop = v1 + line * stepV;
            const float secondBottom = v1 + (line + h) * stepV;
            // Direct3D 7 puts pixel centres at whole coordinates, so quads move by half a pixel to
            // line texels up with pixels.
            const float left = cut.mX - 0.5f;
            const float top = cut.mY - 0.5f;
            const float l = cut.mLeft;
            const float t = cut.mTop;
            const float r = cut.mRight;
            const float b = cut.mBottom;
            // The strip order is top left, bottom left, top right, bottom right, which gives two
            // triangles sharing a diagonal.
            DualTexVertex strip[4] = {
                {left, top, 0, 1, diffuse, l, t, secondLeft, secondTop},
                {left, top + h, 0, 1, diffuse, l, b, secondLeft, secondBottom},
                {left + w, top, 0, 1, diffuse, r, t, secondRight, secondTop},
                {left + w, top + h, 0, 1, diffuse, r, b, secondRight, secondBottom}};
            CheckDXError(mD3DDevice->SetTexture(0, cut.mTexture), "SetTexture gTexture");
            mD3DDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
            mD3DDevice->SetTextureStageState(1, D3DTSS_MINFILTER, D3DTFN_LINEAR);
            mD3DDevice->SetTextureStageState(1, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
            mD3DDevice->SetTextureStageState(1, D3DTSS_MIPFILTER, D3DTFP_NONE);
            if (combineMode == 0)
            {
                // Mode 0 takes the colour from the second texture alone and multiplies the alphas,
                // so the first image acts as a mask. Mode 2 multiplies the colours, and other
                // values add them.
                mD3DDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
                mD3DDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            }
            else if (combineMode == 2)
            {
                mD3DDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
            }
            else
            {
                mD3DDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
            }
            CheckDXError(mD3DDevice->SetTexture(1, second), "SetTexture gTexture");
            // Stage 1 reads the second coordinate pair, while stage 0 reads the first.
            mD3DDevice->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
            CheckDXError(
                mD3DDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kDualTexVertexFormat, strip, 4, 0),
                "DrawPrimitive (Tri) 1");
        });
}

void D3DInterface::DrawLine(double startX, double startY, double endX, double endY,
                            const Color& color, int32_t drawMode)
{
    if (!PrepareScene())
        return;
    SetDrawMode(drawMode);
    const uint32_t diffuse = DiffuseColor(color);
    const float x2 = static_cast<float>(endX);
    const float y2 = static_cast<float>(endY);
    // The last short step draws the end point too.
    D3DTLVERTEX strip[3] = {
        PlainVertex(static_cast<float>(startX), static_cast<float>(startY), diffuse),
        PlainVertex(x2, y2, diffuse), PlainVertex(x2 + 0.5f, y2 + 0.5f, diffuse)};
    ClearTextures(mD3DDevice);
    CheckDXError(mD3DDevice->DrawPrimitive(D3DPT_LINESTRIP, D3DFVF_TLVERTEX, strip, 3, 0),
                 "DrawPrimitive (Line)");
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, int32_t drawMode)
{
    if (!PrepareScene())
        return;
    SetDrawMode(drawMode);
    const uint32_t diffuse = DiffuseColor(color);
    // A rectangle at 10 with width 30 spans 9.5 to 39.5 and so covers the centres of pixels 10
    // through 39.
    const float x = static_cast<float>(rect.mX) - 0.5f;
    const float y = static_cast<float>(rect.mY) - 0.5f;
    const float w = static_cast<float>(rect.mWidth);
    const float h = static_cast<float>(rect.mHeight);
    D3DTLVERTEX strip[4] = {PlainVertex(x, y, diffuse), PlainVertex(x, y + h, diffuse),
                            PlainVertex(x + w, y, diffuse), PlainVertex(x + w, y + h, diffuse)};
    ClearTextures(mD3DDevice);
    CheckDXError(mD3DDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strip, 4, 0),
                 "DrawPrimitive (Rect)");
}

void D3DInterface::FillPolygon(const Point* points, int32_t count, const Rect* clip,
                               const Color& color, int32_t drawMode, int32_t offsetX,
                               int32_t offsetY)
{
    // Fewer than three points enclose no area, and they are turned away before a scene is opened.
    if (count < 3 || !PrepareScene())
        return;
    SetDrawMode(drawMode);
    ClearTextures(mD3DDevice);
    const uint32_t diffuse = DiffuseColor(color);
    VertexList polygon;
    polygon.reserve(count);
    // Coordinates are widened to 64 bits before the offset is added, so large values cannot
    // overflow.
    for (int32_t i = 0; i < count; ++i)
        polygon.push_back(PlainVertex(static_cast<float>(int64_t{points[i].mX} + offsetX),
                                      static_cast<float>(int64_t{points[i].mY} + offsetY),
                                      diffuse));
    if (clip)
    {
        DrawClippedPolygon(*clip, polygon, mD3DDevice);
        return;
    }
    // A fan joins every triangle to the first point, so the shape comes out right for convex
    // polygons.
    CheckDXError(mD3DDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, polygon.data(),
                                           static_cast<DWORD>(polygon.size()), 0),
                 "DrawPrimitive (FillPoly)");
}

} // namespace Vela
