/*
 * Picks the clipboard backend for the calling thread and implements the desktop one on SDL's
 * clipboard functions.
 */
#include "platform/clipboard/sdl/SdlClipboard.h"

#include "platform/clipboard/MemoryClipboard.h"
#include "platform/window/VideoBackend.h"

#include <SDL.h>

namespace Platform
{

ClipboardBackend& ActiveClipboardBackend()
{
    // Decided anew on each call, so a thread other than the video thread gets the process's own
    // clipboard even with a display.
    if (Video().IsVideoThread() && !Video().IsHeadless())
        return SdlClipboard::Instance();
    return MemoryClipboard::Instance();
}

SdlClipboard& SdlClipboard::Instance()
{
    static SdlClipboard* instance = new SdlClipboard();
    return *instance;
}

bool SdlClipboard::HasText()
{
    return SDL_HasClipboardText() == SDL_TRUE;
}

std::string SdlClipboard::Text()
{
    char* text = SDL_GetClipboardText();
    // SDL's buffer belongs to the caller, so it is copied and then freed; null becomes empty text.
    std::string result = text != nullptr ? text : "";
    SDL_free(text);
    return result;
}

void SdlClipboard::SetText(const std::string& utf8)
{
    SDL_SetClipboardText(utf8.c_str());
}

} // namespace Platform
