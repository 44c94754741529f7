#pragma once

#include "framework/app/CriticalSection.h"
#include "framework/display/NativeDisplay.h"

namespace Vela
{

class VelaAppBase;
class MemoryImage;

// The display device. For now it holds what images need: the pixel format,
// the display lock and the 3D flag; surfaces and the renderer come later.
class DDInterface : public NativeDisplay
{
public:
    VelaAppBase* mApp;
    bool mIs3D = false;
    // Serialises image bookkeeping, surface work and the cursor thread.
    CriticalSection mCritSect;

    explicit DDInterface(VelaAppBase* app);
    ~DDInterface() override;

    // Frees the image's 3D texture; there is no renderer yet, so nothing to free.
    void RemoveImageTexture(MemoryImage* image);
};

} // namespace Vela
