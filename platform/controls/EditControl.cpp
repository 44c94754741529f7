/*
 * Runs a text box: the window procedure turns messages into edits, caret moves and scrolling. The
 * text lives in the window record's title, while the caret, first visible line, length limit and
 * font live in the control's ControlState. No layout is kept between messages, so helpers that
 * need one make a measuring context, lay the text out afresh and delete the context. A key that
 * edits or moves the caret changes the state first, then scrolls the caret into view, then calls
 * ControlChanged, so scrolling works on the new text. The caret is a byte index into the title.
 */
#include "platform/controls/EditControl.h"

#include "platform/clipboard/ClipboardApi.h"
#include "platform/controls/ControlApi.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlState.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/input/KeyboardApi.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"
#include "platform/window/WindowManager.h"

#include <algorithm>
#include <cstring>

namespace Platform
{

namespace
{
constexpr int32_t kMargin = 2;
constexpr int32_t kWheelLines = 3;

WindowRecord ReadRecord(HWND window)
{
    WindowRecord record;
    WindowManager::Instance().Read(window, &record);
    return record;
}

// Writes the title directly instead of sending WM_SETTEXT, whose handler below would put the caret
// and the top line back to 0 after each edit.
void SetText(HWND window, const std::string& text)
{
    WindowManager::Instance().Change(window, [&](WindowRecord& r) { r.title = text; });
}

// Keeps the caret's line in view.
void ScrollToCaret(HWND window)
{
    HDC context = ControlMeasuringContext(window);
    const WindowRecord record = ReadRecord(window);
    const EditLayout layout = LayoutEdit(context, record);
    DeleteDC(context);
    ControlStates::Instance().Change(window,
                                     [&](ControlState& state)
                                     {
                                         const int32_t line = static_cast<int32_t>(
                                             LineOfIndex(layout.lines, state.caret));
                                         if (line < state.topLine)
                                             state.topLine = line;
                                         else if (line >= state.topLine + layout.visibleLines)
                                             state.topLine = line - layout.visibleLines + 1;
                                     });
}

void Scroll(HWND window, int32_t lines)
{
    HDC context = ControlMeasuringContext(window);
    const EditLayout layout = LayoutEdit(context, ReadRecord(window));
    DeleteDC(context);
    const int32_t last =
        std::max<int32_t>(0, static_cast<int32_t>(layout.lines.size()) - layout.visibleLines);
    ControlStates::Instance().Change(
        window,
        [&](ControlState& state) { state.topLine = std::clamp(state.topLine + lines, 0, last); });
}

void Insert(HWND window, const std::string& piece)
{
    const WindowRecord record = ReadRecord(window);
    ControlState state;
    ControlStates::Instance().Read(window, &state);
    std::string text = record.title;
    // The limit is for the whole text: limit 10 with 8 bytes present leaves room for 2. Text
    // already longer than a lowered limit gives 0, not a negative number turned into a huge
    // size_t.
    const size_t room =
        static_cast<size_t>(std::max<int32_t>(0, state.limit - static_cast<int32_t>(text.size())));
    std::string added = piece.substr(0, room);
    // Without ES_MULTILINE no line ends are added, so Enter inserts nothing and pasted lines run
    // together.
    if (!(record.style & ES_MULTILINE))
        added.erase(std::remove_if(added.begin(), added.end(),
                                   [](char c) { return c == '\r' || c == '\n'; }),
                    added.end());
    // A caret past the end of the text would make insert throw. The new caret below counts the
    // bytes really added, which may be fewer than the piece had.
    const size_t caret = std::min(state.caret, text.size());
    text.insert(caret, added);
    SetText(window, text);
    ControlStates::Instance().Change(window,
                                     [&](ControlState& s) { s.caret = caret + added.size(); });
}

// Deletes the character before (backward) or after the caret; a CR LF goes as one.
void Erase(HWND window, bool backward)
{
    std::string text = ReadRecord(window).title;
    ControlState state;
    ControlStates::Instance().Read(window, &state);
    size_t from = std::min(state.caret, text.size());
    size_t count = 1;
    if (backward)
    {
        if (from == 0)
            return;
        --from;
        // With "ab\r\ncd" and the caret at 4, from becomes 3 (the LF) and then 2 (the CR); both go
        // and the caret ends at 2.
        if (from > 0 && text[from] == '\n' && text[from - 1] == '\r')
        {
            --from;
            count = 2;
        }
    }
    else
    {
        if (from >= text.size())
            return;
        if (text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n')
            count = 2;
    }
    text.erase(from, count);
    SetText(window, text);
    ControlStates::Instance().Change(window, [&](ControlState& s) { s.caret = from; });
}

// Returns an empty string when the clipboard cannot be opened or holds no text, and Insert then
// adds nothing. Once opened, the clipboard is closed whether or not there was text, as other
// programs cannot open it until then.
std::string ClipboardTextOf(HWND window)
{
    std::string text;
    if (!OpenClipboard(window))
        return text;
    HANDLE block = GetClipboardData(CF_TEXT);
    if (block != nullptr)
    {
        const char* data = static_cast<const char*>(GlobalLock(block));
        // The text need not fill the block or end in a zero, so the search for its length stops at
        // the block's size. The copy must be made before the unlock.
        if (data != nullptr)
            text.assign(data, strnlen(data, GlobalSize(block)));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

// Moves the caret by a key; true when the key was one that moves it.
bool MoveCaret(HWND window, int32_t key)
{
    HDC context = ControlMeasuringContext(window);
    const WindowRecord record = ReadRecord(window);
    const EditLayout layout = LayoutEdit(context, record);
    ControlState state;
    ControlStates::Instance().Read(window, &state);
    const std::string& text = record.title;
    size_t caret = std::min(state.caret, text.size());
    const size_t line = LineOfIndex(layout.lines, caret);
    const WrappedLine& current = layout.lines[line];
    // Vertical moves aim for the caret's present pixel column, measured anew at each key, so
    // crossing a short line also pulls the caret left on the lines after it.
    const int32_t x = TextWidth(context, text, current.start, caret - current.start);
    auto lineAt = [&](int32_t target)
    {
        // Up on the first line and Down on the last stay on that line, and a page move stops at
        // either end.
        const size_t clamped = static_cast<size_t>(
            std::clamp<int32_t>(target, 0, static_cast<int32_t>(layout.lines.size()) - 1));
        return IndexAtX(context, text, layout.lines[clamped], x);
    };
    bool moved = true;
    switch (key)
    {
        case VK_LEFT:
            if (caret >= 2 && text[caret - 1] == '\n' && text[caret - 2] == '\r')
                caret -= 2;
            else if (caret > 0)
                --caret;
            break;
        case VK_RIGHT:
            if (caret + 1 < text.size() && text[caret] == '\r' && text[caret + 1] == '\n')
                caret += 2;
            else if (caret < text.size())
                ++caret;
            break;
        case VK_HOME:
            caret = current.start;
            break;
        case VK_END:
            caret = current.start + current.length;
            break;
        case VK_UP:
            caret = lineAt(static_cast<int32_t>(line) - 1);
            break;
        case VK_DOWN:
            caret = lineAt(static_cast<int32_t>(line) + 1);
            break;
        case VK_PRIOR:
            caret = lineAt(static_cast<int32_t>(line) - layout.visibleLines);
            break;
        case VK_NEXT:
            caret = lineAt(static_cast<int32_t>(line) + layout.visibleLines);
            break;
        default:
            moved = false;
            break;
    }
    // The context must live until here because lineAt measures with it inside the switch.
    DeleteDC(context);
    if (moved)
        ControlStates::Instance().Change(window, [&](ControlState& s) { s.caret = caret; });
    return moved;
}

void PlaceCaretAt(HWND window, int32_t x, int32_t y)
{
    HDC context = ControlMeasuringContext(window);
    const WindowRecord record = ReadRecord(window);
    const EditLayout layout = LayoutEdit(context, record);
    ControlState state;
    ControlStates::Instance().Read(window, &state);
    // Counts from the scrolled top: topLine 4, text top 1, line height 13 and y 30 give 4 + 29 /
    // 13 = 6. A click below the last line lands on that line.
    const int32_t row = state.topLine + (y - layout.textArea.top) / layout.lineHeight;
    const size_t line = static_cast<size_t>(
        std::clamp<int32_t>(row, 0, static_cast<int32_t>(layout.lines.size()) - 1));
    const size_t caret =
        IndexAtX(context, record.title, layout.lines[line], x - layout.textArea.left);
    DeleteDC(context);
    ControlStates::Instance().Change(window, [&](ControlState& s) { s.caret = caret; });
}

} // namespace

HDC ControlMeasuringContext(HWND control)
{
    HDC context = PlatformCreateMeasuringDC();
    ControlState state;
    ControlStates::Instance().Read(control, &state);
    // The font must be selected before the context is handed out, since LayoutEdit and TextWidth
    // measure with whatever font it holds.
    SelectObject(context, state.font != nullptr ? state.font : GetStockObject(DEFAULT_GUI_FONT));
    return context;
}

EditLayout LayoutEdit(HDC context, const WindowRecord& record)
{
    EditLayout layout;
    const int32_t width = record.client.right - record.client.left;
    const int32_t height = record.client.bottom - record.client.top;
    int32_t textRight = width - kMargin;
    if (record.style & WS_VSCROLL)
    {
        // The text gives up the bar's width: a client width of 100 yields text from 2 to 82 and a
        // bar from 84 to 100.
        layout.scrollBar = {width - kScrollBarWidth, 0, width, height};
        textRight -= kScrollBarWidth;
    }
    layout.textArea = {kMargin, 1, std::max(kMargin, textRight), height};
    TEXTMETRICA metrics = {};
    GetTextMetricsA(context, &metrics);
    // The minimum of 1 keeps PlaceCaretAt and the next line from dividing by zero. Only whole
    // lines count as visible: height 40 with 13-pixel lines gives 39 / 13 = 3.
    layout.lineHeight = std::max<int32_t>(1, metrics.tmHeight);
    layout.visibleLines = std::max<int32_t>(1, (height - 1) / layout.lineHeight);
    // Both branches yield at least one line, even for empty text; MoveCaret and PlaceCaretAt index
    // the list without checking.
    if (record.style & ES_MULTILINE)
        layout.lines =
            WrapText(context, record.title, layout.textArea.right - layout.textArea.left);
    else
        layout.lines = {{0, record.title.size()}};
    return layout;
}

LRESULT EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (CommonControlMessage(window, message, wParam, &result))
        return result;
    // This is a copy from before the message's own work, so edits made by the helpers below do not
    // show in it.
    const WindowRecord record = ReadRecord(window);
    const bool readOnly = (record.style & ES_READONLY) != 0;
    switch (message)
    {
        case WM_SETTEXT:
            // The new text is not stored here; only the positions that referred to the old text
            // are reset.
            ControlStates::Instance().Change(window,
                                             [](ControlState& s)
                                             {
                                                 s.caret = 0;
                                                 s.topLine = 0;
                                             });
            ControlChanged(window);
            return TRUE;
        case WM_GETTEXT:
            return GetWindowTextA(window, reinterpret_cast<LPSTR>(lParam),
                                  static_cast<int32_t>(wParam));
        case WM_GETTEXTLENGTH:
            return GetWindowTextLengthA(window);
        case EM_LIMITTEXT:
            ControlStates::Instance().Change(
                window,
                [&](ControlState& s) {
                    s.limit = wParam == 0
                                  ? 32767
                                  : static_cast<int32_t>(std::min<WPARAM>(wParam, INT32_MAX));
                });
            return 0;
        case EM_SETSEL:
        {
            const size_t length = record.title.size();
            // The control keeps a caret and no selection, so only the end of the requested range
            // counts; a negative end means the end of the text.
            const size_t end = lParam < 0 ? length : std::min(static_cast<size_t>(lParam), length);
            ControlStates::Instance().Change(window, [&](ControlState& s) { s.caret = end; });
            ScrollToCaret(window);
            ControlChanged(window);
            return 0;
        }
        case EM_GETSEL:
        {
            ControlState state;
            ControlStates::Instance().Read(window, &state);
            return static_cast<LRESULT>(
                MAKELONG(static_cast<WORD>(state.caret), static_cast<WORD>(state.caret)));
        }
        case WM_LBUTTONDOWN:
        {
            SetFocus(window);
            const int32_t x = GET_X_LPARAM(lParam);
            const int32_t y = GET_Y_LPARAM(lParam);
            HDC context = ControlMeasuringContext(window);
            const EditLayout layout = LayoutEdit(context, record);
            DeleteDC(context);
            const RECT& bar = layout.scrollBar;
            // Without WS_VSCROLL the bar is all zeros and contains no point, so the click places
            // the caret. On the bar, the upper half goes a page up and the lower half a page down.
            if (x >= bar.left && x < bar.right && y >= bar.top && y < bar.bottom)
                Scroll(window,
                       y < (bar.top + bar.bottom) / 2 ? -layout.visibleLines : layout.visibleLines);
            else
                PlaceCaretAt(window, x, y);
            ControlChanged(window);
            return 0;
        }
        case WM_MOUSEWHEEL:
            // Turning the wheel forward gives a positive delta but must lower topLine: 120 scrolls
            // by -3 lines. ScrollToCaret is left out because it would pull the view back to the
            // caret.
            Scroll(window, -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelLines);
            ControlChanged(window);
            return 0;
        case WM_KEYDOWN:
        {
            const int32_t key = static_cast<int32_t>(wParam);
            const bool control = GetKeyState(VK_CONTROL) < 0;
            // When read-only, Ctrl+V and Delete fall through to MoveCaret, which knows neither and
            // returns false, so the text stays while the arrow keys still work.
            if (control && key == 'V' && !readOnly)
                Insert(window, ClipboardTextOf(window));
            else if (key == VK_DELETE && !readOnly)
                Erase(window, false);
            else if (!MoveCaret(window, key))
                return 0;
            ScrollToCaret(window);
            ControlChanged(window);
            return 0;
        }
        case WM_CHAR:
        {
            if (readOnly)
                return 0;
            const char c = static_cast<char>(wParam);
            // Backspace arrives as a character, while Delete has none and is handled as a key.
            // Other control characters except Enter and Tab are dropped, so the 0x16 that Ctrl+V
            // also produces is not typed after the paste. The unsigned cast lets bytes from 0x80
            // up through where char is signed.
            if (c == '\b')
                Erase(window, true);
            else if (c == '\r')
                Insert(window, "\r\n");
            else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                Insert(window, std::string(1, c));
            else
                return 0;
            ScrollToCaret(window);
            ControlChanged(window);
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace Platform
