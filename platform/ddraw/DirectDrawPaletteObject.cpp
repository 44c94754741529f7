/*
 * Stores a table of 256 colours and copies ranges of it in and out under a mutex, so a reader does
 * not see a range half written. The constructor reads 256 entries, which the caller must supply.
 */
#include "platform/ddraw/DirectDrawPaletteObject.h"

namespace Platform
{

DirectDrawPaletteObject::DirectDrawPaletteObject(const PALETTEENTRY* entries)
{
    for (size_t i = 0; i < mEntries.size(); ++i)
        mEntries[i] = entries[i];
}

HRESULT DirectDrawPaletteObject::GetEntries(DWORD /*flags*/, DWORD base, DWORD count,
                                            LPPALETTEENTRY entries)
{
    // Compared by subtraction because base + count could wrap. With base 250 and count 10, 10
    // exceeds the 6 entries left and the call is refused; base 256 passes with count 0.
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
