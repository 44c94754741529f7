#include "game/shell/GameApp.h"

#include "framework/graphics/DDImage.h"
#include "framework/rasterizer/TriangleFillTable.h"
#include "framework/resources/ResourceManager.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/CGame.h"
#include "game/play/CParticleSystem.h"
#include "game/play/PlayState.h"
#include "game/screens/StageDecorLists.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameOptions.h"
#include "platform/cursor/CursorApi.h"
#include "platform/cursor/IconApi.h"
#include "platform/time/Clock.h"
#include "platform/window/WindowApi.h"
#include "platform/window/WindowStyles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

namespace Vela
{

GameApp* gGameApp = nullptr;

namespace
{

// The address line of an Internet shortcut.
constexpr const char* kUrlKey = "URL=";
// A shortcut is a few lines; anything longer is not read.
constexpr std::streamsize kMaxShortcutSize = 4096;

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i)
    {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// The web address of the shortcut file, or empty when it has none.
std::string ReadShortcutAddress(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::string();
    std::string bytes(static_cast<size_t>(kMaxShortcutSize), '\0');
    file.read(bytes.data(), kMaxShortcutSize);
    bytes.resize(static_cast<size_t>(file.gcount()));

    size_t start = 0;
    while (start < bytes.size())
    {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (!StartsWithNoCase(line, kUrlKey))
            continue;
        std::string address = line.substr(std::char_traits<char>::length(kUrlKey));
        while (!address.empty() && std::isspace(static_cast<unsigned char>(address.back())))
            address.pop_back();
        if (StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://"))
            return address;
        return std::string();
    }
    return std::string();
}

} // namespace

GameApp::GameApp()
{
    mConstructedTick = GetTickCount();
    mResource = new CEngineResource(kDescriptorPath,
                                    [this](const std::string& line) { LogErrorToFile(line); });
    mAppImages = new CEngineImageBase(mResource, this);

    mDebugKeysEnabled = false;
    mAutoEnable3D = true;

    const CEngineHeader& header = mResource->mHeader;
    // A descriptor that could not be read keeps the framework's window; Init then stops.
    if (header.mWidth > 0 && header.mHeight > 0)
    {
        mWidth = header.mWidth;
        mHeight = header.mHeight;
    }
    mProductName = header.mProductName;
    mProductVersion = header.mProductVersion;
    mTitle = mResource->GetWindowTitle();
    mRegKey = mResource->GetRegistryKey();

    // Before anything is drawn.
    InitTriangleFillers();

    LoadGameCursors();
    GameCursorIndex = 3;
}

GameApp::~GameApp()
{
    mClosing = true;
    // The screens still use the descriptor, the boards and both stages of a running switch.
    CloseAllScreens();
    ProcessDeferredDeletes();
    // The level's values go with the play screen, its loss snapshot among them.
    ResetPlayState();
    for (StageImages& stage : mStageImages)
        stage.Free();

    delete BoardImage1;
    BoardImage1 = nullptr;
    delete BoardImage2;
    BoardImage2 = nullptr;

    CPlayerProfile* profile = ProfileList.GetCurrent();
    if (ProfileList.mCount > 0 && profile && (OptionFullScreen != 0) == mIsWindowed)
    {
        OptionFullScreen = mIsWindowed ? 0 : 1;
        profile->mFullScreen = OptionFullScreen;
    }
    // The window is gone: the texts of the descriptor tell the player what was lost.
    const bool hasFile = ProfileList.mPath[0] != '\0';
    // What the game's box had no time to show goes to the system's.
    FlushToldMessages();
    if (!ProfileList.Clear() && hasFile)
        ReportSaveFailure(PlayerFile::kProfiles, DataFileLastFailure());
    delete mResource;
    mResource = nullptr;

    GameImages.Clear();
    for (StageDecorList* list :
         {&DecorBackList, &DecorFrontList, &DecorBackLeaving, &DecorFrontLeaving})
        list->Clear();
    DecorMode = 0;
    mAppImages->ReleaseAll();
    delete mAppImages;
    mAppImages = nullptr;
    // The flying birds and particles point at pictures that are gone now.
    MenuFlyingBirds.mBirds.clear();
    WireFlyOffBirds.mBirds.clear();
    PlayFlyingBirds.mBirds.clear();
    GlobalParticles.Clear();

    mResourceManager->DeleteResources("");
    DestroyGameCursors();
    OpenShortcut();

    if (gGameApp == this)
        gGameApp = nullptr;
}

void GameApp::OpenShortcut()
{
    // Only a web address is handed over; the shell refuses anything else as well.
    const std::string address = ReadShortcutAddress(kShortcutPath);
    if (!address.empty())
        OpenURL(address, false);
}

void GameApp::UpdateCursor()
{
    if (!mHWnd)
        return;
    POINT topLeft = {0, 0};
    ClientToScreen(mHWnd, &topLeft);
    POINT mouse = {0, 0};
    GetCursorPos(&mouse);
    const bool inside = mouse.x >= topLeft.x && mouse.x < topLeft.x + mWidth &&
                        mouse.y >= topLeft.y && mouse.y < topLeft.y + mHeight;
    const int32_t index = GameCursorIndex;
    HCURSOR cursor = index >= 0 && index < kGameCursorCount ? GameCursorHandles[index] : nullptr;
    if (inside)
    {
        MouseOutsideWindow = 0;
        // The game draws its own cursor over the frame.
        SetCursor(OptionCustomCursor ? nullptr : cursor);
    }
    else
    {
        SetCursor(cursor);
        MouseOutsideWindow = 1;
    }
}

void GameApp::GotFocus()
{
    if (mGame)
        mGame->SetInactive(false);
}

void GameApp::LostFocus()
{
    if (mGame)
        mGame->SetInactive(true);
}

void GameApp::SetGameCursorPos(int32_t x, int32_t y)
{
    Vela::SetGameCursorPos(x, y);
}

void GameApp::DrawGameCursor(Graphics* g)
{
    Vela::DrawGameCursor(g);
}

void GameApp::RestoreWindow()
{
    if (!mIsWindowed || !mHWnd)
        return;
    ShowWindow(mHWnd, SW_MINIMIZE);
    ShowWindow(mHWnd, SW_RESTORE);
    SetWindowIcon(LoadIconA(nullptr, MAKEINTRESOURCEA(kIconId)));
}

void GameApp::MainMenuShown()
{
    if (mMainMenuShownTick != 0)
        return;
    mMainMenuShownTick = GetTickCount();
    if (mReportStartupTime)
        ReportStartupTime();
}

void GameApp::MainMenuStarted()
{
    BeginDirectLevel();
}

void GameApp::ReportStartupTime()
{
    const DWORD loaded = mLoadingDoneTick.load();
    std::printf(
        "Start-up: window and first screen ready after %u ms, loading finished after %u ms, "
        "main menu first drawn after %u ms; the logo screen waited at most %u ms for a "
        "frame while loading ran\n",
        static_cast<unsigned>(mInitDoneTick - mConstructedTick),
        static_cast<unsigned>(loaded != 0 ? loaded - mConstructedTick : 0),
        static_cast<unsigned>(mMainMenuShownTick - mConstructedTick),
        static_cast<unsigned>(mLongestLoadingFrameGap));
    std::fflush(stdout);
}

} // namespace Vela
