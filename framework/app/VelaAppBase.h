#pragma once

#include "framework/graphics/SharedImage.h"
#include "framework/graphics/SharedImageRef.h"
#include "platform/Types.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace Vela
{

class DDInterface;
class Graphics;
class Image;
class MemoryImage;
class Rect;
class SoundManager;
class Widget;

// The application object. This part holds what images need: the additive
// saturation table, the display, the set of live images and the shared-image
// table; the window, loop and input come with the rest of the class.
class VelaAppBase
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
    // Until message boxes exist the text goes to the debug output.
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
};

// The one application object of the process; null before it is made and after
// it is destroyed.
extern VelaAppBase* gVelaApp;

} // namespace Vela
