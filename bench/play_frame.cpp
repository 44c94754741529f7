// One frame of the play screen as the game runs it: one update plus one draw into the
// display's 800x600 32-bit screen image, for a level of each mode of the generated data set,
// with the board drawn, the gun's queue full, score popups rising and particles flying.
// The game runs 100 updates a second; the counters give the time of one update and of
// one draw (processor time of the thread), the share of one core that 100 of each take, and
// the memory resident.
//
// Run from anywhere: the program reads the data set beside it in the build folder.
// The list modes run with their chains rolling; the "Full" variants first roll the chains
// in until they fill the paths, and start the level again (untimed) before one is lost.
// The arcade level runs with its grid sinking and taking shots; its "Full" variant first
// lets the grid sink and grow for the same time, and starts again near the deadline.
// The "Screen16" variants draw the whole play screen as the game shows it full screen: the
// stage background and then the play screen, into the 16-bit (5-6-5) screen image; before
// timing they check that the background kept from earlier frames gives the frame that
// drawing it afresh gives.
// The "GameFrame" variants run the whole game's frame in the application's own play screen,
// opened as "-level" opens it: every screen updated, what is dirty redrawn, and the frame
// presented into the window; full screen (the 16-bit picture flipped and scaled to the
// 1024x768 display) beside windowed (32 bits, unscaled), shooting as a player does. The "3D"
// variant runs the adventure level full screen with the options' "3D acceleration" ticked:
// the frame drawn by the software 3D device. The "Waiting" variants play arcade as a player
// who does not shoot: the grid first sinks and grows, untimed, until its bottom row comes
// down to the gun, and then every frame redraws the whole field and more.

#include "framework/app/MersenneTwister.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/SurfaceRows.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CGame.h"
#include "game/play/CLevelPath.h"
#include "game/play/CParticleSystem.h"
#include "game/play/ParticleBursts.h"
#include "game/play/PlayState.h"
#include "game/screens/CDecorParallax.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameOptions.h"
#include "game/shell/GameState.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/PixelRows.h"
#include "platform/window/ChangeScan.h"
#include "platform/window/PictureCopier.h"
#include "platform/window/PictureFit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace Vela;

namespace
{

constexpr int32_t kPopups = 12;
constexpr size_t kEmitters = 8;
// The generator's seed at the start of every benchmark, for the same frames in every run.
constexpr uint32_t kBenchSeed = 20240611;
// Where the grid's bottom row comes near the deadline, and where it reaches the top of the gun.
constexpr float kGridNearDeadlineY = 440.0f;
constexpr float kGridAtGunY = 476.0f;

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
        // Full-screen flips wait for the refresh: a fast one keeps the wall clock short.
        settings.refreshRate = 1000;
        Platform::SetDesktopSettings(settings);
        auto* started = new BenchApp();
        started->mNoSoundNeeded = true;
        // A game running beside the bench does not stop it.
        started->mOnlyAllowOneCopyToRun = false;
        started->Init();
        started->Load();
        // The menus' decorations draw from the generator the level's birds come from: seeded
        // from the clock, they would take a different share of it before every run's level.
        SeedRand(kBenchSeed);
        // A windowed software display over the 32-bit desktop.
        started->SwitchScreenMode(true, false, true);
        ProfileList.mPath[0] = '\0';
        return started;
    }();
    return app;
}

// The processor time of this thread: on a busy machine the wall clock also counts the time
// others had the core.
double ThreadCpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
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

// The grid's bottom row has come below y: near the deadline (kGridNearDeadlineY), or down to
// the gun (kGridAtGunY).
bool GridBelow(const CGame& game, float y)
{
    if (game.mGridRows.empty())
        return false;
    for (const CBird& bird : game.mGridRows.front())
    {
        if (bird.state == CBird::kOnBoard)
            return bird.y > y;
    }
    return false;
}

// The level is lost or nearly over: its grid near the deadline or done with, or its chains far
// along. The benchmarks start it again then, to keep playing its middle.
bool EndComesNear(const CGame& game, int32_t mode)
{
    const bool nearEnd = mode == CGame::kArcade
                             ? GridBelow(game, kGridNearDeadlineY) || game.mFinished
                             : ChainsFarAlong(game, 0.8f);
    return game.mLosing || nearEnd;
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

// The level from its start, once its title has gone.
void RestartPastTitle(CGame& game, int32_t mode)
{
    Restart(game, mode, 0);
    for (int32_t i = 0; i < 2000 && game.mFadingText.IsShowing(); ++i)
        game.Update();
}

// Windowed over the 32-bit desktop, or full screen in the game's 16 bits; drawn by the 2D
// path or by the software 3D device.
void UseScreen(BenchApp* app, bool fullScreen16, bool threeD = false)
{
    if (app->mIsWindowed == !fullScreen16 && app->Is3DAccelerated() == threeD)
        return;
    app->SwitchScreenMode(!fullScreen16, threeD, true);
}

std::vector<uint8_t> ScreenRows(DDImage* screen)
{
    std::vector<uint8_t> bytes;
    if (!screen->LockSurface())
        return bytes;
    SurfaceRows rows;
    if (SurfaceRows::Of(screen, rows))
    {
        bytes.resize(static_cast<size_t>(rows.mRowBytes) * static_cast<size_t>(rows.mHeight));
        rows.Read(rows.Whole(), bytes.data(), static_cast<size_t>(rows.mRowBytes));
    }
    screen->UnlockSurface();
    return bytes;
}

// One frame: the stage background when asked for, then the play screen.
void DrawFrame(DDImage* screen, CDecorParallax* background, CGame& game)
{
    screen->LockSurface();
    {
        Graphics g(screen);
        if (background)
            background->Draw(&g);
        game.Draw(&g);
    }
    screen->UnlockSurface();
}

// One update and one draw, their processor times added to the sums. Not inlined: a profiler
// can count what runs in here alone.
[[gnu::noinline]] void PlayFrameOnce(DDImage* screen, CDecorParallax* background, CGame& game,
                                     double* updateSeconds, double* drawSeconds)
{
    const double start = ThreadCpuSeconds();
    game.Update();
    const double updated = ThreadCpuSeconds();
    DrawFrame(screen, background, game);
    const double drawn = ThreadCpuSeconds();
    *updateSeconds += updated - start;
    *drawSeconds += drawn - updated;
}

void PlayFrame(benchmark::State& state, int32_t mode, bool full, bool screen16 = false)
{
    BenchApp* app = StartedApp();
    UseScreen(app, screen16);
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
    // The same birds in every run: the application seeded the generator from the clock.
    SeedRand(kBenchSeed);
    // Far enough along to fill the board, and back before a chain is lost.
    const int32_t rollIn = full ? 600 : 0;
    Restart(*game, mode, rollIn);

    DDImage* screen = app->mDDInterface->GetScreenImage();
    CDecorParallax* background = screen16 ? app->mDecorParallax : nullptr;
    if (background)
    {
        // The kept background against one drawn afresh by a background that keeps nothing yet.
        for (int32_t i = 0; i < 3; ++i)
            DrawFrame(screen, background, *game);
        const std::vector<uint8_t> kept = ScreenRows(screen);
        CDecorParallax fresh(app);
        DrawFrame(screen, &fresh, *game);
        if (kept.empty() || kept != ScreenRows(screen))
        {
            state.SkipWithError("the kept background drew another frame");
            return;
        }
    }
    double updateSeconds = 0;
    double drawSeconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (EndComesNear(*game, mode))
            Restart(*game, mode, rollIn);
        KeepBusy(*game);
        state.ResumeTiming();
        PlayFrameOnce(screen, background, *game, &updateSeconds, &drawSeconds);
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
void BM_PlayScreen16Adventure(benchmark::State& state)
{
    PlayFrame(state, CGame::kAdventure, false, true);
}
void BM_PlayScreen16Arcade(benchmark::State& state)
{
    PlayFrame(state, CGame::kArcade, false, true);
}
void BM_PlayScreen16Action(benchmark::State& state)
{
    PlayFrame(state, CGame::kAction, false, true);
}

// The level of the mode in the application's play screen: the first opened as the program
// opens one from its command line, and played on until the screens stand still; false when it
// did not open.
bool OpenLevel(BenchApp* app, int32_t mode)
{
    if (!app->mGame)
    {
        app->RequestDirectLevel(mode, 0, 1, 1);
        for (int32_t i = 0; i < 20000; ++i)
        {
            app->UpdateApp();
            app->ProcessDeferredDeletes();
            const CGame* game = app->mGame;
            if (game && game->PlayRuns() && game->mSlideOffset == 0 &&
                !app->mDecorParallax->IsBusy() && app->mDialogMap.empty())
                break;
        }
    }
    if (!app->mGame || !ProfileList.GetCurrent())
        return false;
    GameMode = mode;
    CPlayerProfile& profile = *ProfileList.GetCurrent();
    profile.mCurrentMap[mode] = 0;
    profile.mCurrentStage[mode] = 1;
    profile.mCurrentLevel[mode] = 1;
    SeedRand(kBenchSeed);
    if (!app->mGame->StartLevel(mode, false))
        return false;
    RestartPastTitle(*app->mGame, mode);
    return true;
}

// The arcade level from its start, left unshot until its grid comes down to the gun.
void SinkUnshot(BenchApp* app)
{
    CGame& game = *app->mGame;
    RestartPastTitle(game, CGame::kArcade);
    for (int32_t i = 0; i < 20000 && !GridBelow(game, kGridAtGunY) && !game.mLosing; ++i)
        app->UpdateApp();
}

// The level from its start again before its end comes near.
void RestartNearEnd(BenchApp* app, int32_t mode)
{
    CGame& game = *app->mGame;
    if (EndComesNear(game, mode))
        RestartPastTitle(game, mode);
}

// One frame of the game in play, shooting as a player does when shoot; the processor time it took,
// of which the present's is added to *presentSeconds. Not inlined: a profiler can count what runs
// in here alone.
[[gnu::noinline]] double GameFrameOnce(BenchApp* app, double* presentSeconds, bool shoot)
{
    CGame& game = *app->mGame;
    // A shot whenever the last one has landed.
    if (shoot && game.mFlyingBirds.empty() && game.mGun.reloadLeft == 0)
    {
        game.MouseMove(520, 200);
        game.mGun.Fire();
    }
    const double start = ThreadCpuSeconds();
    app->UpdateApp();
    app->ProcessDeferredDeletes();
    app->mWidgetManager->DrawScreen();
    const double drawn = ThreadCpuSeconds();
    app->PresentFrame(nullptr);
    const double end = ThreadCpuSeconds();
    *presentSeconds += end - drawn;
    return end - start;
}

// The whole game's frame as the program runs it in play: one update of every screen, then the
// redraw of what is dirty and its present into the window. Full screen, the game's 800x600
// 16-bit picture is flipped and scaled to the 1024x768 display; windowed, the 32-bit picture
// goes to a window of its size. The time is the processor time of the thread (a full-screen
// flip waits for the display's refresh); present_us is the part the present took.
void GameFrame(benchmark::State& state, int32_t mode, bool fullScreen, bool threeD = false,
               bool waiting = false)
{
    BenchApp* app = StartedApp();
    UseScreen(app, fullScreen, threeD);
    if (!app->mDDInterface || !app->mDDInterface->GetScreenImage() ||
        app->mIsWindowed == fullScreen || app->Is3DAccelerated() != threeD)
    {
        state.SkipWithError("no display");
        return;
    }
    // The options' "3D acceleration" box ticked: the game's 3D touches (swaying palms, water)
    // come with the device.
    const uint8_t option3D = Option3D;
    Option3D = threeD ? 1 : option3D;
    if (!OpenLevel(app, mode))
    {
        state.SkipWithError("the level did not open");
        Option3D = option3D;
        return;
    }
    // Waiting, the level starts again, untimed, once it is lost.
    const auto restart = [&]
    {
        if (!waiting)
            RestartNearEnd(app, mode);
        else if (app->mGame->mLosing || app->mGame->mFinished ||
                 !GridBelow(*app->mGame, kGridAtGunY))
            SinkUnshot(app);
    };
    double presentSeconds = 0;
    // The first frames take what stands still for the next ones.
    for (int32_t i = 0; i < 4; ++i)
    {
        restart();
        GameFrameOnce(app, &presentSeconds, !waiting);
    }
    presentSeconds = 0;
    for (auto _ : state)
    {
        restart();
        state.SetIterationTime(GameFrameOnce(app, &presentSeconds, !waiting));
    }
    state.counters["present_us"] = presentSeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["rss_mb"] = ResidentMegabytes();
    GlobalParticles.Clear();
    Option3D = option3D;
}

void BM_GameFrameAdventureFullScreen(benchmark::State& state)
{
    GameFrame(state, CGame::kAdventure, true);
}
void BM_GameFrameAdventureWindowed(benchmark::State& state)
{
    GameFrame(state, CGame::kAdventure, false);
}
void BM_GameFrameArcadeFullScreen(benchmark::State& state)
{
    GameFrame(state, CGame::kArcade, true);
}
void BM_GameFrameArcadeWindowed(benchmark::State& state)
{
    GameFrame(state, CGame::kArcade, false);
}
void BM_GameFrameArcadeWaitingFullScreen(benchmark::State& state)
{
    GameFrame(state, CGame::kArcade, true, false, true);
}
void BM_GameFrameArcadeWaitingWindowed(benchmark::State& state)
{
    GameFrame(state, CGame::kArcade, false, false, true);
}
void BM_GameFrameActionFullScreen(benchmark::State& state)
{
    GameFrame(state, CGame::kAction, true);
}
void BM_GameFrameActionWindowed(benchmark::State& state)
{
    GameFrame(state, CGame::kAction, false);
}
void BM_GameFrameAdventure3DFullScreen(benchmark::State& state)
{
    GameFrame(state, CGame::kAdventure, true, true);
}

// The present of a full-screen frame: the 800x600 16-bit (5-6-5) screen copied into a 32-bit
// window of the given size, unscaled or scaled to fit, with the processor's fastest kernels.
// Frames alternate between two pictures that differ in every pixel (second argument 1), or in
// every other run of 64 pixels of each row, half the picture (2); or one picture is shown again
// and again (0): the window already shows all of it.
void BM_PresentFrame16(benchmark::State& state)
{
    const int32_t outputWidth = static_cast<int32_t>(state.range(0));
    const int32_t outputHeight = outputWidth * 3 / 4;
    const bool changing = state.range(1) != 0;
    const bool half = state.range(1) == 2;
    std::vector<uint16_t> screens[2] = {std::vector<uint16_t>(800 * 600),
                                        std::vector<uint16_t>(800 * 600)};
    uint32_t seed = 7;
    for (size_t i = 0; i < screens[0].size(); ++i)
    {
        screens[0][i] = static_cast<uint16_t>((seed = seed * 1664525u + 1013904223u) >> 16);
        const bool changed = !half || i % 800 / 64 % 2 == 0;
        screens[1][i] = static_cast<uint16_t>(changed ? ~screens[0][i] : screens[0][i]);
    }
    Platform::SetChangeScan(&Vela::FastPixelKernels().mChangeScan);
    state.SetLabel(Vela::FastPixelKernels().mName);
    std::vector<uint32_t> window(static_cast<size_t>(outputWidth) * outputHeight);
    Platform::PixelRows source;
    source.pitch = 800 * 2;
    source.width = 800;
    source.height = 600;
    source.bitsPerPixel = 16;
    source.redMask = 0xF800;
    source.greenMask = 0x7E0;
    source.blueMask = 0x1F;
    Platform::PixelRows output;
    output.bits = reinterpret_cast<uint8_t*>(window.data());
    output.pitch = outputWidth * 4;
    output.width = outputWidth;
    output.height = outputHeight;
    output.bitsPerPixel = 32;
    output.redMask = 0xFF0000;
    output.greenMask = 0xFF00;
    output.blueMask = 0xFF;
    const Platform::PictureFit fit = Platform::PictureFit::Of(800, 600, outputWidth, outputHeight);
    Platform::PictureCopier copier;
    int64_t frame = 0;
    for (auto _ : state)
    {
        source.bits = reinterpret_cast<uint8_t*>(screens[changing ? frame++ % 2 : 0].data());
        copier.Copy(source, {0, 0}, fit, output, {0, 0, outputWidth, outputHeight});
        benchmark::DoNotOptimize(window.data());
    }
    Platform::SetChangeScan(nullptr);
}

// VELA_BENCH_FRAMES=N runs every benchmark for N frames, the same number before and after a
// change, as an instruction count under a profiler needs.
void FixedFrames(benchmark::internal::Benchmark* bench)
{
    if (const char* frames = std::getenv("VELA_BENCH_FRAMES"))
    {
        if (const int64_t count = std::atoll(frames); count > 0)
            bench->Iterations(count);
    }
}

// The game's frames count the processor time GameFrameOnce gives.
void GameFrames(benchmark::internal::Benchmark* bench)
{
    bench->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
}

BENCHMARK(BM_PlayFrameAdventure)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_PlayFrameArcade)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_PlayFrameAction)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_PlayFrameAdventureFull)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_PlayFrameArcadeFull)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_PlayFrameActionFull)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_PlayScreen16Adventure)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_PlayScreen16Arcade)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_PlayScreen16Action)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);
BENCHMARK(BM_GameFrameAdventureFullScreen)->Apply(GameFrames);
BENCHMARK(BM_GameFrameAdventureWindowed)->Apply(GameFrames);
BENCHMARK(BM_GameFrameArcadeFullScreen)->Apply(GameFrames);
BENCHMARK(BM_GameFrameArcadeWindowed)->Apply(GameFrames);
BENCHMARK(BM_GameFrameArcadeWaitingFullScreen)->Apply(GameFrames);
BENCHMARK(BM_GameFrameArcadeWaitingWindowed)->Apply(GameFrames);
BENCHMARK(BM_GameFrameActionFullScreen)->Apply(GameFrames);
BENCHMARK(BM_GameFrameActionWindowed)->Apply(GameFrames);
BENCHMARK(BM_GameFrameAdventure3DFullScreen)->Apply(GameFrames);
BENCHMARK(BM_PresentFrame16)
    ->Args({800, 1})
    ->Args({800, 0})
    ->Args({1024, 1})
    ->Args({1024, 0})
    ->Args({1024, 2})
    ->Unit(benchmark::kMicrosecond);

} // namespace
