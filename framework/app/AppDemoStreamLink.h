#pragma once

#include "framework/debug/DemoStreamLink.h"

namespace Vela
{

class VelaAppBase;

// The application's demo stream as the HTTP transfer and the crash catcher
// reach it: record headers, the pending record of a played demo, and the
// demo file. The application installs one for its lifetime.
class AppDemoStreamLink : public DemoStreamLink
{
public:
    explicit AppDemoStreamLink(VelaAppBase* app) : mApp(app) {}

    void WriteTimingBlock() override;
    bool ReadTimingBlock() override;
    bool PendingIsShortCommand() override;
    int32_t PendingCommand() override;
    void ConsumePendingRecord() override;
    void WriteDemoFile() override;

private:
    VelaAppBase* mApp;
};

} // namespace Vela
