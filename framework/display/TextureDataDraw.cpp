/*
 * Draws an image that is stored as a grid of texture pieces, using vertices already in screen
 * space. The two rectangle paths cut the source to the image and let ForEachPiece call back once
 * per cut, drawing a four-vertex strip each time. The triangle path scales texture coordinates to
 * units of whole pieces, then either sends batches from a single texture or clips each triangle
 * against the pieces it may touch. Textures are bound through SetPieceTextures before the draw
 * calls, including the one made inside DrawClippedPolygon.
 */
#include "framework/display/TextureData.h"

#include "framework/display/D3DInterface.h"
#include "framework/display/VertexClipping.h"
#include "framework/graphics/TransformMatrix3.h"
#include "framework/graphics/TriVertex.h"
#include "platform/d3d/Direct3DInterfaces.h"

#include <algorithm>
#include <cmath>

namespace Vela
{

namespace
{

// Triangles sent per draw call; it also sizes the stack buffer in BltTriangles, at three vertices
// each.
constexpr int32_t kTriangleBatch = 100;

// Fills a pre-transformed vertex: depth 0, reciprocal w of 1 so texturing is not
// perspective-corrected, and no specular colour.
D3DTLVERTEX ScreenVertex(float x, float y, uint32_t color, float u, float v)
{
    return {x, y, 0.0f, 1.0f, color, 0, u, v};
}

// Stage 1 is emptied as well, so a texture bound there earlier takes no part in the draw.
void SetPieceTextures(IDirect3DDevice7* device, IDirectDrawSurface7* texture)
{
    D3DInterface::CheckDXError(device->SetTexture(0, texture), "SetTexture gTexture");
    D3DInterface::CheckDXError(device->SetTexture(1, nullptr), "SetTexture2 0");
}

bool InsideClip(const Rect& clip, float x, float y)
{
    // The far edges are summed in 64 bits, as position plus size can exceed int32_t. With mX 10
    // and mWidth 20, x = 10 and x = 29.5 are inside and x = 30 is not.
    return clip.mX <= x && x < static_cast<float>(int64_t{clip.mX} + clip.mWidth) && clip.mY <= y &&
           y < static_cast<float>(int64_t{clip.mY} + clip.mHeight);
}

} // namespace

// Finds the piece holding pixel (x, y). Width and height come in as the size wanted and go out as
// what this piece can supply, so a wider area takes further calls. With pieces 64 wide, x = 100
// and width = 50 give column 1, inner x 36 and a width of 28, with left 0.5625 and right 1.
// Nothing is range-checked here: x and y must be non-negative and lie on the grid.
IDirectDrawSurface7* TextureData::GetPiece(int32_t x, int32_t y, int32_t& width, int32_t& height,
                                           float& left, float& top, float& right, float& bottom)
{
    const int32_t column = x / mTexPieceWidth;
    const int32_t row = y / mTexPieceHeight;
    // Pieces are stored row by row.
    const TexturePiece& piece = mTextures[static_cast<size_t>(row) * mTexPieceCols + column];
    const int32_t inX = x % mTexPieceWidth;
    const int32_t inY = y % mTexPieceHeight;
    const int32_t pieceRight = std::min(inX + width, piece.mWidth);
    const int32_t pieceBottom = std::min(inY + height, piece.mHeight);
    width = pieceRight - inX;
    height = pieceBottom - inY;
    // The piece's own size is the divisor, not the grid step, because a piece may differ in size
    // from mTexPieceWidth by mTexPieceHeight.
    const float textureWidth = static_cast<float>(piece.mWidth);
    const float textureHeight = static_cast<float>(piece.mHeight);
    left = static_cast<float>(inX) / textureWidth;
    top = static_cast<float>(inY) / textureHeight;
    right = static_cast<float>(pieceRight) / textureWidth;
    bottom = static_cast<float>(pieceBottom) / textureHeight;
    return piece.mTexture;
}

void TextureData::Blt(IDirect3DDevice7* device, float x, float y, const Rect& srcRect,
                      const Color& color)
{
    if (srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
        return;
    // Only the part of the rectangle on the image is drawn, where it would be.
    const Rect src = InsideImage(srcRect);
    if (src.mWidth <= 0 || src.mHeight <= 0)
        return;
    // Moves the target by as much as was cut from the left and top. A source starting at -5 that
    // is cut to 0 draws 5 pixels further right, so the visible pixels stay where the full
    // rectangle would have put them.
    x += static_cast<float>(src.mX - srcRect.mX);
    y += static_cast<float>(src.mY - srcRect.mY);
    const uint32_t diffuse = DiffuseColor(color);
    ForEachPiece(src, x, y,
                 [&](const PieceCut& cut)
                 {
                     // Direct3D 7 puts pixel centres on whole coordinates, so the half-pixel shift
                     // lines texels up with pixels. Without it, filtering would blend neighbouring
                     // texels.
                     const float left = cut.mX - 0.5f;
                     const float top = cut.mY - 0.5f;
                     const float w = static_cast<float>(cut.mWidth);
                     const float h = static_cast<float>(cut.mHeight);
                     // Strip order is top left, bottom left, top right, bottom right, which gives
                     // two triangles sharing a diagonal.
                     D3DTLVERTEX strip[4] = {
                         ScreenVertex(left, top, diffuse, cut.mLeft, cut.mTop),
                         ScreenVertex(left, top + h, diffuse, cut.mLeft, cut.mBottom),
                         ScreenVertex(left + w, top, diffuse, cut.mRight, cut.mTop),
                         ScreenVertex(left + w, top + h, diffuse, cut.mRight, cut.mBottom)};
                     SetPieceTextures(device, cut.mTexture);
                     D3DInterface::CheckDXError(
                         device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strip, 4, 0),
                         "DrawPrimitive (Tri) 1");
                 });
}

// Places the source around the matrix origin, transforms each piece's corners and then adds the
// offset. The clip rectangle is in final screen coordinates, as it is tested after all of that;
// null means no clipping.
void TextureData::BltTransformed(IDirect3DDevice7* device, const TransformMatrix3& matrix,
                                 const Rect& srcRect, const Color& color, const Rect* clip,
                                 float offsetX, float offsetY, bool centered)
{
    if (srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
        return;
    float originX = 0;
    float originY = 0;
    if (centered)
    {
        // Taken from the uncut size, so cutting the source does not move the centre. A width of 10
        // starts at -4.5 and ends at 5.5; under an identity matrix and no offset, the later
        // half-pixel shift makes that -5 to 5.
        originX = 0.5f - static_cast<float>(srcRect.mWidth) * 0.5f;
        originY = 0.5f - static_cast<float>(srcRect.mHeight) * 0.5f;
    }
    const Rect src = InsideImage(srcRect);
    if (src.mWidth <= 0 || src.mHeight <= 0)
        return;
    originX += static_cast<float>(src.mX - srcRect.mX);
    originY += static_cast<float>(src.mY - srcRect.mY);
    const uint32_t diffuse = DiffuseColor(color);
    ForEachPiece(
        src, originX, originY,
        [&](const PieceCut& cut)
        {
            const float w = static_cast<float>(cut.mWidth);
            const float h = static_cast<float>(cut.mHeight);
            float corners[4][2] = {{cut.mX, cut.mY},
                                   {cut.mX, cut.mY + h},
                                   {cut.mX + w, cut.mY},
                                   {cut.mX + w, cut.mY + h}};
            // One corner outside is enough to need the clipper. If all four are inside, so is the
            // whole quad, because the clip rectangle is convex, and the plain strip will do.
            bool outside = false;
            for (auto& corner : corners)
            {
                // The matrix comes first, so the offset and the half-pixel shift are neither
                // rotated nor scaled.
                matrix.TransformPoint(corner[0], corner[1]);
                corner[0] += offsetX - 0.5f;
                corner[1] += offsetY - 0.5f;
                if (clip && !InsideClip(*clip, corner[0], corner[1]))
                    outside = true;
            }
            const float coords[4][2] = {{cut.mLeft, cut.mTop},
                                        {cut.mLeft, cut.mBottom},
                                        {cut.mRight, cut.mTop},
                                        {cut.mRight, cut.mBottom}};
            D3DTLVERTEX strip[4];
            for (int i = 0; i < 4; ++i)
                strip[i] =
                    ScreenVertex(corners[i][0], corners[i][1], diffuse, coords[i][0], coords[i][1]);
            SetPieceTextures(device, cut.mTexture);
            if (outside)
            {
                // The clipper needs the corners in order around the outline, while a strip
                // zigzags, hence 0, 1, 3, 2. In strip order the polygon would cross itself.
                VertexList polygon;
                polygon.push_back(strip[0]);
                polygon.push_back(strip[1]);
                polygon.push_back(strip[3]);
                polygon.push_back(strip[2]);
                DrawClippedPolygon(*clip, polygon, device);
            }
            else
            {
                D3DInterface::CheckDXError(
                    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strip, 4, 0),
                    "DrawPrimitive (Tri) 3");
            }
        });
}

// Texture coordinates come in relative to the whole image and are scaled so that 1 spans one full
// piece. With mMaxTotalU at 2.5, u = 0.5 becomes 1.25, a quarter of the way into column 1.
// Positions get only the offset, without the half-pixel shift of the rectangle paths.
void TextureData::BltTriangles(IDirect3DDevice7* device, const TriVertex (*vertices)[3],
                               int32_t numTriangles, uint32_t color, float offsetX, float offsetY)
{
    if (numTriangles <= 0 || mTextures.empty())
        return;
    auto toScreen = [&](const TriVertex& vertex)
    {
        // A vertex colour of 0 means "use the call's colour", so a vertex cannot ask for
        // transparent black itself.
        return ScreenVertex(vertex.x + offsetX, vertex.y + offsetY,
                            vertex.color != 0 ? vertex.color : color, vertex.u * mMaxTotalU,
                            vertex.v * mMaxTotalV);
    };
    // The image fits in one piece, so triangles need no cutting and can share draw calls.
    if (mMaxTotalU <= 1 && mMaxTotalV <= 1)
    {
        SetPieceTextures(device, mTextures[0].mTexture);
        D3DTLVERTEX batch[kTriangleBatch * 3];
        for (int32_t first = 0; first < numTriangles; first += kTriangleBatch)
        {
            // The last batch may be short: 250 triangles go out as 100, 100 and 50.
            const int32_t count = std::min(kTriangleBatch, numTriangles - first);
            for (int32_t t = 0; t < count; ++t)
                for (int k = 0; k < 3; ++k)
                    batch[t * 3 + k] = toScreen(vertices[first + t][k]);
            D3DInterface::CheckDXError(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX,
                                                             batch, static_cast<DWORD>(count * 3),
                                                             0),
                                       "DrawPrimitive (TriList)");
        }
        return;
    }
    const TexturePiece& firstPiece = mTextures[0];
    for (int32_t t = 0; t < numTriangles; ++t)
    {
        const D3DTLVERTEX corners[3] = {toScreen(vertices[t][0]), toScreen(vertices[t][1]),
                                        toScreen(vertices[t][2])};
        // The triangle's bounds in piece units select the pieces to try. Coordinates 0.4, 1.2 and
        // 2.1 on a grid three columns wide give columns 0 to 2, as the last column and row are
        // exclusive.
        const float lowU = std::min({mMaxTotalU, corners[0].tu, corners[1].tu, corners[2].tu});
        const float highU = std::max({0.0f, corners[0].tu, corners[1].tu, corners[2].tu});
        const float lowV = std::min({mMaxTotalV, corners[0].tv, corners[1].tv, corners[2].tv});
        const float highV = std::max({0.0f, corners[0].tv, corners[1].tv, corners[2].tv});
        // Bounded before the conversion, so that no coordinate overflows it.
        const int32_t firstColumn =
            static_cast<int32_t>(std::max(0.0f, std::floor(std::max(lowU, -1.0f))));
        const int32_t lastColumn = static_cast<int32_t>(std::min(
            static_cast<float>(mTexPieceCols), std::ceil(std::min(highU, mMaxTotalU + 1.0f))));
        const int32_t firstRow =
            static_cast<int32_t>(std::max(0.0f, std::floor(std::max(lowV, -1.0f))));
        const int32_t lastRow = static_cast<int32_t>(std::min(
            static_cast<float>(mTexPieceRows), std::ceil(std::min(highV, mMaxTotalV + 1.0f))));
        for (int32_t row = firstRow; row < lastRow; ++row)
        {
            for (int32_t column = firstColumn; column < lastColumn; ++column)
            {
                const TexturePiece& piece =
                    mTextures[static_cast<size_t>(row) * mTexPieceCols + column];
                VertexList polygon;
                for (const D3DTLVERTEX& corner : corners)
                {
                    // Works on a copy, since the shift and scale below differ for each piece.
                    D3DTLVERTEX vertex = corner;
                    vertex.tu -= static_cast<float>(column);
                    vertex.tv -= static_cast<float>(row);
                    // Pieces in the last row or column may be smaller than the first, which
                    // defines the unit. With a first piece 256 wide and a last one 64 wide, 0.1 of
                    // a unit is 25.6 texels, so it must become 0.4 of the last piece.
                    if (row == mTexPieceRows - 1)
                        vertex.tv *= static_cast<float>(firstPiece.mHeight) /
                                     static_cast<float>(piece.mHeight);
                    if (column == mTexPieceCols - 1)
                        vertex.tu *= static_cast<float>(firstPiece.mWidth) /
                                     static_cast<float>(piece.mWidth);
                    polygon.push_back(vertex);
                }
                // Clipping by texture coordinate interpolates the screen position too, which
                // leaves just the part of the triangle that this piece covers.
                ClipToUnitTexCoords(polygon);
                if (polygon.size() <= 2)
                    continue;
                // What remains of a triangle is convex, so it can be drawn as a fan from its first
                // vertex.
                SetPieceTextures(device, piece.mTexture);
                D3DInterface::CheckDXError(
                    device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, polygon.data(),
                                          static_cast<DWORD>(polygon.size()), 0),
                    "DrawPrimitive (Tri) 4");
            }
        }
    }
}

} // namespace Vela
