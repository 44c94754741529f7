/*
 * Routes each message box to the registered backend, or to the headless one when none is
 * registered or the environment shows no display.
 */
#include "platform/dialog/MessageBox.h"

#include "platform/dialog/MessageBoxBackend.h"
#include "platform/dialog/headless/HeadlessMessageBox.h"

#include <atomic>
#include <cstdlib>

namespace
{
// Constant-initialised, so registration from another file's static initialiser isn't overwritten
// later.
std::atomic<MessageBoxBackend*> displayBackend{nullptr};

bool Set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

bool Headless()
{
    // VELA_HEADLESS wins over a display; a variable set to an empty string counts as unset.
    return Set("VELA_HEADLESS") || (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY"));
}
} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags)
{
    MessageBoxBackend* backend = displayBackend;
    if (backend == nullptr || Headless())
    {
        backend = &HeadlessMessageBox::Instance();
    }
    // The system calls an untitled box "Error".
    return backend->Show(owner, text == nullptr ? "" : text, caption == nullptr ? "Error" : caption,
                         flags);
}

void PlatformSetMessageBoxBackend(MessageBoxBackend* backend)
{
    displayBackend = backend;
}
