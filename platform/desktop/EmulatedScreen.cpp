/*
 * Answers what desktop the program sees, by layering a switched mode over the settings and the
 * settings over the real display's values. It also passes the current source's picture to readers
 * and collects which parts of it changed. Mode, settings and source share a recursive mutex, since
 * the public methods call one another while holding it. The changed rows have their own mutex,
 * taken last, so marking a change need not wait for a reader that holds the picture.
 */
#include "platform/desktop/EmulatedScreen.h"

#include "platform/window/VideoBackend.h"

#include <algorithm>
#include <cstring>

namespace Platform
{

EmulatedScreen& EmulatedScreen::Instance()
{
    // Never deleted, so calls made during program exit still find a screen.
    static EmulatedScreen* instance = new EmulatedScreen();
    return *instance;
}

void EmulatedScreen::FillDefaults()
{
    if (mDefaultsKnown)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        // Settings that give both the size and the refresh rate leave nothing to ask, so the video
        // layer is not started. The flag stays false, because later settings may need the display
        // after all.
        if (mSettings.width > 0 && mSettings.height > 0 &&
            (mSettings.refreshRate >= 0 || mSettings.refreshRateFails))
            return;
    }
    // Asked without the screen's lock: the video layer reads the screen's picture under
    // its own lock while it presents.
    RECT bounds = {0, 0, 0, 0};
    RECT usable = {0, 0, 0, 0};
    int32_t refresh = 0;
    const bool started = Video().Start();
    if (started)
        Video().DisplayBounds(&bounds, &usable, &refresh);
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Another thread may have finished the same query while no lock was held; its values stand.
    if (mDefaultsKnown)
        return;
    // Set even when the start failed, so the query is not repeated and the initial 1024 x 768 at
    // 60 Hz remain. A thread that sees the flag early still waits on the mutex for the values
    // stored below.
    mDefaultsKnown = true;
    if (!started)
        return;
    if (bounds.right > bounds.left && bounds.bottom > bounds.top)
    {
        // Moves the display's origin to 0, 0. For a monitor at columns 1920 to 3840, a usable area
        // from 1920 to 3800 becomes 0 to 1880.
        mRealBounds = {0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
        mRealUsable = usable;
        mRealUsable.left -= bounds.left;
        mRealUsable.right -= bounds.left;
        mRealUsable.top -= bounds.top;
        mRealUsable.bottom -= bounds.top;
        if (mRealUsable.right <= mRealUsable.left || mRealUsable.bottom <= mRealUsable.top)
            mRealUsable = mRealBounds;
    }
    mRealRefresh = refresh;
}

DesktopSettings EmulatedScreen::Settings()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mSettings;
}

void EmulatedScreen::SetSettings(const DesktopSettings& settings)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mSettings = settings;
    // New settings describe the desktop itself, so they also end a switched mode.
    mSwitched = false;
    MarkDirty();
}

DisplayMode EmulatedScreen::DesktopMode()
{
    FillDefaults();
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    int32_t width = mSettings.width;
    int32_t height = mSettings.height;
    // Width and height count only as a pair; if one is missing, both come from the display.
    if (width <= 0 || height <= 0)
    {
        width = mRealBounds.right - mRealBounds.left;
        height = mRealBounds.bottom - mRealBounds.top;
    }
    DisplayMode mode =
        DisplayMode::WithDepth(width, height, mSettings.bitsPerPixel, mSettings.rgb555);
    int32_t refresh = 0;
    // The result can be ignored, as a failed read stores 0, the mode's value for an unknown rate.
    RefreshRate(&refresh);
    mode.refreshRate = refresh;
    return mode;
}

DisplayMode EmulatedScreen::Mode()
{
    FillDefaults();
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mSwitched ? mSwitchedMode : DesktopMode();
}

void EmulatedScreen::SwitchMode(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    FillDefaults();
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // The override wins over the requested depth, so callers must read the real one back from
    // Mode.
    if (mSettings.modeBitsOverride > 0)
        bitsPerPixel = mSettings.modeBitsOverride;
    mSwitchedMode = DisplayMode::WithDepth(width, height, bitsPerPixel, mSettings.rgb555);
    int32_t refresh = 0;
    RefreshRate(&refresh);
    mSwitchedMode.refreshRate = refresh;
    mSwitched = true;
    MarkDirty();
}

void EmulatedScreen::RestoreMode()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mSwitched = false;
    MarkDirty();
}

bool EmulatedScreen::IsModeSwitched()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mSwitched;
}

// Tries the area from the settings first, then the whole mode when the settings fix the screen's
// size. Otherwise the display's usable area applies, cut to the mode; a switched mode or an empty
// result gives the whole screen.
RECT EmulatedScreen::WorkArea()
{
    FillDefaults();
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const RECT& set = mSettings.workArea;
    if (set.right > set.left && set.bottom > set.top)
        return set;
    const DisplayMode mode = Mode();
    if (mSettings.width > 0 && mSettings.height > 0)
        return RECT{0, 0, mode.width, mode.height};
    RECT area = mRealUsable;
    area.right = std::min<LONG>(area.right, mode.width);
    area.bottom = std::min<LONG>(area.bottom, mode.height);
    if (mSwitched || area.right <= area.left || area.bottom <= area.top)
        return RECT{0, 0, mode.width, mode.height};
    return area;
}

bool EmulatedScreen::RefreshRate(int32_t* hertz)
{
    FillDefaults();
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (mSettings.refreshRateFails)
    {
        *hertz = 0;
        return false;
    }
    if (mSettings.refreshRate >= 0)
    {
        *hertz = mSettings.refreshRate;
        return true;
    }
    *hertz = mRealRefresh;
    return true;
}

void EmulatedScreen::SetSource(ScreenSource* source)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mSource = source;
    MarkDirty();
}

void EmulatedScreen::ClearSource(ScreenSource* source)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // A source that was already replaced must not remove its successor.
    if (mSource == source)
    {
        mSource = nullptr;
        MarkDirty();
    }
}

void EmulatedScreen::MarkDirty()
{
    std::lock_guard<std::mutex> lock(mDirtyMutex);
    mDirtyRows.MarkAll();
}

void EmulatedScreen::MarkDirty(const RECT& area)
{
    // An empty rectangle changes nothing and is dropped before the lock is taken.
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    std::lock_guard<std::mutex> lock(mDirtyMutex);
    mDirtyRows.Add(area);
}

void EmulatedScreen::MarkDirty(const ChangedRows& rows)
{
    std::lock_guard<std::mutex> lock(mDirtyMutex);
    mDirtyRows.Add(rows);
}

// Taking empties the record, and both overloads share it: what one call returns, the next no
// longer sees.
bool EmulatedScreen::TakeDirty(RECT* area)
{
    std::lock_guard<std::mutex> lock(mDirtyMutex);
    if (mDirtyRows.Empty())
        return false;
    *area = mDirtyRows.Bounds();
    mDirtyRows.Clear();
    return true;
}

bool EmulatedScreen::TakeDirty(RECT* area, ChangedRows* rows)
{
    // Emptied before the swap, because these rows become the screen's new record and old spans
    // would count as fresh changes.
    rows->Clear();
    std::lock_guard<std::mutex> lock(mDirtyMutex);
    if (mDirtyRows.Empty())
        return false;
    *area = mDirtyRows.Bounds();
    // The taken rows' memory comes back for the next changes.
    std::swap(*rows, mDirtyRows);
    return true;
}

// The default for sources without readable pixels; the screen then falls back to CopyRegion.
bool ScreenSource::ReadPicture(PictureReader&)
{
    return false;
}

bool EmulatedScreen::ReadPicture(PictureReader& reader)
{
    // Larger than any screen.
    return ReadPicture(reader, RECT{-(1 << 24), -(1 << 24), 1 << 24, 1 << 24});
}

// The lock is held until the reader returns, so the source cannot be replaced or cleared while its
// pixels are in use. The source gets the first chance to show them in place, and region matters
// only for the copy.
bool EmulatedScreen::ReadPicture(PictureReader& reader, const RECT& region)
{
    FillDefaults();
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (mSource == nullptr)
        return false;
    if (mSource->ReadPicture(reader))
        return true;
    const DisplayMode mode = Mode();
    if (mode.width <= 0 || mode.height <= 0)
        return false;
    const size_t pixels = static_cast<size_t>(mode.width) * mode.height;
    // A new pixel count starts all black; otherwise pixels outside the region keep what earlier
    // reads left there.
    if (mCopiedPicture.size() != pixels)
        mCopiedPicture.assign(pixels, 0);
    const RECT part = {std::max<LONG>(region.left, 0), std::max<LONG>(region.top, 0),
                       std::min<LONG>(region.right, mode.width),
                       std::min<LONG>(region.bottom, mode.height)};
    // Needs the full width, since the source writes its rows without gaps and only then does that
    // match the layout of the copy.
    if (part.left == 0 && part.right == mode.width && part.bottom > part.top)
    {
        // Whole rows lie together in the copy: the source writes them in place.
        uint32_t* rows = &mCopiedPicture[static_cast<size_t>(part.top) * mode.width];
        std::fill(rows, rows + static_cast<size_t>(part.bottom - part.top) * mode.width, 0u);
        mSource->CopyRegion(part, rows);
    }
    else if (part.right > part.left && part.bottom > part.top)
    {
        // A narrower part is packed to its own width first, then spread out row by row. With a
        // mode 100 wide and a part of columns 10 to 29 from row 2 on, row 5 moves from index 3 *
        // 20 = 60 to 5 * 100 + 10 = 510.
        CopyRegion(part, mCopiedPart);
        const size_t partWidth = static_cast<size_t>(part.right - part.left);
        for (int32_t y = part.top; y < part.bottom; ++y)
            std::memcpy(&mCopiedPicture[static_cast<size_t>(y) * mode.width + part.left],
                        &mCopiedPart[(y - part.top) * partWidth], partWidth * 4);
    }
    // Describes the whole screen even if only a part was refreshed. The pointer leads into
    // mCopiedPicture, so the reader must not keep it after Read.
    PixelRows picture;
    picture.bits = reinterpret_cast<uint8_t*>(mCopiedPicture.data());
    picture.pitch = mode.width * 4;
    picture.width = mode.width;
    picture.height = mode.height;
    picture.bitsPerPixel = 32;
    picture.redMask = 0xFF0000;
    picture.greenMask = 0xFF00;
    picture.blueMask = 0xFF;
    reader.Read(picture);
    return true;
}

void EmulatedScreen::CopyRegion(const RECT& region, std::vector<uint32_t>& out)
{
    // An inverted region counts as empty: out ends up with no pixels and the source is not asked.
    const int32_t width = std::max<int32_t>(0, region.right - region.left);
    const int32_t height = std::max<int32_t>(0, region.bottom - region.top);
    // Black beforehand, which is also the result when there is no source.
    out.assign(static_cast<size_t>(width) * height, 0);
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (mSource != nullptr && !out.empty())
        mSource->CopyRegion(region, out.data());
}

} // namespace Platform
