#pragma once

#include "platform/Types.h"

namespace Platform
{

// Keeps a native window's client area where the program put it. A window manager places the
// frame, not the client, at the position a new window asks for, so a framed window asks for
// its position less the frame seen on earlier windows, and is put back once if it still lands
// elsewhere. Later moves go through the display library, which already allows for the frame.
class NativePlacement
{
public:
    struct Frame
    {
        int32_t left = 0;
        int32_t top = 0;
    };
    enum class Verdict
    {
        Report,  // the window is there now: tell the program
        Ignore,  // nothing the program should hear of
        PutBack, // ask again for Client(); tell the program nothing
    };

    NativePlacement() = default;
    // A new native window whose client area belongs at `client`; `knownFrame` is the frame the
    // window manager drew around earlier framed windows.
    NativePlacement(POINT client, bool framed, Frame knownFrame);

    POINT CreatePosition() const;
    // The program moved the window.
    void MovedByProgram(POINT client);
    // The window manager places the window afresh (as on leaving full screen), and may put its
    // frame where the client area was asked for.
    void PlacedAfresh(POINT client);
    // The system reports the client area at `reported`; `frame` is null when the frame around
    // this window is unknown.
    Verdict Reported(POINT reported, const Frame* frame, bool fullScreen);

    POINT Client() const { return mClient; }
    bool Framed() const { return mFramed; }

private:
    POINT mClient = {0, 0};
    bool mFramed = false;
    Frame mAssumedFrame;
    bool mFirstReportDue = false;
};

} // namespace Platform
