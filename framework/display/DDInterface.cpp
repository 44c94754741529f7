#include "framework/display/DDInterface.h"

namespace Vela
{

DDInterface::DDInterface(VelaAppBase* app) : mApp(app) {}

DDInterface::~DDInterface() = default;

void DDInterface::RemoveImageTexture(MemoryImage*) {}

} // namespace Vela
