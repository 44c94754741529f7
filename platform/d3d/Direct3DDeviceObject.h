#pragma once

#include "platform/d3d/DeviceRasterizer.h"
#include "platform/d3d/Direct3DInterfaces.h"

#include <array>
#include <atomic>
#include <memory>

namespace Platform
{

class DirectDrawSurfaceObject;
class PixelBuffer;

// The software 3D device: draws pre-transformed primitives into its render
// target surface in memory, with two texture stages, alpha blending and
// viewport clipping. Drawing happens at once, inside DrawPrimitive.
class Direct3DDeviceObject : public IDirect3DDevice7
{
public:
    static constexpr DWORD kStages = 2;

    // Takes a reference to the 3D object and to the render target.
    Direct3DDeviceObject(IDirect3D7* owner, DirectDrawSurfaceObject* target);
    ~Direct3DDeviceObject() override;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetCaps(LPD3DDEVICEDESC7 desc) override;
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetRenderTarget(LPDIRECTDRAWSURFACE7 surface, DWORD flags) override;
    HRESULT GetRenderTarget(LPDIRECTDRAWSURFACE7* surface) override;
    HRESULT Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                  DWORD stencil) override;
    HRESULT SetViewport(LPD3DVIEWPORT7 viewport) override;
    HRESULT GetViewport(LPD3DVIEWPORT7 viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override;
    HRESULT SetTexture(DWORD stage, LPDIRECTDRAWSURFACE7 texture) override;
    HRESULT GetTexture(DWORD stage, LPDIRECTDRAWSURFACE7* texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                 LPDWORD value) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD count,
                          DWORD flags) override;

    // Whether the device can draw into a surface: a 3D-device surface of 16,
    // 24 or 32 bits with red, green and blue masks it knows.
    static HRESULT CheckRenderTarget(DirectDrawSurfaceObject* surface);

private:
    static constexpr size_t kRenderStates = 256;
    static constexpr size_t kStageStates = 32;
    // A DrawPrimitive draws at most this many vertices.
    static constexpr DWORD kMaxVertices = 0xFFFF;

    struct Stage
    {
        std::array<DWORD, kStageStates> mStates = {};
        DirectDrawSurfaceObject* mTexture = nullptr;
    };

    void SetDefaultStates();
    HRESULT CheckTexture(DirectDrawSurfaceObject* texture) const;
    // Reads the texture of a stage for drawing; false when it cannot be read now.
    HRESULT PrepareStage(DWORD stage, PixelState& state, std::shared_ptr<PixelBuffer>& pixels,
                         std::array<uint32_t, 256>& palette) const;
    CombineMode ChooseCombine(const PixelState& state) const;
    BlendMode ChooseBlend() const;
    void DrawPrimitives(D3DPRIMITIVETYPE type, DeviceRasterizer& rasterizer,
                        const DeviceVertex* vertices, DWORD count) const;

    std::atomic<ULONG> mReferences{1};
    IDirect3D7* mOwner;
    DirectDrawSurfaceObject* mTarget;
    D3DVIEWPORT7 mViewport = {};
    bool mInScene = false;
    std::array<DWORD, kRenderStates> mRenderStates = {};
    Stage mStages[kStages];
};

} // namespace Platform
