#pragma once

#include <string>

namespace Platform
{

// Where clipboard text lives: the desktop's clipboard, or one of the process without a display.
class ClipboardBackend
{
public:
    virtual ~ClipboardBackend() = default;
    virtual bool HasText() = 0;
    virtual std::string Text() = 0; // UTF-8
    virtual void SetText(const std::string& utf8) = 0;
};

// The desktop's clipboard on the video thread with a display, else the process's own.
ClipboardBackend& ActiveClipboardBackend();

} // namespace Platform
