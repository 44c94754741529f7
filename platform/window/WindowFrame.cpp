/*
 * Converts between client and outer rectangles by window style; ClientOf adjusts an empty
 * rectangle to learn the frame widths and takes them off the outer one.
 */
#include "platform/window/WindowFrame.h"

#include "platform/window/WindowStyles.h"

namespace Platform
{

void WindowFrame::Adjust(RECT& rect, DWORD style, DWORD /*exStyle*/)
{
    int32_t frame = 0;
    if (style & WS_DLGFRAME)
        frame = kDialogFrame;
    else if (style & WS_BORDER)
        frame = kBorder;
    rect.left -= frame;
    rect.right += frame;
    rect.top -= frame;
    rect.bottom += frame;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set.
    if ((style & WS_CAPTION) == WS_CAPTION)
        rect.top -= kCaptionHeight;
}

RECT WindowFrame::ClientOf(const RECT& outer, DWORD style, DWORD exStyle)
{
    RECT frame = {0, 0, 0, 0};
    Adjust(frame, style, exStyle);
    RECT client = {outer.left - frame.left, outer.top - frame.top, outer.right - frame.right,
                   outer.bottom - frame.bottom};
    // A window smaller than its frame gets an empty client area, not an inverted one.
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    return client;
}

} // namespace Platform
