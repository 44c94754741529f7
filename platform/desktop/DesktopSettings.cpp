/*
 * Passes the settings through to the one emulated screen, which stores them; a reset is simply a
 * set of default values.
 */
#include "platform/desktop/DesktopSettings.h"

#include "platform/desktop/EmulatedScreen.h"

namespace Platform
{

void SetDesktopSettings(const DesktopSettings& settings)
{
    EmulatedScreen::Instance().SetSettings(settings);
}

DesktopSettings GetDesktopSettings()
{
    return EmulatedScreen::Instance().Settings();
}

void ResetDesktopSettings()
{
    EmulatedScreen::Instance().SetSettings(DesktopSettings());
}

} // namespace Platform
