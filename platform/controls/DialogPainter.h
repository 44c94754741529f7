#pragma once

#include "platform/desktop/EmulatedScreen.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Platform
{

// Draws the windows that hold standard controls: each shown top-level window's client area
// in the button-face colour with its controls on it, in the order the windows stack. It
// becomes the screen's picture source when the first control is made; a program that draws
// its own windows through a display makes none.
class DialogPainter : public ScreenSource
{
public:
    static DialogPainter& Instance();

    void Attach();
    void CopyRegion(const RECT& region, uint32_t* out) override;
    // One top-level window's client area as 0x00RRGGBB rows.
    std::vector<uint32_t> PaintWindow(HWND window, int32_t* width, int32_t* height);

private:
    std::atomic<bool> mAttached{false};
};

} // namespace Platform
