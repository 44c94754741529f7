// One frame of the play screen as the game runs it: one update plus one draw into the
// display's 800x600 32-bit screen image, for a level of each mode of the generated data set,
// with the board drawn, the gun's queue full, score popups rising and particles flying.
// The game runs 100 updates a second; the counters give the time of one update and of
// one draw, the share of one core that 100 of each take, and the memory resident.
//
// Run from anywhere: the program reads the data set beside it in the build folder.
// The list modes run with their chains rolling; the "Full" variants first roll the chains
// in until they fill the paths, and start the level again (untimed) before one is lost.
// The arcade level runs with its grid sinking and taking shots; its "Full" variant first
// lets the grid sink and grow for the same time, and starts again near the deadline.

#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "game/play/CGame.h"
#include "game/play/CLevelPath.h"
#include "game/play/CParticleSystem.h"
#include "game/play/ParticleBursts.h"
#include "game/play/PlayState.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameState.h"
#include "platform/desktop/DesktopSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Vela;

namespace
{

constexpr int32_t kPopups = 12;
constexpr size_t kEmitters = 8;

// Before SDL starts: no window on screen, no sound device.
const bool kHeadless = []
{
    setenv("VELA_HEADLESS", "1", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

// The game's application started over the data set, its player files left unwritten.
class BenchApp : public GameApp
{
public:
    bool ChangeDirHook(const std::string& /*folder*/) override { return true; }
    void FatalErrorBox(const std::string& text) override
    {
        std::fprintf(stderr, "fatal: %s\n", text.c_str());
    }
    void Load()
    {
        StartLoadingThread();
        WaitForLoadingThread();
    }
};

BenchApp* StartedApp()
{
    static BenchApp* app = []
    {
        if (chdir(VELA_BENCH_DATA_DIR) != 0)
            std::fprintf(stderr, "no data set in %s\n", VELA_BENCH_DATA_DIR);
        Platform::DesktopSettings settings;
        settings.width = 1024;
        settings.height = 768;
        settings.bitsPerPixel = 32;
        Platform::SetDesktopSettings(settings);
        auto* started = new BenchApp();
        started->mNoSoundNeeded = true;
        // A game running beside the bench does not stop it.
        started->mOnlyAllowOneCopyToRun = false;
        started->Init();
        started->Load();
        // A windowed software display over the 32-bit desktop.
        started->SwitchScreenMode(true, false, true);
        ProfileList.mPath[0] = '\0';
        return started;
    }();
    return app;
}

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

// Keeps the frame busy: popups rising, particles flying and a shot in the air.
void KeepBusy(CGame& game)
{
    for (int32_t i = game.mScorePopups.CountActive(); i < kPopups; ++i)
        game.mScorePopups.SpawnAt(100 * (i + 1), i % 3, static_cast<int8_t>(i % 4), 150 + 45 * i,
                                  300 + 10 * i, i % 8);
    while (GlobalParticles.mEmitters.size() < kEmitters)
    {
        const float x = 150.0f + 60.0f * static_cast<float>(GlobalParticles.mEmitters.size());
        EmitFeatherRing(x, 250, 1);
        EmitFeathers(x, 250, 3);
    }
    if (game.mFlyingBirds.empty() && game.mGun.reloadLeft == 0)
    {
        game.MouseMove(520, 200);
        game.mGun.Fire();
    }
}

bool ChainsFarAlong(const CGame& game, float share)
{
    for (const CChain& chain : game.mChains)
    {
        if (chain.mInUse && !chain.mBirds.empty() && chain.mHead->path &&
            chain.mHead->pathPos > share * static_cast<float>(chain.mHead->path->GetPointCount()))
            return true;
    }
    return false;
}

// The grid's bottom row has come near the deadline.
bool GridNearDeadline(const CGame& game)
{
    if (game.mGridRows.empty())
        return false;
    for (const CBird& bird : game.mGridRows.front())
    {
        if (bird.state == CBird::kOnBoard)
            return bird.y > 440.0f;
    }
    return false;
}

// The level from its start, with the chains rolled in for the given number of updates.
void Restart(CGame& game, int32_t mode, int32_t rollIn)
{
    game.StartLevel(mode, true);
    game.mSlideOffset = 0;
    while (!game.PlayRuns())
        game.Update();
    for (int32_t i = 0; i < rollIn && !game.mLosing; ++i)
        game.Update();
}

void PlayFrame(benchmark::State& state, int32_t mode, bool full)
{
    BenchApp* app = StartedApp();
    if (!app->mDDInterface || !app->mDDInterface->GetScreenImage())
    {
        state.SkipWithError("no display");
        return;
    }
    if (!ProfileList.GetCurrent())
        ProfileList.Create("Bench");
    GameMode = mode;
    CPlayerProfile& profile = *ProfileList.GetCurrent();
    profile.mCurrentMap[mode] = 0;
    profile.mCurrentStage[mode] = 1;
    profile.mCurrentLevel[mode] = 1;
    auto game = std::make_unique<CGame>(app, 1, "game_st");
    game->Resize(0, 0, app->mWidth, app->mHeight);
    if (!game->StartLevel(mode, false))
    {
        state.SkipWithError("the level did not start");
        return;
    }
    // Far enough along to fill the board, and back before a chain is lost.
    const int32_t rollIn = full ? 600 : 0;
    Restart(*game, mode, rollIn);

    DDImage* screen = app->mDDInterface->GetScreenImage();
    double updateSeconds = 0;
    double drawSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        state.PauseTiming();
        const bool nearEnd = mode == CGame::kArcade ? GridNearDeadline(*game) || game->mFinished
                                                    : ChainsFarAlong(*game, 0.8f);
        if (game->mLosing || nearEnd)
            Restart(*game, mode, rollIn);
        KeepBusy(*game);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        game->Update();
        const Clock::time_point updated = Clock::now();
        screen->LockSurface();
        {
            Graphics g(screen);
            game->Draw(&g);
        }
        screen->UnlockSurface();
        const Clock::time_point drawn = Clock::now();
        updateSeconds += std::chrono::duration<double>(updated - start).count();
        drawSeconds += std::chrono::duration<double>(drawn - updated).count();
    }
    const double frames = static_cast<double>(state.iterations());
    const double updateMicros = updateSeconds * 1e6 / frames;
    const double drawMicros = drawSeconds * 1e6 / frames;
    state.counters["update_us"] = updateMicros;
    state.counters["draw_us"] = drawMicros;
    // 100 updates and 100 draws a second, as a share of one core.
    state.counters["core_pct"] = (updateMicros + drawMicros) * 100.0 / 1e6 * 100.0;
    state.counters["rss_mb"] = ResidentMegabytes();
    game.reset();
    GlobalParticles.Clear();
}

void BM_PlayFrameAdventure(benchmark::State& state)
{
    PlayFrame(state, CGame::kAdventure, false);
}
void BM_PlayFrameArcade(benchmark::State& state)
{
    PlayFrame(state, CGame::kArcade, false);
}
void BM_PlayFrameAction(benchmark::State& state)
{
    PlayFrame(state, CGame::kAction, false);
}
void BM_PlayFrameAdventureFull(benchmark::State& state)
{
    PlayFrame(state, CGame::kAdventure, true);
}
void BM_PlayFrameArcadeFull(benchmark::State& state)
{
    PlayFrame(state, CGame::kArcade, true);
}
void BM_PlayFrameActionFull(benchmark::State& state)
{
    PlayFrame(state, CGame::kAction, true);
}

BENCHMARK(BM_PlayFrameAdventure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameArcade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameAction)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameAdventureFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameArcadeFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameActionFull)->Unit(benchmark::kMicrosecond);

} // namespace
