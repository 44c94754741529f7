#include "framework/app/VelaAppBase.h"

#include "framework/display/DDInterface.h"
#include "framework/graphics/Image.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundManager.h"
#include "platform/module/Module.h"
#include "platform/process/Process.h"
#include "platform/thread/Thread.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace Vela
{

VelaAppBase* gVelaApp = nullptr;

VelaAppBase::VelaAppBase()
{
    gVelaApp = this;

    mVersionModule = LoadLibraryA("version.dll");
    mDDrawModule = LoadLibraryA("ddraw.dll");
    mDSoundModule = LoadLibraryA("dsound.dll");

    char path[256] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    mProductVersion = GetProductVersion(path);

    mStartTick = GetTickCount();
    mLastDrawTick = timeGetTime();
    mNextDrawTick = mLastDrawTick;
    for (int i = 0; i < 512; ++i)
        mAdditiveSaturationTable[i] = static_cast<uint8_t>(std::min(i, 255));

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
}

VelaAppBase::~VelaAppBase()
{
    Shutdown();

    for (auto& entry : mSharedImageMap)
        delete entry.second.mImage;
    mSharedImageMap.clear();
    delete mDDInterface;
    mDDInterface = nullptr;
    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;

    if (mDDrawModule)
        FreeLibrary(mDDrawModule);
    if (mDSoundModule)
        FreeLibrary(mDSoundModule);
    if (mVersionModule)
        FreeLibrary(mVersionModule);
    if (gVelaApp == this)
        gVelaApp = nullptr;
}

void VelaAppBase::SetString(const std::string& key, const std::string& value)
{
    mStringProperties[key] = value;
}

std::string VelaAppBase::GetString(const std::string& key, const std::string& fallback) const
{
    auto it = mStringProperties.find(key);
    return it == mStringProperties.end() ? fallback : it->second;
}

void VelaAppBase::ExitAfterDisplayRestore(int32_t exitCode)
{
    // The display restores the desktop mode itself; other threads may still
    // run, so the process ends without static destructors.
    ExitProcess(static_cast<UINT>(exitCode));
}

void VelaAppBase::Shutdown()
{
    if (mPrimaryThreadId != 0 && GetCurrentThreadId() != mPrimaryThreadId)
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
    while (mCursorThreadRunning)
        Sleep(10);
    if (mMusicInterface)
        mMusicInterface->StopAllMusic();
    if (mReadFromRegistry)
        WriteSettings();
}

MusicInterface* VelaAppBase::CreateMusicInterface(HWND)
{
    // The music libraries come with the sound work; until then every choice
    // plays silently.
    return new MusicInterface();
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
    return std::min(static_cast<double>(mCompletedLoadingThreadTasks) / total, 1.0);
}

bool VelaAppBase::Is3DAccelerated() const
{
    return mDDInterface && mDDInterface->mIs3D;
}

} // namespace Vela
