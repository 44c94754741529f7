#include "game/shell/GameApp.h"

#include "framework/app/DemoStream.h"
#include "platform/process/Process.h"

#include <cstdio>

// The invariant checks of "-invariants" after every update, and the end of a run whose
// invariants broke: the update and the rule in words, the demo written to replay it.

namespace Vela
{

void GameApp::HandleCommandLineParam(const std::string& name, const std::string& value)
{
    if (name == "-invariants")
        mCheckInvariants = true;
    else
        VelaAppBase::HandleCommandLineParam(name, value);
}

void GameApp::CheckInvariants()
{
    if (!mCheckInvariants || !mLoadingCompleted)
        return;
    const std::string broken = mInvariants.Check(*this);
    if (!broken.empty())
        StopOnBrokenInvariant(broken);
}

void GameApp::StopOnBrokenInvariant(const std::string& broken)
{
    std::fprintf(stderr, "birds: a game invariant broke at update %d: %s\n", mUpdateCount,
                 broken.c_str());
    if (mRecordingDemoBuffer)
    {
        // A filler record stamps this update as the stream's last, as a crash does.
        WriteDemoTimingBlock();
        mDemoBuffer.WriteBits(0, 1);
        mDemoBuffer.WriteBits(DemoLongCommand::Filler, 5);
        WriteDemoFile();
        std::fprintf(stderr, "birds: demo %s; replay with -play -demofile=%s -invariants\n",
                     mDemoFileName.c_str(), mDemoFileName.c_str());
    }
    NotifyRunEnded();
    ExitProcess(kBrokenInvariantExit);
}

} // namespace Vela
