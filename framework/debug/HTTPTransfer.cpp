/*
 * Runs one HTTP exchange on a worker thread while the caller polls. SendRawRequest resets the
 * object through ParseUrl, stores the request and launches the worker, which resolves, connects,
 * sends, receives and leaves a code in mResult. The threads share atomic flags: mStop ends the
 * worker's loops and mAborted turns the final code into XFER_ABORTED. Waits on the socket are cut
 * into short slices so that a cancel is noticed soon. During demo playback no worker starts and
 * SyncDemoResult supplies the result.
 */
#include "framework/debug/HTTPTransfer.h"

#include "framework/app/VelaAppBase.h"
#include "platform/winsock/WinSock.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace Vela
{

using WinSock::fd_set;
using WinSock::SOCKET;
using WinSock::timeval;

// The constructor takes an id from a counter defined further down; constinit has that counter
// ready before this object is built.
HTTPTransfer gHTTPTransfer;

namespace
{
// Taken by every new transfer and every clear, so that a demo ties each record to its
// transfer; recording and playback make the same calls and so see the same ids.
constinit std::atomic<int32_t> NextTransferId{1};

int32_t TakeTransferId()
{
    return NextTransferId.fetch_add(1);
}

// The value of the leading decimal digits, 0 when there are none; -1 when it would not fit.
int64_t LeadingNumber(const std::string& text)
{
    int64_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Checked after each digit, so the largest number ever computed is 2147483647 * 10 + 9,
        // which 64 bits hold easily.
        if (value > INT32_MAX)
            return -1;
    }
    return value;
}

void SleepMs(int32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
} // namespace

HTTPTransfer::HTTPTransfer() : mTransferId(TakeTransferId()) {}

HTTPTransfer::~HTTPTransfer()
{
    // The worker uses this object's members until it ends, so they must outlive it.
    Cancel();
    while (mThreadRunning)
        SleepMs(kPollSleepMs);
    JoinWorker();
}

void HTTPTransfer::SendRawRequest(const std::string& url, const std::string& request)
{
    // Has to come first: the Clear inside it empties mRequest.
    ParseUrl(url);
    mRequest = request;
    LaunchWorker();
}

void HTTPTransfer::ParseUrl(const std::string& url)
{
    Clear();
    // Replaces the id Clear has just taken, so each send uses up two. Dropping either call would
    // shift the ids and break the match with recorded demos.
    mTransferId = TakeTransferId();
    mUrl = url;
    mStop = false;
    mAborted = false;
    mResult = XFER_RUNNING;
    {
        std::lock_guard<std::mutex> lock(mContentLock);
        mContent.clear();
    }
    mPort = 80;

    size_t hostStart = 0;
    const size_t slashes = url.find("//");
    if (slashes != std::string::npos)
    {
        // The character before "//" (normally ':') is not part of the scheme.
        mScheme = url.substr(0, slashes == 0 ? 0 : slashes - 1);
        hostStart = slashes + 2;
    }
    const size_t pathStart = url.find('/', hostStart);
    if (pathStart != std::string::npos)
    {
        mHost = url.substr(hostStart, pathStart - hostStart);
        mPath = url.substr(pathStart);
    }
    else
    {
        mHost = url.substr(hostStart);
        // Assigned as a character: GCC 12 misreports the literal's copy as overlapping.
        mPath.assign(1, '/');
    }
    const size_t colon = mHost.find(':');
    if (colon != std::string::npos)
    {
        const int64_t port = LeadingNumber(mHost.substr(colon + 1));
        // A port that does not fit is no port at all; the connect then fails.
        mPort = port < 0 || port > 0xFFFF ? 0 : static_cast<int32_t>(port);
        mHost = mHost.substr(0, colon);
    }
}

void HTTPTransfer::Clear()
{
    if (mThreadRunning)
    {
        Cancel();
        WaitUntilIdle();
    }
    // Needed even when mThreadRunning is already false: the worker clears mBusy after it, and that
    // late write must not land after the next launch has set mBusy.
    JoinWorker();
    mTransferId = TakeTransferId();
    mResult = XFER_IDLE;
    mLastDemoResult = XFER_IDLE;
    {
        std::lock_guard<std::mutex> lock(mContentLock);
        mContent.clear();
    }
    mUrl.clear();
    mRequest.clear();
    mPath.clear();
    mStop = false;
    mAborted = false;
}

bool HTTPTransfer::Cancel()
{
    // Set before mStop, so a worker that sees the stop also finds the abort.
    mAborted = true;
    mStop = true;
    return true;
}

int32_t HTTPTransfer::PollResult()
{
    SyncDemoResult();
    return mResult;
}

void HTTPTransfer::WaitUntilIdle()
{
    while (mBusy)
    {
        // During playback this call is what ends the wait, as there is no worker to clear mBusy.
        SyncDemoResult();
        if (!mBusy)
            break;
        SleepMs(kPollSleepMs);
    }
}

std::string HTTPTransfer::GetContent() const
{
    std::lock_guard<std::mutex> lock(mContentLock);
    return mContent;
}

void HTTPTransfer::JoinWorker()
{
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mWorkerLock);
        // A thread cannot join itself, so a call from the worker leaves the handle alone. Moving
        // the handle out lets the join run without the lock held.
        if (mWorker.get_id() != std::this_thread::get_id())
            worker = std::move(mWorker);
    }
    if (worker.joinable())
        worker.join();
}

void HTTPTransfer::FinishWith(int32_t code)
{
    mResult = code;
    mStop = true;
}

void HTTPTransfer::WorkerEntry(HTTPTransfer* transfer)
{
    transfer->WorkerMain();
}

void HTTPTransfer::WorkerMain()
{
    WinSock::WSADATA data;
    WinSock::WSAStartup(WinSock::MAKEWORD(1, 1), &data);
    SOCKET s = WinSock::socket(WinSock::AF_INET, WinSock::SOCK_STREAM, WinSock::IPPROTO_TCP);
    mSocket = s == WinSock::INVALID_SOCKET ? 0 : s;
    if (s == WinSock::INVALID_SOCKET)
        FinishWith(XFER_SOCKET_FAILED);
    WinSock::u_long nonBlocking = 1;
    WinSock::ioctlsocket(s, WinSock::FIONBIO, &nonBlocking);

    if (!mStop)
    {
        // A dotted address converts directly; only a name goes to the resolver, a blocking call
        // that mStop cannot interrupt.
        WinSock::u_long address = WinSock::inet_addr(mHost.c_str());
        if (address == WinSock::INADDR_NONE)
        {
            const WinSock::hostent* entry = WinSock::gethostbyname(mHost.c_str());
            if (entry != nullptr && entry->h_addr_list != nullptr &&
                entry->h_addr_list[0] != nullptr)
                address = *reinterpret_cast<const WinSock::u_long*>(entry->h_addr_list[0]);
        }
        if (address == WinSock::INADDR_NONE)
            FinishWith(XFER_HOST_UNKNOWN);
        else
        {
            WinSock::sockaddr_in target = {};
            target.sin_family = WinSock::AF_INET;
            target.sin_port = WinSock::htons(static_cast<WinSock::u_short>(mPort));
            target.sin_addr.s_addr = address;
            if (WinSock::connect(s, reinterpret_cast<const WinSock::sockaddr*>(&target),
                                 sizeof(target)) == WinSock::SOCKET_ERROR)
            {
                // A non-blocking connect normally reports WSAEWOULDBLOCK while it is under way.
                // The socket turning writable then means connected, and a failure shows up in the
                // except set.
                if (WinSock::WSAGetLastError() != WinSock::WSAEWOULDBLOCK)
                    FinishWith(XFER_CONNECT_FAILED);
                else
                    WaitSocketReady(false, true, XFER_CONNECT_FAILED);
            }

            // One send may take only part of the text; that part is erased and the loop continues
            // with the rest.
            while (!mRequest.empty() && !mStop)
            {
                WaitSocketReady(false, true);
                const int32_t length =
                    static_cast<int32_t>(std::min<size_t>(mRequest.size(), INT32_MAX));
                const int32_t sent = WinSock::send(s, mRequest.data(), length, 0);
                if (sent <= 0)
                    FinishWith(XFER_SEND_FAILED);
                else
                    mRequest.erase(0, static_cast<size_t>(sent));
            }

            if (!mStop)
                ReceiveResponse();
            mReceived.clear();
            mReceived.shrink_to_fit();
        }
    }

    WinSock::closesocket(s);
    mSocket = 0;
    WinSock::WSACleanup();
    // An abort outranks any earlier code. A result still at XFER_RUNNING means no step reported a
    // failure.
    if (mAborted)
        FinishWith(XFER_ABORTED);
    else if (mResult == XFER_RUNNING)
        mResult = XFER_COMPLETE;
    mThreadRunning = false;
    mBusy = false;
}

bool HTTPTransfer::WaitSocketReady(bool readable, bool writable, int32_t failure)
{
    // Counted anew for each call, so a long response may take more than mIdleTimeoutMs in total.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(mIdleTimeoutMs);
    const SOCKET s = static_cast<SOCKET>(mSocket);
    for (;;)
    {
        // A stop also returns true, so true alone does not prove the socket ready.
        if (mStop)
            return true;
        fd_set readSet;
        fd_set writeSet;
        fd_set exceptSet;
        FD_ZERO(&readSet);
        FD_ZERO(&writeSet);
        FD_ZERO(&exceptSet);
        if (readable)
            FD_SET(s, &readSet);
        if (writable)
            FD_SET(s, &writeSet);
        FD_SET(s, &exceptSet);
        timeval timeout = {0, kWaitSliceMs * 1000};
        if (WinSock::select(0, &readSet, &writeSet, &exceptSet, &timeout) ==
                WinSock::SOCKET_ERROR ||
            FD_ISSET(s, &exceptSet))
        {
            FinishWith(failure >= 0 ? failure : XFER_SOCKET_FAILED);
            return false;
        }
        if (FD_ISSET(s, &readSet) || FD_ISSET(s, &writeSet))
            return true;
        if (mStop)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
        {
            FinishWith(failure >= 0 ? failure : XFER_TIMED_OUT);
            return false;
        }
    }
}

void HTTPTransfer::LaunchWorker()
{
    mBusy = true;
    // A demo being played supplies the result (SyncDemoResult); nothing goes out.
    if (gVelaApp != nullptr && gVelaApp->mPlayingDemoBuffer)
        return;
    // The poll of another thread may clear the transfer, and so join the worker, as soon
    // as the worker has ended, before this thread has stored its handle.
    std::lock_guard<std::mutex> lock(mWorkerLock);
    // Assigning to a std::thread that is still joinable terminates the program.
    if (mWorker.joinable())
        mWorker.join();
    // Raised before the thread exists; a quick worker could otherwise clear it first and leave it
    // stuck at true.
    mThreadRunning = true;
    mWorker = std::thread(WorkerEntry, this);
}

} // namespace Vela
