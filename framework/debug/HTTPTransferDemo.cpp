#include "framework/app/Buffer.h"
#include "framework/app/VelaAppBase.h"
#include "framework/debug/DemoStreamLink.h"
#include "framework/debug/HTTPTransfer.h"

namespace Vela
{

void HTTPTransfer::SyncDemoResult()
{
    VelaAppBase* app = gVelaApp;
    DemoStreamLink* link = GetDemoStreamLink();
    if (app == nullptr || link == nullptr)
        return;

    if (app->mRecordingDemoBuffer)
    {
        const int32_t result = mResult;
        if (result == mLastDemoResult)
            return;
        std::string content;
        if (result != XFER_RUNNING)
            content = GetContent();
        // The record's string length is read back signed: a longer body is cut, so that the
        // demo stays readable.
        if (content.size() > static_cast<size_t>(Buffer::kMaxStringLength))
            content.resize(Buffer::kMaxStringLength);
        link->WriteTimingBlock();
        Buffer& demo = app->mDemoBuffer;
        demo.WriteBits(0, 1);
        demo.WriteBits(DemoCommandHttpResult, 5);
        demo.WriteLong(mTransferId);
        demo.WriteByte(static_cast<uint8_t>(result));
        demo.WriteString(content);
        mLastDemoResult = result;
        return;
    }

    if (app->mPlayingDemoBuffer)
    {
        if (!link->ReadTimingBlock() || link->PendingIsShortCommand() ||
            link->PendingCommand() != DemoCommandHttpResult)
            return;
        Buffer& demo = app->mDemoBuffer;
        const int32_t start = demo.GetReadBitPos();
        if (demo.ReadLong() != mTransferId)
        {
            // The record belongs to another transfer; it stays pending for it.
            demo.SetReadBitPos(start);
            return;
        }
        int32_t result = demo.ReadByte();
        // A demo is outside input: a code no transfer ends with is read as a bad response.
        if (result > XFER_TIMED_OUT)
            result = XFER_BAD_RESPONSE;
        const std::string content = demo.ReadString();
        {
            std::lock_guard<std::mutex> lock(mContentLock);
            mContent = content;
        }
        mResult = result;
        mLastDemoResult = result;
        link->ConsumePendingRecord();
        // No worker runs during playback; the transfer is over once its code is final.
        if (result != XFER_RUNNING && result != XFER_IDLE)
            mBusy = false;
    }
}

} // namespace Vela
