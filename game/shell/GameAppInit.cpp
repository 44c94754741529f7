#include "game/shell/GameApp.h"

#include "framework/display/DDInterface.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/CLoadingMenu.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/CHighScoreTable.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameOptions.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"
#include "platform/cursor/IconApi.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace Vela
{

namespace
{

constexpr const char* kCorruptFilesText =
    "Some files are corrupt. The game may not run. Please reinstall the game";

} // namespace

void GameApp::Init()
{
    VelaAppBase::Init();
    if (!mInitialized)
        return;
    gGameApp = this;

    // The shortcut is handed over at exit; a game without it, or without a readable
    // descriptor, is damaged and stops before its main loop. The log names the file (the
    // descriptor's own reason was logged as it was read).
    const bool shortcutFound = static_cast<bool>(std::ifstream(kShortcutPath));
    const bool sized = mResource->mHeader.mWidth > 0 && mResource->mHeader.mHeight > 0;
    if (!shortcutFound || !sized)
    {
        if (!shortcutFound)
            LogErrorToFile(std::string("Cannot read ") + kShortcutPath);
        else
            LogErrorToFile(std::string(kDescriptorPath) + " gives no window size");
        FatalErrorBox(kCorruptFilesText);
        mExitCode = kFailureExitCode;
        mShutdown = true;
    }

    SetWindowIcon(LoadIconA(nullptr, MAKEINTRESOURCEA(kIconId)));

    ApplyProfileOptions();
    if (!HighScoreTable.Load("highscore.dat"))
        ReportUnreadPlayerFile(PlayerFile::kHighScores, "highscore.dat");
    SwitchScreenMode(!OptionFullScreen, Option3D != 0, false);
    // A window made again for the mode takes the icon again.
    SetWindowIcon(LoadIconA(nullptr, MAKEINTRESOURCEA(kIconId)));

    LoadResourceManifest("data/data.xml");
    if (!mResourceManager->LoadResources("Loading") || !BindLoadingResources(mResourceManager))
    {
        RequestShutdown();
        ShowResourceError(true);
        return;
    }

    ShowStartupLoading();
    if (LoadStageImages(mCurrentStage))
        ShowDecorParallax();
    mInitDoneTick = GetTickCount();
}

void GameApp::PreDisplayHook()
{
    if (DDInterface::CanShowScreen(mWidth, mHeight))
        return;
    FatalErrorBox("The window of " + std::to_string(mWidth) + " x " + std::to_string(mHeight) +
                  " pixels that " + kDescriptorPath +
                  " asks for is larger than the display can show.");
    ExitAfterDisplayRestore(kFailureExitCode);
}

void GameApp::ApplyProfileOptions()
{
    const bool loaded = ProfileList.Load("profile.dat");
    if (!loaded)
        ReportUnreadPlayerFile(PlayerFile::kProfiles, "profile.dat");
    if (loaded && ProfileList.GetCurrent())
    {
        const CPlayerProfile* profile = ProfileList.GetCurrent();
        OptionCustomCursor = profile->mOwnCursor;
        OptionFullScreen = profile->mFullScreen;
        Option3D = profile->mAcceleration;
        mCurrentStage = std::clamp(profile->mCurrentStage[0] - 1, 0, kStages - 1);
        SetMusicVolume(profile->mMusicVolume);
        SetSfxVolume(profile->mSoundVolume);
        return;
    }
    mCurrentStage = 0;
    OptionCustomCursor = 1;
    OptionFullScreen = 1;
    // A first start keeps the display's own choice, so the self-test decides until the
    // player turns acceleration on.
    Option3D = Is3DAccelerated() ? 1 : 0;
    SetMusicVolume(0.5);
    SetSfxVolume(0.7);
    GameMode = 0;
}

bool GameApp::ShowStartupLoading()
{
    LoadMusicTrack(0, "data/sound/menu_sample.ogg");
    PlaySample(SOUND_START_GAME);
    KillLoadingMenu();
    mLoadingMenu = new CLoadingMenu(this, "comp_l");
    AddScreen(mLoadingMenu);
    return true;
}

} // namespace Vela
