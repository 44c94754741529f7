#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "platform/d3d/Direct3DTypes.h"

#include <cstdint>
#include <set>
#include <string>

struct IDirect3D7;
struct IDirect3DDevice7;
struct IDirectDraw7;
struct IDirectDrawSurface7;

namespace Vela
{

class DDInterface;
class MemoryImage;
class TransformMatrix3;
class VelaAppBase;
struct TriVertex;

// The 3D renderer behind the display's 3D mode: a device on the display's
// draw surface, scenes opened lazily and closed before a frame is shown, one
// texture record per image drawn in 3D, and the drawing operations the 3D
// screen image hands it. Every checked call goes through CheckDXError, whose
// last-error text makes the display leave 3D at the next present.
class D3DInterface
{
public:
    HWND mHWnd = nullptr;
    // The display's; borrowed.
    IDirectDraw7* mDD = nullptr;
    // The display's draw surface, one reference owned.
    IDirectDrawSurface7* mDDSDrawSurface = nullptr;
    IDirect3D7* mD3D = nullptr;
    IDirect3DDevice7* mD3DDevice = nullptr;
    D3DVIEWPORT7 mD3DViewport = {};
    bool mSceneBegun = false;
    // The images whose texture records this renderer made (not owned).
    std::set<MemoryImage*> mImageSet;

    // Process-wide: what the device allows for textures.
    static int32_t sMinTextureWidth;
    static int32_t sMinTextureHeight;
    static int32_t sMaxTextureWidth;
    static int32_t sMaxTextureHeight;
    static int32_t sMaxTextureAspectRatio;
    // TexturePixelFormat bits.
    static uint32_t sSupportedPixelFormats;
    // Stage 0 filters linearly now.
    static bool sLinearFilter;
    // The last scene opening could not make the draw surface the render target.
    static bool sRenderTargetFailed;
    // Empty, or the text of the last failed call.
    static std::string sErrorString;

    D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;
    virtual ~D3DInterface();

    bool Init(DDInterface* display);
    void Cleanup();
    bool PrepareScene();
    // Also resets texture stage 1, for the two-texture blit.
    bool PrepareDualScene();
    void EndSceneIfActive();
    void SetDrawMode(int32_t drawMode);
    void SetTextureFilter(bool linear);

    // Makes or refreshes the image's texture record; true when it holds valid textures.
    bool PrepareImageTexture(MemoryImage* image);
    void RemoveImageTexture(MemoryImage* image);
    // Copies the textures into the image's pixel array, which must exist.
    bool ReadTextureIntoBits(MemoryImage* image);
    // The same into any array of width x height words.
    static bool ReadTextureInto(const MemoryImage* image, uint32_t* pixels);

    // True for a failure, which becomes the last-error text "tag: name" and
    // the registry value "Test3D\RuntimeError".
    static bool CheckDXError(HRESULT result, const std::string& tag);

    // Drawing, in pixels of the draw surface; none reports failure.
    void Blt(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color,
             int32_t drawMode, bool linear);
    void BltF(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect& clip,
              const Color& color, int32_t drawMode);
    void BltMirror(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color,
                   int32_t drawMode, bool linear);
    void StretchBlt(MemoryImage* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                    const Color& color, int32_t drawMode, bool fastStretch, bool mirror);
    void BltRotated(MemoryImage* image, float x, float y, const Rect& clip, const Color& color,
                    int32_t drawMode, double angle, float centerX, float centerY,
                    const Rect& srcRect);
    void BltTransformed(MemoryImage* image, const Rect* clip, const Color& color, int32_t drawMode,
                        const Rect& srcRect, const TransformMatrix3& matrix, bool linear,
                        float offsetX, float offsetY, bool centered);
    void BltTriangles(const TriVertex (*vertices)[3], int32_t numTriangles, const Color& color,
                      int32_t drawMode, MemoryImage* image, float offsetX, float offsetY,
                      bool linear);
    void BltDualTexture(MemoryImage* image, float x, float y, const Rect& srcRect,
                        const Color& color, int32_t drawMode, bool linear, MemoryImage* secondImage,
                        float u1, float v1, float u2, float v2, int32_t combineMode);
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                  int32_t drawMode);
    void FillRect(const Rect& rect, const Color& color, int32_t drawMode);
    void FillPolygon(const Point* points, int32_t count, const Rect* clip, const Color& color,
                     int32_t drawMode, int32_t offsetX, int32_t offsetY);

private:
    bool OpenScene(bool dual);
    // The common start of the image operations; false when nothing can be drawn.
    bool PrepareImageDraw(MemoryImage* image, int32_t drawMode, bool linear);

    VelaAppBase* mApp = nullptr;
};

// The diffuse colour of a vertex: 0xAARRGGBB.
uint32_t DiffuseColor(const Color& color);

} // namespace Vela
