#include "platform/window/NativePlacement.h"

namespace Platform
{

NativePlacement::NativePlacement(POINT client, bool framed, Frame knownFrame)
    : mClient(client), mFramed(framed), mAssumedFrame(framed ? knownFrame : Frame()),
      mFirstReportDue(true)
{
}

POINT NativePlacement::CreatePosition() const
{
    return {mClient.x - mAssumedFrame.left, mClient.y - mAssumedFrame.top};
}

void NativePlacement::MovedByProgram(POINT client)
{
    mClient = client;
    mFirstReportDue = false;
}

void NativePlacement::PlacedAfresh(POINT client)
{
    mClient = client;
    mFirstReportDue = true;
}

NativePlacement::Verdict NativePlacement::Reported(POINT reported, const Frame* frame,
                                                   bool fullScreen)
{
    // Where a full-screen window sits natively means nothing on the program's screen.
    if (fullScreen)
        return Verdict::Ignore;
    const bool firstReport = mFirstReportDue;
    mFirstReportDue = false;
    if (reported.x == mClient.x && reported.y == mClient.y)
        return Verdict::Ignore;
    // Only the first report after creation can be the frame's doing; after that the user moved
    // the window. Without a frame the window manager chose the place, and it stands.
    if (firstReport && frame != nullptr && (frame->left != 0 || frame->top != 0))
        return Verdict::PutBack;
    mClient = reported;
    return Verdict::Report;
}

} // namespace Platform
