/*
 * Checks the 3D renderer from the making of textures to the pixels on the draw surface, with
 * device limits and failures supplied through hooks. The usual course is to set hooks, call
 * Init3D, build an image, let PrepareImageTexture or a drawing call turn it into texture pieces,
 * and compare texels, screen pixels or error text with worked-out values. Hooks that shape the
 * device must be set before Init3D, while those that make a drawing call fail are set after it, so
 * that the start succeeds. Image hints are set before the image is first used, since they steer
 * the texture format and the piece size.
 */
#include "tests/framework/display/D3DFixture.h"

#include "framework/display/TextureDimensions.h"
#include "framework/display/TexturePixelFormat.h"
#include "framework/display/VertexClipping.h"
#include "framework/graphics/TriVertex.h"
#include "platform/d3d/Direct3DInterfaces.h"

namespace Vela::Test
{
namespace
{

using Platform::Direct3DCall;
using Platform::Direct3DHooks;

// Builds hooks for a device with the same limit on both sides. Zero stands for a limit the device
// does not report, which the renderer has to replace: a zero maximum is expected to end up as 64.
Direct3DHooks Limits(DWORD maximum, DWORD aspect = 0)
{
    Direct3DHooks hooks;
    hooks.maxTextureWidth = maximum;
    hooks.maxTextureHeight = maximum;
    hooks.maxTextureAspectRatio = aspect;
    return hooks;
}

// Adds readers that bring textures, the screen and source pixels into the same row-by-row form, so
// that one vector comparison covers a whole area.
class D3DInterfaceTest : public D3DFixture
{
protected:
    // A texture's raw texel values, row by row.
    static std::vector<uint32_t> Texels(IDirectDrawSurface7* texture)
    {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        std::vector<uint32_t> texels;
        if (FAILED(texture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr)))
            return texels;
        const uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
        for (DWORD y = 0; y < desc.dwHeight; ++y)
        {
            for (DWORD x = 0; x < desc.dwWidth; ++x)
            {
                // Texels can be narrower than four bytes. Starting from zero leaves the unread
                // upper bytes clear, so a white two-byte texel reads as 0xFFFF.
                uint32_t value = 0;
                std::memcpy(&value,
                            static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                            bytes);
                texels.push_back(value);
            }
        }
        texture->Unlock(nullptr);
        return texels;
    }

    // The screen's pixels in the rectangle, row by row.
    std::vector<uint32_t> ScreenArea(const Rect& area)
    {
        // Reading the screen ends the scene, so a drawing call after this has to open a new one.
        // The area must lie inside the screen, as its coordinates index the full-screen vector
        // directly.
        const std::vector<uint32_t> all = DrawSurfacePixels();
        std::vector<uint32_t> part;
        for (int32_t y = area.mY; y < area.mY + area.mHeight; ++y)
            for (int32_t x = area.mX; x < area.mX + area.mWidth; ++x)
                part.push_back(all[static_cast<size_t>(y) * kWidth + x]);
        return part;
    }

    // Cuts the area out of an image's own pixels and drops the alpha, which gives what ScreenArea
    // should return after an opaque, unscaled draw. The width is the image's and not the area's,
    // because it is the step from one row to the next.
    static std::vector<uint32_t> Colors(const std::vector<uint32_t>& pixels, const Rect& area,
                                        int32_t width)
    {
        std::vector<uint32_t> part;
        for (int32_t y = area.mY; y < area.mY + area.mHeight; ++y)
            for (int32_t x = area.mX; x < area.mX + area.mWidth; ++x)
                part.push_back(pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF);
        return part;
    }
};

// Each case starts a new display, and the limits read afterwards are static members that the start
// overwrites. With a zero maximum, 64 is both the smallest and the largest side and the aspect
// ratio is 1, so only square 64 x 64 textures remain.
TEST_F(D3DInterfaceTest, InitTakesTheDeviceLimitsAndFormats)
{
    struct Case
    {
        Direct3DHooks hooks;
        int32_t maxWidth;
        int32_t minWidth;
        int32_t aspect;
        uint32_t formats;
    };
    Direct3DHooks noPalette;
    noPalette.alphaPalette = false;
    Direct3DHooks only4444;
    only4444.textureFormats = {MakeTexturePixelFormat(PixelFormat_A4R4G4B4)};
    // The last number is a set of format bits: 15 has all four, and 7 is the same set without the
    // palette's bit, 8.
    const Case cases[] = {
        {Direct3DHooks(), 1024, 1, 65536, 15},
        {Limits(0), 64, 64, 1, 15},
        {Limits(256, 8), 256, 1, 8, 15},
        {noPalette, 1024, 1, 65536, 7},
        {only4444, 1024, 1, 65536, PixelFormat_A4R4G4B4},
    };
    for (const Case& c : cases)
    {
        Hook3D(c.hooks);
        ASSERT_EQ(Init3D(), DDInterface::RESULT_OK) << mDisplay->mErrorString;
        EXPECT_EQ(D3DInterface::sMaxTextureWidth, c.maxWidth);
        EXPECT_EQ(D3DInterface::sMaxTextureHeight, c.maxWidth);
        EXPECT_EQ(D3DInterface::sMinTextureWidth, c.minWidth);
        EXPECT_EQ(D3DInterface::sMaxTextureAspectRatio, c.aspect);
        EXPECT_EQ(D3DInterface::sSupportedPixelFormats, c.formats);
        // The draw surface starts opaque black.
        EXPECT_EQ(DrawSurfacePixels()[0], 0u);
    }
}

// A side longer than the piece size is split, and the last column and row may use smaller
// textures. For 800 x 600 the pieces are 256 x 64: three columns leave 32 pixels, which a 32-wide
// piece fits exactly, and nine rows leave 24, which take a 32-high piece.
TEST_F(D3DInterfaceTest, SidesArePiecedByWasteAndLimits)
{
    struct Case
    {
        DWORD maximum;
        DWORD aspect;
        int32_t width;
        int32_t height;
        uint32_t hints;
        int32_t piece[2];
        int32_t grid[2];
        int32_t right[2];
        int32_t bottom[2];
        int32_t corner[2];
        // The image's size measured in pieces: 800 / 256 = 3.125 and 600 / 64 = 9.375. It is below
        // 1 when one texture is larger than the image, as in 100 / 128 = 0.78125.
        float maxU;
        float maxV;
    };
    // The hints override the waste rule. Always64 keeps the right column 64 wide although 150
    // leaves only 22 pixels for it, and FewestPieces takes 256 for a side of 150 although 106
    // pixels go unused.
    const Case cases[] = {
        {1024, 8, 800, 600, 0, {256, 64}, {4, 10}, {32, 64}, {256, 32}, {32, 32}, 3.125f, 9.375f},
        {1024,
         0,
         100,
         100,
         0,
         {128, 128},
         {1, 1},
         {128, 128},
         {128, 128},
         {128, 128},
         0.78125f,
         0.78125f},
        {1024,
         0,
         150,
         100,
         TextureHint_Always64,
         {64, 64},
         {3, 2},
         {64, 64},
         {64, 64},
         {64, 64},
         2.34375f,
         1.5625f},
        {1024,
         0,
         150,
         70,
         TextureHint_FewestPieces,
         {256, 128},
         {1, 1},
         {256, 128},
         {256, 128},
         {256, 128},
         0.5859375f,
         0.546875f},
        // A device that reports no limits gets 64 x 64 pieces.
        {0, 0, 100, 60, 0, {64, 64}, {2, 1}, {64, 64}, {64, 64}, {64, 64}, 1.5625f, 0.9375f},
    };
    for (const Case& c : cases)
    {
        Hook3D(Limits(c.maximum, c.aspect));
        ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
        auto image = MakeImage(c.width, c.height, Pattern(c.width, c.height));
        image->mTextureHints = c.hints;
        ASSERT_TRUE(Renderer()->PrepareImageTexture(image.get()));
        const TextureData& data = *image->mTextureData;
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(data.mTexPieceWidth, c.piece[0]) << label;
        EXPECT_EQ(data.mTexPieceHeight, c.piece[1]) << label;
        ASSERT_EQ(data.mTexPieceCols, c.grid[0]) << label;
        ASSERT_EQ(data.mTexPieceRows, c.grid[1]) << label;
        // Pieces are stored row by row, so the right edge is the last piece of the first row, and
        // the bottom edge starts at (rows - 1) * columns. In a one by one grid all three
        // references name the same piece.
        const TexturePiece& right = data.mTextures[c.grid[0] - 1];
        const TexturePiece& bottom = data.mTextures[static_cast<size_t>(c.grid[1] - 1) * c.grid[0]];
        const TexturePiece& corner = data.mTextures.back();
        EXPECT_EQ((std::vector<int32_t>{right.mWidth, right.mHeight, bottom.mWidth, bottom.mHeight,
                                        corner.mWidth, corner.mHeight}),
                  (std::vector<int32_t>{c.right[0], c.right[1], c.bottom[0], c.bottom[1],
                                        c.corner[0], c.corner[1]}))
            << label;
        EXPECT_FLOAT_EQ(data.mMaxTotalU, c.maxU) << label;
        EXPECT_FLOAT_EQ(data.mMaxTotalV, c.maxV) << label;
    }
    // The waste rule on its own: the covering power of two unless it wastes
    // more than 64 pixels, else a smaller one that divides the side evenly.
    Hook3D(Limits(1024));
    ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
    // The limit itself is allowed: 960 takes 1024 with exactly 64 pixels wasted, and 450 takes 512
    // with 62. For 129, a 256 would waste 127, so 128 is used; for 800, a 1024 would waste 224, so
    // it becomes three pieces of 256 and a rest of 32.
    const std::pair<int32_t, int32_t> sides[] = {{100, 128}, {129, 128}, {200, 256}, {300, 256},
                                                 {400, 128}, {450, 512}, {600, 64},  {640, 512},
                                                 {800, 256}, {960, 1024}};
    for (const auto& [side, piece] : sides)
    {
        // Both sides are passed by reference and overwritten with the piece size, so they are set
        // anew for each case. Only the width is compared.
        int32_t width = side;
        int32_t height = 1;
        GetBestTextureDimensions(width, height, false, true, 0);
        EXPECT_EQ(width, piece) << side;
    }
}

// Without a palette, an opaque image gets R5G6B5 unless a hint forbids it, and a translucent one
// gets A8R8G8B8 unless a hint prefers A4R4G4B4. A palettized image uses Palette8 while that is
// supported, and otherwise falls back to the format its alpha would have given it.
TEST_F(D3DInterfaceTest, FormatsFollowTheImageAndItsHints)
{
    struct Case
    {
        uint32_t alpha;
        bool palettize;
        uint32_t hints;
        bool alphaPalette;
        HRESULT paletteResult;
        uint32_t format;
    };
    const Case cases[] = {
        {0xFF, false, 0, true, DD_OK, PixelFormat_R5G6B5},
        {0xFF, false, TextureHint_NoR5G6B5, true, DD_OK, PixelFormat_A8R8G8B8},
        {0x80, false, 0, true, DD_OK, PixelFormat_A8R8G8B8},
        {0x80, false, TextureHint_PreferA4R4G4B4, true, DD_OK, PixelFormat_A4R4G4B4},
        {0x80, true, 0, true, DD_OK, PixelFormat_Palette8},
        {0xFF, true, 0, false, DD_OK, PixelFormat_R5G6B5},
        {0x80, true, 0, false, DD_OK, PixelFormat_A8R8G8B8},
        {0x80, true, 0, true, DDERR_OUTOFMEMORY, PixelFormat_A8R8G8B8},
    };
    for (const Case& c : cases)
    {
        Platform::DirectDrawHooks drawHooks;
        drawHooks.paletteResult = c.paletteResult;
        // The failing palette must not stop the start: Init3D is still expected to succeed, and
        // the fallback shows only once a palettized image is prepared.
        Platform::SetDirectDrawHooks(drawHooks);
        Direct3DHooks hooks;
        hooks.alphaPalette = c.alphaPalette;
        Hook3D(hooks);
        ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
        // Few colours, so that the image can be palettized.
        std::vector<uint32_t> pixels(100 * 100);
        // The remainder gives seven colours from 0 to 0xC12180, so the product does not carry into
        // the alpha byte.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = c.alpha << 24 | static_cast<uint32_t>(i % 7) * 0x203040;
        auto image = MakeImage(100, 100, pixels);
        image->mTextureHints = c.hints;
        if (c.palettize)
        {
            ASSERT_TRUE(image->Palettize());
        }
        ASSERT_TRUE(Renderer()->PrepareImageTexture(image.get()));
        EXPECT_EQ(image->mTextureData->mPixelFormat, c.format)
            << std::hex << c.alpha << " " << c.hints << " " << c.palettize;
        // A palette that could not be made is not tried again.
        EXPECT_EQ((D3DInterface::sSupportedPixelFormats & PixelFormat_Palette8) != 0,
                  c.alphaPalette && SUCCEEDED(c.paletteResult));
        // These hooks are not part of the display, so they are put back here for whatever runs
        // next.
        Platform::ResetDirectDrawHooks();
    }
}

// Follows one image through the life of its texture: refilled in place when the pixels change,
// made anew when the size needs another piece size, and let go on request or at cleanup. After
// later calls the record is read from the image again instead of through the early pointer, since
// a new one may have taken its place.
TEST_F(D3DInterfaceTest, TexturesAreRefilledOnChangeAndRemadeOnResize)
{
    ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
    auto image = MakeImage(100, 100, Pattern(100, 100));
    ASSERT_TRUE(Renderer()->PrepareImageTexture(image.get()));
    TextureData* data = image->mTextureData;
    ASSERT_EQ(data->mTextures.size(), 1u);
    IDirectDrawSurface7* texture = data->mTextures[0].mTexture;
    // One 128 x 128 R5G6B5 texture, cleared beyond the image.
    std::vector<uint32_t> texels = Texels(texture);
    ASSERT_EQ(texels.size(), 128u * 128u);
    // The last pixel is 0xFFDE306A. Keeping the top 5, 6 and 5 bits of its colours gives 0xD800 |
    // 0x0180 | 0x000D = 0xD98D.
    const uint32_t p = Pattern(100, 100)[99 * 100 + 99];
    EXPECT_EQ(texels[99 * 128 + 99], (p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x1F));
    EXPECT_EQ(texels[0 * 128 + 100], 0u);
    EXPECT_EQ(texels[100 * 128 + 0], 0u);
    EXPECT_EQ(data->mTexMemSize, 128 * 128 * 2);

    std::vector<uint32_t> white(100 * 100, 0xFFFFFFFF);
    image->SetBits(white.data(), 100, 100);
    // A texture that cannot be locked keeps what it held, and the failure is seen.
    Platform::DirectDrawHooks locked;
    // PrepareImageTexture still returns true with this failure, so the error string is what shows
    // that the refill did not happen.
    locked.textureLockResult = DDERR_SURFACEBUSY;
    Platform::SetDirectDrawHooks(locked);
    ASSERT_TRUE(Renderer()->PrepareImageTexture(image.get()));
    EXPECT_EQ(D3DInterface::sErrorString, "Lock Texture: DDERR_SURFACEBUSY");
    // Texels locks the texture too, so the failing hook has to go before the old contents can be
    // compared.
    Platform::ResetDirectDrawHooks();
    EXPECT_EQ(Texels(texture), texels);
    // Setting the bits again counts as a new change, and the next PrepareImageTexture answers it
    // by filling the texture that is already there.
    image->SetBits(white.data(), 100, 100);
    ASSERT_TRUE(Renderer()->PrepareImageTexture(image.get()));
    EXPECT_EQ(image->mTextureData->mTextures[0].mTexture, texture);
    EXPECT_EQ(Texels(texture)[0], 0xFFFFu);

    // A side of 50 fits a 64-pixel texture with 14 to spare, so the 128-pixel one is given up.
    image->SetBits(white.data(), 50, 50);
    ASSERT_TRUE(Renderer()->PrepareImageTexture(image.get()));
    EXPECT_EQ(image->mTextureData->mTextures[0].mWidth, 64);

    // The record goes with the image's texture, and with the display.
    Renderer()->RemoveImageTexture(image.get());
    EXPECT_EQ(image->mTextureData, nullptr);
    EXPECT_TRUE(Renderer()->mImageSet.empty());
    ASSERT_TRUE(Renderer()->PrepareImageTexture(image.get()));
    // The image outlives the display's 3D state here, so Cleanup has to clear the image's pointer
    // or it would be left dangling.
    mDisplay->Cleanup();
    EXPECT_EQ(image->mTextureData, nullptr);
}

// Reads textures back into 32-bit pixels and ties the result to PurgeBits: the image gives up its
// own bits and colour table only if the texture's format has lost nothing.
TEST_F(D3DInterfaceTest, TexturesReadBackIntoPixels)
{
    struct Case
    {
        uint32_t hints;
        bool palettize;
        uint32_t pixel;
        uint32_t readBack;
        bool purged;
    };
    // In A4R4G4B4, 0x8C123456 keeps the digits 8, 1, 3 and 5. The alpha digit is repeated to 0x88,
    // while the colours get zeros below, giving 0x103050. In R5G6B5, 0x12 drops to 0x10 and 0x56
    // to 0x50, while 0x34 fits six bits unchanged.
    const Case cases[] = {
        {TextureHint_NoR5G6B5, false, 0xFF123456, 0xFF123456, true},
        {TextureHint_PreferA4R4G4B4, false, 0x8C123456, 0x88103050, false},
        {0, false, 0xFF123456, 0xFF103450, false},
        {0, true, 0x40FF8000, 0x40FF8000, true},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
        std::vector<uint32_t> pixels(70 * 70, c.pixel);
        // Makes the first pixel opaque, so that a translucent image holds two alphas: the
        // palettized case has 0xFFFF8000 beside 0x40FF8000.
        pixels[0] = 0xFF000000 | (c.pixel & 0xFFFFFF);
        auto image = MakeImage(70, 70, pixels);
        image->mTextureHints = c.hints;
        if (c.palettize)
        {
            ASSERT_TRUE(image->Palettize());
        }
        ASSERT_TRUE(Renderer()->PrepareImageTexture(image.get()));
        std::vector<uint32_t> back(70 * 70, 0);
        ASSERT_TRUE(D3DInterface::ReadTextureInto(image.get(), back.data()));
        EXPECT_EQ(back[69 * 70 + 69], c.readBack) << std::hex << c.pixel;
        // Only textures that give the pixels back exactly may hold them alone.
        image->PurgeBits();
        EXPECT_EQ(image->mBits == nullptr && image->mColorTable == nullptr, c.purged)
            << std::hex << c.pixel;
        // After a purge the bits have to come from the texture, otherwise they are the ones the
        // image kept. Both ways lead to the original colour, because the purged cases read back
        // exactly.
        EXPECT_EQ(image->GetBits()[69 * 70 + 69], c.purged ? c.readBack : c.pixel);
    }
}

// GetPiece takes the wanted size by reference and cuts it down to what the piece at that position
// covers, so a caller can walk across the image piece by piece. From 200, only 56 of the 100
// pixels come from the first texture, and the left edge is 200 / 256 = 0.78125. From 260, the
// offset into the second texture is 4, so the range runs from 4 / 64 to 14 / 64.
TEST_F(D3DInterfaceTest, PieceCoordinatesAreRelativeToEachTexture)
{
    ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
    auto image = MakeImage(300, 70, Pattern(300, 70));
    ASSERT_TRUE(Renderer()->PrepareImageTexture(image.get()));
    TextureData& data = *image->mTextureData;
    struct Case
    {
        int32_t x;
        int32_t width;
        int32_t drawn;
        float left;
        float right;
    };
    // The whole width: 256 pixels of the first texture, then 44 of the
    // 64-wide right one; a start inside a piece keeps its offset.
    const Case cases[] = {{0, 300, 256, 0.0f, 1.0f},
                          {256, 44, 44, 0.0f, 0.6875f},
                          {200, 100, 56, 0.78125f, 1.0f},
                          {260, 10, 10, 0.0625f, 0.21875f}};
    for (const Case& c : cases)
    {
        int32_t width = c.width;
        int32_t height = 70;
        float left, top, right, bottom;
        ASSERT_NE(data.GetPiece(c.x, 0, width, height, left, top, right, bottom), nullptr);
        EXPECT_EQ(width, c.drawn) << c.x;
        EXPECT_EQ(height, 70) << c.x;
        EXPECT_FLOAT_EQ(left, c.left) << c.x;
        EXPECT_FLOAT_EQ(right, c.right) << c.x;
        // A height of 70 takes a 128-high texture with 58 rows wasted, so the bottom coordinate
        // stops short of 1.
        EXPECT_FLOAT_EQ(bottom, 70.0f / 128.0f) << c.x;
    }
}

// Draws the same image along three paths and compares whole areas. Since neighbouring pixels of
// the pattern differ, a column lost or repeated at a seam would show. The pattern is opaque, so
// earlier draws do not shine through later ones.
TEST_F(D3DInterfaceTest, BlitsAcrossPiecesDrawEveryPixelOnce)
{
    // 64 x 64 pieces: a 150 x 100 image has three columns and two rows.
    Hook3D(Limits(64));
    ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
    const std::vector<uint32_t> pixels = Pattern(150, 100);
    auto image = MakeImage(150, 100, pixels);
    // R5G6B5 would drop the low bits of the pattern, and the comparisons here are exact.
    image->mTextureHints = TextureHint_NoR5G6B5;
    Graphics g(Screen());
    g.DrawImage(image.get(), 3, 5, Rect(0, 0, 150, 100));
    EXPECT_EQ(ScreenArea(Rect(3, 5, 150, 100)), Colors(pixels, Rect(0, 0, 150, 100), 150));
    // A rectangle that starts inside one piece and ends inside another.
    g.DrawImage(image.get(), 10, 10, Rect(40, 50, 60, 30));
    EXPECT_EQ(ScreenArea(Rect(10, 10, 60, 30)), Colors(pixels, Rect(40, 50, 60, 30), 150));
    // Float positions and stretches go through the matrix path, still exact
    // when nothing is scaled or cut.
    g.DrawImageF(image.get(), 20.0f, 30.0f, Rect(60, 0, 70, 40));
    EXPECT_EQ(ScreenArea(Rect(20, 30, 70, 40)), Colors(pixels, Rect(60, 0, 70, 40), 150));
    // Source and target are both 40 x 20, which makes this a stretch by a factor of 1.
    g.DrawImageStretched(image.get(), Rect(80, 70, 40, 20), Rect(50, 60, 40, 20));
    EXPECT_EQ(ScreenArea(Rect(80, 70, 40, 20)), Colors(pixels, Rect(50, 60, 40, 20), 150));
}

// In a pattern of this size only the top left pixel is black, and the clip leaves it out. A screen
// pixel other than zero therefore means that something was drawn there.
TEST_F(D3DInterfaceTest, ClippedDrawingStopsAtTheClipEdges)
{
    ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
    const std::vector<uint32_t> pixels = Pattern(60, 60);
    auto image = MakeImage(60, 60, pixels);
    image->mTextureHints = TextureHint_NoR5G6B5;
    Graphics g(Screen());
    // The clip spans columns 20 to 49 and rows 25 to 44, well within the image on all sides, so
    // each of its edges has to cut.
    g.ClipRect(20, 25, 30, 20);
    // Offset by a quarter pixel: the matrix path with a clip.
    g.DrawImageF(image.get(), 10.25f, 15.25f);
    const std::vector<uint32_t> screen = DrawSurfacePixels();
    for (int32_t y = 0; y < kHeight; ++y)
    {
        for (int32_t x = 0; x < kWidth; ++x)
        {
            const bool inside = x >= 20 && x < 50 && y >= 25 && y < 45;
            EXPECT_EQ(screen[static_cast<size_t>(y) * kWidth + x] != 0, inside) << x << ", " << y;
        }
    }

    // On the clip's edges: left and top inside, right and bottom outside.
    struct Case
    {
        float a;
        float b;
        bool min;
        int32_t kept;
        float first;
    };
    // A call handles one edge of a polygon: it adds the crossing point, if there is one, and then
    // b if b is inside. The start a is left to the edge that ends there. With a minimum of 10,
    // going from 5 to 10 adds the crossing and b, both at 10, while 15 to 20 adds only 20. With a
    // maximum of 10, the value 10 is outside, so 10 to 5 adds the crossing and then 5.
    const Case cases[] = {{5, 10, true, 2, 10},  {10, 5, true, 1, 10},  {15, 20, true, 1, 20},
                          {10, 5, false, 2, 10}, {5, 20, false, 1, 10}, {20, 15, false, 0, 0}};
    for (const Case& c : cases)
    {
        D3DTLVERTEX a = {c.a, 0, 0, 1, 0xFF0000FF, 0, 0, 0};
        D3DTLVERTEX b = {c.b, 0, 0, 1, 0x800000FF, 0, 1, 0};
        VertexList out;
        if (c.min)
            ClipEdgeMin(&D3DTLVERTEX::sx, 10.0f, a, b, out);
        else
            ClipEdgeMax(&D3DTLVERTEX::sx, 10.0f, a, b, out);
        ASSERT_EQ(out.size(), c.kept) << c.a << " -> " << c.b;
        if (c.kept > 0)
        {
            EXPECT_FLOAT_EQ(out[0].sx, c.first) << c.a << " -> " << c.b;
        }
    }
    // Colours are interpolated with the sum truncated.
    const D3DTLVERTEX from = {0, 0, 0, 1, 0xFF0000FF, 0, 0, 0};
    const D3DTLVERTEX to = {2, 0, 0, 1, 0x800000FF, 0, 0, 0};
    // Halfway between 0xFF and 0x80 is 191.5, which is cut to 191, or 0xBF; rounding up would give
    // 0xC0.
    EXPECT_EQ(InterpolateVertex(from, to, 0.5f).color >> 24, 0xBFu);
}

// The corners carry u and v from 0 to 1 over the whole image, which the renderer has to turn into
// coordinates of its textures. In a single 128 x 128 texture u = 1 becomes 100 / 128, while with a
// limit of 64 the triangles are spread over two by two pieces.
TEST_F(D3DInterfaceTest, TrianglesAreDrawnPieceByPiece)
{
    struct Case
    {
        DWORD maximum;
        size_t pieces;
    };
    // One texture (u and v scaled to the image's share of it), then 64 x 64 pieces.
    const Case cases[] = {{1024, 1}, {64, 4}};
    for (const Case& c : cases)
    {
        Hook3D(Limits(c.maximum));
        ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
        const std::vector<uint32_t> pixels = Pattern(100, 100);
        auto image = MakeImage(100, 100, pixels);
        image->mTextureHints = TextureHint_NoR5G6B5;
        // The image's square on the screen at (20, 10), as two triangles.
        const float l = 19.5f, t = 9.5f, r = 119.5f, b = 109.5f;
        const TriVertex triangles[2][3] = {{{l, t, 0, 0, 0}, {r, t, 1, 0, 0}, {l, b, 0, 1, 0}},
                                           {{r, t, 1, 0, 0}, {r, b, 1, 1, 0}, {l, b, 0, 1, 0}}};
        Screen()->BltTrianglesTex(image.get(), triangles, 2, Rect(0, 0, kWidth, kHeight),
                                  Color::White, 0, 0, 0, false);
        EXPECT_EQ(image->mTextureData->mTextures.size(), c.pieces);
        EXPECT_EQ(ScreenArea(Rect(20, 10, 100, 100)), Colors(pixels, Rect(0, 0, 100, 100), 100))
            << c.maximum;
    }
}

// A piece whose texels are all wholly transparent in its texture's format changes nothing
// and is not drawn, whether put at a whole position or through the matrix; the pieces that
// show are drawn as before.
TEST_F(D3DInterfaceTest, PiecesThatShowNothingAreNotDrawn)
{
    struct Case
    {
        bool palettize;
        uint32_t hints;
        int32_t drawn;
    };
    // 64 x 64 pieces, three by two: one translucent, one with a single texel of alpha 1 (0 in
    // four bits), the rest coloured but wholly transparent.
    const Case cases[] = {{false, TextureHint_NoR5G6B5, 2},
                          {true, 0, 2},
                          {false, TextureHint_PreferA4R4G4B4, 1}};
    for (const Case& c : cases)
    {
        int32_t draws = 0;
        Direct3DHooks hooks = Limits(64);
        hooks.callResult = [&draws](Direct3DCall call)
        {
            // The comparison adds 1 for a DrawPrimitive and 0 for other calls. A visible piece
            // takes one such call here, so the count is the number of pieces drawn.
            draws += call == Direct3DCall::DrawPrimitive;
            return D3D_OK;
        };
        Hook3D(hooks);
        ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
        std::vector<uint32_t> pixels(192 * 128);
        // Blocks of 8 x 8 pixels take one of four colours. Together with the alphas that makes
        // nine different pixel values, few enough for a palette.
        for (int32_t y = 0; y < 128; ++y)
            for (int32_t x = 0; x < 192; ++x)
                pixels[static_cast<size_t>(y) * 192 + x] =
                    (x >= 64 && x < 128 && y < 64 ? 0x80000000u : 0u) |
                    static_cast<uint32_t>((x / 8 + y / 8) % 4) * 0x304050;
        // Column 150, row 100 is in the bottom right piece, which this one texel alone makes worth
        // drawing.
        pixels[100 * 192 + 150] |= 0x01000000;
        auto image = MakeImage(192, 128, pixels);
        image->mTextureHints = c.hints;
        if (c.palettize)
        {
            ASSERT_TRUE(image->Palettize());
        }
        Graphics g(Screen());
        g.DrawImage(image.get(), 3, 5);
        EXPECT_EQ(image->mTextureData->mTextures.size(), 6u);
        EXPECT_EQ(draws, c.drawn) << c.palettize << " " << c.hints;
        const std::vector<uint32_t> screen = DrawSurfacePixels();
        // This is texel (88, 20) of the translucent piece. Its block gives (11 + 2) % 4 = 1, so
        // its colour is 0x304050 and not black.
        EXPECT_NE(screen[static_cast<size_t>(5 + 20) * kWidth + 3 + 88], 0u) << "translucent";
        // Cleared so that the matrix path is counted on its own.
        draws = 0;
        g.DrawImageF(image.get(), 10.5f, 20.25f);
        EXPECT_EQ(draws, c.drawn) << c.palettize << " " << c.hints;
    }
}

TEST_F(D3DInterfaceTest, TheSecondTextureIsAddressedFromTheImageEdges)
{
    ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
    auto first = MakeImage(40, 16, Pattern(40, 16));
    const std::vector<uint32_t> secondPixels = Pattern(64, 64);
    auto second = MakeImage(64, 64, secondPixels);
    second->mTextureHints = TextureHint_NoR5G6B5;
    // One texel of the second texture per pixel: at image column c the second
    // u is c / 64, so the rectangle at (20, 4) shows the texels from (20, 4) on.
    const Rect source(20, 4, 20, 8);
    // The last coordinates span the drawn rectangle: 20 / 64 over 20 pixels is one texel per
    // pixel. Taking them from the rectangle's corner would show the second image from (0, 0)
    // instead. The first image's colours do not appear in the expected result.
    Screen()->BltDualTexture(first.get(), 10, 10, source, Color::White, 0, second.get(), 0.0f, 0.0f,
                             20.0f / 64.0f, 8.0f / 64.0f, false);
    EXPECT_EQ(ScreenArea(Rect(10, 10, 20, 8)), Colors(secondPixels, source, 64));
}

TEST_F(D3DInterfaceTest, PolygonsNeedThreePoints)
{
    ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
    const Point points[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    // Two points are not an error: the call reports success and leaves the screen black.
    EXPECT_TRUE(Screen()->FillPolygon(points, 2, Rect(0, 0, kWidth, kHeight), Color(255, 0, 0), 0,
                                      0, 0, 0));
    EXPECT_EQ(DrawSurfacePixels()[15 * kWidth + 15], 0u);
    // The clip ends at row 19, so row 20 stays black although the polygon reaches further down.
    EXPECT_TRUE(Screen()->FillPolygon(points, 4, Rect(0, 0, 20, 20), Color(255, 0, 0), 0, 5, 5, 0));
    const std::vector<uint32_t> screen = DrawSurfacePixels();
    EXPECT_EQ(screen[15 * kWidth + 15], 0xFF0000u);
    EXPECT_EQ(screen[20 * kWidth + 15], 0u);
    // Only the 3D screen draws polygons.
    auto image = MakeImage(4, 4, Pattern(4, 4));
    EXPECT_FALSE(image->FillPolygon(points, 4, Rect(0, 0, 4, 4), Color(255, 0, 0), 0, 0, 0, 0));
}

TEST_F(D3DInterfaceTest, AFailedCallTakesTheDisplayOutOf3DAtTheNextPresent)
{
    // The key names the branch under which the runtime error is stored, so it has to be set before
    // the failure.
    mApp->mRegKey = "Vela Tests";
    ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
    auto image = MakeImage(8, 8, Pattern(8, 8));
    Direct3DHooks hooks;
    hooks.callResult = [](Direct3DCall call)
    { return call == Direct3DCall::DrawPrimitive ? D3DERR_TOOMANYPRIMITIVES : D3D_OK; };
    // Set directly and not through Hook3D, which would replace the display that has just been
    // started.
    Platform::SetDirect3DHooks(hooks);
    Graphics g(Screen());
    // The failure is not seen in a return value but left in the static error string and written to
    // the registry, where both are checked.
    g.DrawImage(image.get(), 0, 0);
    const std::string expected = "DrawPrimitive (Tri) 1: D3DERR_TOOMANYPRIMITIVES";
    EXPECT_EQ(D3DInterface::sErrorString, expected);
    EXPECT_EQ(RegistryText("SOFTWARE\\Vela Tests\\Test3D", "RuntimeError"), expected);
    // Text drawn after the failure does not hide it.
    Renderer()->EndSceneIfActive();
    EXPECT_EQ(D3DInterface::sErrorString, expected);
    // Presenting is where the recorded error takes effect: Redraw fails, 3D is switched off, and
    // the string is emptied so that the next start begins without it.
    EXPECT_FALSE(mDisplay->Redraw());
    EXPECT_FALSE(mDisplay->mIs3D);
    EXPECT_TRUE(D3DInterface::sErrorString.empty());

    // A device that cannot be made leaves the display in error 7.
    hooks.callResult = [](Direct3DCall call)
    { return call == Direct3DCall::CreateDevice ? DDERR_OUTOFVIDEOMEMORY : D3D_OK; };
    Platform::SetDirect3DHooks(hooks);
    // Init3D asks for 3D again after the fallback, and this time the start itself fails, so the
    // message goes into the display's own error string.
    EXPECT_EQ(Init3D(), 7);
    EXPECT_EQ(mDisplay->mErrorString,
              "3D init error: CreateDevice IID_IDirect3DHALDevice: DDERR_OUTOFVIDEOMEMORY");
}

TEST_F(D3DInterfaceTest, AFailedRenderTargetStopsTheFrameUntilASceneOpens)
{
    ASSERT_EQ(Init3D(), DDInterface::RESULT_OK);
    Direct3DHooks hooks;
    hooks.callResult = [](Direct3DCall call)
    { return call == Direct3DCall::SetRenderTarget ? DDERR_SURFACELOST : D3D_OK; };
    // Installed after the start, so that only the render target set for drawing fails.
    Platform::SetDirect3DHooks(hooks);
    Graphics g(Screen());
    g.SetColor(Color(255, 255, 255));
    g.FillRect(0, 0, 10, 10);
    EXPECT_TRUE(D3DInterface::sRenderTargetFailed);
    EXPECT_EQ(DrawSurfacePixels()[0], 0u);
    Platform::ResetDirect3DHooks();
    // Drawing again is enough to recover: with the target set successfully a scene opens, the flag
    // is cleared and the white rectangle arrives.
    g.FillRect(0, 0, 10, 10);
    EXPECT_FALSE(D3DInterface::sRenderTargetFailed);
    EXPECT_EQ(DrawSurfacePixels()[0], 0xFFFFFFu);
    // While minimized nothing is drawn.
    mApp->mMinimized = true;
    // Any open scene is ended first, so that PrepareScene would have to open a new one and has to
    // refuse.
    Renderer()->EndSceneIfActive();
    EXPECT_FALSE(Renderer()->PrepareScene());
    mApp->mMinimized = false;
}

} // namespace
} // namespace Vela::Test
