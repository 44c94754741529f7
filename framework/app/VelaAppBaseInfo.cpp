#include "framework/app/VelaAppBase.h"

#include "framework/app/StringUtils.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDInterface.h"
#include "platform/time/Clock.h"

// What describes the running program to people and to crash reports.

namespace Vela
{

std::string VelaAppBase::GetAppInfoText()
{
    const DWORD seconds = (GetTickCount() - mStartTick) / 1000;
    std::string text;
    text += "Product: " + mProductName + "\r\n";
    text += "Version: " + mProductVersion + "\r\n";
    text += StrFormat("Time Loaded: %02d:%02d:%02d\r\n", static_cast<int>(seconds / 3600),
                      static_cast<int>((seconds / 60) % 60), static_cast<int>(seconds % 60));
    text += std::string("Fullscreen: ") + (mIsWindowed ? "No" : "Yes") + "\r\n";
    text += StrFormat("Primary ThreadId: %X\r\n", static_cast<unsigned>(mPrimaryThreadId));
    return text;
}

// Both answer from the display's hardware-acceleration self-test; without one
// 3D counts as neither supported nor recommended.
bool VelaAppBase::Is3DSupported() const
{
    const D3DTester* tester = mDDInterface != nullptr ? mDDInterface->mD3DTester : nullptr;
    return tester != nullptr && tester->mFailureReason.empty();
}

bool VelaAppBase::Is3DRecommended() const
{
    return Is3DSupported() && mDDInterface->mD3DTester->mWarning.empty();
}

} // namespace Vela
