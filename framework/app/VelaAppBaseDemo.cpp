/*
 * Records the input of a run as a bit stream timed in update counts, and feeds it back at the same
 * updates on playback. RecordDemoMessage turns window messages into records; ReplayDemoEvents
 * takes the due ones and ReplayDemoRecord passes them to the widget manager and the window state.
 * Both directions share mDemoBuffer, mLastDemoUpdateCnt and the last mouse position, so a payload
 * must be read with the same widths and in the same order as it was written. ReadDemoFile has to
 * fill the stream before a replay starts, and WriteDemoFile saves it after a recording. A stream
 * that cannot be read ends the run through DemoFileInvalid.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/DemoFile.h"
#include "framework/app/DemoStream.h"
#include "framework/app/FileBytes.h"
#include "framework/app/MersenneTwister.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/file/StdioFile.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Demo recording and playback: the record headers, the input records, the
// replay of due records and the demo file.

namespace Vela
{

namespace
{

// A record holds a mouse position in 12 bits, read back signed.
constexpr int32_t kMinMouseCoordinate = -2048;
constexpr int32_t kMaxMouseCoordinate = 2047;
// Short moves hold each difference in 6 signed bits.
constexpr int32_t kMaxShortMove = 31;

bool IsMouseMessage(UINT message)
{
    // Windows numbers the move and button messages in one row, which makes a range test enough.
    // The wheel message lies outside it and has its own case in RecordDemoMessage.
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
}

// Keys that type characters; in a password field they are not recorded.
bool IsCharacterKey(int32_t key)
{
    return key == VK_SPACE || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
           (key >= VK_NUMPAD0 && key <= VK_DIVIDE) || (key >= VK_OEM_1 && key <= 0xF5);
}

} // namespace

// Starts a record with the number of updates since the one before. Only 4 bits are there for it,
// so a longer gap is bridged with filler records: a gap of twice kDemoMaxDelta plus 3 gives two
// fillers and then a 3.
void VelaAppBase::WriteDemoTimingBlock()
{
    int32_t delta = mUpdateCount - mLastDemoUpdateCnt;
    while (delta > kDemoMaxDelta)
    {
        mDemoBuffer.WriteBits(kDemoMaxDelta, 4);
        mDemoBuffer.WriteBits(0, 1);
        mDemoBuffer.WriteBits(DemoLongCommand::Filler, 5);
        mLastDemoUpdateCnt += kDemoMaxDelta;
        delta -= kDemoMaxDelta;
    }
    // A negative difference is written as 0, since the 4 bits have no room for a sign.
    mDemoBuffer.WriteBits(std::max(delta, 0), 4);
    mLastDemoUpdateCnt = mUpdateCount;
}

// The header is 4 bits of time, a 0 bit for the long form and 5 bits of command, 10 bits in all.
// The caller must write the payload straight after it.
void VelaAppBase::WriteDemoLongCommand(int32_t command)
{
    WriteDemoTimingBlock();
    mDemoBuffer.WriteBits(0, 1);
    mDemoBuffer.WriteBits(command, 5);
}

// With a 1 bit and a one-bit command the header takes 6 bits, which pays off for mouse moves and
// clicks, the two kinds that use it.
void VelaAppBase::WriteDemoShortCommand(int32_t command)
{
    WriteDemoTimingBlock();
    mDemoBuffer.WriteBits(1, 1);
    mDemoBuffer.WriteBits(command, 1);
}

// Reads the next header, unless one is already waiting, and returns whether its record is due in
// this update. Repeated calls therefore do not move the stream on until someone sets
// mDemoNeedsCommand to take the record.
bool VelaAppBase::ReadDemoTimingBlock()
{
    if (mDemoNeedsCommand)
    {
        DemoRecordHeader header;
        if (!ReadDemoRecordHeader(mDemoBuffer, &header))
            return false;
        // Times are relative to the record before: after one at update 100, a delta of 7 makes
        // this one due at 107.
        mLastDemoUpdateCnt += header.mDelta;
        mDemoIsShortCmd = header.mShort;
        mDemoCmdNum = header.mCommand;
        mDemoCmdBitPos = mDemoBuffer.GetReadBitPos();
        mDemoNeedsCommand = false;
    }
    return mLastDemoUpdateCnt == mUpdateCount;
}

// Takes the next record for a caller that expects one particular long command; another command, a
// short one or a header that cannot be read makes the demo invalid. On true the stream stands at
// the payload, which the caller must read before the next header is fetched.
bool VelaAppBase::TakeDemoCommand(int32_t command)
{
    ReadDemoTimingBlock();
    if (mDemoNeedsCommand || mDemoIsShortCmd || mDemoCmdNum != command)
    {
        DemoFileInvalid();
        return false;
    }
    mDemoNeedsCommand = true;
    return true;
}

// On false the shutdown has already been started, so callers return at once and do not use the
// value.
bool VelaAppBase::ReadDemoPayload(int32_t count, bool isSigned, int32_t* value)
{
    if (ReadDemoBits(mDemoBuffer, count, isSigned, value))
        return true;
    DemoFileInvalid();
    return false;
}

bool VelaAppBase::ReadDemoPayloadBlock(std::vector<uint8_t>* bytes)
{
    if (ReadDemoBlock(mDemoBuffer, bytes))
        return true;
    DemoFileInvalid();
    return false;
}

void VelaAppBase::DemoFileInvalid()
{
    // Only the first failure is reported. The flag is set before the box opens, so a further
    // failure during the box or the shutdown returns here.
    if (mDemoInvalid)
        return;
    mDemoInvalid = true;
    // Answered as after the user closed the window: nothing more is served.
    mManualShutdown = true;
    FatalErrorBox("Invalid demo file.");
    mExitCode = kFailureExitCode;
    Shutdown();
}

void VelaAppBase::ReplayDemoEvents()
{
    while (mPlayingDemoBuffer && !mShutdown && !mManualShutdown)
    {
        // One header is read ahead, and mLastDemoUpdateCnt is the update it belongs to. If that is
        // 5, the updates before it return here and update 5 plays the record. The loop then reads
        // the next header at once, so a record with a delta of 0 plays in the same update.
        if (mLastDemoUpdateCnt != mUpdateCount)
            return;
        // Running out between two records is the normal end of a demo, so it is tested before a
        // header is asked for.
        if (mDemoNeedsCommand && DemoStreamAtEnd(mDemoBuffer))
            return;
        if (!ReadDemoTimingBlock())
            return;
        // The record counts as taken before it is played, so that a handler calling
        // TakeDemoCommand gets the next header and not this one again.
        mDemoNeedsCommand = true;
        ReplayDemoRecord();
    }
}

void VelaAppBase::ReplayDemoRecord()
{
    int32_t a = 0;
    int32_t b = 0;
    if (mDemoIsShortCmd)
    {
        if (mDemoCmdNum == DemoShortCommand::MouseMove)
        {
            if (!ReadDemoPayload(6, true, &a) || !ReadDemoPayload(6, true, &b))
                return;
            // Short moves are relative, so the last position must follow each move just as it did
            // in RecordDemoMouse; one missed step would shift the moves and clicks up to the next
            // MouseTo.
            mLastDemoMouseX = mLastDemoMouseX + a;
            mLastDemoMouseY = mLastDemoMouseY + b;
            mWidgetManager->MousePosition(mLastDemoMouseX, mLastDemoMouseY);
            SetGameCursorPos(mLastDemoMouseX, mLastDemoMouseY);
            return;
        }
        // The click code is read back signed: 3 bits hold -4 to 3, enough for the codes -2 to 3
        // that RecordDemoMouse writes.
        if (!ReadDemoPayload(1, false, &a) || !ReadDemoPayload(3, true, &b))
            return;
        if (a != 0)
            mWidgetManager->MouseDown(mLastDemoMouseX, mLastDemoMouseY, b);
        else
            mWidgetManager->MouseUp(mLastDemoMouseX, mLastDemoMouseY, b);
        return;
    }

    switch (mDemoCmdNum)
    {
        case DemoLongCommand::MouseTo:
            if (!ReadDemoPayload(12, true, &a) || !ReadDemoPayload(12, true, &b))
                return;
            mLastDemoMouseX = a;
            mLastDemoMouseY = b;
            mWidgetManager->MousePosition(a, b);
            SetGameCursorPos(a, b);
            break;
        case DemoLongCommand::Activate:
            if (!ReadDemoPayload(1, false, &a))
                return;
            mActive = a != 0;
            UpdateFocusState();
            if (mActive && !mIsPhysWindowed)
                mWidgetManager->DirtyAll();
            // Losing the focus while a URL is being opened is taken as the sign that the browser
            // came up.
            if (mIsOpeningURL && !mActive)
                UrlOpenSucceeded(mOpeningURL);
            break;
        case DemoLongCommand::Minimize:
        {
            if (!ReadDemoPayload(8, false, &a))
                return;
            const bool minimized = a != 0;
            // A record is written for each size message, so many repeat the current state; only a
            // real change mutes or unmutes.
            if (!mShutdown && minimized != mMinimized)
            {
                mMinimized = minimized;
                if (minimized)
                {
                    Mute(true);
                }
                else
                {
                    Unmute(true);
                    mWidgetManager->DirtyAll();
                }
            }
            UpdateFocusState();
            break;
        }
        case DemoLongCommand::KeyDown:
        case DemoLongCommand::KeyUp:
        case DemoLongCommand::Char:
            if (!ReadDemoPayload(8, false, &a))
                return;
            if (mDemoCmdNum == DemoLongCommand::KeyDown)
                mWidgetManager->KeyDown(a);
            else if (mDemoCmdNum == DemoLongCommand::KeyUp)
                mWidgetManager->KeyUp(a);
            else
                mWidgetManager->KeyChar(static_cast<char>(a));
            break;
        case DemoLongCommand::Close:
            Shutdown();
            break;
        case DemoLongCommand::MouseEnter:
            mMouseIn = true;
            UpdateCursor();
            break;
        case DemoLongCommand::MouseLeave:
            mWidgetManager->MouseExit();
            mMouseIn = false;
            UpdateCursor();
            break;
        case DemoLongCommand::LoadingCompleted:
            mDemoLoadingComplete = true;
            break;
        case DemoLongCommand::MouseWheel:
            if (!ReadDemoPayload(8, true, &a))
                return;
            mWidgetManager->MouseWheel(a);
            break;
        case DemoLongCommand::DisplayMode:
            if (!ReadDemoPayload(8, false, &a) || !ReadDemoPayload(8, false, &b))
                return;
            mIsWindowed = a != 0;
            mSyncRefreshRate = b;
            break;
        default:
        {
            // A value recorded for a call this run did not make here: passed
            // over whole, so the records after it stay in step.
            DemoRecordHeader header;
            header.mCommand = mDemoCmdNum;
            if (!SkipDemoPayload(mDemoBuffer, header))
                DemoFileInvalid();
            break;
        }
    }
}

bool VelaAppBase::FocusIsPasswordField() const
{
    // The cast gives null both without a focus widget and for a widget of another kind, and the
    // answer is then false.
    const auto* edit = dynamic_cast<const EditWidget*>(mWidgetManager->mFocusWidget);
    return edit != nullptr && edit->mPasswordChar != 0;
}

// Writes a record for the message kinds listed here and leaves the stream alone for others. The
// message is passed by reference because the position in a mouse message may be changed for the
// handling that follows.
void VelaAppBase::RecordDemoMessage(MSG& message)
{
    // The payload has 8 bits, so only the low byte of the key or character is kept.
    const int32_t key = static_cast<int32_t>(message.wParam) & 0xFF;
    switch (message.message)
    {
        case WM_ACTIVATEAPP:
            if (message.hwnd != mHWnd)
                return;
            WriteDemoLongCommand(DemoLongCommand::Activate);
            mDemoBuffer.WriteBits(message.wParam != 0 ? 1 : 0, 1);
            return;
        case WM_SIZE:
            WriteDemoLongCommand(DemoLongCommand::Minimize);
            mDemoBuffer.WriteBoolean(message.wParam == SIZE_MINIMIZED);
            return;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
        {
            const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
            WriteDemoLongCommand(down ? DemoLongCommand::KeyDown : DemoLongCommand::KeyUp);
            // The record itself stays, with key 0, so the timing is kept while the typed character
            // is not revealed. Enter, arrows and other keys that type nothing keep their code.
            mDemoBuffer.WriteBits(IsCharacterKey(key) && FocusIsPasswordField() ? 0 : key, 8);
            return;
        }
        case WM_CHAR:
        {
            int32_t character = key;
            // The mask character stands in for the real one, so a replay enters text of the same
            // length. The static_cast relies on FocusIsPasswordField having just checked the
            // widget's type.
            if (FocusIsPasswordField())
                character = static_cast<uint8_t>(
                    static_cast<const EditWidget*>(mWidgetManager->mFocusWidget)->mPasswordChar);
            WriteDemoLongCommand(DemoLongCommand::Char);
            mDemoBuffer.WriteBits(character, 8);
            return;
        }
        case WM_CLOSE:
            if (message.hwnd == mHWnd || message.hwnd == mInvisHWnd)
                WriteDemoLongCommand(DemoLongCommand::Close);
            return;
        case WM_MOUSEWHEEL:
            WriteDemoLongCommand(DemoLongCommand::MouseWheel);
            // Windows reports the wheel in multiples of WHEEL_DELTA, which is 120: a value of -240
            // is stored as -2.
            mDemoBuffer.WriteBits(GET_WHEEL_DELTA_WPARAM(message.wParam) / WHEEL_DELTA, 8);
            return;
        default:
            break;
    }
    if (!IsMouseMessage(message.message))
        return;
    // A drag far outside the window is recorded at the nearest position a
    // record holds, and handed on there in this run too.
    const int32_t x =
        std::clamp(GET_X_LPARAM(message.lParam), kMinMouseCoordinate, kMaxMouseCoordinate);
    const int32_t y =
        std::clamp(GET_Y_LPARAM(message.lParam), kMinMouseCoordinate, kMaxMouseCoordinate);
    message.lParam = MAKELPARAM(x, y);
    RecordDemoMouse(message);
}

// Writes up to two records: the move, then the button. From (100, 100) a move to (120, 90) differs
// by 20 and -10 and takes the short form of 18 bits; one to (140, 100) differs by 40 and needs the
// absolute form of 34 bits. The move must come first, because a button record has no position and
// is replayed at the last one.
void VelaAppBase::RecordDemoMouse(const MSG& message)
{
    const int32_t x = GET_X_LPARAM(message.lParam);
    const int32_t y = GET_Y_LPARAM(message.lParam);
    const int32_t dx = x - mLastDemoMouseX;
    const int32_t dy = y - mLastDemoMouseY;
    if (std::abs(dx) > kMaxShortMove || std::abs(dy) > kMaxShortMove)
    {
        WriteDemoLongCommand(DemoLongCommand::MouseTo);
        mDemoBuffer.WriteBits(x, 12);
        mDemoBuffer.WriteBits(y, 12);
    }
    else if (dx != 0 || dy != 0)
    {
        WriteDemoShortCommand(DemoShortCommand::MouseMove);
        mDemoBuffer.WriteBits(dx, 6);
        mDemoBuffer.WriteBits(dy, 6);
    }

    // Stays -1 for a plain move, which writes no button record. The click code is positive for
    // left and negative for right, with 2 and -2 for double clicks, and 3 for the middle button.
    int32_t down = -1;
    int32_t clickCode = 0;
    switch (message.message)
    {
        case WM_LBUTTONDOWN:
            down = 1, clickCode = 1;
            break;
        case WM_LBUTTONUP:
            down = 0, clickCode = 1;
            break;
        case WM_LBUTTONDBLCLK:
            down = 1, clickCode = 2;
            break;
        case WM_RBUTTONDOWN:
            down = 1, clickCode = -1;
            break;
        case WM_RBUTTONUP:
            down = 0, clickCode = -1;
            break;
        case WM_RBUTTONDBLCLK:
            down = 1, clickCode = -2;
            break;
        case WM_MBUTTONDOWN:
            down = 1, clickCode = 3;
            break;
        case WM_MBUTTONUP:
            down = 0, clickCode = 3;
            break;
        default:
            break;
    }
    if (down >= 0)
    {
        WriteDemoShortCommand(DemoShortCommand::MouseButton);
        mDemoBuffer.WriteBits(down, 1);
        mDemoBuffer.WriteBits(clickCode, 3);
    }
    // The next difference is taken from here, also after an absolute move, as the replay does.
    mLastDemoMouseX = x;
    mLastDemoMouseY = y;
}

void VelaAppBase::WriteDemoFile()
{
    if (!mRecordingDemoBuffer)
        return;
    DemoFile demo;
    demo.mSeed = mRandSeed;
    demo.mProductVersion = mProductVersion;
    for (const auto& [name, update] : mDemoMarkerList)
        demo.mMarkers.push_back(DemoMarker{name, update});
    demo.mFinalUpdate = mUpdateCount;
    demo.mStream = mDemoBuffer;
    // The bytes are complete before the file is opened, because the "w" mode empties an existing
    // demo of that name.
    const std::vector<uint8_t> bytes = demo.Serialize();
    FILE* file = PlatformOpenFile(mDemoFileName.c_str(), "w+b");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Loads the demo named by mDemoFileName and sets up the replay. The file is parsed into a local
// object first, so on false the members still have their old values.
bool VelaAppBase::ReadDemoFile(std::string* error)
{
    // Opened only to tell a missing file from an unreadable one; the content is read by name
    // further down.
    FILE* file = PlatformOpenFile(mDemoFileName.c_str(), "rb");
    if (!file)
    {
        *error = "Demo file not found: " + mDemoFileName;
        return false;
    }
    std::fclose(file);
    std::vector<uint8_t> bytes;
    DemoFile demo;
    if (!ReadFileBytes(mDemoFileName, &bytes, 2 * static_cast<size_t>(Buffer::kMaxBytes)))
    {
        *error = "Invalid demo file.";
        return false;
    }
    if (!demo.Parse(bytes.data(), bytes.size(), mProductVersion, error))
        return false;
    mRandSeed = demo.mSeed;
    // Starting from the recorded seed lets the run draw the same random numbers as the recording,
    // without which the replayed input would meet a different course of events.
    SeedRand(mRandSeed);
    mDemoMarkerList.clear();
    for (const DemoMarker& marker : demo.mMarkers)
        mDemoMarkerList.emplace_back(marker.mName, marker.mUpdate);
    mDemoLength = demo.mFinalUpdate;
    mDemoBuffer = demo.mStream;
    // The replay reads from the first bit, with the first delta counted from update 0 and the
    // first short move from (0, 0).
    mDemoBuffer.SeekFront();
    mLastDemoUpdateCnt = 0;
    mDemoNeedsCommand = true;
    mLastDemoMouseX = 0;
    mLastDemoMouseY = 0;
    return true;
}

} // namespace Vela
