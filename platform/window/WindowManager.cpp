/*
 * Keeps window classes and windows in two maps behind one mutex, together with the handles that
 * hold capture, focus and foreground. Add files a record under a fresh handle, Read copies it out,
 * Change lends it to a callback for editing in place, and Remove drops it along with the three
 * handles that may name it. What callers get back is a copy or a bare handle, so it can be out of
 * date as soon as the lock is released.
 */
#include "platform/window/WindowManager.h"

#include <cctype>

namespace Platform
{
namespace
{
std::string UpperCase(const std::string& text)
{
    std::string out = text;
    // toupper is undefined for negative values other than EOF, which bytes above 0x7F would become
    // where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

WindowManager& WindowManager::Instance()
{
    // Allocated and not deleted, so code that runs during static destruction can still use it.
    static WindowManager* instance = new WindowManager();
    return *instance;
}

ATOM WindowManager::RegisterClass(const WindowClassInfo& info)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Class names ignore case: "Button" and "BUTTON" share one key.
    const std::string key = UpperCase(info.name);
    // A second registration under the same name returns 0 and leaves the first one in place.
    if (mClasses.count(key) != 0)
        return 0;
    mClasses[key] = info;
    return mNextAtom++;
}

bool WindowManager::FindClass(const std::string& name, WindowClassInfo* info) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mClasses.find(UpperCase(name));
    if (found == mClasses.end())
        return false;
    *info = found->second;
    return true;
}

HWND WindowManager::Add(WindowRecord record)
{
    std::lock_guard<std::mutex> lock(mMutex);
    HWND handle = reinterpret_cast<HWND>(mNextHandle);
    // The counter only goes up, and Reset leaves it alone, so a removed window's handle is not
    // given to the next one: 0x100010 is followed by 0x100020.
    mNextHandle += 0x10;
    record.handle = handle;
    mWindows[handle] = std::move(record);
    return handle;
}

bool WindowManager::Remove(HWND window)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mWindows.erase(window) == 0)
        return false;
    // A removed window must not stay the target of capture, focus or foreground.
    if (mCapture == window)
        mCapture = nullptr;
    if (mFocus == window)
        mFocus = nullptr;
    if (mForeground == window)
        mForeground = nullptr;
    return true;
}

bool WindowManager::Exists(HWND window) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mWindows.count(window) != 0;
}

bool WindowManager::Read(HWND window, WindowRecord* record) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mWindows.find(window);
    if (found == mWindows.end())
        return false;
    *record = found->second;
    return true;
}

bool WindowManager::Change(HWND window, const std::function<void(WindowRecord&)>& change)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mWindows.find(window);
    if (found == mWindows.end())
        return false;
    // The callback runs with the lock held and the mutex is not recursive, so it must not call
    // back into this class.
    change(found->second);
    return true;
}

std::vector<HWND> WindowManager::Windows() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<HWND> handles;
    for (const auto& entry : mWindows)
        handles.push_back(entry.first);
    return handles;
}

HWND WindowManager::Capture() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCapture;
}

void WindowManager::SetCapture(HWND window)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The handle is stored without a lookup in the map; nullptr means no window has the capture.
    mCapture = window;
}

HWND WindowManager::Focus() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFocus;
}

void WindowManager::SetFocus(HWND window)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFocus = window;
}

HWND WindowManager::Foreground() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mForeground;
}

void WindowManager::SetForeground(HWND window)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mForeground = window;
}

void WindowManager::Reset()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The handle and atom counters keep their values, so handles from before a Reset do not match
    // windows added after it.
    std::erase_if(mClasses, [](const auto& entry) { return !entry.second.system; });
    mWindows.clear();
    mCapture = nullptr;
    mFocus = nullptr;
    mForeground = nullptr;
}

} // namespace Platform
