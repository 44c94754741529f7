#include "platform/ddraw/DirectDrawPaletteObject.h"

namespace Platform
{

DirectDrawPaletteObject::DirectDrawPaletteObject(const PALETTEENTRY* entries)
{
    for (size_t i = 0; i < mEntries.size(); ++i)
        mEntries[i] = entries[i];
}

HRESULT DirectDrawPaletteObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    if (iid != IID_IUnknown)
        return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirectDrawPalette*>(this);
    return S_OK;
}

ULONG DirectDrawPaletteObject::AddRef()
{
    return ++mReferences;
}

ULONG DirectDrawPaletteObject::Release()
{
    const ULONG left = --mReferences;
    if (left == 0)
        delete this;
    return left;
}

HRESULT DirectDrawPaletteObject::GetEntries(DWORD /*flags*/, DWORD base, DWORD count,
                                            LPPALETTEENTRY entries)
{
    if (entries == nullptr || base > mEntries.size() || count > mEntries.size() - base)
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mMutex);
    for (DWORD i = 0; i < count; ++i)
        entries[i] = mEntries[base + i];
    return DD_OK;
}

HRESULT DirectDrawPaletteObject::SetEntries(DWORD /*flags*/, DWORD base, DWORD count,
                                            LPPALETTEENTRY entries)
{
    if (entries == nullptr || base > mEntries.size() || count > mEntries.size() - base)
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mMutex);
    for (DWORD i = 0; i < count; ++i)
        mEntries[base + i] = entries[i];
    return DD_OK;
}

} // namespace Platform
