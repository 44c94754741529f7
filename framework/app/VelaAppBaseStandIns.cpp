#include "framework/app/VelaAppBase.h"

#include "platform/process/DebugOutput.h"

// Stand-ins for operations whose real bodies come with the application's main
// loop, input queue, demos and error log; each goes when the real one lands.

namespace Vela
{

// No loop yet: a modal wait ends at once.
bool VelaAppBase::ProcessStep(bool* updated)
{
    if (updated != nullptr)
        *updated = false;
    return false;
}

void VelaAppBase::Shutdown()
{
    mShutdown = true;
}

void VelaAppBase::LogErrorToFile(const std::string& text)
{
    OutputDebugStringA((text + "\n").c_str());
}

void VelaAppBase::ResetUpdateTiming() {}

void VelaAppBase::ClearKeyStates() {}

void VelaAppBase::DemoSyncString(std::string& /*text*/) {}

} // namespace Vela
