/*
 * Leads the user from the crash report to sending it, through three windows: the report, a box for
 * details and the upload's progress. ShowFatalErrorWindow runs the one message loop that serves
 * them, and button presses open the next window from inside a window procedure. The windows share
 * static handles, fonts and the closing flag, which ends the loop. The upload runs on its own
 * thread, and the progress window learns its outcome by polling gHTTPTransfer from a timer.
 */
#include "framework/debug/CrashCatcher.h"
#include "framework/debug/CrashReportUpload.h"
#include "framework/debug/HTTPTransfer.h"
#include "platform/controls/ControlApi.h"
#include "platform/cursor/CursorApi.h"
#include "platform/cursor/IconApi.h"
#include "platform/dialog/MessageBox.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/MulDiv.h"
#include "platform/sysinfo/VersionApi.h"
#include "platform/thread/Thread.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

namespace Vela
{

// Set by the window procedures and read by the loop in ShowFatalErrorWindow, which resets it
// before the first window opens.
bool CrashCatcher::closing = false;
bool CrashCatcher::olderWindows = false;
const std::string CrashCatcher::headerText = "An unexpected error has occured!";
const std::string CrashCatcher::detailsText =
    "Please help out by providing as much information as you can about this crash.";
const std::string CrashCatcher::connectFailedText = "Failed to connect to server.";
// The buttons of the window opened last. Each window stores its own handles here, so a procedure
// compares against the right ones only while its window is the newest.
HWND CrashCatcher::positiveButton = nullptr;
HWND CrashCatcher::negativeButton = nullptr;
HWND CrashCatcher::detailsTextBox = nullptr;
HWND CrashCatcher::progressStatusBox = nullptr;
HFONT CrashCatcher::smallFont = nullptr;
HFONT CrashCatcher::largeFont = nullptr;
int32_t CrashCatcher::animationCounter = 0;

namespace
{
constexpr DWORD kWindowStyle =
    WS_POPUP | WS_BORDER | WS_SYSMENU | WS_DLGFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kReadOnlyBox = WS_CHILD | WS_VISIBLE | ES_READONLY | ES_MULTILINE;
constexpr DWORD kReportBox = kReadOnlyBox | WS_BORDER | WS_VSCROLL;
constexpr DWORD kTextBox = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE;
constexpr DWORD kStatusBox = WS_CHILD | WS_VISIBLE | ES_READONLY;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;
// The timer numbers arrive as wParam of WM_TIMER, which tells the two apart.
constexpr UINT_PTR kPollTimer = 0;
constexpr UINT_PTR kAnimationTimer = 1;
// Includes the terminator, so at most 8191 characters of the user's text are kept.
constexpr int32_t kDetailsLength = 8192;

// The negative height asks for the character height without the internal leading. 9 points become
// 9 * 96 / 72 = 12 pixels; 8 points give 10.67, which MulDiv rounds to 11.
HFONT MakeFont(const char* face, int32_t points, int32_t weight)
{
    // A fixed 96 dots per inch.
    return CreateFontA(-MulDiv(points, 96, 72), 0, 0, 0, weight, 0, 0, 0, 0, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

void RegisterWindowClass(const char* name, WNDPROC proc)
{
    WNDCLASSA windowClass = {};
    windowClass.style = 0;
    windowClass.lpfnWndProc = proc;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.lpszClassName = name;
    // The result is not checked: registering a name a second time fails and leaves the first class
    // in place.
    RegisterClassA(&windowClass);
}

// A window of the client size given, its frame added around it.
HWND MakeWindow(const char* className, const char* caption, int32_t width, int32_t height,
                int32_t x, int32_t y)
{
    RECT outer = {0, 0, width, height};
    AdjustWindowRect(&outer, kWindowStyle, FALSE);
    // AdjustWindowRect moves the left and top edges below zero, so the outer size is the
    // difference of the edges and not right and bottom alone.
    return CreateWindowExA(0, className, caption, kWindowStyle, x, y, outer.right - outer.left,
                           outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
}

HWND MakeControl(HWND parent, const char* className, const char* text, DWORD style, int32_t x,
                 int32_t y, int32_t width, int32_t height, HFONT font)
{
    HWND control = CreateWindowExA(0, className, text, style, x, y, width, height, parent, nullptr,
                                   nullptr, nullptr);
    if (!CrashCatcher::olderWindows)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    return control;
}

// Without a host there is nowhere to send to, whatever the setting says.
bool SendingOffered()
{
    return CrashCatcher::offerSending && !CrashCatcher::reportHost.empty();
}

void UploadThread(void* /*unused*/)
{
    CrashReportUpload();
}

// The session is ending (the process was asked to stop): the windows close. The message loop
// looks at the closing flag after each message, so one more is posted.
bool EndsSession(HWND window, UINT message, WPARAM wParam)
{
    // A zero wParam means that the session goes on after all.
    if (message != WM_ENDSESSION || !wParam)
        return false;
    CrashCatcher::closing = true;
    PostMessageA(window, WM_NULL, 0, 0);
    return true;
}
} // namespace

// Returns at once. The upload must not run on the window thread, or the progress window could
// neither repaint nor take an abort.
void CrashCatcher::StartUpload()
{
    _beginthread(UploadThread, 0, nullptr);
}

// Blocks until the user is done with whichever window is open last. The small and large fonts are
// made here for the later windows too, so they have to live until the loop ends.
void CrashCatcher::ShowFatalErrorWindow(const std::string& title, const std::string& report)
{
    OSVERSIONINFOA version = {};
    // GetVersionExA requires the structure's size to be set before the call.
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    olderWindows = version.dwPlatformId != VER_PLATFORM_WIN32_NT;
    smallFont = MakeFont("Tahoma", 8, FW_NORMAL);
    largeFont = MakeFont("Tahoma", 10, FW_BOLD);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    errorTitle = title;
    errorText = report;
    closing = false;

    RegisterWindowClass("SEHWindow", FatalErrorWindowProc);
    HWND window = MakeWindow("SEHWindow", "Fatal Error!", 400, 300, 64, 64);
    HFONT headerFont = MakeFont("Arial", 9, FW_BOLD);
    HFONT reportFont = MakeFont("Courier New", 8, FW_NORMAL);
    MakeControl(window, "EDIT", headerText.c_str(), kReadOnlyBox, 8, 8, 384, 84, headerFont);
    MakeControl(window, "EDIT", report.c_str(), kReportBox, 8, 92, 384, 168, reportFont);
    const bool sending = SendingOffered();
    const int32_t buttons = sending ? 2 : 1;
    // The buttons fill the 384 pixels of the boxes above, with gaps of 8. One button is 48 * 8 =
    // 384 wide. Two are 47 * 8 / 2 = 188 wide, at x = 8 and x = 204, and the second ends at 392
    // like the boxes.
    const int32_t width = (49 - buttons) * 8 / buttons;
    int32_t x = 8;
    if (sending)
    {
        // With no application the button is still shown, but cannot be pressed.
        const DWORD style = hasApplication ? kButton : kButton | WS_DISABLED;
        positiveButton =
            MakeControl(window, "BUTTON", "Send Report", style, x, 268, width, 24, headerFont);
        x += width + 8;
    }
    negativeButton =
        MakeControl(window, "BUTTON", "Close Now", kButton, x, 268, width, 24, headerFont);
    ShowWindow(window, SW_SHOWNORMAL);

    MSG message;
    for (;;)
    {
        // No window is named, so messages for the later windows of this thread come through here
        // as well. 0 means WM_QUIT and -1 an error, and neither leaves a message to dispatch.
        const BOOL fetched = GetMessageA(&message, nullptr, 0, 0);
        if (fetched == 0 || fetched == -1 || closing)
            break;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }

    // The window goes before its fonts: a control uses the font from WM_SETFONT without owning it.
    DestroyWindow(window);
    DeleteObject(smallFont);
    DeleteObject(largeFont);
    DeleteObject(headerFont);
    DeleteObject(reportFont);
    smallFont = nullptr;
    largeFont = nullptr;
}

LRESULT CrashCatcher::FatalErrorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (EndsSession(window, message, wParam))
        return 0;
    if (message == WM_CLOSE)
    {
        // The message goes no further, as DefWindowProcA would destroy the window;
        // ShowFatalErrorWindow does that after its loop.
        closing = true;
        return 0;
    }
    if (message == WM_COMMAND)
    {
        const HWND from = reinterpret_cast<HWND>(lParam);
        // Commands that come from no control have a null lParam, and positiveButton may be null
        // when sending is not offered. Without the first test the two would match.
        if (from != nullptr && from == positiveButton)
        {
            // Hidden and not destroyed, because ShowFatalErrorWindow still holds the handle.
            ShowWindow(window, SW_HIDE);
            OpenDetailsWindow();
        }
        else if (from != nullptr && from == negativeButton)
            closing = true;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Only creates the window and returns; the loop already running in ShowFatalErrorWindow delivers
// its messages. From here on the shared button handles belong to this window.
void CrashCatcher::OpenDetailsWindow()
{
    RegisterWindowClass("SubmitInfoWindow", DetailsWindowProc);
    HWND window = MakeWindow("SubmitInfoWindow", "Error Details", 400, 300, 80, 80);
    HFONT headerFont = MakeFont("Arial", 9, FW_BOLD);
    MakeControl(window, "EDIT", detailsText.c_str(), kReadOnlyBox, 8, 8, 384, 84, headerFont);
    detailsTextBox = MakeControl(window, "EDIT", "", kTextBox, 8, 92, 384, 168, smallFont);
    SetFocus(detailsTextBox);
    const DWORD style = hasApplication ? kButton : kButton | WS_DISABLED;
    positiveButton = MakeControl(window, "BUTTON", "Continue", style, 8, 268, 188, 24, headerFont);
    negativeButton = MakeControl(window, "BUTTON", "Abort", kButton, 204, 268, 188, 24, headerFont);
    ShowWindow(window, SW_SHOWNORMAL);
}

LRESULT CrashCatcher::DetailsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (EndsSession(window, message, wParam))
        return 0;
    if (message == WM_CLOSE)
    {
        closing = true;
        return 0;
    }
    if (message == WM_COMMAND)
    {
        const HWND from = reinterpret_cast<HWND>(lParam);
        if (from != nullptr && from == positiveButton)
        {
            // The order matters: the text is copied to userText before the upload thread starts,
            // and the progress window with its poll timer is up by then too.
            ShowWindow(window, SW_HIDE);
            char text[kDetailsLength] = {};
            GetWindowTextA(detailsTextBox, text, kDetailsLength);
            userText = text;
            OpenProgressWindow();
            StartUpload();
        }
        else if (from != nullptr && from == negativeButton)
            closing = true;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void CrashCatcher::OpenProgressWindow()
{
    RegisterWindowClass("SEHProgressWindow", ProgressWindowProc);
    HWND window = MakeWindow("SEHProgressWindow", "Submitting Report", 240, 64, 64, 64);
    // The result is polled every 20 milliseconds, while the dots move on once a second.
    SetTimer(window, kPollTimer, 20, nullptr);
    SetTimer(window, kAnimationTimer, 1000, nullptr);
    progressStatusBox =
        MakeControl(window, "EDIT", "Please Wait", kStatusBox, 24, 10, 224, 24, largeFont);
    negativeButton = MakeControl(window, "BUTTON", "Abort", kButton, 72, 36, 96, 22, smallFont);
    ShowWindow(window, SW_SHOWNORMAL);
}

// Closing the window or pressing Abort only asks the transfer to cancel. The closing flag follows
// when a later poll reports the transfer as aborted, so the loop goes on until then. The end of
// the session is the exception: EndsSession sets the flag straight away.
LRESULT CrashCatcher::ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (EndsSession(window, message, wParam))
    {
        gHTTPTransfer.Cancel();
        return 0;
    }
    switch (message)
    {
        case WM_CLOSE:
            gHTTPTransfer.Cancel();
            return 0;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == negativeButton && negativeButton != nullptr)
                gHTTPTransfer.Cancel();
            break;
        case WM_TIMER:
            if (wParam == kPollTimer)
            {
                const int32_t result = gHTTPTransfer.PollResult();
                if (result == XFER_IDLE || result == XFER_RUNNING)
                    break;
                // Both a finished and a cancelled transfer end the windows without a question;
                // other results that get this far count as a failed connection.
                if (result == XFER_COMPLETE || result == XFER_ABORTED)
                {
                    closing = true;
                    break;
                }
                // Cleared before the box opens, because the box runs its own message loop and the
                // poll timer goes on firing meanwhile. It also leaves the transfer ready for
                // another try.
                gHTTPTransfer.Clear();
                if (MessageBoxA(window, connectFailedText.c_str(), "Connection Failed",
                                MB_RETRYCANCEL) == IDRETRY)
                {
                    // The window and its timers stay, so the same polling follows the new attempt.
                    StartUpload();
                    return 0;
                }
                closing = true;
            }
            else if (wParam == kAnimationTimer)
            {
                ++animationCounter;
                std::string text = "Please Wait";
                // Runs from no dots to nine and starts over: a counter of 13 shows three.
                for (int32_t i = 0; i < animationCounter % 10; ++i)
                    text += " .";
                SetWindowTextA(progressStatusBox, text.c_str());
            }
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace Vela
