/*
 * Carries the application object from construction to teardown. The constructor loads system
 * libraries and creates the widget and resource managers; Init settles which copy may run, the
 * working folder, the settings, the window and the sound, in that order; Run starts the cursor and
 * loading threads and stays in the main loop until it ends. Shutdown may be asked for from another
 * thread but does its work on the primary one, and the destructor calls it before releasing what
 * the object owns. Fatal errors during start-up go through ExitAfterDisplayRestore, which ends the
 * process.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/DemoStream.h"
#include "framework/app/MersenneTwister.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDInterface.h"
#include "framework/display/SaturationTable.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/BassMusicInterface.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/FModMusicInterface.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/cursor/CursorApi.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/desktop/SystemMetricsApi.h"
#include "platform/dialog/MessageBox.h"
#include "platform/instance/FileLock.h"
#include "platform/instance/InstanceApi.h"
#include "platform/module/Module.h"
#include "platform/process/CurrentDirectory.h"
#include "platform/process/DebugOutput.h"
#include "platform/process/Handle.h"
#include "platform/process/LastError.h"
#include "platform/process/Process.h"
#include "platform/thread/Thread.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

#include <algorithm>
#include <cstdlib>

namespace Vela
{

VelaAppBase* gVelaApp = nullptr;

// gVelaApp and the demo stream link are set before the managers are built, so code that runs
// during the rest of construction can already reach them. The string properties filled in here are
// defaults that SetString can replace.
VelaAppBase::VelaAppBase()
{
    gVelaApp = this;
    SetDemoStreamLink(&mDemoStreamLink);

    mVersionModule = LoadLibraryA("version.dll");
    mDDrawDLL = LoadLibraryA("ddraw.dll");
    mDSoundDLL = LoadLibraryA("dsound.dll");
    if (HMODULE user32 = LoadLibraryA("user32.dll"))
        mGetLastInputInfo =
            reinterpret_cast<GetLastInputInfoFunc>(GetProcAddress(user32, "GetLastInputInfo"));

    char path[256] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    mProductVersion = GetProductVersion(path);

    mStartTick = GetTickCount();
    mLastDrawTick = timeGetTime();
    mNextDrawTick = mLastDrawTick.load();
    FillSaturationTable(mAdditiveSaturationTable, 512, 255);

    mStringProperties["DIALOG_BUTTON_OK"] = "OK";
    mStringProperties["DIALOG_BUTTON_CANCEL"] = "CANCEL";
    mStringProperties["UPDATE_CHECK_TITLE"] = "Update Check";
    mStringProperties["UPDATE_CHECK_BODY"] =
        "Checking if there are any updates available for this product ...";
    mStringProperties["UP_TO_DATE_TITLE"] = "Up to Date";
    mStringProperties["UP_TO_DATE_BODY"] =
        "There are no updates available for this product at this time.";
    mStringProperties["NEW_VERSION_TITLE"] = "New Version";
    mStringProperties["NEW_VERSION_BODY"] =
        "There is an update available for this product.  Would you like to visit the web "
        "site to download it?";
    mDemoFileName = mDemoPrefix + ".dmo";

    mWidgetManager = new WidgetManager(this);
    mResourceManager = new ResourceManager(this);
}

// False only when the lock is held elsewhere. With no lock name, or when taking the lock fails for
// another reason, the program goes on without it.
bool VelaAppBase::TakeFolderLock()
{
    const std::string name = FolderLockName();
    if (name.empty() ||
        Platform::FileLock::Take(name, &mFolderLock) != Platform::FileLock::Result::kHeldElsewhere)
        return true;
    // The copy that runs here has another runtime folder, which the notice may not reach:
    // this copy says why it does not start rather than share the folder's files.
    if (mNotifyGameMessage != 0)
        PostMessageA(HWND_BROADCAST, mNotifyGameMessage, 0, 0);
    MessageBoxA(nullptr,
                ("Another copy of " + mProductName + " is running from this folder.").c_str(),
                mProductName.c_str(), MB_ICONERROR);
    return false;
}

VelaAppBase::~VelaAppBase()
{
    // Shutdown comes first because it still uses the window, the display and the music interface,
    // which are freed further down; Confirm3DAtExit needs mDDInterface for the same reason.
    Shutdown();
    Confirm3DAtExit();
    FreeDialogs();

    if (mInvisHWnd)
    {
        // DestroyWindow sends messages to the window procedure before it returns; clearing the
        // user data first keeps the window from leading them to this object.
        SetWindowLongPtrA(mInvisHWnd, GWLP_USERDATA, 0);
        DestroyWindow(mInvisHWnd);
        mInvisHWnd = nullptr;
    }

    delete mWidgetManager;
    mWidgetManager = nullptr;
    delete mResourceManager;
    mResourceManager = nullptr;
    FreeOverlays();

    for (auto& entry : mSharedImageMap)
        delete entry.second.mImage;
    mSharedImageMap.clear();

    delete mDDInterface;
    mDDInterface = nullptr;
    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;

    if (mHWnd)
    {
        SetWindowLongPtrA(mHWnd, GWLP_USERDATA, 0);
        DestroyWindow(mHWnd);
        mHWnd = nullptr;
    }

    WaitForLoadingThread();
    if (mHandCursor)
        DestroyCursor(mHandCursor);
    if (mDraggingCursor)
        DestroyCursor(mDraggingCursor);
    WriteDemoFile();

    if (mMutex)
        CloseHandle(mMutex);
    if (mDDrawDLL)
        FreeLibrary(mDDrawDLL);
    if (mDSoundDLL)
        FreeLibrary(mDSoundDLL);
    if (mVersionModule)
        FreeLibrary(mVersionModule);
    if (mPasswordDLL)
        FreeLibrary(mPasswordDLL);
    // Another application object may have put its own link or pointer in place since; those are
    // left alone.
    if (GetDemoStreamLink() == &mDemoStreamLink)
        SetDemoStreamLink(nullptr);
    if (gVelaApp == this)
        gVelaApp = nullptr;
}

// Settles the stored "Is3D" value at the end of a session. A change made by the user is stored
// silently if a value exists or 3D is recommended; otherwise, if 3D is on, the user is asked. A
// failed render target leads to a question of its own.
void VelaAppBase::Confirm3DAtExit()
{
    const std::string title = mTitlePrefix + " Hardware Acceleration Confirmation";
    if (mUserChanged3DSetting && mDDInterface)
    {
        // A stored choice, or a self-test without reservations, keeps the
        // setting without asking.
        int32_t stored = 0;
        if (RegistryReadInteger("Is3D", &stored) || Is3DRecommended())
        {
            RegistryWriteBoolean("Is3D", Is3DAccelerated());
        }
        else if (Is3DAccelerated())
        {
            const std::string text =
                "Hardware Acceleration was switched on during this session.\r\n"
                "If this resulted in slower performance, it should be switched off.\r\n"
                "Would you like to keep Hardware Acceleration switched on?";
            const bool keep = MessageBoxA(nullptr, text.c_str(), title.c_str(),
                                          MB_YESNO | MB_ICONQUESTION) == IDYES;
            // Yes is stored; no switches 3D off in mDDInterface without writing a value. Returning
            // here keeps the second question from following the first.
            mDDInterface->mIs3D = keep;
            if (keep)
                RegistryWriteBoolean("Is3D", true);
            return;
        }
    }
    // The last attempt to start 3D drawing failed.
    if (D3DInterface::sRenderTargetFailed && !mIsScreenSaver)
    {
        const std::string text =
            "Hardware Acceleration may not have been working correctly during this session.\r\n"
            "If you noticed graphics problems, you may want to turn off Hardware Acceleration.\r\n"
            "Would you like to keep Hardware Acceleration switched on?";
        if (MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            RegistryWriteBoolean("Is3D", false);
    }
}

// The order of steps matters: the copy checks come before the error log is begun, the demo file is
// read before the settings, and the window exists before the sound manager, which takes its
// handle. The failures tested here end the process, so later steps need not allow for them.
void VelaAppBase::Init()
{
    mPrimaryThreadId = GetCurrentThreadId();
    if (mShutdown)
        return;

    if (!mDDrawDLL || !mDSoundDLL)
    {
        MessageBoxA(nullptr,
                    "This application requires DirectX to run.  You can get DirectX at "
                    "https://www.microsoft.com/directx",
                    "You need DirectX", MB_ICONERROR);
        ExitAfterDisplayRestore(kFailureExitCode);
    }

    if (!mCmdLineParsed)
        ParseCommandLine();
    if (mIsScreenSaver)
        mOnlyAllowOneCopyToRun = false;

    if (mOnlyAllowOneCopyToRun)
    {
        mNotifyGameMessage = RegisterWindowMessageA(("Notify" + mProductName).c_str());
        // CreateMutexA also succeeds when the name exists already and tells so through
        // GetLastError, which must be read before another call changes it. A second copy then
        // notifies the first and ends with code 0.
        mMutex = CreateMutexA(nullptr, TRUE, (mProductName + "Mutex").c_str());
        if (GetLastError() == static_cast<DWORD>(ERROR_ALREADY_EXISTS))
        {
            if (mNotifyGameMessage != 0)
                PostMessageA(HWND_BROADCAST, mNotifyGameMessage, 0, 0);
            ExitAfterDisplayRestore(0);
        }
    }

    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder = path;
    // "C:\Games\app.exe" gives "C:\Games"; a path without a separator gives an empty folder. A
    // ChangeDirHook that returns true takes the place of the directory change.
    const size_t slash = folder.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    if (!ChangeDirHook(folder))
        SetCurrentDirectoryA(folder.c_str());
    if (mOnlyAllowOneCopyToRun && !TakeFolderLock())
        ExitAfterDisplayRestore(kFailureExitCode);
    // Only the copy that holds the folder begins its log afresh.
    BeginErrorLog();

    mRandSeed = GetTickCount();
    SeedRand(mRandSeed);
    if (!mDemoRefusal.empty())
    {
        FatalErrorBox(mDemoRefusal);
        ExitAfterDisplayRestore(kFailureExitCode);
    }
    if (mPlayingDemoBuffer)
    {
        // Reseeds the generator with the recorded run's seed.
        std::string error;
        if (!ReadDemoFile(&error))
        {
            mPlayingDemoBuffer = false;
            FatalErrorBox(error);
            ExitAfterDisplayRestore(kFailureExitCode);
        }
    }

    BeforeSettingsHook();
    std::srand(GetTickCount());
    ReadSettings();

    RegisterWindowClasses();
    CreateInvisibleWindow();
    CreateBuiltInCursors();

    PreDisplayHook();
    mWidgetManager->SetSize(mWidth, mHeight);
    // A window that would fill or exceed the screen's usable client area goes full screen instead;
    // equality counts, so a width of 1920 on a 1920 wide area does.
    if (mIsWindowed && (mWidth >= GetSystemMetrics(SM_CXFULLSCREEN) ||
                        mHeight >= GetSystemMetrics(SM_CYFULLSCREEN)))
        mIsWindowed = false;

    MakeWindow();

    if (mPlayingDemoBuffer && TakeDemoCommand(DemoLongCommand::DisplayMode))
    {
        // The recording's display mode, taken without waiting for its update.
        int32_t windowed = 0;
        int32_t refreshRate = 0;
        // The two values stand in this order in the stream, and neither is applied unless both
        // could be read.
        if (ReadDemoPayload(8, false, &windowed) && ReadDemoPayload(8, false, &refreshRate))
        {
            mIsWindowed = windowed != 0;
            mSyncRefreshRate = refreshRate;
        }
    }

    if (!mSoundManager)
        mSoundManager = new DSoundManager(mNoSoundNeeded ? nullptr : mHWnd.load(), mWantFMod);
    SetSfxVolume(mSfxVolume);
    mMusicInterface = CreateMusicInterface(mInvisHWnd);
    SetMusicVolume(mMusicVolume);

    if (mIsScreenSaver)
        mCursorType = CursorType::None;

    StartEndToEndRun();
    // InitHook runs when window, sound and music have been set up; mInitialized turns true after
    // it returns.
    InitHook();
    mInitialized = true;
}

// Blocks until the main loop ends. The loading thread is waited for before the statistics and
// settings are written, and timeEndPeriod must match timeBeginPeriod, which asks for a timer
// resolution of 1 ms.
void VelaAppBase::Run()
{
    if (mShutdown)
        return;
    StartCursorThread();
    StartLoadingThread();

    ShowWindow(mHWnd, SW_SHOWNORMAL);
    SetFocus(mHWnd);
    timeBeginPeriod(1);

    mRunning = true;
    mRunStartTime = timeGetTime();
    mLastUserInputTick = mRunStartTime;
    mLastTimerTime = mRunStartTime;
    MainLoop();
    ProcessDeferredDeletes();
    mRunning = false;
    WaitForLoadingThread();

    WriteRunStatistics();
    timeEndPeriod(1);
    MainLoopEnded();
    NotifyRunEnded();
    WriteSettings();
    WriteStateSummary();
}

void VelaAppBase::WriteRunStatistics()
{
    auto line = [](const std::string& text) { OutputDebugStringA((text + "\r\n").c_str()); };
    char text[64];
    std::snprintf(text, sizeof(text), "Seconds       = %g",
                  (timeGetTime() - mRunStartTime) / 1000.0);
    line(text);
    std::snprintf(text, sizeof(text), "Sleep Count   = %d", mSleepCount);
    line(text);
    std::snprintf(text, sizeof(text), "Update Count  = %d", mUpdateCount);
    line(text);
    std::snprintf(text, sizeof(text), "Draw Count    = %d", mDrawCount.load());
    line(text);
    std::snprintf(text, sizeof(text), "Draw Time     = %d", mDrawTime);
    line(text);
    std::snprintf(text, sizeof(text), "Screen Blt    = %d", mScreenBltTime);
    line(text);
    // Guards the division when nothing was timed. 600 draws over a summed time of 10000 give 600 *
    // 1000 / 10000 = 60.
    if (mDrawTime + mScreenBltTime > 0)
    {
        std::snprintf(text, sizeof(text), "Avg FPS       = %d",
                      mDrawCount * 1000 / (mDrawTime + mScreenBltTime));
        line(text);
    }
}

// Before Init stores the id it is 0 and any thread passes, so a Shutdown that early is carried out
// directly.
bool VelaAppBase::OnPrimaryThread() const
{
    return mPrimaryThreadId == 0 || GetCurrentThreadId() == mPrimaryThreadId;
}

// A call from another thread only leaves a request. mShutdown makes a second call do nothing, and
// it is set before ShutdownHook, so a call from within the hook returns at once.
void VelaAppBase::Shutdown()
{
    if (!OnPrimaryThread())
    {
        mShutdownRequested = true;
        return;
    }
    if (mShutdown)
        return;
    mExitToTop = true;
    mShutdown = true;
    ShutdownHook();
    if (mPlayingDemoBuffer)
    {
        SetMusicVolume(mDemoMusicVolume);
        SetSfxVolume(mDemoSfxVolume);
    }
    // Polls until the cursor thread has gone; the display mode is restored and the window hidden
    // after that.
    while (mCursorThreadRunning)
        Sleep(10);
    if (mMusicInterface)
        mMusicInterface->StopAllMusic();
    if (!mIsPhysWindowed && mDDInterface && mDDInterface->mDD)
        mDDInterface->mDD->RestoreDisplayMode();
    if (mHWnd)
        ShowWindow(mHWnd, SW_HIDE);
    if (mReadFromRegistry)
        WriteSettings();
}

void VelaAppBase::SetString(const std::string& key, const std::string& value)
{
    mStringProperties[key] = value;
}

std::string VelaAppBase::GetString(const std::string& key, const std::string& fallback) const
{
    // find is used because operator[] would add an empty entry for a missing key and is not
    // allowed on a const map.
    auto it = mStringProperties.find(key);
    return it == mStringProperties.end() ? fallback : it->second;
}

// Does not return; the checks in Init rely on that and have no return of their own after calling
// it.
void VelaAppBase::ExitAfterDisplayRestore(int32_t exitCode)
{
    // The display restores the desktop mode itself; other threads may still
    // run, so the process ends without running static destructors.
    ExitProcess(static_cast<UINT>(exitCode));
}

void VelaAppBase::ShowResourceError(bool exitAfter)
{
    FatalErrorBox(mResourceManager->GetErrorText());
    mExitCode = kFailureExitCode;
    if (exitAfter)
        ExitAfterDisplayRestore(kFailureExitCode);
}

void VelaAppBase::LoadResourceManifest(const std::string& path)
{
    if (!mResourceManager->ReadManifestFile(path))
        ShowResourceError(true);
}

// The window argument is not used; the interfaces take mInvisHWnd. mNoSoundNeeded wins over
// mWantFMod. The caller owns the result, which the destructor deletes through mMusicInterface.
MusicInterface* VelaAppBase::CreateMusicInterface(HWND)
{
    if (mNoSoundNeeded)
        return new MusicInterface();
    if (mWantFMod)
        return new FModMusicInterface(mInvisHWnd);
    return new BassMusicInterface(mInvisHWnd);
}

double VelaAppBase::GetLoadingThreadProgress()
{
    if (mLoadingCompleted)
        return 1.0;
    if (!mLoadingThreadStarted)
        return 0.0;
    const int32_t total = mNumLoadingThreadTasks;
    if (total == 0)
        return 0.0;
    // 30 tasks of 40 give 0.75; the cap holds the result at 1.0 if more finish than were counted,
    // such as 45 of 40.
    return std::min(static_cast<double>(mCompletedLoadingThreadTasks) / total, 1.0);
}

} // namespace Vela
