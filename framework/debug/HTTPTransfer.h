#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Vela
{

// Results of a transfer. 1 and 2 mean no transfer has ended; every other code is final.
constexpr int32_t XFER_COMPLETE = 0;
constexpr int32_t XFER_IDLE = 1;
constexpr int32_t XFER_RUNNING = 2;
constexpr int32_t XFER_STATUS_404 = 3;
constexpr int32_t XFER_STATUS_OTHER = 4;
constexpr int32_t XFER_ABORTED = 5;
constexpr int32_t XFER_SOCKET_FAILED = 6;
constexpr int32_t XFER_HOST_UNKNOWN = 7;
constexpr int32_t XFER_CONNECT_FAILED = 8;
constexpr int32_t XFER_SEND_FAILED = 9;
// The response broke a limit: headers or body too large, or a chunk size that overflows.
constexpr int32_t XFER_BAD_RESPONSE = 10;
// The peer sent nothing and closed nothing for the idle time-out.
constexpr int32_t XFER_TIMED_OUT = 11;

// One HTTP/1.x exchange at a time over a TCP connection. The caller hands over a URL and
// the whole request text; a worker thread resolves, connects, sends, reads and parses the
// response and ends with a result code, which the caller polls (and may cancel) from its
// own thread. While a demo is recorded every change of the result goes into the demo with
// the body; while one is played no connection is made and the results come from the demo.
class HTTPTransfer
{
public:
    // The demo stream's long command that carries one transfer result.
    static constexpr int32_t DemoCommandHttpResult = 17;
    // A response is outside input: these bound what is kept of it.
    static constexpr size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr size_t kMaxContentBytes = 16 * 1024 * 1024;
    static constexpr size_t kMaxChunkLineBytes = 1024;
    static constexpr int32_t kReceiveSize = 256;
    static constexpr int32_t kWaitSliceMs = 100;
    static constexpr int32_t kPollSleepMs = 20;

    HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;
    // Cancels a running transfer and waits for its worker.
    virtual ~HTTPTransfer();

    // The URL may be a bare host name or dotted address, with or without ":" and a port;
    // only host and port are used to connect. The request text is sent unchanged.
    void SendRawRequest(const std::string& url, const std::string& request);
    // Prepares a transfer: clears the last one and splits the URL.
    void ParseUrl(const std::string& url);
    // Cancels and waits for a running worker, then forgets the last transfer.
    void Clear();
    bool Cancel();
    int32_t PollResult();
    void WaitUntilIdle();

    // The body received so far; read it once the result is final.
    std::string GetContent() const;

    int32_t mTransferId = 0;
    uintptr_t mSocket = 0;
    std::string mRequest;
    std::string mUrl;
    std::string mScheme;
    std::string mHost;
    int32_t mPort = 80;
    std::string mPath;
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mThreadRunning{false};
    std::atomic<bool> mStop{false};
    std::atomic<bool> mAborted{false};
    std::atomic<int32_t> mResult{XFER_IDLE};
    int32_t mLastDemoResult = XFER_IDLE;
    // Any one wait on the socket gives up after this long without news.
    int32_t mIdleTimeoutMs = 30000;

private:
    void LaunchWorker();
    static void WorkerEntry(HTTPTransfer* transfer);
    void WorkerMain();
    void FinishWith(int32_t code);
    // failure: the result a failed or timed-out wait finishes with (default: its own);
    // a poll sees only that result, never one overwritten after it.
    bool WaitSocketReady(bool readable, bool writable, int32_t failure = -1);
    void ReceiveResponse();
    // One header line; false once the transfer was stopped by it.
    bool HandleHeaderLine(const std::string& line);
    void AppendContent(const char* data, size_t length);
    void SyncDemoResult();
    void JoinWorker();

    mutable std::mutex mContentLock;
    std::string mContent;
    // The thread that launches a worker and the thread that polls and clears both reach it.
    std::mutex mWorkerLock;
    std::thread mWorker;

    // The response as the worker parses it.
    std::string mReceived;
    size_t mParsePos = 0;
    bool mHeadersDone = false;
    bool mChunked = false;
    int64_t mContentLength = 0;
    int64_t mChunkLeft = 0;
    size_t mContentSize = 0;
};

// The program's one transfer object.
extern HTTPTransfer gHTTPTransfer;

} // namespace Vela
