#include "framework/app/VelaAppBase.h"
#include "framework/debug/CrashCatcher.h"
#include "framework/fonts/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/rasterizer/TriangleFillTable.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/process/CommandLine.h"
#include "platform/window/DisplayCheck.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{

// Installed while the program's globals are built, before the application exists.
Vela::CrashCatcher gCrashCatcher;

// Stands in for the game's screens until they exist: a backdrop that shows
// the window is drawn, follows the mouse and takes clicks and keys.
class StandInScreen : public Vela::Widget
{
public:
    explicit StandInScreen(Vela::VelaAppBase* app) : mFont(app, "SansSerif", 14) {}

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
        g->DrawString(mLastKey, 40, 120);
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
    void KeyChar(char character) override
    {
        mLastKey = std::string("Typed: ") + character;
        MarkDirty();
    }

private:
    void MarkDirty() { mDirty = true; }

    Vela::SysFont mFont;
    int32_t mMouseX = -100;
    int32_t mMouseY = -100;
    int32_t mClicks = 0;
    std::string mLastKey;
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
                        "[-demofile=NAME] [-crash] [-screensaver]\n");
            return 0;
        }
    }
    // Without a display the game would run unseen: say so and stop.
    const std::string missing = Platform::CheckDisplay("birds");
    if (!missing.empty())
    {
        std::fputs(missing.c_str(), stderr);
        return 1;
    }
    {
        StandInApp app;
        // Later: the application's command line handles "-crash" among its options.
        for (int i = 1; i < argc; ++i)
        {
            if (std::strcmp(argv[i], "-crash") == 0)
                Vela::CrashCatcher::RaiseTestCrash();
        }
        app.Init();
        app.Run();
    }
    return 0;
}
