#pragma once

#include "framework/graphics/SharedImage.h"
#include "framework/graphics/SharedImageRef.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/DialogListener.h"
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
class Dialog;
class Graphics;
class Image;
class MemoryImage;
class Rect;
class SoundManager;
class Widget;
class WidgetManager;

// The application object. This part holds what images need: the additive
// saturation table, the display, the set of live images and the shared-image
// table; the window, loop and input come with the rest of the class.
class VelaAppBase : public ButtonListener, public DialogListener
{
public:
    // The "ddraw.dll" module, loaded by name for the life of the application.
    HMODULE mDDrawDLL = nullptr;
    // Client size of the window and size of the full-screen mode.
    int32_t mWidth = 640;
    int32_t mHeight = 480;
    // Bits per pixel asked of the display for full screen.
    int32_t mFullScreenBits = 16;
    // A system message box is up: the display presents without flipping pages.
    bool mInSystemDialog = false;
    bool mPageFlippingAllowed = true;
    // "WaitForVSync"; with mNoWindowedVSync a windowed display paces by sleeping
    // instead of waiting for the vertical blank.
    bool mWaitForVSync = false;
    bool mNoWindowedVSync = true;
    // Set by the display when the monitor's refresh rate cannot be used.
    bool mRefreshRateUnusable = false;
    // t[i] = min(i, 255): an additive write adds two channels and looks the sum up.
    uint8_t mAdditiveSaturationTable[512];
    DDInterface* mDDInterface = nullptr;
    // Every live software image, ordered by address.
    std::set<MemoryImage*> mMemoryImageSet;
    // Shared images by (file, variant), both upper case.
    std::map<std::pair<std::string, std::string>, SharedImage> mSharedImageMap;
    // Raised when a shared image lost its last reference; cleared by the purge.
    bool mSharedImagesChanged = false;
    // Owned. A silent manager until the sound device is opened.
    SoundManager* mSoundManager = nullptr;
    // What the mouse pointer shows: 0 arrow, 1 hand, 2 drag, 3 I-beam, ...
    int32_t mCursorType = 0;
    // How many loop steps are running inside each other (modal waits nest them).
    int32_t mLoopDepth = 0;
    // Widgets to delete once the loop is back at the depth that queued them.
    std::list<std::pair<int32_t, Widget*>> mDeferredDeletes;

    // The root of every screen and control; owned.
    WidgetManager* mWidgetManager = nullptr;
    // The framework's dialogs by id, and the same in the order they were added.
    std::map<int32_t, Dialog*> mDialogMap;
    std::list<Dialog*> mDialogList;
    HWND mHWnd = nullptr;
    // How the current main window was made.
    bool mIsPhysWindowed = true;
    bool mIsScreenSaver = false;
    // The application is stopping.
    std::atomic<bool> mShutdown{false};
    bool mRecordingDemoBuffer = false;
    bool mPlayingDemoBuffer = false;
    // An address handed to the browser, until it is known whether it came up.
    bool mIsOpeningURL = false;
    bool mShutdownOnURLOpen = false;
    std::string mOpeningURL;
    DWORD mOpeningURLTime = 0;

    VelaAppBase();
    VelaAppBase(const VelaAppBase&) = delete;
    VelaAppBase& operator=(const VelaAppBase&) = delete;
    virtual ~VelaAppBase();

    virtual void ApplyAllImageStorageFlags();
    virtual void FreeAllImageNativeCaches();
    virtual void FreeAllImageCaches();
    virtual MemoryImage* GetImage(const std::string& path, bool commitBits = true);
    virtual SharedImageRef GetSharedImage(const std::string& fileName,
                                          const std::string& variant = "", bool* isNew = nullptr);

    bool Is3DAccelerated() const;

    SoundManager* GetSoundManager() const { return mSoundManager; }
    // Shows the text as a fatal error and returns; the caller ends the program.
    virtual void FatalErrorBox(const std::string& text);
    void SetCursorType(int32_t type);
    // Chooses the pointer for the cursor type; nothing without a display.
    virtual void UpdateCursor();
    // The game's own cursor, drawn over the frame at the screen's origin; the
    // framework has none.
    virtual void DrawGameCursor(Graphics* g);

    // Deletes the widget later, when the loop is back at this depth or above.
    virtual void QueueDeferredDelete(Widget* widget);
    void ProcessDeferredDeletes();

    // Dialogs by id; adding under a used id replaces the dialog there.
    virtual Dialog* NewDialog(int32_t id, bool modal, const std::string& header,
                              const std::string& lines, const std::string& footer,
                              int32_t buttonMode);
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
    // Button 1000 becomes the dialog id + 2000, button 1001 the id + 3000.
    void DialogButtonPress(int32_t dialogId, int32_t buttonId) override;
    void DialogButtonDepress(int32_t dialogId, int32_t buttonId) override;

    // Around every system message box.
    virtual void BeginSystemDialog();
    virtual void EndSystemDialog();
    virtual int32_t MsgBox(const std::string& text, const std::string& title = "Message",
                           int32_t flags = 0);

    void CopyToClipboard(const std::string& text);
    // With a mask character a recorded demo gets the text masked, so that a
    // password pasted into a field never reaches the demo file.
    std::string GetClipboard(char demoMask = 0);

    // Hands the address to the browser; whether it came up is told later.
    virtual bool OpenURL(const std::string& url, bool shutdownOnOpen = false);
    virtual void UrlOpenFailed(const std::string& url);
    virtual void UrlOpenSucceeded(const std::string& url);

    // Operations of the loop, the input queue, demos and the error log that
    // the dialogs use.
    virtual bool ProcessStep(bool* updated = nullptr);
    virtual void Shutdown();
    virtual void LogErrorToFile(const std::string& text);
    void ResetUpdateTiming();
    void ClearKeyStates();
    void DemoSyncString(std::string& text);

    void AddMemoryImage(MemoryImage* image);
    void RemoveMemoryImage(MemoryImage* image);
    void RemoveImageTexture(MemoryImage* image);
    void PurgeSharedImages();

    MemoryImage* CopyImageRect(Image* image, const Rect& rect);
    // Hue, saturation and lightness 0..255 to an opaque packed 0xFFRRGGBB colour.
    uint32_t HSLToRGB(int32_t hue, int32_t saturation, int32_t lightness);

private:
    // A new empty image for the display: a surface image once there is a
    // display, a memory image before.
    MemoryImage* NewDisplayImage();
    // Every dialog leaves the widget manager and is deleted.
    void FreeDialogs();
};

// The one application object of the process; null before it is made and after
// it is destroyed.
extern VelaAppBase* gVelaApp;

} // namespace Vela
