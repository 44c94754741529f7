/*
 * Draws the windows that hold controls into memory and hands the pixels to the emulated screen.
 * CopyRegion goes through the top-level windows from bottom to top, has PaintWindow draw each one
 * that overlaps the region, and copies the overlapping part. PaintWindow fills a Canvas with the
 * background, and PaintChildren walks the child windows recursively, choosing PaintButton or
 * PaintEdit for those with a control state. Records and states are read as copies at each paint,
 * so nothing drawn is kept between calls.
 */
#include "platform/controls/DialogPainter.h"

#include "platform/controls/ControlApi.h"
#include "platform/controls/ControlState.h"
#include "platform/controls/EditControl.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/TextApi.h"
#include "platform/window/ChildWindows.h"
#include "platform/window/WindowManager.h"

#include <algorithm>

namespace Platform
{

namespace
{
// A COLORREF has red in its lowest byte while the picture has blue there, so the two are swapped:
// RGB(236, 234, 230) is 0x00E6EAEC as a COLORREF and becomes 0x00ECEAE6.
uint32_t Pixel(COLORREF colour)
{
    return (static_cast<uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// A window's picture being drawn, with the clip of the control being drawn.
class Canvas
{
public:
    Canvas(int32_t width, int32_t height)
        : mWidth(width), mHeight(height),
          mPixels(static_cast<size_t>(width) * height, 0), mClip{0, 0, width, height}
    {
    }

    std::vector<uint32_t>& Pixels() { return mPixels; }
    // Replaces the current clip and does not narrow it; a caller that wants both must intersect
    // with Clip() itself. Cutting to the picture here is what lets Fill write pixels without a
    // bounds check of its own.
    void SetClip(const RECT& clip)
    {
        mClip = {std::max<LONG>(clip.left, 0), std::max<LONG>(clip.top, 0),
                 std::min<LONG>(clip.right, mWidth), std::min<LONG>(clip.bottom, mHeight)};
    }
    const RECT& Clip() const { return mClip; }

    void Fill(RECT area, COLORREF colour)
    {
        // An area outside the clip ends up with right <= left or bottom <= top, and the loops
        // below then write nothing.
        area = {std::max(area.left, mClip.left), std::max(area.top, mClip.top),
                std::min(area.right, mClip.right), std::min(area.bottom, mClip.bottom)};
        const uint32_t value = Pixel(colour);
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                mPixels[static_cast<size_t>(y) * mWidth + x] = value;
    }
    // x1 is exclusive, as y1 is in VLine, so a line from 3 to 6 covers pixels 3, 4 and 5.
    void HLine(int32_t x0, int32_t x1, int32_t y, COLORREF colour)
    {
        Fill({x0, y, x1, y + 1}, colour);
    }
    void VLine(int32_t x, int32_t y0, int32_t y1, COLORREF colour)
    {
        Fill({x, y0, x + 1, y1}, colour);
    }
    // Top and left in one colour, bottom and right in the other.
    void Bevel(const RECT& r, COLORREF topLeft, COLORREF bottomRight)
    {
        // The first two lines stop one pixel short, which leaves the top right and bottom left
        // corners to the second colour.
        HLine(r.left, r.right - 1, r.top, topLeft);
        VLine(r.left, r.top, r.bottom - 1, topLeft);
        HLine(r.left, r.right, r.bottom - 1, bottomRight);
        VLine(r.right - 1, r.top, r.bottom, bottomRight);
    }
    void Dotted(const RECT& r, COLORREF colour)
    {
        // Steps of two colour every other pixel along the edges. Right and bottom are exclusive,
        // hence the - 1 for the far edges.
        for (int32_t x = r.left; x < r.right; x += 2)
        {
            Fill({x, r.top, x + 1, r.top + 1}, colour);
            Fill({x, r.bottom - 1, x + 1, r.bottom}, colour);
        }
        for (int32_t y = r.top; y < r.bottom; y += 2)
        {
            Fill({r.left, y, r.left + 1, y + 1}, colour);
            Fill({r.right - 1, y, r.right, y + 1}, colour);
        }
    }

    // A context drawing text into the picture within the current clip, with the font.
    HDC TextContext(HGDIOBJ font)
    {
        // The context draws straight into mPixels, which keeps its size for the life of the
        // canvas, so the pointer stays good. The row pitch is four bytes per pixel and the masks
        // match the layout Pixel produces. The caller must release the context with
        // DeleteSurfaceDC.
        SurfaceDCDesc desc = {mPixels.data(), mWidth,   mHeight, mWidth * 4, 32,
                              0xFF0000,       0x00FF00, 0x0000FF};
        HDC context = CreateSurfaceDC(desc);
        if (context == nullptr)
            return nullptr;
        // The clip is taken over once, here. A later SetClip does not reach a context already
        // made, so the clip must be set before TextContext is called.
        IntersectClipRect(context, mClip.left, mClip.top, mClip.right, mClip.bottom);
        SelectObject(context, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(context, TRANSPARENT);
        return context;
    }

private:
    int32_t mWidth;
    int32_t mHeight;
    std::vector<uint32_t> mPixels;
    RECT mClip;
};

RECT Offset(RECT r, int32_t dx, int32_t dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Draws from the outside in: face, optional black frame, bevel, label and focus mark. Later steps
// paint over earlier ones, so their order matters.
void PaintButton(Canvas& canvas, const WindowRecord& record, const ControlState& state,
                 const RECT& outer, bool focused)
{
    const bool enabled = !(record.style & WS_DISABLED);
    canvas.Fill(outer, GetSysColor(COLOR_BTNFACE));
    RECT frame = outer;
    if (record.style & BS_DEFPUSHBUTTON)
    {
        canvas.Bevel(frame, RGB(0, 0, 0), RGB(0, 0, 0));
        // The bevel moves in by one pixel so that it does not cover the black frame.
        frame = {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    }
    if (state.pressed)
        canvas.Bevel(frame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    else
    {
        // A light top left and dark bottom right make the button look raised; the extra shadow
        // lines one pixel further in thicken the dark side. The pressed state uses one flat colour
        // instead.
        canvas.Bevel(frame, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        const RECT inner = {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
        canvas.HLine(inner.left, inner.right, inner.bottom - 1, GetSysColor(COLOR_BTNSHADOW));
        canvas.VLine(inner.right - 1, inner.top, inner.bottom, GetSysColor(COLOR_BTNSHADOW));
    }
    // The label moves one pixel right and down while the button is pressed.
    const int32_t shift = state.pressed ? 1 : 0;
    RECT label = Offset(outer, shift, shift);
    HDC context = canvas.TextContext(state.font);
    if (context != nullptr)
    {
        constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        // The light copy goes first and one pixel lower right, so the grey text drawn over it
        // looks engraved.
        if (!enabled)
        {
            RECT emboss = Offset(label, 1, 1);
            SetTextColor(context, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextA(context, record.title.c_str(), -1, &emboss, kFormat);
        }
        SetTextColor(context, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        DrawTextA(context, record.title.c_str(), -1, &label, kFormat);
        DeleteSurfaceDC(context);
    }
    if (focused && enabled)
        canvas.Dotted({outer.left + 4, outer.top + 4, outer.right - 4, outer.bottom - 4},
                      RGB(0, 0, 0));
}

void PaintScrollBar(Canvas& canvas, const RECT& bar, const EditLayout& layout, int32_t topLine)
{
    canvas.Fill(bar, RGB(236, 234, 230));
    // A bar shorter than two full arrow boxes gives each box half its height, so the boxes never
    // overlap.
    const int32_t arrow = std::min<int32_t>(kScrollBarWidth, (bar.bottom - bar.top) / 2);
    const RECT up = {bar.left, bar.top, bar.right, bar.top + arrow};
    const RECT down = {bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    for (const RECT& box : {up, down})
    {
        canvas.Fill(box, GetSysColor(COLOR_BTNFACE));
        canvas.Bevel(box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        // A small arrow, pointing up in the top box and down in the bottom one.
        const int32_t middle = (box.left + box.right) / 2;
        const int32_t top = (box.top + box.bottom) / 2 - 2;
        for (int32_t row = 0; row < 4; ++row)
        {
            const int32_t y = &box == &up ? top + row : top + 3 - row;
            canvas.HLine(middle - row, middle + row + 1, y, GetSysColor(COLOR_BTNTEXT));
        }
    }
    const int32_t total = static_cast<int32_t>(layout.lines.size());
    const int32_t track = down.top - up.bottom;
    // No thumb is drawn when all lines fit, or when the track is no longer than the smallest thumb
    // of 8 pixels.
    if (total <= layout.visibleLines || track <= 8)
        return;
    // The thumb takes the share of the track that the visible lines take of all lines. With a
    // track of 100, 10 visible lines and 40 in all it is 25 high; topLine 15 puts it 75 * 15 / 30
    // = 37 pixels down, and the last topLine, 30, puts it at 75, so it ends exactly at the track's
    // end.
    const int32_t thumb = std::max(8, track * layout.visibleLines / total);
    const int32_t top =
        up.bottom + (track - thumb) * topLine / std::max(1, total - layout.visibleLines);
    const RECT box = {bar.left, top, bar.right, top + thumb};
    canvas.Fill(box, GetSysColor(COLOR_BTNFACE));
    canvas.Bevel(box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
}

void PaintEdit(Canvas& canvas, HWND window, const WindowRecord& record, const ControlState& state,
               const RECT& outer, const RECT& client, bool focused)
{
    const bool readOnly = (record.style & ES_READONLY) != 0;
    const bool enabled = !(record.style & WS_DISABLED);
    if (record.style & WS_BORDER)
        canvas.Bevel(outer, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    canvas.Fill(client, GetSysColor(readOnly || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));

    HDC measure = ControlMeasuringContext(window);
    // The layout is worked out anew at each paint from the record just read, so its line starts
    // and lengths fit this copy of the title.
    const EditLayout layout = LayoutEdit(measure, record);
    const RECT area = Offset(layout.textArea, client.left, client.top);
    // Intersected with the clip set by PaintChildren, because SetClip alone would let text run
    // beyond the parent's visible part.
    canvas.SetClip({std::max(area.left, canvas.Clip().left), std::max(area.top, canvas.Clip().top),
                    std::min(area.right, canvas.Clip().right),
                    std::min(area.bottom, canvas.Clip().bottom)});
    HDC context = canvas.TextContext(state.font);
    if (context != nullptr)
    {
        SetTextColor(context, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        // Goes one row past the visible lines so that a line only partly in view at the bottom is
        // drawn too; the clip cuts off the rest.
        for (int32_t row = 0; row <= layout.visibleLines; ++row)
        {
            const size_t index = static_cast<size_t>(state.topLine + row);
            if (index >= layout.lines.size())
                break;
            const WrappedLine& line = layout.lines[index];
            TextOutA(context, area.left, area.top + row * layout.lineHeight,
                     record.title.c_str() + line.start, static_cast<int32_t>(line.length));
        }
        DeleteSurfaceDC(context);
    }
    if (focused && !readOnly)
    {
        // The stored caret may lie past the end of the title. With a caret of 10 and a title of 4
        // characters it is drawn after the fourth.
        const size_t caret = std::min(state.caret, record.title.size());
        const size_t line = LineOfIndex(layout.lines, caret);
        // Negative when the caret's line is scrolled off above the first line shown; the caret is
        // then not drawn.
        const int32_t row = static_cast<int32_t>(line) - state.topLine;
        if (row >= 0 && row <= layout.visibleLines)
        {
            // The width of the text between the line's start and the caret, measured with the same
            // context as the layout, gives the horizontal position.
            const int32_t x = area.left + TextWidth(measure, record.title, layout.lines[line].start,
                                                    caret - layout.lines[line].start);
            const int32_t y = area.top + row * layout.lineHeight;
            canvas.VLine(x, y, y + layout.lineHeight, RGB(0, 0, 0));
        }
    }
    DeleteDC(measure);
    if (record.style & WS_VSCROLL)
    {
        canvas.SetClip(Offset(layout.scrollBar, client.left, client.top));
        PaintScrollBar(canvas, Offset(layout.scrollBar, client.left, client.top), layout,
                       state.topLine);
    }
}

// Draws the window's children, whose rectangles are relative to (originX, originY).
void PaintChildren(Canvas& canvas, HWND parent, int32_t originX, int32_t originY,
                   const RECT& parentClip)
{
    const HWND focus = WindowManager::Instance().Focus();
    for (HWND child : ChildrenOf(parent))
    {
        WindowRecord record;
        ControlState state;
        if (!WindowManager::Instance().Read(child, &record) || !record.visible)
            continue;
        // Both rectangles are relative to the parent's client area. With the origin at (10, 20), a
        // child whose outer left is 5 is drawn at 15.
        const RECT outer = Offset(record.outer, originX, originY);
        const RECT client = Offset(record.client, originX, originY);
        // Carrying the parent's clip down keeps a nested child within all of its ancestors. A
        // child with nothing left to show is skipped together with its own children.
        const RECT clip = {
            std::max(outer.left, parentClip.left), std::max(outer.top, parentClip.top),
            std::min(outer.right, parentClip.right), std::min(outer.bottom, parentClip.bottom)};
        if (clip.left >= clip.right || clip.top >= clip.bottom)
            continue;
        canvas.SetClip(clip);
        // A child without a control state draws nothing of its own, but its children are still
        // painted below.
        if (ControlStates::Instance().Read(child, &state))
        {
            // The other controls with a state are drawn as edits, so a new control class needs its
            // own branch here.
            if (record.className == "BUTTON")
                PaintButton(canvas, record, state, outer, focus == child);
            else
                PaintEdit(canvas, child, record, state, outer, client, focus == child);
        }
        // Children come after their parent and so lie on top of it. The local clip is passed on
        // because PaintEdit may have changed the one in the canvas.
        PaintChildren(canvas, child, client.left, client.top, clip);
    }
}
} // namespace

DialogPainter& DialogPainter::Instance()
{
    // Never deleted, because Attach hands its address to the screen.
    static DialogPainter* instance = new DialogPainter();
    return *instance;
}

void DialogPainter::Attach()
{
    // The exchange lets only the first call register the painter, even when controls are made on
    // several threads. Each call still marks the screen dirty, so a new control gets shown.
    if (!mAttached.exchange(true))
        EmulatedScreen::Instance().SetSource(this);
    EmulatedScreen::Instance().MarkDirty();
}

std::vector<uint32_t> DialogPainter::PaintWindow(HWND window, int32_t* width, int32_t* height)
{
    WindowRecord record;
    // An unknown window gives a size of zero and no pixels.
    if (!WindowManager::Instance().Read(window, &record))
    {
        *width = *height = 0;
        return {};
    }
    *width = std::max<int32_t>(0, record.client.right - record.client.left);
    *height = std::max<int32_t>(0, record.client.bottom - record.client.top);
    Canvas canvas(*width, *height);
    canvas.Fill({0, 0, *width, *height}, GetSysColor(COLOR_BTNFACE));
    // The origin is zero because the picture starts at the window's client area, not at its place
    // on the screen.
    PaintChildren(canvas, window, 0, 0, {0, 0, *width, *height});
    return std::move(canvas.Pixels());
}

// The rows of out start at region.top and are as wide as the region. Pixels that no window covers
// are left as the caller had them.
void DialogPainter::CopyRegion(const RECT& region, uint32_t* out)
{
    const int32_t regionWidth = region.right - region.left;
    // Bottom to top: the windows in the order they were made, the foreground one last.
    std::vector<HWND> order;
    const HWND foreground = WindowManager::Instance().Foreground();
    for (HWND handle : WindowManager::Instance().Windows())
    {
        if (handle != foreground)
            order.push_back(handle);
    }
    // Added last so that it is copied over the others. It need not be a top-level window; the
    // checks below sort it out if it is not.
    if (foreground != nullptr)
        order.push_back(foreground);
    for (HWND handle : order)
    {
        WindowRecord record;
        if (!WindowManager::Instance().Read(handle, &record) || (record.style & WS_CHILD) ||
            !record.visible || record.minimized)
            continue;
        const RECT& c = record.client;
        const RECT overlap = {std::max(c.left, region.left), std::max(c.top, region.top),
                              std::min(c.right, region.right), std::min(c.bottom, region.bottom)};
        if (overlap.left >= overlap.right || overlap.top >= overlap.bottom)
            continue;
        int32_t width = 0;
        int32_t height = 0;
        const std::vector<uint32_t> pixels = PaintWindow(handle, &width, &height);
        for (int32_t y = overlap.top; y < overlap.bottom; ++y)
        {
            // Screen coordinates are turned into positions in each buffer. With the client area at
            // (100, 50) and the region at (120, 40), the first copied pixel is (120, 50): column
            // 20 of row 0 in the window's picture, column 0 of row 10 in out.
            const uint32_t* from =
                pixels.data() + static_cast<size_t>(y - c.top) * width + (overlap.left - c.left);
            std::copy(from, from + (overlap.right - overlap.left),
                      out + static_cast<size_t>(y - region.top) * regionWidth +
                          (overlap.left - region.left));
        }
    }
}

} // namespace Platform
