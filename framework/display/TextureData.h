#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct IDirect3DDevice7;
struct IDirectDraw7;
struct IDirectDrawPalette;
struct IDirectDrawSurface7;

namespace Vela
{

class MemoryImage;
class TransformMatrix3;
struct TriVertex;

// One texture of an image's grid of pieces; the texture may be larger than
// its cell (power-of-two sizes), and coordinates are relative to its size.
struct TexturePiece
{
    IDirectDrawSurface7* mTexture = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // Some texel of the texture is not wholly transparent. Every draw blends by the texel's
    // alpha (times the colour's), so a piece without one changes nothing and is not drawn.
    bool mShows = true;
};

// The 3D texture record of one image: its pixels as a grid of textures, made
// by the renderer at the image's first 3D draw, refreshed when the image
// changes and released with the image or the display.
struct TextureData
{
    // Row by row, columns x rows entries.
    std::vector<TexturePiece> mTextures;
    IDirectDrawPalette* mPalette = nullptr;
    // The image size the pieces were made for.
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mTexPieceCols = 0;
    int32_t mTexPieceRows = 0;
    // The grid cell in image pixels.
    int32_t mTexPieceWidth = 64;
    int32_t mTexPieceHeight = 64;
    // The image's change counter when its pixels were last uploaded.
    int32_t mBitsChangedCount = 0;
    // Bytes of texture memory held.
    int32_t mTexMemSize = 0;
    // The image's extent in piece units.
    float mMaxTotalU = 0;
    float mMaxTotalV = 0;
    // TexturePixelFormat of the pieces; 0 while none is valid.
    uint32_t mPixelFormat = 0;
    // The image's texture hints the pieces were made with.
    uint32_t mImageFlags = 0;

    TextureData() = default;
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;
    ~TextureData();

    void ReleaseTextures();
    // Makes or refreshes the textures when the image no longer matches them.
    void CheckCreateTextures(MemoryImage* image, IDirect3DDevice7* device, IDirectDraw7* dd);
    void CreateTextures(MemoryImage* image, IDirect3DDevice7* device, IDirectDraw7* dd);
    void SetupPieces(MemoryImage* image);
    // Whether reading the textures back gives the image's pixels exactly.
    bool IsLossless() const;

    // The texture holding image pixel (x, y); width and height become what
    // of the asked area lies on it, the four coordinates its place there.
    IDirectDrawSurface7* GetPiece(int32_t x, int32_t y, int32_t& width, int32_t& height,
                                  float& left, float& top, float& right, float& bottom);

    void Blt(IDirect3DDevice7* device, float x, float y, const Rect& srcRect, const Color& color);
    void BltTransformed(IDirect3DDevice7* device, const TransformMatrix3& matrix,
                        const Rect& srcRect, const Color& color, const Rect* clip, float offsetX,
                        float offsetY, bool centered);
    void BltTriangles(IDirect3DDevice7* device, const TriVertex (*vertices)[3],
                      int32_t numTriangles, uint32_t color, float offsetX, float offsetY);

    // A rectangle inside the image that the pieces cover, or an empty one.
    Rect InsideImage(const Rect& srcRect) const;

    // Visits the pieces that cut src (a rectangle inside the image) row by row, those that
    // show nothing left out; each gets its place, advanced from (startX, startY) by the
    // pieces before it.
    template <typename Visit>
    void ForEachPiece(const Rect& src, float startX, float startY, Visit&& visit);
};

// One cut of a source rectangle, as ForEachPiece hands it over.
struct PieceCut
{
    IDirectDrawSurface7* mTexture;
    int32_t mSourceX;
    int32_t mSourceY;
    int32_t mWidth;
    int32_t mHeight;
    float mX;
    float mY;
    float mLeft;
    float mTop;
    float mRight;
    float mBottom;
};

template <typename Visit>
void TextureData::ForEachPiece(const Rect& src, float startX, float startY, Visit&& visit)
{
    const int32_t right = src.mX + src.mWidth;
    const int32_t bottom = src.mY + src.mHeight;
    float y = startY;
    for (int32_t sourceY = src.mY; sourceY < bottom;)
    {
        float x = startX;
        int32_t rowHeight = 0;
        for (int32_t sourceX = src.mX; sourceX < right;)
        {
            PieceCut cut{nullptr, sourceX, sourceY, right - sourceX, bottom - sourceY, x, y, 0,
                         0,       0,       0};
            cut.mTexture = GetPiece(sourceX, sourceY, cut.mWidth, cut.mHeight, cut.mLeft, cut.mTop,
                                    cut.mRight, cut.mBottom);
            if (cut.mWidth <= 0 || cut.mHeight <= 0)
                return;
            if (mTextures[static_cast<size_t>(sourceY / mTexPieceHeight) * mTexPieceCols +
                          sourceX / mTexPieceWidth]
                    .mShows)
                visit(cut);
            x += static_cast<float>(cut.mWidth);
            sourceX += cut.mWidth;
            rowHeight = cut.mHeight;
        }
        y += static_cast<float>(rowHeight);
        sourceY += rowHeight;
    }
}

// Makes a texture surface managed by the device; null when it cannot be made.
IDirectDrawSurface7* CreateTextureSurface(IDirect3DDevice7* device, IDirectDraw7* dd, int32_t width,
                                          int32_t height, uint32_t format);
// Writes the image's pixels of one grid cell into its texture; false when every texel of it
// is wholly transparent.
bool UploadTexturePiece(MemoryImage* image, IDirectDrawSurface7* texture, int32_t x, int32_t y,
                        int32_t pieceWidth, int32_t pieceHeight, uint32_t format);

} // namespace Vela
