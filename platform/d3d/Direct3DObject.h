#pragma once

#include "platform/d3d/Direct3DInterfaces.h"

#include <atomic>

namespace Platform
{

// The 3D object of a display object, which it keeps alive: it makes the
// software device on a render-target surface.
class Direct3DObject : public IDirect3D7
{
public:
    // Takes a reference to the display object.
    explicit Direct3DObject(IUnknown* directDraw);
    ~Direct3DObject() override;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateDevice(REFCLSID device, LPDIRECTDRAWSURFACE7 surface,
                         LPDIRECT3DDEVICE7* result) override;

private:
    std::atomic<ULONG> mReferences{1};
    IUnknown* mDirectDraw;
};

} // namespace Platform
