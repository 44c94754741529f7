/*
 * Exercises the emulated Windows message system: geometry, the queue, timers, input, painting and
 * signals. For each test the fixture makes a new main window with a 320x240 client area, whose
 * procedure records every message in gSeen and passes a few on to the default handling. Tests send
 * or post messages or inject input events, call Drain to have the queue read and dispatched, and
 * compare what was recorded. The frame takes 3 pixels at the sides and 22 at the top, which puts
 * the client area at 43, 52 on the screen.
 */
#include "platform/cursor/IconApi.h"
#include "platform/desktop/EmulatedScreen.h"
#include "platform/input/InputInject.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/KeyboardApi.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/LiveWindows.h"
#include "platform/window/MessageApi.h"
#include "platform/window/VideoBackend.h"
#include "platform/window/WindowApi.h"
#include "platform/window/WindowControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

using namespace Platform;

namespace
{
struct Seen
{
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Global because a window procedure is a plain function with no access to the fixture; SetUp
// empties it.
std::vector<Seen> gSeen;
// While false, WM_CLOSE is recorded and goes no further, so the window lives on; when true, the
// default handling destroys the window.
bool gDefaultForClose = false;

// A message is recorded before it is passed on, so those the default handling sends in turn follow
// their cause in gSeen. Only messages whose default effect is wanted go to DefWindowProcA; the
// rest end here with 0.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    gSeen.push_back({window, message, wParam, lParam});
    if (message == WM_PAINT || message == WM_SYSCOMMAND || message == WM_SETICON ||
        (message == WM_SYSKEYDOWN) || (message == WM_CLOSE && gDefaultForClose))
        return DefWindowProcA(window, message, wParam, lParam);
    return 0;
}

class Messages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Windowing state is shared by the whole process, so it is reset before the classes are
        // registered again.
        ResetWindowing();
        gSeen.clear();
        gDefaultForClose = false;
        WNDCLASSA windowClass = {};
        // Without this style the second click of a double click would come as a plain
        // WM_LBUTTONDOWN.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = "MainWindow";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        windowClass.style = 0;
        windowClass.lpszClassName = "InvisWindow";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        // Grows the wanted client area by the frame: 320x240 becomes 326x265 outside, from -3, -22
        // to 323, 243.
        RECT outer = {0, 0, 320, 240};
        AdjustWindowRect(&outer, kStyle, FALSE);
        mWindow = CreateWindowExA(0, "MainWindow", "Test", kStyle, 40, 30, outer.right - outer.left,
                                  outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        ShowWindow(mWindow, SW_SHOWNORMAL);
        // Creating and showing the window causes messages of its own; they are dispatched and
        // forgotten, so that a test sees only what comes after.
        Drain();
        gSeen.clear();
    }
    void TearDown() override { ResetWindowing(); }

    // Reads and dispatches everything waiting, as a message loop does.
    void Drain()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    // The range goes by message number with both ends included, so WM_CLOSE to WM_SYSCOMMAND also
    // takes in WM_SYSKEYDOWN. WM_SETCURSOR is left out of every list, so the expected ones need
    // not name it.
    std::vector<UINT> SeenMessages(UINT first = 0, UINT last = 0xFFFF)
    {
        std::vector<UINT> messages;
        for (const Seen& seen : gSeen)
        {
            if (seen.message >= first && seen.message <= last && seen.message != WM_SETCURSOR)
                messages.push_back(seen.message);
        }
        return messages;
    }

    static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    HWND mWindow = nullptr;
};
} // namespace

TEST_F(Messages, WindowGeometryFollowsTheEmulatedFrame)
{
    RECT outer = {0, 0, 320, 240};
    AdjustWindowRect(&outer, kStyle, FALSE);
    EXPECT_EQ(outer.left, -3);
    EXPECT_EQ(outer.top, -22);
    EXPECT_EQ(outer.right, 323);
    EXPECT_EQ(outer.bottom, 243);

    RECT client;
    ASSERT_TRUE(GetClientRect(mWindow, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    POINT origin = {0, 0};
    ClientToScreen(mWindow, &origin);
    // The window stands at 40, 30, and the frame adds 3 and 22.
    EXPECT_EQ(origin.x, 43);
    EXPECT_EQ(origin.y, 52);
    ScreenToClient(mWindow, &origin);
    EXPECT_EQ(origin.x, 0);

    // 326x265 is the size the window already has, so WM_MOVE has to come without WM_SIZE.
    MoveWindow(mWindow, 100, 120, 326, 265, FALSE);
    EXPECT_EQ(SeenMessages(WM_MOVE, WM_SIZE), (std::vector<UINT>{WM_MOVE}));
    WINDOWPLACEMENT placement = {};
    ASSERT_TRUE(GetWindowPlacement(mWindow, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(placement.rcNormalPosition.left, 100);
    EXPECT_EQ(placement.rcNormalPosition.top, 120);

    ShowWindow(mWindow, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(mWindow));
    GetWindowPlacement(mWindow, &placement);
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    ShowWindow(mWindow, SW_RESTORE);
    EXPECT_FALSE(IsIconic(mWindow));
    ASSERT_GE(gSeen.size(), 2u);
    EXPECT_EQ(SeenMessages(WM_SIZE, WM_SIZE).size(), 2u);

    LiveWindows();
    // The moved window covers 100 to 426 across and 120 to 385 down.
    EXPECT_EQ(WindowFromPoint({150, 150}), mWindow);
    EXPECT_EQ(WindowFromPoint({5, 5}), nullptr);
}

TEST_F(Messages, PostedMessagesComeInOrderWithFiltersAndQuitLast)
{
    PostMessageA(mWindow, WM_USER + 1, 1, 0);
    PostMessageA(mWindow, WM_USER + 2, 2, 0);
    PostQuitMessage(7);
    MSG message;
    // The filter reaches past the first message, and PM_NOREMOVE leaves the second one queued, so
    // the reads below still find both in the order they were posted.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 2));
    // Quitting is told only after the posted messages are used up: GetMessageA returns FALSE, and
    // wParam carries the 7.
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x42), WM_USER, 0, 0));
}

TEST_F(Messages, TimerTicksDoNotPileUp)
{
    ASSERT_NE(SetTimer(mWindow, 100, 10, nullptr), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    int ticks = 0;
    MSG message;
    // Looks again after the tick was taken, to show that no further ones were held back.
    for (int i = 0; i < 5; ++i)
    {
        while (PeekMessageA(&message, mWindow, WM_TIMER, WM_TIMER, PM_NOREMOVE))
        {
            ++ticks;
            PeekMessageA(&message, mWindow, WM_TIMER, WM_TIMER, PM_REMOVE);
            EXPECT_EQ(message.wParam, 100u);
        }
    }
    EXPECT_EQ(ticks, 1); // six periods passed, one tick waits

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(PeekMessageA(&message, mWindow, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    // After 20 ms with a period of 10 a tick is waiting; stopping the timer has to take it away as
    // well.
    KillTimer(mWindow, 100);
    EXPECT_FALSE(PeekMessageA(&message, mWindow, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(Messages, CloseAndDestroy)
{
    // Stays in the queue until the window is destroyed, which has to drop it, as the last check
    // shows.
    PostMessageA(mWindow, WM_USER, 0, 0);
    // Alt+F4 asks the system to close: WM_SYSCOMMAND, then WM_CLOSE.
    SendMessageA(mWindow, WM_SYSKEYDOWN, VK_F4, 1 << 29);
    EXPECT_EQ(SeenMessages(WM_CLOSE, WM_SYSCOMMAND),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE}));
    // RecordingProc kept WM_CLOSE to itself, so nothing was destroyed.
    EXPECT_TRUE(IsWindow(mWindow));

    gDefaultForClose = true;
    gSeen.clear();
    SendMessageA(mWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(SeenMessages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(mWindow));
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(Messages, InvisibleWindowTakesPostedMessagesWithoutANativeWindow)
{
    HWND invisible = CreateWindowExA(0, "InvisWindow", "Test", 0, 0, 0, 0, 0, nullptr, nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(invisible, nullptr);
    SetWindowLongPtrA(invisible, GWLP_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtrA(invisible, GWLP_USERDATA), 1234);
    PostMessageA(invisible, WM_USER + 5, 0, 0);
    // Forgets whatever the creation recorded, so that just the posted message is counted.
    gSeen.clear();
    Drain();
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].window, invisible);
    // Of the windows listed, only the main one may have a native window behind it.
    for (const WindowInfo& info : LiveWindows())
        EXPECT_EQ(info.nativeWindow, info.handle == mWindow) << info.className;
}

TEST_F(Messages, InjectedInputArrivesAsMessages)
{
    InputEvent event;
    event.window = mWindow;
    event.type = InputEventType::MouseButtonDown;
    event.button = MouseButton::Left;
    event.x = 12;
    event.y = 34;
    ASSERT_TRUE(InjectInput(event));
    // The event keeps its other fields, so this is the same press with a click count of 2, which
    // comes as WM_LBUTTONDBLCLK.
    event.clicks = 2;
    InjectInput(event);
    event.type = InputEventType::KeyDown;
    event.keyCode = 'a';
    event.modifiers = InputModifier::Ctrl;
    InjectInput(event);
    event.type = InputEventType::KeyUp;
    event.modifiers = 0; // Ctrl let go: the text below is typed without it
    event.keyCode = KeyCode::LeftCtrl;
    InjectInput(event);
    InputEvent text;
    text.window = mWindow;
    text.type = InputEventType::Text;
    // These two UTF-8 bytes are one character, which has to arrive as the single Windows-1252 byte
    // 0xE9.
    std::strcpy(text.text, "\xC3\xA9");
    InjectInput(text);
    Drain();

    EXPECT_EQ(SeenMessages(WM_KEYDOWN, WM_MBUTTONUP),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_KEYDOWN, WM_CHAR, WM_KEYUP,
                                 WM_CHAR}));
    std::vector<WPARAM> characters;
    for (const Seen& seen : gSeen)
    {
        if (seen.message == WM_CHAR)
            characters.push_back(seen.wParam);
    }
    // Ctrl with A types the control character 1.
    EXPECT_EQ(characters, (std::vector<WPARAM>{1, 0xE9}));
    // Neither the A key nor the button was let go, so both still read as down, which the high bit
    // makes negative.
    EXPECT_LT(GetKeyState('A'), 0);
    EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 43 + 12);
    EXPECT_EQ(cursor.y, 52 + 34);
}

// A thread that follows the pointer sleeps while it is still and wakes as soon as it moves.
TEST_F(Messages, AWaitForThePointerEndsWhenItMovesOrTheTimeIsUp)
{
    POINT seen;
    GetCursorPos(&seen);
    EXPECT_FALSE(WaitForCursorMove(seen, 20));
    // Long enough that only the move can end it.
    bool moved = false;
    std::thread waiter([&] { moved = WaitForCursorMove(seen, 60000) != FALSE; });
    // Gives the waiter time to fall asleep, so that the move has to wake it. The flag it writes is
    // read only after join, which makes a lock needless.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    InputEvent event;
    event.window = mWindow;
    event.type = InputEventType::MouseMove;
    event.x = 5;
    event.y = 6;
    InjectInput(event);
    Drain();
    waiter.join();
    EXPECT_TRUE(moved);
    POINT now;
    GetCursorPos(&now);
    EXPECT_TRUE(now.x != seen.x || now.y != seen.y);
    // A pointer already elsewhere ends it at once.
    EXPECT_TRUE(WaitForCursorMove(seen, 60000));
}

TEST_F(Messages, FullScreenScalesThePictureAndTheMouseToTheDisplay)
{
    RECT display = {0, 0, 0, 0};
    RECT usable = display;
    int32_t refresh = 0;
    // The display's size is asked for, so the positions below fit whatever screen the test runs
    // on.
    Video().DisplayBounds(&display, &usable, &refresh);
    SetWindowFullScreen(mWindow, true);
    Drain(); // shows the 320x240 picture over the whole display
    gSeen.clear();
    InputEvent event;
    event.window = mWindow;
    event.type = InputEventType::MouseMove;
    event.x = (display.right - display.left) / 2;
    event.y = (display.bottom - display.top) / 2;
    InjectInput(event);
    // The wheel event keeps the position set for the move.
    event.type = InputEventType::MouseWheel;
    event.wheelY = 1.0f;
    InjectInput(event);
    Drain();
    SetWindowFullScreen(mWindow, false);
    Drain();
    event.type = InputEventType::MouseMove;
    event.x = 10;
    event.y = 20;
    InjectInput(event);
    Drain();

    std::vector<POINT> points;
    for (const Seen& seen : gSeen)
    {
        if (seen.message == WM_MOUSEMOVE || seen.message == WM_MOUSEWHEEL)
            points.push_back({GET_X_LPARAM(seen.lParam), GET_Y_LPARAM(seen.lParam)});
    }
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0].x, 160, 1); // the middle of the display is the middle of the picture
    EXPECT_NEAR(points[0].y, 120, 1);
    EXPECT_NEAR(points[1].x, 43 + 160, 1); // the wheel reports the screen position
    EXPECT_NEAR(points[1].y, 52 + 120, 1);
    EXPECT_EQ(points[2].x, 10); // back in a window, one to one
    EXPECT_EQ(points[2].y, 20);
}

TEST_F(Messages, WindowStateEventsUpdateTheWindow)
{
    InputEvent event;
    event.window = mWindow;
    event.type = InputEventType::Minimized;
    InjectInput(event);
    Drain();
    EXPECT_TRUE(IsIconic(mWindow));
    event.type = InputEventType::Moved;
    event.x = 200;
    event.y = 100;
    InjectInput(event);
    Drain();
    RECT outer;
    GetWindowRect(mWindow, &outer);
    // The event gives the corner of the client area, the rectangle that of the frame: 200 - 3 and
    // 100 - 22.
    EXPECT_EQ(outer.left, 197);
    EXPECT_EQ(outer.top, 78);
    EXPECT_EQ(SeenMessages(WM_MOVE, WM_SIZE), (std::vector<UINT>{WM_SIZE, WM_MOVE}));
}

// A picture the screen copies for the window (no pixels of its own) is copied
// only where it changed; what the window shows is what a present of the whole
// picture would show there.
TEST_F(Messages, ACopiedPictureShowsTheChangedPartAsAWholePresentWould)
{
    struct Painted : ScreenSource
    {
        uint32_t mGeneration = 0;
        // Packs generation, row and column into one number, so a pixel tells which picture and
        // which place it came from: generation 1 at 43, 52 is 4300843. Eleven bits each keep rows
        // and columns distinct up to 2047.
        static uint32_t Value(uint32_t generation, int32_t x, int32_t y)
        {
            return generation << 22 | static_cast<uint32_t>(y & 0x7FF) << 11 |
                   static_cast<uint32_t>(x & 0x7FF);
        }
        void CopyRegion(const RECT& region, uint32_t* out) override
        {
            // Rows follow each other without gaps, so the pixel at region.left, region.top goes to
            // out[0].
            const int32_t width = region.right - region.left;
            for (int32_t y = region.top; y < region.bottom; ++y)
                for (int32_t x = region.left; x < region.right; ++x)
                    out[(y - region.top) * width + (x - region.left)] = Value(mGeneration, x, y);
        }
    };
    Painted painted;
    EmulatedScreen& screen = EmulatedScreen::Instance();
    screen.SetSource(&painted);
    // Lets the window take generation 0 as a whole, the state against which the partial copy is
    // measured.
    Drain();
    POINT origin = {0, 0};
    ClientToScreen(mWindow, &origin);
    // The picture changes everywhere; only a part of it, partly outside the
    // window, is said to have changed.
    painted.mGeneration = 1;
    // Seen from the client area this runs from -5 to 30 across and 7 to 20 down. Cut at the left
    // edge, columns 0 to 29 and rows 7 to 19 remain, which is what inside tests below.
    const RECT changed = {origin.x - 5, origin.y + 7, origin.x + 30, origin.y + 20};
    screen.MarkDirty(changed);
    Drain();
    PresentedFrame frame;
    ASSERT_TRUE(PresentedFrameOf(mWindow, &frame));
    ASSERT_EQ(frame.width, 320);
    // This 40x40 corner holds the changed part and old pixels around it, so copying too much fails
    // as well as copying too little.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
        {
            const bool inside = x < 30 && y >= 7 && y < 20;
            ASSERT_EQ(frame.pixels[static_cast<size_t>(y) * 320 + x],
                      Painted::Value(inside ? 1 : 0, origin.x + x, origin.y + y))
                << x << "," << y;
        }
    // The whole picture again: the part copied before and the rest agree.
    screen.MarkDirty();
    Drain();
    ASSERT_TRUE(PresentedFrameOf(mWindow, &frame));
    // Steps of 7 and 5 sample the whole picture instead of comparing all 76800 pixels.
    for (int32_t y = 0; y < 240; y += 7)
        for (int32_t x = 0; x < 320; x += 5)
            ASSERT_EQ(frame.pixels[static_cast<size_t>(y) * 320 + x],
                      Painted::Value(1, origin.x + x, origin.y + y));
    // The screen was given a pointer to painted, which ends with this test.
    screen.ClearSource(&painted);
}

TEST_F(Messages, TerminationSignalEndsTheSession)
{
    Drain(); // the first read of the queue takes over the signals
    // Without a handler in place the signal would end the test program itself.
    std::raise(SIGTERM);
    Drain();
    EXPECT_EQ(SeenMessages(WM_ENDSESSION, WM_ENDSESSION), (std::vector<UINT>{WM_ENDSESSION}));
}

TEST_F(Messages, PaintComesWhileTheWindowIsInvalid)
{
    // Nothing is posted here: WM_PAINT is found as long as a part of the window is invalid, so
    // without the validation the second peek would find it again.
    InvalidateRect(mWindow, nullptr, FALSE);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
    DispatchMessageA(&message); // the default handling validates
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, WindowIconsComeFromRegisteredPictures)
{
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(116)), nullptr);
    CursorImage picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0};
    RegisterIcon(MAKEINTRESOURCEA(116), picture);
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(116));
    ASSERT_NE(icon, nullptr);
    // WM_SETICON answers with the icon it replaces: none at first, then the one just set when it
    // is taken away.
    EXPECT_EQ(SendMessageA(mWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessageA(mWindow, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
    const uint32_t pixels[4] = {1, 2, 3, 4};
    EXPECT_TRUE(PlatformSetWindowIcon(mWindow, 2, 2, pixels));
    // A picture without width is refused.
    EXPECT_FALSE(PlatformSetWindowIcon(mWindow, 0, 2, pixels));
}
