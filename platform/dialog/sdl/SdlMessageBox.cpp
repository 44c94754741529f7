/*
 * Translates message box flags into SDL buttons and an icon, shows the box and returns the id of
 * the pressed button. A static initialiser registers the backend before main, so no caller has to.
 * When SDL can't show the box or no button was chosen, the headless backend supplies the answer.
 */
#include "platform/dialog/sdl/SdlMessageBox.h"

#include "platform/dialog/MessageBox.h"
#include "platform/dialog/headless/HeadlessMessageBox.h"
#include "platform/text/Windows1252.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace
{
constexpr UINT kOkCancel = 0x1;

const bool gInstalled = []
{
    // Instance builds its object on first use, so this works whatever the order of static
    // initialisers.
    PlatformSetMessageBoxBackend(&SdlMessageBox::Instance());
    return true;
}();
} // namespace

SdlMessageBox& SdlMessageBox::Instance()
{
    static SdlMessageBox* instance = new SdlMessageBox();
    return *instance;
}

int SdlMessageBox::Show(HWND owner, const char* text, const char* caption, UINT flags)
{
    std::vector<SDL_MessageBoxButtonData> buttons;
    const UINT kind = flags & MB_TYPEMASK;
    const Uint32 enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const Uint32 escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    if (kind == MB_YESNO)
        buttons = {{enter, IDYES, "Yes"}, {escape, IDNO, "No"}};
    else if (kind == MB_RETRYCANCEL)
        buttons = {{enter, IDRETRY, "Retry"}, {escape, IDCANCEL, "Cancel"}};
    else if (kind == kOkCancel)
        buttons = {{enter, IDOK, "OK"}, {escape, IDCANCEL, "Cancel"}};
    else
        buttons = {{enter | escape, IDOK, "OK"}};

    Uint32 icon = SDL_MESSAGEBOX_INFORMATION;
    // The whole icon field is compared, because the warning value 0x30 contains the bits of both
    // 0x10 and 0x20.
    if ((flags & MB_ICONMASK) == MB_ICONERROR)
        icon = SDL_MESSAGEBOX_ERROR;
    else if ((flags & MB_ICONMASK) == MB_ICONWARNING)
        icon = SDL_MESSAGEBOX_WARNING;

    // The program's texts are code page 1252; the library wants UTF-8.
    const std::string title = Platform::Windows1252::ToUtf8(caption);
    // Both strings must outlive the SDL call, since data holds only pointers into them.
    const std::string message = Platform::Windows1252::ToUtf8(text);
    SDL_MessageBoxData data = {};
    data.flags = icon;
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = 0;
    // Button ids start at 1, so zero or less means that none was pressed.
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed <= 0)
        return HeadlessMessageBox::Instance().Show(owner, text, caption, flags);
    return pressed;
}
