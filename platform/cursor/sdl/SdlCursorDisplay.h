#pragma once

#include "platform/cursor/CursorDisplay.h"

#include <SDL.h>

#include <map>

namespace Platform
{

// Cursors of the display library, made the first time each cursor is shown.
class SdlCursorDisplay : public CursorDisplay
{
public:
    void Show(HCURSOR handle, const CursorEntry* entry) override;
    void Forget(HCURSOR handle) override;

private:
    static SDL_Cursor* Make(const CursorEntry& entry);

    std::map<HCURSOR, SDL_Cursor*> mCursors;
};

} // namespace Platform
