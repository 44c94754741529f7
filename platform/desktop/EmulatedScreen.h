#pragma once

#include "platform/desktop/ChangedRows.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/DisplayMode.h"
#include "platform/desktop/PixelRows.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Platform
{

// Gets the screen's pixels for as long as Read runs; writers wait meanwhile.
class PictureReader
{
public:
    virtual ~PictureReader() = default;
    virtual void Read(const PixelRows& picture) = 0;
};

// What shows the picture of the screen: the primary surface of the display.
class ScreenSource
{
public:
    virtual ~ScreenSource() = default;
    // Fills `out` (width x height of the region) with 0x00RRGGBB; black outside the picture.
    virtual void CopyRegion(const RECT& region, uint32_t* out) = 0;
    // Lets the reader see the pixels in place; false when it cannot (no
    // pixels of its own, or not RGB), and the screen copies them for it.
    virtual bool ReadPicture(PictureReader& reader);
};

// The desktop the program believes it runs on: its mode (changed by full-screen display modes),
// work area and refresh rate, and the surface whose picture the windows show.
class EmulatedScreen
{
public:
    static EmulatedScreen& Instance();

    DesktopSettings Settings();
    void SetSettings(const DesktopSettings& settings);

    DisplayMode DesktopMode();
    DisplayMode Mode();
    // Switches the screen to a display mode; the depth may be overridden by the settings.
    void SwitchMode(int32_t width, int32_t height, int32_t bitsPerPixel);
    void RestoreMode();
    bool IsModeSwitched();
    RECT WorkArea();
    // The monitor's refresh rate in Hz (0 when unknown); false when it cannot be read.
    bool RefreshRate(int32_t* hertz);

    void SetSource(ScreenSource* source);
    void ClearSource(ScreenSource* source);
    // The region of the screen picture as 0x00RRGGBB, black where nothing shows.
    void CopyRegion(const RECT& region, std::vector<uint32_t>& out);
    // The screen's pixels for the reader, in place where the source allows,
    // else copied; false without a picture.
    bool ReadPicture(PictureReader& reader);
    // The same for a reader that reads only the part region (screen
    // coordinates) of the picture: a copied picture has only that part copied.
    bool ReadPicture(PictureReader& reader, const RECT& region);
    // The whole picture, or a part of it (screen coordinates), changed.
    void MarkDirty();
    void MarkDirty(const RECT& area);
    void MarkDirty(const ChangedRows& rows);
    // Whether the picture changed since the last call, and the part that did: the rectangle
    // around it, and row by row.
    bool TakeDirty(RECT* area);
    bool TakeDirty(RECT* area, ChangedRows* rows);

private:
    // Asks the video layer once for what the settings leave to the display; every operation
    // that may read it calls this first, outside the lock.
    void FillDefaults();

    std::recursive_mutex mMutex;
    DesktopSettings mSettings;
    std::atomic<bool> mDefaultsKnown{false};
    RECT mRealBounds = {0, 0, 1024, 768};
    RECT mRealUsable = {0, 0, 1024, 768};
    int32_t mRealRefresh = 60;
    bool mSwitched = false;
    DisplayMode mSwitchedMode;
    ScreenSource* mSource = nullptr;
    // The copy of a picture that cannot be read in place, kept between presents;
    // only the part a reader reads is up to date.
    std::vector<uint32_t> mCopiedPicture;
    std::vector<uint32_t> mCopiedPart;
    // Guards the changed part, which writers of any thread add to.
    std::mutex mDirtyMutex;
    ChangedRows mDirtyRows;
};

} // namespace Platform
