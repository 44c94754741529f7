#pragma once

#include "framework/app/Buffer.h"
#include "framework/graphics/SharedImage.h"
#include "framework/graphics/SharedImageRef.h"
#include "platform/Types.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace Vela
{

class DDInterface;
class Image;
class MemoryImage;
class MusicInterface;
class Rect;
class SoundManager;
class Widget;
class WidgetManager;

// The application object: one per process, reached through gVelaApp. It owns
// the windows, the display, the sound and music services, the live images and
// the state of the main loop, the input queue and the worker threads. Most
// operations are virtual so that the game can replace them.
class VelaAppBase
{
public:
    static constexpr int32_t kCursorTypeCount = 13;

    // Seeds the global random generator; taken in Init.
    uint32_t mRandSeed = 0;
    // Put in front of the hardware-acceleration question titles.
    std::string mTitlePrefix;
    std::string mProductName = "Product";
    std::string mTitle = "VelaApp";
    // Settings are stored under this key; empty stores nothing.
    std::string mRegKey;
    // Last normal position of the windowed main window; x of -1 centres it.
    int32_t mPreferredX = -1;
    int32_t mPreferredY = -1;
    int32_t mWidth = 640;
    int32_t mHeight = 480;
    int32_t mFullscreenBits = 16;
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    // The volumes remembered by the demo sound toggle.
    double mDemoMusicVolume = 0.0;
    double mDemoSfxVolume = 0.0;
    // No music library and no sound device are opened.
    bool mNoSoundNeeded = false;
    bool mWantFMod = false;
    bool mCmdLineParsed = false;
    HANDLE mMutex = nullptr;
    bool mOnlyAllowOneCopyToRun = true;
    UINT mNotifyGameMessage = 0;
    // t[i] = min(i, 255): an additive write adds two channels and looks the sum up.
    uint8_t mAdditiveSaturationTable[512];
    DWORD mPrimaryThreadId = 0;
    bool mHidden = false;
    // The application is stopping; read by the worker threads.
    std::atomic<bool> mShutdown{false};
    // Makes the running loop step return false.
    bool mExitToTop = false;
    // The wanted mode, and how the current main window was made.
    bool mIsWindowed = true;
    bool mIsPhysWindowed = true;
    bool mForceFullscreen = false;
    bool mForceWindowed = false;
    bool mInitialized = false;
    DWORD mStartTick = 0;
    HWND mHWnd = nullptr;
    HWND mInvisHWnd = nullptr;
    bool mIsScreenSaver = false;
    // A Windows message box is up: no input is queued, no page is flipped.
    bool mSysDialogUp = false;
    bool mAllowPageFlipping = true;
    DDInterface* mDDInterface = nullptr;
    bool mScreenInVideoMemory = false;
    MusicInterface* mMusicInterface = nullptr;
    bool mReadFromRegistry = false;
    std::string mProductVersion;
    // Custom cursor images by cursor type; set by a derived application.
    Image* mCursorImages[kCursorTypeCount] = {};
    HCURSOR mOverrideCursor = nullptr;
    bool mIsOpeningURL = false;
    bool mShutdownOnURLOpen = false;
    std::string mOpeningURL;
    DWORD mOpeningURLTime = 0;
    DWORD mLastTimerTime = 0;
    DWORD mBeginTimerTime = 0;
    // Muted while the mute count is above 0; the automatic count is the part
    // the application applied itself (focus, minimising, fast-forward).
    int32_t mMuteCount = 0;
    int32_t mAutoMuteCount = 0;
    bool mMuteOnFastForward = false;
    // Every live software image, ordered by address.
    std::set<MemoryImage*> mMemoryImageSet;
    // Shared images by (file, variant), both upper case.
    std::map<std::pair<std::string, std::string>, SharedImage> mSharedImageMap;
    // Raised when a shared image lost its last reference; cleared by the purge.
    bool mSharedImagesChanged = false;
    int32_t mUpdatesWithoutDraw = 0;
    // Length of one logic update in ms.
    int32_t mUpdateStep = 10;
    bool mDrawing = false;
    bool mLastDrawWasEmpty = false;
    bool mHasPendingDraw = true;
    // Time not yet spent on updates, capped at 200 ms.
    double mUpdateTimeAccumulated = 0.0;
    DWORD mLastTime = 0;
    DWORD mLastUserInputTick = 0;
    int32_t mSleepCount = 0;
    std::atomic<int32_t> mDrawCount{0};
    int32_t mUpdateCount = 0;
    // 0 input, 1 timed decision due, 2 update to complete, 3 cycle ended.
    int32_t mUpdateAppState = 0;
    int32_t mUpdateAppDepth = 0;
    double mUpdateMultiplier = 1.0;
    bool mPlaybackPaused = false;
    int32_t mFastForwardToUpdateNum = 0;
    bool mFastForwardToEnd = false;
    bool mFastForwardStep = false;
    DWORD mLastDrawTick = 0;
    std::atomic<DWORD> mNextDrawTick{0};
    // 0 off, 1 run one update, 2 paused between updates.
    int32_t mStepMode = 0;
    std::atomic<int32_t> mCursorNum{0};
    // Owned. Made in Init; a silent one when sound is off.
    SoundManager* mSoundManager = nullptr;
    HCURSOR mHandCursor = nullptr;
    HCURSOR mDraggingCursor = nullptr;
    bool mMouseIn = false;
    bool mRunning = false;
    bool mActive = true;
    bool mMinimized = false;
    bool mHasFocus = true;
    int32_t mDrawTime = 0;
    int32_t mScreenBltTime = 0;
    bool mShowFPS = false;
    int32_t mShowFPSMode = 0;
    std::atomic<bool> mLoadingThreadStarted{false};
    // The loading thread ended, and the main loop took over its end.
    std::atomic<bool> mLoadingThreadFinished{false};
    std::atomic<bool> mLoadingCompleted{false};
    std::atomic<bool> mLoadingThrottle{false};
    // Shutdown was called from another thread; the main thread acts on it.
    std::atomic<bool> mShutdownRequested{false};
    std::atomic<bool> mCursorThreadRunning{false};
    bool mSysCursor = true;
    bool mCustomCursorsEnabled = false;
    std::atomic<bool> mCursorImageChanged{false};
    // The previous run ended normally.
    bool mLastShutdownWasGraceful = true;
    std::atomic<int32_t> mNumLoadingThreadTasks{0};
    std::atomic<int32_t> mCompletedLoadingThreadTasks{0};
    bool mRecordingDemoBuffer = false;
    bool mPlayingDemoBuffer = false;
    bool mManualShutdown = false;
    std::string mDemoPrefix = "velaapp";
    std::string mDemoFileName = "velaapp.dmo";
    Buffer mDemoBuffer;
    bool mDebugKeysEnabled = false;
    bool mCtrlDown = false;
    bool mAltDown = false;
    int32_t mSyncRefreshRate = 100;
    bool mVSyncBroken = false;
    bool mWaitForVSync = false;
    // With vertical-sync waiting in a window, Redraw paces presents by sleeping.
    bool mSoftVSyncWait = true;
    bool mUserChanged3DSetting = false;
    bool mAutoEnable3D = false;
    bool mTest3D = false;
    int32_t mMinVidMemory3D = 6;
    int32_t mRecommendedVidMemory3D = 14;
    std::map<std::string, std::string> mStringProperties;
    // A present failed and has not succeeded since.
    bool mDisplayLost = false;
    DWORD mLastDisplayRecoveryTick = 0;
    bool mFastForwardRedrawTaken = false;
    DWORD mLastFastForwardRedrawTick = 0;
    // Widgets to delete once the loop is back at the depth that queued them.
    std::list<std::pair<int32_t, Widget*>> mDeferredDeletes;
    WidgetManager* mWidgetManager = nullptr;

    VelaAppBase();
    VelaAppBase(const VelaAppBase&) = delete;
    VelaAppBase& operator=(const VelaAppBase&) = delete;
    virtual ~VelaAppBase();

    // The main loop.
    virtual bool TimedUpdate(bool allowSleep);
    virtual void UpdateFrame();
    virtual bool UpdateApp();
    virtual void UpdateAppF(double fraction);

    virtual void ApplyAllImageStorageFlags();
    virtual void FreeAllImageNativeCaches();
    virtual void FreeAllImageCaches();
    virtual void LoadingThreadCompleted() {}

    virtual MusicInterface* CreateMusicInterface(HWND window);
    virtual void InitHook() {}
    virtual void ShutdownHook() {}
    virtual void MainLoopEnded() {}
    virtual void LoadingThreadProc() {}
    virtual void WriteSettings();
    virtual void ReadSettings();
    virtual void PreDisplayHook() {}
    // Shows the text as a fatal error and returns; the caller ends the program.
    virtual void FatalErrorBox(const std::string& text);
    virtual std::string GetProductVersion(const std::string& path);
    virtual void Shutdown();
    virtual void UpdateCursor();
    virtual void PreDisplayReinitHook() {}
    virtual void QueueDeferredDelete(Widget* widget);
    // May take over the choice of the working folder.
    virtual bool ChangeDirHook(const std::string& /*folder*/) { return false; }

    // Sound, forwarded to the sound manager and the music player.
    virtual void PlaySamplePanned(int32_t soundId, int32_t pan);
    virtual void PlaySample(int32_t soundId, bool onlyWhenNotPlaying = false);
    virtual bool IsSamplePlaying(int32_t soundId);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool automatic = false);
    virtual void Unmute(bool automatic = false);

    virtual double GetLoadingThreadProgress();
    virtual MemoryImage* GetImage(const std::string& path, bool commitBits = true);
    virtual SharedImageRef GetSharedImage(const std::string& fileName,
                                          const std::string& variant = "", bool* isNew = nullptr);
    virtual bool Redraw();
    virtual void PresentFrame(const Rect* rect);
    virtual void BeforeSettingsHook() {}
    virtual void MainLoop();
    // One loop step; false once the loop is to be left. Dialogs run it from
    // their modal wait, one depth further down.
    virtual bool ProcessStep(bool* updated = nullptr);
    virtual bool StepUntilUpdate();

    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& fallback) const;

    // Ends the process with the code; every fatal path ends here.
    [[noreturn]] void ExitAfterDisplayRestore(int32_t exitCode);

    // Settings under the registry key; every call fails while the key is empty.
    bool RegistryWrite(const std::string& valueName, DWORD type, const BYTE* data, DWORD length);
    bool RegistryWriteString(const std::string& valueName, const std::string& value);
    bool RegistryWriteInteger(const std::string& valueName, int32_t value);
    bool RegistryWriteBoolean(const std::string& valueName, bool value);
    bool RegistryRead(const std::string& valueName, DWORD* type, BYTE* data, DWORD* length);
    bool RegistryReadInteger(const std::string& valueName, int32_t* value);
    bool RegistryReadBoolean(const std::string& valueName, bool* value);
    void RegistryDelete(const std::string& valueName);

    // Frame timing.
    void ResetUpdateTiming();
    void AccumulateElapsedTime();
    void ProcessDeferredDeletes();

    // Cursor types: 0 arrow, 1 hand, 2 drag, 3 I-beam, 4 "no" sign, 5 to 9
    // sizing arrows, 10 hourglass, 11 none, 12 custom image only.
    void SetCursorType(int32_t cursorType);
    void EnableCustomCursors(bool enabled);

    bool Is3DAccelerated() const;
    SoundManager* GetSoundManager() const { return mSoundManager; }

    void AddMemoryImage(MemoryImage* image);
    void RemoveMemoryImage(MemoryImage* image);
    void RemoveImageTexture(MemoryImage* image);
    void PurgeSharedImages();

    MemoryImage* CopyImageRect(Image* image, const Rect& rect);
    // Hue, saturation and lightness 0..255 to an opaque packed 0xFFRRGGBB colour.
    uint32_t HSLToRGB(int32_t hue, int32_t saturation, int32_t lightness);

private:
    // A new empty image for the display; display images (surfaces) come later.
    MemoryImage* NewDisplayImage();
    // The key path of a value under the settings key, and the value's own name.
    std::string RegistryKeyPath(const std::string& valueName, std::string* name) const;
    // Pending Windows messages go to the window procedure.
    void DispatchWindowMessages();
    // Hands on queued input: all of it, or only the first message; answers
    // whether messages remain.
    bool ProcessDeferredMessages(bool singleMessage);
    void UpdateWidgets();
    bool DrawWidgets();
    void DeleteWidget(Widget* widget);
    // The display's frame period in ms.
    DWORD DisplayFramePeriod() const;
    // Both volumes again, at 0 while muted.
    void ApplyVolumes();

    HMODULE mVersionModule = nullptr;
    HMODULE mDDrawModule = nullptr;
    HMODULE mDSoundModule = nullptr;
};

// The one application object of the process; null before it is made and after
// it is destroyed.
extern VelaAppBase* gVelaApp;

} // namespace Vela
