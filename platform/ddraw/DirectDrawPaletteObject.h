#pragma once

#include "platform/com/CountedObject.h"
#include "platform/ddraw/DirectDrawInterfaces.h"

#include <array>
#include <atomic>
#include <mutex>

namespace Platform
{

// 256 colour entries, with the alpha of each entry in its flags byte.
class DirectDrawPaletteObject : public CountedObject<IDirectDrawPalette>
{
public:
    explicit DirectDrawPaletteObject(const PALETTEENTRY* entries);

    HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) override;
    HRESULT SetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) override;

private:
    std::mutex mMutex;
    std::array<PALETTEENTRY, 256> mEntries;
};

} // namespace Platform
