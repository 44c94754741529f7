// A demo file: its header and every record of its stream. What reads must
// write back to bytes that read the same; then the stream is played against
// an application, each pending record handed to the call that takes it, and
// nothing may read past what the file holds.

#include "framework/app/DemoFile.h"
#include "framework/app/DemoStream.h"
#include "framework/app/VelaAppBase.h"
#include "framework/debug/HTTPTransfer.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Shows nothing: a bad stream only stops the playback.
class QuietApp : public Vela::VelaAppBase
{
public:
    void FatalErrorBox(const std::string& /*text*/) override {}
};

void Play(const Vela::DemoFile& demo)
{
    using namespace Vela;
    QuietApp app;
    app.mRegKey = "Fuzz";
    app.mPlayingDemoBuffer = true;
    app.mDemoBuffer = demo.mStream;
    app.mDemoBuffer.SeekFront();
    app.mDemoLength = demo.mFinalUpdate;
    app.mLoadingThreadFinished = true;
    // Every pass takes a record or runs an update; records are at least ten
    // bits long and fifteen updates apart at most.
    const int64_t limit = int64_t{demo.mStream.GetDataBitSize()} * 2 + 16;
    for (int64_t pass = 0; pass < limit && !app.mShutdown; ++pass)
    {
        app.ReplayDemoEvents();
        if (app.UpdateApp())
            continue;
        if (app.mDemoNeedsCommand || app.mDemoIsShortCmd)
            break; // the end of the stream
        uint8_t small[4];
        DWORD type = 0;
        DWORD length = sizeof(small);
        Buffer buffer;
        int32_t result = 0;
        std::string text;
        switch (app.mDemoCmdNum)
        {
            case DemoLongCommand::RegistryRead:
                app.RegistryRead("Value", &type, small, &length);
                break;
            case DemoLongCommand::RegistryWrite:
                app.RegistryWriteInteger("Value", 1);
                break;
            case DemoLongCommand::FileRead:
                app.ReadBufferFromFile("file", &buffer);
                break;
            case DemoLongCommand::HttpResult:
            {
                // A transfer whose id is the record's, as the HTTP transfer reads it.
                Buffer& stream = app.mDemoBuffer;
                const int32_t start = stream.GetReadBitPos();
                HTTPTransfer transfer;
                transfer.Clear();
                if (!ReadDemoBits(stream, 32, false, &result))
                    return;
                stream.SetReadBitPos(start);
                transfer.mTransferId = result;
                transfer.PollResult();
                if (!app.mDemoNeedsCommand)
                    return; // not taken: nothing else would take it either
                text = transfer.GetContent();
                break;
            }
            case DemoLongCommand::DataBlock:
                app.DemoSyncBuffer(buffer);
                break;
            default:
                app.mShutdown = true;
                break;
        }
    }
    if (app.mDemoBuffer.GetReadBitPos() > app.mDemoBuffer.GetDataBitSize())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vela::DemoFile demo;
    std::string error;
    if (!demo.Parse(data, size, &error))
    {
        if (error.empty())
            std::abort();
        return 0;
    }
    const std::vector<uint8_t> written = demo.Serialize();
    Vela::DemoFile again;
    if (!again.Parse(written.data(), written.size(), &error) || again.Serialize() != written)
        std::abort();
    Play(demo);
    return 0;
}
