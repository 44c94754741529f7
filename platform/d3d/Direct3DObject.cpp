/*
 * Implements the 3D object as a reference-counted wrapper around the display object, which it
 * holds from construction to destruction. Its count starts at one for its creator, and the Release
 * that brings it to zero deletes it. CreateDevice validates its inputs in turn and passes this
 * object to the new device.
 */
#include "platform/d3d/Direct3DObject.h"

#include "platform/d3d/Direct3DDeviceObject.h"
#include "platform/d3d/Direct3DHooks.h"
#include "platform/ddraw/DirectDrawSurfaceObject.h"

namespace Platform
{

Direct3DObject::Direct3DObject(IUnknown* directDraw) : mDirectDraw(directDraw)
{
    mDirectDraw->AddRef();
}

Direct3DObject::~Direct3DObject()
{
    mDirectDraw->Release();
}

HRESULT Direct3DObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    // Interfaces other than these two are left to the display object, whose result is returned
    // unchanged.
    if (iid != IID_IDirect3D7 && iid != IID_IUnknown)
        return mDirectDraw->QueryInterface(iid, object);
    AddRef();
    *object = static_cast<IDirect3D7*>(this);
    return S_OK;
}

ULONG Direct3DObject::AddRef()
{
    return ++mReferences;
}

ULONG Direct3DObject::Release()
{
    // The count is kept in a local because members must not be read after the delete.
    const ULONG left = --mReferences;
    if (left == 0)
        delete this;
    return left;
}

HRESULT Direct3DObject::CreateDevice(REFCLSID device, LPDIRECTDRAWSURFACE7 surface,
                                     LPDIRECT3DDEVICE7* result)
{
    if (result == nullptr)
        return DDERR_INVALIDPARAMS;
    *result = nullptr;
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::CreateDevice);
    if (FAILED(hooked))
        return hooked;
    if (device != IID_IDirect3DHALDevice && device != IID_IDirect3DRGBDevice)
        return D3DERR_INVALID_DEVICE;
    // A null surface and one of another class both become null here, so CheckRenderTarget sees no
    // difference between them.
    auto* target = dynamic_cast<DirectDrawSurfaceObject*>(surface);
    const HRESULT usable = Direct3DDeviceObject::CheckRenderTarget(target);
    if (FAILED(usable))
        return usable;
    *result = new Direct3DDeviceObject(this, target);
    return D3D_OK;
}

} // namespace Platform
