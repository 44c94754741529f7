#include "framework/app/MersenneTwister.h"
#include "framework/app/VelaAppBase.h"
#include "framework/debug/CrashCatcher.h"
#include "framework/fonts/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/rasterizer/TriangleFillTable.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/process/CommandLine.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Installed while the program's globals are built, before the application exists.
Vela::CrashCatcher gCrashCatcher;

// Stands in for the game's screens until they exist: a backdrop that shows
// the window is drawn, follows the mouse, takes clicks and keys, and draws a
// random number every update, so that a replayed demo has state to compare.
class StandInScreen : public Vela::Widget
{
public:
    int32_t mMouseX = -100;
    int32_t mMouseY = -100;
    int32_t mClicks = 0;
    int32_t mWheel = 0;
    uint32_t mRandomHash = 0;
    std::string mTyped;
    std::string mPasted;

    explicit StandInScreen(Vela::VelaAppBase* app) : mApp(app), mFont(app, "SansSerif", 14) {}

    void Update() override
    {
        Widget::Update();
        mRandomHash = mRandomHash * 31 + static_cast<uint32_t>(Vela::Rand() % 1000);
    }

    void Draw(Vela::Graphics* g) override
    {
        static const Vela::Color kBackdrops[] = {Vela::Color(24, 64, 112), Vela::Color(32, 96, 48),
                                                 Vela::Color(112, 48, 32)};
        g->SetColor(kBackdrops[mClicks % 3]);
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Vela::Color(240, 200, 64));
        g->FillRect(mMouseX - 8, mMouseY - 8, 16, 16);
        g->SetColor(Vela::Color(255, 255, 255));
        g->DrawRect(20, 20, mWidth - 41, mHeight - 41);
        g->SetFont(&mFont);
        g->DrawString("Birds", 40, 60);
        g->DrawString("Alt+Enter: full screen / window.  Click: colour.  Alt+F4: quit.", 40, 90);
        g->DrawString("Ctrl+Alt+D: developer keys (F3 overlay, F11 screenshot).", 40, 120);
        g->DrawString("Typed: " + mTyped, 40, 150);
    }

    void MouseMove(int32_t x, int32_t y) override
    {
        mMouseX = x;
        mMouseY = y;
        MarkDirty();
    }
    void MouseDrag(int32_t x, int32_t y) override { MouseMove(x, y); }
    void MouseDown(int32_t x, int32_t y, int32_t clickCode) override
    {
        Widget::MouseDown(x, y, clickCode);
        ++mClicks;
        MarkDirty();
    }
    void MouseWheel(int32_t delta) override { mWheel += delta; }
    void KeyChar(char character) override
    {
        // '[' copies a text made of the random state, ']' pastes it back.
        if (character == '[')
            mApp->CopyToClipboard("copied " + std::to_string(mRandomHash % 100000));
        else if (character == ']')
            mPasted = mApp->GetClipboard();
        else
            mTyped += character;
        MarkDirty();
    }

private:
    void MarkDirty() { mDirty = true; }

    Vela::VelaAppBase* mApp;
    Vela::SysFont mFont;
};

// The game's application class takes this one's place once it exists.
class StandInApp : public Vela::VelaAppBase
{
public:
    StandInApp()
    {
        mWidth = 800;
        mHeight = 600;
        mProductName = "Birds";
        mTitle = "Birds";
        mRegKey = "Birds";
        // Before anything is drawn.
        Vela::InitTriangleFillers();
    }
    ~StandInApp() override
    {
        if (mScreen)
            mWidgetManager->RemoveWidget(mScreen.get());
    }

    void InitHook() override
    {
        mScreen = std::make_unique<StandInScreen>(this);
        mScreen->Resize(0, 0, mWidth, mHeight);
        mScreen->mWantsFocus = true;
        mWidgetManager->AddWidget(mScreen.get());
        mWidgetManager->SetFocus(mScreen.get());
        int32_t runs = 0;
        RegistryReadInteger("StandInRuns", &runs);
        RegistryWriteInteger("StandInRuns", runs + 1);
    }

    void GetStateSummary(std::vector<std::string>* lines) override
    {
        VelaAppBase::GetStateSummary(lines);
        if (!mScreen)
            return;
        lines->push_back("random " + std::to_string(mScreen->mRandomHash));
        lines->push_back("clicks " + std::to_string(mScreen->mClicks));
        lines->push_back("mouse " + std::to_string(mScreen->mMouseX) + "," +
                         std::to_string(mScreen->mMouseY));
        lines->push_back("wheel " + std::to_string(mScreen->mWheel));
        lines->push_back("typed " + mScreen->mTyped);
        lines->push_back("pasted " + mScreen->mPasted);
    }

private:
    std::unique_ptr<StandInScreen> mScreen;
};

} // namespace

int main(int argc, char** argv)
{
    // The crash report's windows run in a process of their own.
    const size_t windowOption = std::strlen(Vela::CrashCatcher::kWindowOption);
    if (argc == 2 && std::strncmp(argv[1], Vela::CrashCatcher::kWindowOption, windowOption) == 0)
        return Vela::CrashCatcher::RunWindowProcess(argv[1] + windowOption);

    PlatformSetCommandLine(argc, argv);
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("usage: birds [-play] [-record] [-playnum=N] [-recnum=N] "
                        "[-demofile=NAME] [-crash] [-screensaver]\n"
                        "       [-inputscript=FILE] [-datafile=FILE] [-statefile=FILE]\n");
            return 0;
        }
    }
    {
        StandInApp app;
        app.Init();
        app.Run();
    }
    return 0;
}
