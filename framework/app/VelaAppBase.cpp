#include "framework/app/VelaAppBase.h"

#include "framework/display/DDInterface.h"
#include "framework/graphics/Image.h"
#include "framework/sound/NullSoundManager.h"
#include "platform/module/Module.h"
#include "platform/process/DebugOutput.h"

#include <algorithm>

namespace Vela
{

VelaAppBase* gVelaApp = nullptr;

VelaAppBase::VelaAppBase()
{
    gVelaApp = this;
    mSoundManager = new NullSoundManager();
    mDDrawDLL = LoadLibraryA("ddraw.dll");
    for (int i = 0; i < 512; ++i)
        mAdditiveSaturationTable[i] = static_cast<uint8_t>(std::min(i, 255));
}

VelaAppBase::~VelaAppBase()
{
    for (auto& entry : mSharedImageMap)
        delete entry.second.mImage;
    mSharedImageMap.clear();
    delete mDDInterface;
    mDDInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;
    if (mDDrawDLL)
        FreeLibrary(mDDrawDLL);
    mDDrawDLL = nullptr;
    if (gVelaApp == this)
        gVelaApp = nullptr;
}

void VelaAppBase::FatalErrorBox(const std::string& text)
{
    OutputDebugStringA(("FATAL ERROR: " + text + "\n").c_str());
}

bool VelaAppBase::Is3DAccelerated() const
{
    return mDDInterface && mDDInterface->mIs3D;
}

} // namespace Vela
