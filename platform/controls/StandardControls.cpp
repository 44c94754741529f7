#include "platform/controls/ButtonControl.h"
#include "platform/controls/EditControl.h"
#include "platform/window/WindowManager.h"

namespace Platform
{
namespace
{
// The system's classes are there from the start, for every program.
bool RegisterStandardControls()
{
    WindowClassInfo edit;
    edit.name = "EDIT";
    edit.proc = EditWindowProc;
    edit.system = true;
    WindowManager::Instance().RegisterClass(edit);
    WindowClassInfo button;
    button.name = "BUTTON";
    button.proc = ButtonWindowProc;
    button.system = true;
    WindowManager::Instance().RegisterClass(button);
    return true;
}

const bool gRegistered = RegisterStandardControls();
} // namespace
} // namespace Platform
