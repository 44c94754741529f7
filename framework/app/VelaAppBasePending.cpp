#include "framework/app/VelaAppBase.h"

// Temporary: the widget tree, the window layer and the display are joined here
// as they arrive.
namespace Vela
{

void VelaAppBase::DispatchWindowMessages() {}
bool VelaAppBase::ProcessDeferredMessages(bool)
{
    return false;
}
void VelaAppBase::UpdateWidgets() {}
bool VelaAppBase::DrawWidgets()
{
    return false;
}
void VelaAppBase::DeleteWidget(Widget*) {}
DWORD VelaAppBase::DisplayFramePeriod() const
{
    return 10;
}
void VelaAppBase::PresentFrame(const Rect*) {}
void VelaAppBase::FatalErrorBox(const std::string&) {}

} // namespace Vela
