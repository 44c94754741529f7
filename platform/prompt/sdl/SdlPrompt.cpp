/*
 * Draws a list picker and a one-line text editor in software and blocks the caller until the user
 * answers. Each pass of a prompt's loop repaints the whole window from a few local variables,
 * uploads the picture, then waits for one event that may change those variables or end the loop.
 * Events therefore never draw; they change state for the next pass to show. Both prompts hand the
 * call to HeadlessPrompt when video is not started or is headless, or when the window's resources
 * could not be made.
 */
#include "platform/prompt/sdl/SdlPrompt.h"

#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/TextApi.h"
#include "platform/prompt/Prompt.h"
#include "platform/prompt/headless/HeadlessPrompt.h"
#include "platform/text/Windows1252.h"
#include "platform/window/VideoBackend.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace
{

// The initialiser runs for its side effect during static initialisation. Instance() builds the
// object on demand, so no other global here has to be ready first.
const bool gInstalled = []
{
    PlatformSetPromptBackend(&SdlPrompt::Instance());
    return true;
}();

constexpr int32_t kMargin = 10;
constexpr int32_t kLineHeight = 18;
// Window colours are 0xAARRGGBB with full alpha, the layout of the ARGB8888 texture. The text
// colours below are COLORREF, with red in the low byte; black and white read the same in both
// orders.
constexpr uint32_t kFace = 0xFFECE9D8;
constexpr uint32_t kField = 0xFFFFFFFF;
constexpr uint32_t kFrame = 0xFF7F9DB9;
constexpr uint32_t kSelection = 0xFF316AC5;
constexpr uint32_t kButton = 0xFFF4F3EE;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// A window of its own with a picture drawn in software and its own event
// loop: the caller waits, as for a system dialog.
class PromptWindow
{
public:
    // A failed step leaves its handle null instead of throwing, so the object may be half built.
    // Callers must ask Ready() before they draw, and the destructor copes with whatever was made.
    PromptWindow(const std::string& caption, int32_t width, int32_t height)
        : mWidth(width), mHeight(height), mPixels(static_cast<size_t>(width) * height)
    {
        // The program's strings are Windows-1252, while SDL expects UTF-8 titles.
        const std::string title = Platform::Windows1252::ToUtf8(caption.c_str());
        mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_SHOWN);
        if (mWindow == nullptr)
            return;
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
        if (mRenderer != nullptr)
            mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height);
        // A negative height asks for characters 11 pixels high, without the internal leading that
        // a positive cell height would include.
        mFont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                            ANTIALIASED_QUALITY, 0, "Tahoma");
        // Kept for the window's lifetime, so widths can be measured before anything is drawn.
        mMeasure = PlatformCreateMeasuringDC();
        if (mMeasure != nullptr)
            SelectObject(mMeasure, mFont);
    }
    // Releases users before what they use: the measuring context goes before the font selected
    // into it, the texture before its renderer, and the renderer before its window.
    ~PromptWindow()
    {
        if (mMeasure != nullptr)
            DeleteDC(mMeasure);
        if (mFont != nullptr)
            DeleteObject(mFont);
        if (mTexture != nullptr)
            SDL_DestroyTexture(mTexture);
        if (mRenderer != nullptr)
            SDL_DestroyRenderer(mRenderer);
        if (mWindow != nullptr)
            SDL_DestroyWindow(mWindow);
    }
    // A copy would release the same handles a second time.
    PromptWindow(const PromptWindow&) = delete;
    PromptWindow& operator=(const PromptWindow&) = delete;

    // A texture exists only if the window and the renderer do, so those two need no test of their
    // own.
    bool Ready() const { return mTexture != nullptr && mFont != nullptr && mMeasure != nullptr; }
    uint32_t Id() const { return SDL_GetWindowID(mWindow); }
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }

    // Overwrites pixels without blending, after clipping to the window. With x -5 and width 10,
    // left is 0 and right is 5, so five columns are painted. With x -20 and width 10, right is
    // -10, and the inner max turns the reversed range into an empty one.
    void Fill(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour)
    {
        const int32_t left = std::max(x, 0);
        const int32_t top = std::max(y, 0);
        const int32_t right = std::min(x + width, mWidth);
        const int32_t bottom = std::min(y + height, mHeight);
        for (int32_t row = top; row < bottom; ++row)
            std::fill(mPixels.begin() + row * mWidth + left,
                      mPixels.begin() + row * mWidth + std::max(left, right), colour);
    }
    // Four strips one pixel thick, all inside the rectangle, so a frame drawn after a fill of the
    // same size covers its outermost pixels.
    void Frame(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour)
    {
        Fill(x, y, width, 1, colour);
        Fill(x, y + height - 1, width, 1, colour);
        Fill(x, y, 1, height, colour);
        Fill(x + width - 1, y, 1, height, colour);
    }
    // Text clipped to the rectangle, its cell's top at y.
    void Text(const std::string& text, int32_t x, int32_t y, const RECT& clip, COLORREF colour)
    {
        // Describes mPixels to the text code: rows of mWidth * 4 bytes, 32 bits a pixel, then the
        // red, green and blue masks. They must agree with the texture format, or text and fills
        // would differ in colour.
        const SurfaceDCDesc desc{mPixels.data(), mWidth,   mHeight, mWidth * 4, 32,
                                 0xFF0000,       0x00FF00, 0x0000FF};
        HDC context = CreateSurfaceDC(desc);
        if (context == nullptr)
            return;
        // The context is new on each call, so font, background mode and clip have to be set every
        // time. Transparent mode keeps the selection or button colour visible between the strokes.
        SelectObject(context, mFont);
        SetBkMode(context, TRANSPARENT);
        IntersectClipRect(context, clip.left, clip.top, clip.right, clip.bottom);
        SetTextColor(context, colour);
        TextOutA(context, x, y, text.data(), static_cast<int32_t>(text.size()));
        DeleteSurfaceDC(context);
    }
    // Gives 0 if measuring fails, since size starts at zero.
    int32_t TextWidth(const std::string& text)
    {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(mMeasure, text.data(), static_cast<int32_t>(text.size()), &size);
        return size.cx;
    }
    // The pitch is in bytes, hence the factor 4. The full picture is copied over each time because
    // the renderer's back buffer need not survive a present.
    void Show()
    {
        SDL_UpdateTexture(mTexture, nullptr, mPixels.data(), mWidth * 4);
        SDL_RenderClear(mRenderer);
        SDL_RenderCopy(mRenderer, mTexture, nullptr, nullptr);
        SDL_RenderPresent(mRenderer);
    }

private:
    int32_t mWidth;
    int32_t mHeight;
    std::vector<uint32_t> mPixels;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    HFONT mFont = nullptr;
    HDC mMeasure = nullptr;
};

// Right and bottom edges are outside: for a rectangle from 45 to 135, x 134 hits and x 135 misses.
bool InsideRect(int32_t x, int32_t y, const RECT& rect)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Events of other windows are not the prompt's: they are dropped while it is
// up, as input to an owner waits behind a modal dialog.
bool Mine(const SDL_Event& event, uint32_t id)
{
    // SDL_Event is a union, so the window id has to be read from the member that belongs to the
    // event's type.
    switch (event.type)
    {
        case SDL_WINDOWEVENT:
            return event.window.windowID == id;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID == id;
        case SDL_TEXTINPUT:
            return event.text.windowID == id;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID == id;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID == id;
        default:
            return false;
    }
}

} // namespace

// Allocated once and never deleted, so the pointer registered at start stays valid while other
// statics are destroyed at exit.
SdlPrompt& SdlPrompt::Instance()
{
    static SdlPrompt* instance = new SdlPrompt();
    return *instance;
}

// Returns the index of the chosen line, or -1 when the prompt is closed, Escape is pressed or
// waiting for events fails.
int SdlPrompt::ChooseLine(HWND owner, const std::string& caption,
                          const std::vector<std::string>& lines)
{
    if (!Platform::Video().IsStarted() || Platform::Video().IsHeadless())
        return HeadlessPrompt::Instance().ChooseLine(owner, caption, lines);
    PromptWindow window(caption, 300, 300);
    if (!window.Ready())
        return HeadlessPrompt::Instance().ChooseLine(owner, caption, lines);

    // In the 300-pixel window the list runs from 10 to 290. Less two pixels of frame, 278 / 18
    // gives 15 full rows.
    const RECT list = {kMargin, kMargin, window.Width() - kMargin, window.Height() - kMargin};
    const int32_t visible = (list.bottom - list.top - 2) / kLineHeight;
    const int32_t count = static_cast<int32_t>(lines.size());
    int32_t selected = count > 0 ? 0 : -1;
    int32_t first = 0;
    for (;;)
    {
        if (selected >= 0)
            first = std::clamp(first, selected - visible + 1, selected);
        // Must follow the clamp above, which allows negative values near the top. Forty lines let
        // first reach 25; a list shorter than the window stays at 0.
        first = std::clamp(first, 0, std::max(count - visible, 0));
        window.Fill(0, 0, window.Width(), window.Height(), kFace);
        window.Fill(list.left, list.top, list.right - list.left, list.bottom - list.top, kField);
        window.Frame(list.left, list.top, list.right - list.left, list.bottom - list.top, kFrame);
        const RECT inner = {list.left + 1, list.top + 1, list.right - 1, list.bottom - 1};
        for (int32_t i = first; i < count && i < first + visible; ++i)
        {
            const int32_t y = inner.top + (i - first) * kLineHeight;
            if (i == selected)
                window.Fill(inner.left, y, inner.right - inner.left, kLineHeight, kSelection);
            window.Text(lines[static_cast<size_t>(i)], inner.left + 3, y + 2, inner,
                        i == selected ? kWhite : kBlack);
        }
        window.Show();

        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            return -1;
        // Has to precede the tests below, which look only at the type and would take another
        // window's key or click as an answer.
        if (!Mine(event, window.Id()))
            continue;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            return -1;
        if (event.type == SDL_KEYDOWN)
        {
            switch (event.key.keysym.sym)
            {
                case SDLK_ESCAPE:
                    return -1;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    if (selected >= 0)
                        return selected;
                    break;
                case SDLK_UP:
                    selected = std::max(selected - 1, 0);
                    break;
                case SDLK_DOWN:
                    selected = std::min(selected + 1, count - 1);
                    break;
                default:
                    break;
            }
        }
        else if (event.type == SDL_MOUSEWHEEL)
        {
            // A positive wheel.y means away from the user, so it scrolls towards the start, three
            // lines a notch. The result may be out of range here; the clamps of the next pass
            // correct it.
            first -= event.wheel.y * 3;
        }
        else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
                 InsideRect(event.button.x, event.button.y, inner))
        {
            const int32_t line = first + (event.button.y - inner.top) / kLineHeight;
            if (line < count)
            {
                selected = line;
                // SDL counts quick successive clicks; the second one confirms the line just
                // selected.
                if (event.button.clicks >= 2)
                    return selected;
            }
        }
    }
}

// Works on a copy, so the caller's text changes only on Ok or Enter. There is no movable caret:
// typing and Backspace act on the end of the text, or on all of it while allSelected is set.
bool SdlPrompt::EditText(HWND owner, const std::string& caption, std::string* text,
                         size_t maxLength)
{
    if (!Platform::Video().IsStarted() || Platform::Video().IsHeadless())
        return HeadlessPrompt::Instance().EditText(owner, caption, text, maxLength);
    PromptWindow window(caption, 300, 80);
    if (!window.Ready())
        return HeadlessPrompt::Instance().EditText(owner, caption, text, maxLength);

    const RECT field = {kMargin, kMargin, window.Width() - kMargin, kMargin + 22};
    const RECT ok = {45, 45, 135, 70};
    const RECT cancel = {150, 45, 240, 70};
    std::string edited = *text;
    // A starting text begins selected, so the first character typed replaces it.
    bool allSelected = !edited.empty();
    // SDL sends SDL_TEXTINPUT only between this call and SDL_StopTextInput. From here on the loop
    // must be left by break or open, not by return, so that the stop is reached.
    SDL_StartTextInput();
    bool confirmed = false;
    for (bool open = true; open;)
    {
        window.Fill(0, 0, window.Width(), window.Height(), kFace);
        window.Fill(field.left, field.top, field.right - field.left, field.bottom - field.top,
                    kField);
        window.Frame(field.left, field.top, field.right - field.left, field.bottom - field.top,
                     kFrame);
        const RECT inner = {field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
        const int32_t width = window.TextWidth(edited);
        if (allSelected)
            window.Fill(inner.left + 2, inner.top + 2, width + 2, kLineHeight - 2, kSelection);
        window.Text(edited, inner.left + 3, inner.top + 3, inner, allSelected ? kWhite : kBlack);
        // The caret is a bar one pixel wide right after the text, shown only when nothing is
        // selected.
        if (!allSelected)
            window.Fill(inner.left + 3 + width, inner.top + 3, 1, kLineHeight - 4, 0xFF000000);
        // Labels are centred by their measured width: one 20 pixels wide in the Ok button, 45 to
        // 135, starts at (180 - 20) / 2 = 80.
        for (const auto& [rect, label] : {std::pair{ok, "Ok"}, std::pair{cancel, "Cancel"}})
        {
            window.Fill(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        kButton);
            window.Frame(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                         kFrame);
            window.Text(label, (rect.left + rect.right - window.TextWidth(label)) / 2, rect.top + 5,
                        rect, kBlack);
        }
        window.Show();

        SDL_Event event;
        // A failed wait leaves confirmed false and so counts as a cancel.
        if (!SDL_WaitEvent(&event))
            break;
        if (!Mine(event, window.Id()))
            continue;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
        {
            open = false;
        }
        else if (event.type == SDL_TEXTINPUT)
        {
            // The field takes the program's 8-bit characters.
            const std::string typed = Platform::Windows1252::FromUtf8(event.text.text);
            // The selection is emptied before the typed text is appended. The length limit then
            // applies to the result, in bytes, which are whole characters in this 8-bit encoding.
            if (allSelected)
                edited.clear();
            allSelected = false;
            edited += typed;
            if (edited.size() > maxLength)
                edited.resize(maxLength);
        }
        else if (event.type == SDL_KEYDOWN)
        {
            switch (event.key.keysym.sym)
            {
                case SDLK_ESCAPE:
                    open = false;
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    confirmed = true;
                    open = false;
                    break;
                case SDLK_BACKSPACE:
                    if (allSelected)
                        edited.clear();
                    else if (!edited.empty())
                        edited.pop_back();
                    allSelected = false;
                    break;
                // With no caret to move, these keys only drop the selection, so that typing
                // extends the text instead of replacing it.
                case SDLK_LEFT:
                case SDLK_RIGHT:
                case SDLK_END:
                    allSelected = false;
                    break;
                default:
                    break;
            }
        }
        else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT)
        {
            if (InsideRect(event.button.x, event.button.y, ok))
                confirmed = true, open = false;
            else if (InsideRect(event.button.x, event.button.y, cancel))
                open = false;
            else if (InsideRect(event.button.x, event.button.y, field))
                allSelected = false;
        }
    }
    SDL_StopTextInput();
    if (confirmed)
        *text = edited;
    return confirmed;
}
