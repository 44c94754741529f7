/*
 * Runs the SDL video side: starts the library, keeps one SdlWindow for each synced window handle,
 * and turns SDL's queue into input events. The thread that succeeds in Start becomes the video
 * thread, and calls that draw, pump or move things do nothing on other threads. SyncWindow creates
 * an entry and DestroyWindow removes it; in between, Present and the queries look it up by handle
 * under the mutex. PushEvent sends input the other way, into the same queue that PollEvents
 * empties.
 */
#include "platform/window/sdl/SdlVideo.h"

#include "platform/window/sdl/SdlEventConverter.h"

#include <cstdlib>
#include <cstring>

namespace Platform
{

VideoBackend& Video()
{
    // Not deleted, so its windows are not torn down during static destruction, when SDL may
    // already be gone.
    static SdlVideo* video = new SdlVideo();
    return *video;
}

bool SdlVideo::Start()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // A failure is remembered as well: later calls return false without trying the library again.
    if (mStarted || mFailed)
        return mStarted;
    // Signals are the layer's own (they become a session end), and a full-screen window stays
    // up while a message box has the focus.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Pictures reach the windows through their plain surfaces (shared memory
    // on X11); the library would otherwise put a 3D renderer behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Any value but an empty one or "0" asks for the dummy driver. This has to come before
    // SDL_InitSubSystem, which is where the driver is chosen.
    const char* headless = std::getenv("VELA_HEADLESS");
    if (headless != nullptr && std::strcmp(headless, "0") != 0 && headless[0] != '\0')
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        // Without a usable display the dummy driver is tried, so the program can still run, only
        // with nothing on screen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        {
            mFailed = true;
            return false;
        }
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // Asks which driver is really running instead of trusting the variable above, since the
    // fallback or SDL's own environment setting may have picked one without a screen.
    mHeadless = driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
                std::strcmp(driver, "offscreen") == 0;
    mVideoThread = std::this_thread::get_id();
    // Takes the state at startup, so that a Caps Lock already on is seen by mouse events that come
    // before the first key.
    mKeyModifiers = static_cast<uint16_t>(SDL_GetModState());
    SDL_StartTextInput();
    mStarted = true;
    return true;
}

bool SdlVideo::IsStarted() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mStarted;
}

bool SdlVideo::IsVideoThread() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mStarted && std::this_thread::get_id() == mVideoThread;
}

// Describes display 0. SDL gives a position and size, while RECT wants edges: x 1920 with width
// 1920 becomes left 1920, right 3840. If the first query fails, bounds keeps what the caller put
// there, and usable falls back to bounds.
void SdlVideo::DisplayBounds(RECT* bounds, RECT* usable, int32_t* refreshRate)
{
    SDL_Rect rect = {0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &rect) == 0)
        *bounds = {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
    if (SDL_GetDisplayUsableBounds(0, &rect) == 0)
        *usable = {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
    else
        *usable = *bounds;
    // A refresh rate of 0 means unknown, either because the query failed or because SDL reports it
    // so.
    SDL_DisplayMode mode;
    *refreshRate = SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
}

void SdlVideo::SyncWindow(const WindowRecord& record)
{
    if (!IsVideoThread())
        return;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // The lookup adds an empty slot for a new handle, which is filled at once; the reference then
    // serves both the new and the known window.
    std::unique_ptr<SdlWindow>& window = mWindows[record.handle];
    if (!window)
        window = std::make_unique<SdlWindow>(record.handle);
    window->Sync(record);
}

void SdlVideo::DestroyWindow(HWND window)
{
    if (!IsVideoThread())
        return;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mWindows.erase(window);
}

RECT SdlVideo::Present(HWND window, const RECT& client, const RECT& area, bool whole,
                       const ChangedRows* rows)
{
    // An empty rectangle is the answer both on a wrong thread and for a window that was never
    // synced.
    if (!IsVideoThread())
        return {0, 0, 0, 0};
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto found = mWindows.find(window);
    if (found == mWindows.end())
        return {0, 0, 0, 0};
    return found->second->Present(client, area, whole, rows);
}

bool SdlVideo::SentParts(HWND window, std::vector<RECT>& out)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto found = mWindows.find(window);
    // An entry can be in the map without a native window behind it; that also counts as not found,
    // and out is left alone.
    if (found == mWindows.end() || !found->second->Exists())
        return false;
    found->second->SentParts(out);
    return true;
}

bool SdlVideo::ShownPicture(HWND window, int32_t width, int32_t height, std::vector<uint32_t>& out)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto found = mWindows.find(window);
    return found != mWindows.end() && found->second->ShownPicture(width, height, out);
}

bool SdlVideo::ShownOutput(HWND window, int32_t* width, int32_t* height, std::vector<uint32_t>& out)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto found = mWindows.find(window);
    return found != mWindows.end() && found->second->ShownOutput(width, height, out);
}

void SdlVideo::Raise(HWND window)
{
    if (!IsVideoThread())
        return;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto found = mWindows.find(window);
    if (found != mWindows.end())
        found->second->Raise();
}

bool SdlVideo::HasNativeWindow(HWND window)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto found = mWindows.find(window);
    return found != mWindows.end() && found->second->Exists();
}

void SdlVideo::CaptureMouse(bool capture)
{
    // The dummy and offscreen drivers have no real pointer to capture.
    if (IsVideoThread() && !mHeadless)
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void SdlVideo::SetScreenSaverEnabled(bool enabled)
{
    if (!IsVideoThread())
        return;
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

HWND SdlVideo::WindowOfId(uint32_t id)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (const auto& entry : mWindows)
    {
        // SDL gives no window the id 0; it marks events that belong to none, so it must not match
        // an entry whose Id is 0.
        if (id != 0 && entry.second->Id() == id)
            return entry.first;
    }
    return nullptr;
}

uint32_t SdlVideo::IdOfWindow(HWND window)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto found = mWindows.find(window);
    return found != mWindows.end() ? found->second->Id() : 0;
}

void SdlVideo::PollEvents(std::vector<InputEvent>& events)
{
    if (!IsVideoThread())
        return;
    // The loop asks for messages a few times within a millisecond, and every pump reads the
    // display's connection several times: what the display sends is taken at most once a
    // millisecond. Events already queued (pushed ones too) are taken every time.
    const uint64_t now = SDL_GetTicks64();
    // With calls at ticks 500, 500 and 501, the first and the third pump.
    if (now != mLastPump)
    {
        mLastPump = now;
        SDL_PumpEvents();
    }
    SDL_Event event;
    // SDL_PeepEvents does not pump by itself, as SDL_PollEvent would, so the limit above holds. An
    // error returns a negative number and ends the loop too.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    {
        // Noted before the conversion and in queue order, so a click queued between Shift down and
        // Shift up carries Shift even if the key is already released when the queue is read.
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            mKeyModifiers = event.key.keysym.mod;
        InputEvent input;
        if (!SdlEventConverter::ToInput(
                event, [this](uint32_t id) { return WindowOfId(id); }, mKeyModifiers, &input))
            continue;
        const bool mouse = input.type == InputEventType::MouseMove ||
                           input.type == InputEventType::MouseButtonDown ||
                           input.type == InputEventType::MouseButtonUp ||
                           input.type == InputEventType::MouseWheel;
        // Only these types need the SdlWindow. If the handle has no entry, the event is passed on
        // with its coordinates unchanged.
        if (input.type == InputEventType::Moved || mouse)
        {
            std::lock_guard<std::recursive_mutex> lock(mMutex);
            auto found = mWindows.find(input.window);
            if (found != mWindows.end())
            {
                // NoteMoved decides whether a move is reported; on false the event is dropped
                // here.
                if (input.type == InputEventType::Moved &&
                    !found->second->NoteMoved(input.x, input.y))
                    continue;
                // Window positions to those of the picture, while it is scaled.
                if (mouse)
                    found->second->MouseToPicture(&input.x, &input.y);
            }
        }
        events.push_back(input);
    }
}

void SdlVideo::WaitForEvents(int32_t milliseconds)
{
    // With a null event pointer SDL leaves the event in the queue, where PollEvents finds it. On
    // other threads this returns at once, without waiting.
    if (IsVideoThread())
        SDL_WaitEventTimeout(nullptr, milliseconds);
}

bool SdlVideo::PushEvent(const InputEvent& input)
{
    // Starts the library if needed, which makes the calling thread the video thread when nothing
    // was started before.
    if (!Start())
        return false;
    SDL_Event event;
    // A handle without an entry gets id 0, and PollEvents then reports the event with a null
    // window.
    if (!SdlEventConverter::ToSdl(
            input, [this](HWND window) { return IdOfWindow(window); }, &event))
        return false;
    // SDL answers 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // failure.
    return SDL_PushEvent(&event) == 1;
}

bool SdlVideo::GlobalMouse(POINT* point)
{
    // On false the point is left untouched.
    if (!IsVideoThread() || mHeadless)
        return false;
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *point = {x, y};
    return true;
}

void SdlVideo::WarpMouse(POINT screenPoint)
{
    if (!IsVideoThread() || mHeadless)
        return;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // A full-screen window shows the program's screen scaled: the point is somewhere else.
    for (const auto& entry : mWindows)
    {
        // The first window that accepts the point does the warp itself; the global warp below is
        // for when none does.
        if (entry.second->WarpIfFullScreen(screenPoint))
            return;
    }
    SDL_WarpMouseGlobal(screenPoint.x, screenPoint.y);
}

} // namespace Platform
