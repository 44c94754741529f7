#pragma once

#include "platform/ddraw/DirectDrawInterfaces.h"

#include <array>
#include <atomic>
#include <mutex>

namespace Platform
{

// 256 colour entries, with the alpha of each entry in its flags byte.
class DirectDrawPaletteObject : public IDirectDrawPalette
{
public:
    explicit DirectDrawPaletteObject(const PALETTEENTRY* entries);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) override;
    HRESULT SetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) override;

private:
    std::atomic<ULONG> mReferences{1};
    std::mutex mMutex;
    std::array<PALETTEENTRY, 256> mEntries;
};

} // namespace Platform
