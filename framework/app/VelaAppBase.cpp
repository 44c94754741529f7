#include "framework/app/VelaAppBase.h"

#include "framework/display/DDInterface.h"
#include "framework/graphics/Image.h"

#include <algorithm>

namespace Vela
{

VelaAppBase* gVelaApp = nullptr;

VelaAppBase::VelaAppBase()
{
    gVelaApp = this;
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
    if (gVelaApp == this)
        gVelaApp = nullptr;
}

bool VelaAppBase::Is3DAccelerated() const
{
    return mDDInterface && mDDInterface->mIs3D;
}

} // namespace Vela
