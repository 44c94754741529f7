/*
 * Shows cursors through SDL and caches one SDL_Cursor per handle. Show makes the cursor on first
 * use by way of Make and then selects it; Forget frees it once the handle is destroyed. The map
 * owns the SDL cursors and has no lock, so the calls must come from one thread at a time.
 */
#include "platform/cursor/sdl/SdlCursorDisplay.h"

namespace Platform
{

CursorDisplay& ActiveCursorDisplay()
{
    static SdlCursorDisplay* display = new SdlCursorDisplay();
    return *display;
}

namespace
{
SDL_SystemCursor SystemShape(int32_t id)
{
    switch (id)
    {
        case 32513:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case 32514:
            return SDL_SYSTEM_CURSOR_WAIT;
        case 32515:
            return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case 32642:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case 32643:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case 32644:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case 32645:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case 32646:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case 32648:
            return SDL_SYSTEM_CURSOR_NO;
        case 32649:
            return SDL_SYSTEM_CURSOR_HAND;
        // Ids not listed, 32512 among them, get the arrow.
        default:
            return SDL_SYSTEM_CURSOR_ARROW;
    }
}
} // namespace

SDL_Cursor* SdlCursorDisplay::Make(const CursorEntry& entry)
{
    if (entry.system)
        return SDL_CreateSystemCursor(SystemShape(entry.systemId));
    const CursorImage& image = entry.image;
    // SDL takes mask cursors only in widths that are multiples of 8; other widths fall through to
    // the colour path.
    if (entry.monochrome && image.width % 8 == 0)
    {
        // The library's masks: data 1 / mask 1 black, 0 / 1 white, 0 / 0 clear, 1 / 0 inverted.
        std::vector<Uint8> data(entry.andMask.size());
        std::vector<Uint8> mask(entry.andMask.size());
        for (size_t i = 0; i < data.size(); ++i)
        {
            // Per bit, AND 0 with XOR 0 gives data 1 / mask 1, black; AND 1 with XOR 1 gives data
            // 1 / mask 0, inverted. Both vectors must be the same length, as only andMask sets the
            // loop's end.
            data[i] = static_cast<Uint8>(~entry.andMask[i] ^ entry.xorMask[i]);
            mask[i] = static_cast<Uint8>(~entry.andMask[i]);
        }
        return SDL_CreateCursor(data.data(), mask.data(), image.width, image.height, image.hotX,
                                image.hotY);
    }
    // The surface borrows the image's pixels instead of copying them, so the image must outlive
    // it. It is freed below as soon as the cursor exists.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotX, image.hotY);
    SDL_FreeSurface(surface);
    return cursor;
}

void SdlCursorDisplay::Show(HCURSOR handle, const CursorEntry* entry)
{
    if (entry == nullptr)
    {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    auto found = mCursors.find(handle);
    // A failed Make is cached as null too, so it is not tried again on each call; the shape set
    // before then stays in use.
    if (found == mCursors.end())
        found = mCursors.emplace(handle, Make(*entry)).first;
    if (found->second != nullptr)
        SDL_SetCursor(found->second);
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlCursorDisplay::Forget(HCURSOR handle)
{
    auto found = mCursors.find(handle);
    if (found == mCursors.end())
        return;
    if (found->second != nullptr)
        SDL_FreeCursor(found->second);
    // Erasing the slot lets a later Show of this handle make a new cursor instead of using the
    // freed one.
    mCursors.erase(found);
}

} // namespace Platform
