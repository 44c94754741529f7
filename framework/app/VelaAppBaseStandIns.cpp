#include "framework/app/VelaAppBase.h"

// Stand-ins for operations whose real bodies come with demo recording and
// playback; each goes when the real one lands.

namespace Vela
{

void VelaAppBase::DemoSyncByte(uint8_t& value)
{
    value = value != 0 ? 1 : 0;
}

void VelaAppBase::DemoSyncString(std::string& /*text*/) {}

} // namespace Vela
