/*
 * Opens a URL through the shell and tracks it as pending until UrlOpenSucceeded or UrlOpenFailed
 * is called. A launch the shell accepts leaves mIsOpeningURL set; the shutdown asked for in
 * OpenURL happens only on UrlOpenSucceeded.
 */
#include "framework/app/VelaAppBase.h"

#include "platform/shell/ShellApi.h"
#include "platform/time/Clock.h"
#include "platform/window/WindowStyles.h"

namespace Vela
{

bool VelaAppBase::OpenURL(const std::string& url, bool shutdownOnOpen)
{
    // A second click while the browser starts does nothing.
    if (mIsOpeningURL && url == mOpeningURL)
        return true;
    mShutdownOnURLOpen = shutdownOnOpen;
    mIsOpeningURL = true;
    mOpeningURL = url;
    mOpeningURLTime = GetTickCount();
    const HINSTANCE result =
        ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success as a value above 32; smaller values are error codes.
    if (reinterpret_cast<intptr_t>(result) > 32)
        return true;
    UrlOpenFailed(url);
    return false;
}

void VelaAppBase::UrlOpenFailed(const std::string&)
{
    mIsOpeningURL = false;
}

void VelaAppBase::UrlOpenSucceeded(const std::string&)
{
    mIsOpeningURL = false;
    if (mShutdownOnURLOpen)
        Shutdown();
}

} // namespace Vela
