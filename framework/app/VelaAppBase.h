#pragma once

#include "framework/app/AppDemoStreamLink.h"
#include "framework/app/Buffer.h"
#include "framework/app/CriticalSection.h"
#include "framework/app/CursorType.h"
#include "framework/app/ScriptedInput.h"
#include "framework/app/UpdateObserver.h"
#include "framework/debug/PerfTimer.h"
#include "framework/graphics/SharedImage.h"
#include "framework/graphics/SharedImageRef.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/DialogListener.h"
#include "platform/Types.h"
#include "platform/window/LastInputInfo.h"
#include "platform/window/WindowTypes.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Platform
{
class FileLock;
}

namespace Vela
{

class DDImage;
class DDInterface;
class Dialog;
class Graphics;
class Image;
class MemoryImage;
class MusicInterface;
class Rect;
class ResourceManager;
class SoundManager;
class SysFont;
class Widget;
class WidgetManager;

// The application object: one per process, reached through gVelaApp. It owns
// the windows, the display, the widget and resource managers, the sound and
// music services, the live images and the state of the main loop, the input
// queue and the worker threads. Most operations are virtual so that the game
// can replace them.
class VelaAppBase : public ButtonListener, public DialogListener
{
public:
    static constexpr UINT_PTR kUpdateTimerId = 100;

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
    // Client size of the window and size of the full-screen mode.
    int32_t mWidth = 640;
    int32_t mHeight = 480;
    // Bits per pixel asked of the display for full screen.
    int32_t mFullScreenBits = 16;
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
    // The one-copy lock of the working folder (FolderLockName).
    std::unique_ptr<Platform::FileLock> mFolderLock;
    bool mOnlyAllowOneCopyToRun = true;
    UINT mNotifyGameMessage = 0;
    // t[i] = min(i, 255): an additive write adds two channels and looks the sum up.
    uint8_t mAdditiveSaturationTable[512];
    WidgetManager* mWidgetManager = nullptr;
    // The framework's dialogs by id, and the same in the order they were added.
    std::map<int32_t, Dialog*> mDialogMap;
    std::list<Dialog*> mDialogList;
    DWORD mPrimaryThreadId = 0;
    bool mHidden = false;
    // The application is stopping; read by the worker threads.
    std::atomic<bool> mShutdown{false};
    // What the program ends with once the application is gone: a fatal error that stops it
    // through a shutdown sets kFailureExitCode.
    static constexpr int32_t kFailureExitCode = 1;
    std::atomic<int32_t> mExitCode{0};
    // Makes the running loop step return false.
    bool mExitToTop = false;
    // The wanted mode, and how the current main window was made.
    bool mIsWindowed = true;
    bool mIsPhysWindowed = true;
    bool mForceFullscreen = false;
    bool mForceWindowed = false;
    bool mInitialized = false;
    DWORD mStartTick = 0;
    // Read by the cursor thread while a display change makes a new window.
    std::atomic<HWND> mHWnd{nullptr};
    HWND mInvisHWnd = nullptr;
    bool mIsScreenSaver = false;
    // Input waiting for the loop, in arrival order.
    std::list<MSG> mDeferredMessages;
    // A system message box is up: no input is queued, no page is flipped.
    bool mInSystemDialog = false;
    bool mPageFlippingAllowed = true;
    DDInterface* mDDInterface = nullptr;
    bool mScreenInVideoMemory = false;
    MusicInterface* mMusicInterface = nullptr;
    bool mReadFromRegistry = false;
    std::string mProductVersion;
    // Custom cursor images by cursor type; set by a derived application.
    Image* mCursorImages[CursorType::Count] = {};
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
    // How many loop steps are running inside each other (modal waits nest them).
    int32_t mLoopDepth = 0;
    double mUpdateMultiplier = 1.0;
    bool mPlaybackPaused = false;
    int32_t mFastForwardToUpdateNum = 0;
    bool mFastForwardToEnd = false;
    bool mFastForwardStep = false;
    // Last present; the cursor thread reads the next draw time.
    std::atomic<DWORD> mLastDrawTick{0};
    std::atomic<DWORD> mNextDrawTick{0};
    // 0 off, 1 run one update, 2 paused between updates.
    int32_t mStepMode = 0;
    // What the mouse pointer shows (CursorType).
    int32_t mCursorType = CursorType::Arrow;
    // Owned. Made in Init, without a window when sound is off.
    SoundManager* mSoundManager = nullptr;
    HCURSOR mHandCursor = nullptr;
    HCURSOR mDraggingCursor = nullptr;
    // Widgets to delete once the loop is back at the depth that queued them.
    std::list<std::pair<int32_t, Widget*>> mDeferredDeletes;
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
    // The update at which the loop took over the end of loading; -1 before.
    int32_t mLoadingCompletedUpdate = -1;
    std::atomic<bool> mLoadingThrottle{false};
    // Shutdown was called from another thread; the main thread acts on it.
    std::atomic<bool> mShutdownRequested{false};
    std::atomic<bool> mCursorThreadRunning{false};
    std::atomic<bool> mSysCursor{true};
    bool mCustomCursorsEnabled = false;
    std::atomic<bool> mCursorImageChanged{false};
    // The previous run ended normally.
    bool mLastShutdownWasGraceful = true;
    std::atomic<int32_t> mNumLoadingThreadTasks{0};
    std::atomic<int32_t> mCompletedLoadingThreadTasks{0};
    // Never both set.
    bool mRecordingDemoBuffer = false;
    bool mPlayingDemoBuffer = false;
    // The user closed the window; from then on playback serves nothing more.
    bool mManualShutdown = false;
    std::string mDemoPrefix = "velaapp";
    std::string mDemoFileName = "velaapp.dmo";
    // Why the numbered recording asked for cannot be made (no number is left above the
    // newest demo); Init shows it and ends the run.
    std::string mDemoRefusal;
    // The first line of a run empties the error log; later ones are appended.
    std::atomic<bool> mErrorLogBegun{false};
    // The event stream being recorded or played.
    Buffer mDemoBuffer;
    // The played demo's final update number.
    int32_t mDemoLength = 0;
    // The demo's mouse, which the software cursor follows during playback.
    std::atomic<int32_t> mLastDemoMouseX{0};
    std::atomic<int32_t> mLastDemoMouseY{0};
    // Writer: the update of the last record written. Reader: the update of
    // the last record header read.
    int32_t mLastDemoUpdateCnt = 0;
    // Reader: the next header must be read before a record is pending.
    bool mDemoNeedsCommand = true;
    // Reader: the pending record's form and command, and the read position
    // right after its header.
    bool mDemoIsShortCmd = false;
    int32_t mDemoCmdNum = 0;
    int32_t mDemoCmdBitPos = 0;
    // Reader: the recorded run's loading thread had finished by now.
    bool mDemoLoadingComplete = false;
    // Named points of the played demo: (name, update).
    std::list<std::pair<std::string, int32_t>> mDemoMarkerList;
    // A record did not match the program's calls; playback stopped.
    bool mDemoInvalid = false;
    // How the HTTP transfer and the crash catcher reach the demo stream;
    // installed for the application's lifetime.
    AppDemoStreamLink mDemoStreamLink{this};
    bool mDebugKeysEnabled = false;
    bool mCtrlDown = false;
    bool mAltDown = false;
    int32_t mSyncRefreshRate = 100;
    // The overlays of the debug keys: frames per second or the mouse
    // position in one image, the time left in a played demo in another.
    SysFont* mOverlayFont = nullptr;
    SysFont* mDemoTimeFont = nullptr;
    DDImage* mOverlayImage = nullptr;
    DDImage* mDemoTimeImage = nullptr;
    PerfTimer mFPSTimer;
    int32_t mFPSCount = 0;
    int32_t mFPSRate = 0;
    bool mFPSReset = false;
    DWORD mDemoTimeLastDraw = 0;
    // Set by the display when the monitor's refresh rate cannot be used.
    bool mRefreshRateUnusable = false;
    // "WaitForVSync"; with mNoWindowedVSync a windowed display paces by sleeping
    // instead of waiting for the vertical blank.
    bool mWaitForVSync = false;
    bool mNoWindowedVSync = true;
    bool mUserChanged3DSetting = false;
    bool mAutoEnable3D = false;
    bool mTest3D = false;
    int32_t mMinVidMemory3D = 6;
    int32_t mRecommendedVidMemory3D = 14;
    std::map<std::string, std::string> mStringProperties;
    ResourceManager* mResourceManager = nullptr;
    // A present failed and has not succeeded since.
    bool mDisplayLost = false;
    DWORD mLastDisplayRecoveryTick = 0;
    bool mFastForwardRedrawTaken = false;
    DWORD mLastFastForwardRedrawTick = 0;
    // The "ddraw.dll" module, loaded by name for the life of the application.
    HMODULE mDDrawDLL = nullptr;
    // The "dsound.dll" module, loaded by name for the life of the application.
    HMODULE mDSoundDLL = nullptr;
    // Made and deleted with the application; nothing enters it.
    CriticalSection mCritSect;

    // Idle suspension: no updates and no drawing while the user is away for
    // nearly the system's screen-saver timeout.
    bool mIdleSuspended = false;
    DWORD mIdleLimit = 60000;
    bool mScreenSaverActive = true;
    DWORD mLastIdlePoll = 0;
    DWORD mLastIdleCheck = 0;
    // Screen-saver mode: the filter's state.
    bool mSaverInitialized = false;
    bool mSaverClosing = false;
    POINT mSaverMousePos = {0, 0};
    int32_t mSaverMouseMoves = 0;
    typedef BOOL (*VerifyPasswordFunc)(HWND window);
    VerifyPasswordFunc mVerifyScreenSavePwd = nullptr;
    HMODULE mPasswordDLL = nullptr;
    DWORD mLastMonitorPowerTick = 0;
    // GetLastInputInfo of "user32.dll", when the system has it.
    typedef BOOL (*GetLastInputInfoFunc)(LASTINPUTINFO* info);
    GetLastInputInfoFunc mGetLastInputInfo = nullptr;

    // End-to-end runs: "-inputscript=" names a script of input fed as the
    // updates come, "-statefile=" a file that receives the state summary at
    // exit, "-datafile=" a file read at start through the demo-aware read.
    std::string mInputScriptPath;
    std::string mStateFilePath;
    std::string mEndToEndDataPath;
    ScriptedInput mInputScript;
    // What the run read from outside, in order, while a state file is wanted.
    std::vector<std::string> mStateReads;
    int32_t mStateReadsLeftOut = 0;
    // Installed by the program that hosts the application; not owned.
    UpdateObserver* mUpdateObserver = nullptr;

    VelaAppBase();
    VelaAppBase(const VelaAppBase&) = delete;
    VelaAppBase& operator=(const VelaAppBase&) = delete;

    virtual bool TimedUpdate(bool allowSleep);
    virtual void UpdateFrame();
    // Hands over the end of loading, then one UpdateFrame and the update
    // observer's look; false when no update may run now.
    virtual bool UpdateApp();
    virtual void UpdateAppF(double fraction);
    // (Re)creates the main window for the wanted mode and initialises the display.
    virtual void MakeWindow();
    // Chooses the pointer for the cursor type; nothing without a display.
    virtual void UpdateCursor();
    virtual void ApplyAllImageStorageFlags();
    virtual void FreeAllImageNativeCaches();
    virtual void FreeAllImageCaches();
    // Runs on the main thread once the loop took over the end of loading.
    virtual void LoadingThreadCompleted() {}
    ~VelaAppBase() override;
    virtual MusicInterface* CreateMusicInterface(HWND window);
    virtual void InitHook() {}
    virtual void ShutdownHook() {}
    virtual void MainLoopEnded() {}
    // The loading work, run once on the loading thread.
    virtual void LoadingThreadProc() {}
    virtual void WriteSettings();
    virtual void ReadSettings();
    virtual Dialog* NewDialog(int32_t id, bool modal, const std::string& header,
                              const std::string& lines, const std::string& footer,
                              int32_t buttonMode);
    virtual void PreDisplayHook() {}
    // Around every system message box.
    virtual void BeginSystemDialog();
    virtual void EndSystemDialog();
    virtual int32_t MsgBox(const std::string& text, const std::string& title = "Message",
                           int32_t flags = 0);
    // Shows the text as a fatal error, keeps it in the error log and returns; the caller
    // ends the program.
    virtual void FatalErrorBox(const std::string& text);
    // Appends a line to "ScrError.txt", which takes the place of message boxes
    // in screen-saver mode, and hands it to the debugger output.
    virtual void LogErrorToFile(const std::string& message);
    // Init, in the program's folder: the log of an earlier run goes, so that the one there
    // is always this run's; lines this run wrote already stay.
    void BeginErrorLog();
    // Deletes the widget later, when the loop is back at this depth or above.
    virtual void QueueDeferredDelete(Widget* widget);
    virtual void UrlOpenFailed(const std::string& url);
    virtual void UrlOpenSucceeded(const std::string& url);
    virtual bool OpenURL(const std::string& url, bool shutdownOnOpen = false);
    virtual std::string GetProductVersion(const std::string& path);
    virtual void HideApp();
    // The information block of a crash report.
    virtual std::string GetAppInfoText();
    // May add name-value pairs to the crash-report upload form.
    virtual void AddCrashReportFields(std::map<std::string, std::string>& /*fields*/) {}
    // Stops the application; from another thread it only asks the main thread to.
    virtual void Shutdown();
    // True on the thread that runs the main loop (and before it is known).
    bool OnPrimaryThread() const;
    // Takes the program's command line once; the options go to SplitCommandLine.
    virtual void ParseCommandLine();
    // Splits the parameters into name=value pairs for HandleCommandLineParam.
    virtual void SplitCommandLine(const std::string& parameters);
    virtual void HandleCommandLineParam(const std::string& name, const std::string& value);
    virtual void Run();
    virtual void Init();
    virtual void PreDisplayReinitHook() {}
    // May take over the choice of the working folder.
    virtual bool ChangeDirHook(const std::string& /*folder*/) { return false; }
    // A lock file in the working folder, beside the files the program keeps there, that
    // keeps a second copy off them even when its runtime folder (and so the one-copy
    // mutex) differs; empty for none.
    virtual std::string FolderLockName() const { return ""; }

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
    // A picture file as a new display image. Unlisted, it is made and left for the caller to
    // finish without the display lock and to list (AddMemoryImage).
    virtual MemoryImage* GetImage(const std::string& path, bool commitBits = true,
                                  bool listed = true);
    // The image of a file shared by name and variant; one made by this call is palettized
    // when asked, before it is listed.
    virtual SharedImageRef GetSharedImage(const std::string& fileName,
                                          const std::string& variant = "", bool* isNew = nullptr,
                                          bool palettize = false);
    virtual void SwitchScreenMode(bool windowed, bool is3D, bool force = false);
    virtual void SwitchWindowedMode(bool windowed);
    virtual void ReapplyScreenMode();
    virtual void SetScreenInVideoMemory(bool inVideoMemory);
    // Dialogs by id; adding under a used id replaces the dialog there.
    virtual Dialog* DoDialog(int32_t id, bool modal, const std::string& header,
                             const std::string& lines, const std::string& footer,
                             int32_t buttonMode);
    virtual Dialog* GetDialog(int32_t id);
    virtual void AddDialogObject(Dialog* dialog);
    virtual void AddDialog(int32_t id, Dialog* dialog);
    virtual bool KillDialogObject(Dialog* dialog);
    // Detaches the dialog and deletes it after the current update.
    virtual bool KillDialog(int32_t id);
    virtual int32_t GetDialogCount();
    virtual void ModalOpen();
    virtual void ModalClose();
    virtual void GotFocus() {}
    virtual void LostFocus() {}
    virtual bool IsSysCharHandled(char character);
    // The developer keys; true when the key is used up.
    virtual bool HandleDebugKey(int32_t key);
    // May consume a key press before it is queued.
    virtual bool KeyDownHook(int32_t /*key*/, bool /*ctrlDown*/, bool /*altDown*/) { return false; }
    virtual void WindowCloseHook() {}
    // The display ran its hardware-acceleration self-test afresh.
    virtual void SelfTestRanHook() {}
    // A file a crash report should attach in place of the recorded demo.
    virtual std::string GetCrashAttachmentPath() { return ""; }
    virtual bool ReservedQuery(int32_t /*first*/, int32_t /*second*/) { return false; }
    // "name value" lines of the state a replay must reproduce: the update
    // count, the random generator and what was read from outside. A game adds
    // its own after these.
    virtual void GetStateSummary(std::vector<std::string>* lines);
    // Draws and presents a frame when needed; true when one was presented.
    virtual bool Redraw();
    // Presents the drawn frame (the rectangle, or all of it); recovers a lost display.
    virtual void PresentFrame(const Rect* rect);
    virtual void BeforeSettingsHook() {}
    virtual void MainLoop();
    // One loop step; false once the loop is to be left. Dialogs run it from
    // their modal wait, one depth further down.
    virtual bool ProcessStep(bool* updated = nullptr);
    virtual bool StepUntilUpdate();
    // The game's own cursor, drawn over the frame at the screen's origin; the
    // framework has none.
    virtual void DrawGameCursor(Graphics* g);
    // Every mouse position handed on, for the game's own cursor.
    virtual void SetGameCursorPos(int32_t /*x*/, int32_t /*y*/) {}

    // Button 1000 becomes the dialog id + 2000, button 1001 the id + 3000.
    void DialogButtonPress(int32_t dialogId, int32_t buttonId) override;
    void DialogButtonDepress(int32_t dialogId, int32_t buttonId) override;
    void CopyToClipboard(const std::string& text);
    // With a mask character a recorded demo gets the text masked, so that a
    // password pasted into a field never reaches the demo file.
    std::string GetClipboard(char demoMask = 0);

    // Demo recording and playback. The writer's header of a record for the
    // current update count (long gaps take filler records); the caller writes
    // the form bit, the command and the payload.
    void WriteDemoTimingBlock();
    // Reads the next record header when needed; whether the pending record
    // is due at the current update count.
    bool ReadDemoTimingBlock();
    // Hands the input records due now to the widgets.
    void ReplayDemoEvents();
    // Writes the recorded demo file; nothing unless recording.
    void WriteDemoFile();
    // Loads the demo to play; false with the text to show.
    bool ReadDemoFile(std::string* error);
    // Reads a whole file; while recording its bytes go into the demo, while
    // playing they come from it. The bypass reads the disk in every case.
    bool ReadBufferFromFile(const std::string& path, Buffer* buffer, bool bypass = false);
    // A block the recording run made reaches the playing run unchanged.
    void DemoSyncBuffer(Buffer& buffer);
    // A flag byte through DemoSyncBuffer; it comes back as 0 or 1.
    void DemoSyncByte(uint8_t& value);
    void DemoSyncString(std::string& text);
    // The highest n of the files prefix + n + ".dmo"; with the delete flag the
    // oldest one goes once keep or more exist, unless n is the highest int (no
    // recording can follow it).
    int32_t GetNextDemoNumber(const std::string& prefix, int32_t keep, bool deleteOldest);

    // Playback controls: a typed character while a demo plays.
    void HandleDemoPlaybackKey(char character);
    void ToggleDemoSound();
    void MarkerListDialog();
    void JumpToTimeDialog();

    // The overlays and the video statistics of the debug keys.
    void DrawFpsOverlay();
    void DrawMousePosOverlay(int32_t x, int32_t y);
    void DrawDemoTimeOverlay();
    void ShowVideoStats();

    // Screenshots of the frame as last composed, and the dump of every image.
    void TakeScreenshot();
    void DumpImages();

    // End-to-end runs: loads the input script (a bad one is fatal) and reads
    // the data file; feeds the script's events due at this update; marks a
    // moment of the program's that a script's lines may count from; writes
    // the state summary.
    void StartEndToEndRun();
    void FeedInputScript();
    void MarkInputScript(const std::string& name);
    void WriteStateSummary();
    // Tells the update observer, when there is one, that the run ends.
    void NotifyRunEnded();

    // Screen-saver mode: true when the message is used up, with its result.
    bool ScreenSaverFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT* result);
    void CheckIdleSuspend(DWORD now);

    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& fallback) const;

    // Ends the process with the code; every fatal path ends here.
    [[noreturn]] void ExitAfterDisplayRestore(int32_t exitCode);
    // Takes the working folder's one-copy lock; false, the player told, when another copy
    // holds it.
    bool TakeFolderLock();
    void ShowResourceError(bool exitAfter);
    void LoadResourceManifest(const std::string& path);

    // Settings under the registry key; every call fails while the key is empty.
    bool RegistryWrite(const std::string& valueName, DWORD type, const BYTE* data, DWORD length);
    bool RegistryWriteString(const std::string& valueName, const std::string& value);
    bool RegistryWriteInteger(const std::string& valueName, int32_t value);
    bool RegistryWriteBoolean(const std::string& valueName, bool value);
    bool RegistryRead(const std::string& valueName, DWORD* type, BYTE* data, DWORD* length);
    bool RegistryReadInteger(const std::string& valueName, int32_t* value);
    bool RegistryReadBoolean(const std::string& valueName, bool* value);
    void RegistryDelete(const std::string& valueName);

    // Frame timing: forget the time that passed (after anything that blocked
    // the main thread), or add it up to the catch-up limit.
    void ResetUpdateTiming();
    void AccumulateElapsedTime();
    void ProcessDeferredDeletes();

    // The window procedure of both windows; the application comes from the
    // window's user data.
    static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Hands on queued input: all of it, or only the first message; answers
    // whether messages remain.
    bool ProcessDeferredMessages(bool singleMessage);
    void UpdateFocusState();
    void ClearKeyStates();

    // One of CursorType.
    void SetCursorType(int32_t type);
    void EnableCustomCursors(bool enabled);
    void StartCursorThread();
    void StartLoadingThread();
    void WaitForLoadingThread();

    void SwitchDisplay(bool is3D, bool reinitialize);
    bool Is3DAccelerated() const;
    void SetWindowIcon(HICON icon);
    void CaptureRefreshRate();

    SoundManager* GetSoundManager() const { return mSoundManager; }
    bool Is3DSupported() const;
    bool Is3DRecommended() const;

    void AddMemoryImage(MemoryImage* image);
    void RemoveMemoryImage(MemoryImage* image);
    void RemoveImageTexture(MemoryImage* image);
    void PurgeSharedImages();

    MemoryImage* CopyImageRect(Image* image, const Rect& rect);
    MemoryImage* CopyImage(Image* image);
    // The frame as last composed, in memory; null when it cannot be read.
    MemoryImage* CopyScreenImage();
    // Hue, saturation and lightness 0..255 to an opaque packed 0xFFRRGGBB colour.
    uint32_t HSLToRGB(int32_t hue, int32_t saturation, int32_t lightness);
    // The display lock for the caller's scope; nothing to hold while there is no display.
    // Whoever changes an image that another thread may be making or walking holds it.
    std::optional<CritSectGuard> LockDisplay();

private:
    // A new empty image for the display: a surface image once there is a
    // display, a memory image before; listed or not, as MemoryImage says.
    MemoryImage* NewDisplayImage(bool listed = true);
    // Every dialog leaves the widget manager and is deleted.
    void FreeDialogs();
    // The key path of a value under the settings key, and the value's own name.
    std::string RegistryKeyPath(const std::string& valueName, std::string* name) const;
    void RecordRegistryWrite(bool result);
    bool ReplayRegistryRead(DWORD* type, BYTE* data, DWORD* length);
    bool ReadRegistryValue(const std::string& valueName, DWORD* type, BYTE* data, DWORD* length);
    // The reads a state summary lists.
    void NoteStateRead(const std::string& line);
    void NoteRegistryRead(const std::string& valueName, bool found, DWORD type, const BYTE* data,
                          DWORD length);
    void NoteFileRead(const std::string& path, bool found, const Buffer& buffer);
    // Both volumes again, at 0 while muted.
    void ApplyVolumes();
    // Pending Windows messages go to the window procedure.
    void DispatchWindowMessages();
    // The window procedure's work for a window that belongs to this application.
    LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT QueueWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void HandleDeferredMessage(const MSG& message);
    void HandleMouseMessage(const MSG& message);
    void HandleTimerTick(HWND window);
    // Asks whether to keep hardware acceleration when it was switched during the run.
    void Confirm3DAtExit();
    void RegisterWindowClasses();
    void CreateInvisibleWindow();
    void CreateBuiltInCursors();
    // Creates the main window for the wanted mode, placed on the work area.
    void CreateMainWindow();
    // The display was (re)initialised: images, widget manager and timer follow.
    void DisplayReady();
    [[noreturn]] void DisplayInitFailed(int32_t result);
    void WriteRunStatistics();
    // Demo records: the header of a long or short command.
    void WriteDemoLongCommand(int32_t command);
    void WriteDemoShortCommand(int32_t command);
    // The input message as a demo record; a mouse position is clamped to
    // what the record holds, in the message too.
    void RecordDemoMessage(MSG& message);
    void RecordDemoMouse(const MSG& message);
    // Takes the pending record when it is the long command expected here;
    // otherwise playback stops with "Invalid demo file.".
    bool TakeDemoCommand(int32_t command);
    // A checked read of the pending record's payload.
    bool ReadDemoPayload(int32_t count, bool isSigned, int32_t* value);
    bool ReadDemoPayloadBlock(std::vector<uint8_t>* bytes);
    void ReplayDemoRecord();
    // The stream does not match the calls: stop playback and shut down.
    void DemoFileInvalid();
    // A key typed into a password field is not recorded in clear.
    bool FocusIsPasswordField() const;
    // Debug-key chord: switches the developer keys on or off.
    void ToggleDebugKeys();
    // Draws the text into an overlay image, made on first use.
    void DrawOverlayText(DDImage*& image, SysFont*& font, const std::string& text);
    // The pixels of the display's draw surface.
    MemoryImage* ReadDrawSurface();
    // A copy of the image with its pixels in memory, read from its surface
    // when only the surface holds them.
    MemoryImage* PixelCopyOf(MemoryImage* image);
    // The close check of screen-saver mode.
    bool ScreenSaverCloseCheck(HWND window, UINT message);
    void FreeOverlays();
    // Puts the overlay images on the composed frame.
    void DrawOverlays();
    // The display's frame period in ms.
    DWORD DisplayFramePeriod() const;
    static void CursorThreadProc(void* app);
    static void LoadingThreadStart(void* app);
    void CursorLoop();

    HMODULE mVersionModule = nullptr;
    DWORD mRunStartTime = 0;
};

// The one application object of the process; null before it is made and after
// it is destroyed.
extern VelaAppBase* gVelaApp;

} // namespace Vela
