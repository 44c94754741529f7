/*
 * Forwards the demo stream calls to the application, which holds all the state, so mApp must stay
 * valid while the link is in use.
 */
#include "framework/app/AppDemoStreamLink.h"

#include "framework/app/VelaAppBase.h"

namespace Vela
{

void AppDemoStreamLink::WriteTimingBlock()
{
    mApp->WriteDemoTimingBlock();
}

bool AppDemoStreamLink::ReadTimingBlock()
{
    return mApp->ReadDemoTimingBlock();
}

bool AppDemoStreamLink::PendingIsShortCommand()
{
    return mApp->mDemoIsShortCmd;
}

int32_t AppDemoStreamLink::PendingCommand()
{
    return mApp->mDemoCmdNum;
}

void AppDemoStreamLink::ConsumePendingRecord()
{
    // Only raises a flag; the pending command's fields keep their values.
    mApp->mDemoNeedsCommand = true;
}

void AppDemoStreamLink::WriteDemoFile()
{
    mApp->WriteDemoFile();
}

} // namespace Vela
