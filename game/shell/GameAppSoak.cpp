#include "game/shell/GameApp.h"

#include "framework/app/DemoStream.h"
#include "game/shell/GameInvariants.h"
#include "game/shell/SoakPlayer.h"
#include "platform/process/Process.h"

#include <cstdio>
#include <cstdlib>

// Long random runs: the options that start the soak player and the invariant checks, the
// step after each update, and the end of a run whose invariants broke.

namespace Vela
{

void GameApp::HandleCommandLineParam(const std::string& name, const std::string& value)
{
    if (name == "-soak")
    {
        mSoak.mOn = true;
        mSoak.mSeed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        mSoak.mInvariants = true;
    }
    else if (name == "-soakfocus")
    {
        mSoak.mFocus = value;
    }
    else if (name == "-soakupdates")
    {
        mSoak.mUpdates = std::max(1, std::atoi(value.c_str()));
    }
    else if (name == "-invariants")
    {
        mSoak.mInvariants = true;
    }
    else
    {
        VelaAppBase::HandleCommandLineParam(name, value);
    }
}

void GameApp::StepSoak()
{
    if (mSoak.mInvariants && mLoadingCompleted)
    {
        const std::string broken = GameInvariants::Check(*this);
        if (!broken.empty())
            StopOnBrokenInvariant(broken);
    }
    // A replay takes its input from the demo alone. The run's updates count from the end
    // of loading, which takes more updates on a slower machine.
    if (!mSoak.mOn || mPlayingDemoBuffer || !mLoadingCompleted)
        return;
    if (!mSoakPlayer)
    {
        SoakPlayer::Focus focus = SoakPlayer::kFocusAll;
        if (!SoakPlayer::ParseFocus(mSoak.mFocus, &focus))
            std::fprintf(stderr, "birds: unknown -soakfocus %s, playing everywhere\n",
                         mSoak.mFocus.c_str());
        mSoakPlayer = std::make_unique<SoakPlayer>(mSoak.mSeed, focus, mSoak.mUpdates);
    }
    mSoakPlayer->Step(*this, mInputScript);
}

void GameApp::MainLoopEnded()
{
    if (!mSoakPlayer)
        return;
    for (const std::string& line : mSoakPlayer->Report())
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void GameApp::StopOnBrokenInvariant(const std::string& broken)
{
    std::fprintf(stderr, "birds: a game invariant broke at update %d: %s\n", mUpdateCount,
                 broken.c_str());
    if (mSoakPlayer)
        std::fprintf(stderr, "birds: soak seed %u, focus %s\n", mSoakPlayer->Seed(),
                     SoakPlayer::FocusName(mSoakPlayer->GetFocus()));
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
    MainLoopEnded();
    ExitProcess(kBrokenInvariantExit);
}

} // namespace Vela
