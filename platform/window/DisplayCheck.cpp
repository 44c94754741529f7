#include "platform/window/DisplayCheck.h"

#include "platform/window/VideoBackend.h"

#include <cstdlib>
#include <cstring>

namespace Platform
{
namespace
{
bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}
} // namespace

bool HeadlessRequested()
{
    const char* headless = std::getenv("VELA_HEADLESS");
    if (headless != nullptr && headless[0] != '\0' && std::strcmp(headless, "0") != 0)
        return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr &&
           (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

std::string CheckDisplay(const std::string& program)
{
    if (HeadlessRequested())
        return std::string();
    // Without either variable no display can be reached; with one, the library
    // must really open it (it falls back to no display when it cannot).
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
        return NoDisplayLine(program);
    if (!Video().Start() || Video().IsHeadless())
        return NoDisplayLine(program);
    return std::string();
}

std::string NoDisplayLine(const std::string& program)
{
    return program +
           ": no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset, or the "
           "display they name cannot be opened); set VELA_HEADLESS=1 to run without one\n";
}

} // namespace Platform
