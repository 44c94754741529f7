/*
 * Runs HTTP transfers against a loopback server and checks the final result and the body.
 * SendRawRequest starts a transfer that a worker carries out, and the tests poll PollResult until
 * it stops saying XFER_RUNNING, then take the content. The cases cover parsing of addresses and
 * responses, failed connections, timeouts, cancelling and clearing from another thread. The last
 * test uses a demo buffer: result changes are recorded in it and then played back without a
 * connection, matched by transfer id.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/debug/DemoStreamLink.h"
#include "framework/debug/HTTPTransfer.h"
#include "platform/winsock/WinSockHooks.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace Vela
{
namespace
{

using Clock = std::chrono::steady_clock;
using Piece = LoopbackServer::Piece;

// Sent as it stands; the address given to SendRawRequest decides where it goes, whatever the Host
// line says.
const std::string kRequest = "GET / HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";

// What a finished transfer left behind, and how long it took as seen by the polling side.
struct Outcome
{
    int32_t result = XFER_RUNNING;
    std::string content;
    int64_t milliseconds = 0;
};

// Polls as the crash progress window does, until the result is final.
Outcome RunToEnd(HTTPTransfer& transfer, int32_t limitMs = 5000)
{
    const Clock::time_point start = Clock::now();
    Outcome outcome;
    // The result is stored before the time is checked, so a transfer that outlasts the limit comes
    // back as XFER_RUNNING and fails the comparison instead of hanging the test.
    while ((outcome.result = transfer.PollResult()) == XFER_RUNNING &&
           Clock::now() - start < std::chrono::milliseconds(limitMs))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    outcome.milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    outcome.content = transfer.GetContent();
    return outcome;
}

// One complete request and answer. The server must have been told its answer before, since the
// transfer connects right away.
Outcome Exchange(LoopbackServer& server, HTTPTransfer& transfer)
{
    transfer.SendRawRequest(server.HostAndPort(), kRequest);
    return RunToEnd(transfer);
}

TEST(HTTPTransfer, SplitsUrls)
{
    struct Case
    {
        const char* url;
        const char* scheme;
        const char* host;
        int32_t port;
        const char* path;
    };
    // Without a port 80 is used and without a path "/". A colon with nothing behind it gives port
    // 0, and so does 99999, which is above the highest port 65535.
    const Case cases[] = {
        {"http://reports.example:8080/upload/here", "http", "reports.example", 8080,
         "/upload/here"},
        {"reports.example", "", "reports.example", 80, "/"},
        {"reports.example:", "", "reports.example", 0, "/"},
        {"10.1.2.3:99999", "", "10.1.2.3", 0, "/"},
    };
    for (const Case& c : cases)
    {
        HTTPTransfer transfer;
        transfer.ParseUrl(c.url);
        EXPECT_EQ(transfer.mScheme, c.scheme) << c.url;
        EXPECT_EQ(transfer.mHost, c.host) << c.url;
        EXPECT_EQ(transfer.mPort, c.port) << c.url;
        EXPECT_EQ(transfer.mPath, c.path) << c.url;
        // Parsing alone already sets the running state, before any connection exists.
        EXPECT_EQ(transfer.PollResult(), XFER_RUNNING);
        // Clearing and preparing each take an id.
        const int32_t before = transfer.mTransferId;
        transfer.ParseUrl(c.url);
        EXPECT_EQ(transfer.mTransferId, before + 2);
    }
}

// The server keeps the connection open after its answer, so the transfer has to stop by itself
// once the five announced bytes are there.
TEST(HTTPTransfer, LengthEndsTheBodyWithoutWaitingForTheClose)
{
    LoopbackServer server;
    server.Answer({{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 0}},
                  LoopbackServer::Mode::AnswerAndHang);
    HTTPTransfer transfer;
    const Outcome outcome = Exchange(server, transfer);
    EXPECT_EQ(outcome.result, XFER_COMPLETE);
    EXPECT_EQ(outcome.content, "hello");
    EXPECT_LT(outcome.milliseconds, 2000);
    EXPECT_EQ(server.WaitForRequest(), kRequest);
}

// One answer of the server with the result and body it must lead to. The name is printed when a
// check fails.
struct ResponseCase
{
    const char* name;
    std::string response;
    int32_t result;
    std::string content;
    bool byteByByte; // small enough to be sent one byte per packet too
};

TEST(HTTPTransfer, ReadsResponsesWholeAndByteByByte)
{
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    const std::string chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    // Bodies are kept for successful answers only, so 404 and 302 give an empty content. Chunk
    // sizes are hex: "a" announces ten bytes, and chunks of 3 and 2 join to "abcde". A size with
    // an extension counts as the end of the body. Nine hex digits do not fit 32 bits and FFFFFFFF
    // is -1 as a signed number, so both are refused, as is a length of 99999999999. The last three
    // cases exceed the limits on headers and on a single line.
    const ResponseCase cases[] = {
        {"length", ok + "Content-Length: 5\r\n\r\nhello", XFER_COMPLETE, "hello", true},
        {"until close", ok + "\r\nall of it", XFER_COMPLETE, "all of it", true},
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nbad", XFER_STATUS_404, "",
         true},
        {"302", "HTTP/1.1 302 Found\r\n\r\nelsewhere", XFER_STATUS_OTHER, "", true},
        {"no status line", "Content-Length: 2\r\n\r\nok", XFER_COMPLETE, "ok", true},
        {"short status line", "HTTP/1.1\r\n\r\nx", XFER_STATUS_OTHER, "", true},
        {"chunked", chunked + "5\r\nhello\r\n0\r\n\r\n", XFER_COMPLETE, "hello", true},
        {"two chunks", chunked + "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", XFER_COMPLETE, "abcde", true},
        {"hex size", chunked + "a\r\n0123456789\r\n0\r\n\r\n", XFER_COMPLETE, "0123456789", true},
        {"extension ends the body", chunked + "5;x=1\r\nhello\r\n0\r\n\r\n", XFER_COMPLETE, "",
         true},
        {"other coding read as chunked",
         ok + "Transfer-Encoding: gzip\r\n\r\n3\r\nabc\r\n0\r\n\r\n", XFER_COMPLETE, "abc", true},
        {"identity", ok + "Transfer-Encoding: identity\r\n\r\n3\r\nabc", XFER_COMPLETE, "3\r\nabc",
         true},
        {"chunk size overflows", chunked + "123456789\r\nx", XFER_BAD_RESPONSE, "", true},
        {"chunk size negative", chunked + "FFFFFFFF\r\nx", XFER_BAD_RESPONSE, "", true},
        {"length too large", ok + "Content-Length: 99999999999\r\n\r\nx", XFER_BAD_RESPONSE, "",
         true},
        {"header too large", ok + "X-Big: " + std::string(70000, 'a') + "\r\n\r\n",
         XFER_BAD_RESPONSE, "", false},
        {"header line never ends", ok + std::string(70000, 'b'), XFER_BAD_RESPONSE, "", false},
        {"chunk line never ends", chunked + std::string(5000, '1'), XFER_BAD_RESPONSE, "", false},
    };
    for (const ResponseCase& c : cases)
    {
        // Sending single bytes splits status line, headers and chunk sizes at all possible places,
        // and the outcome must not depend on that.
        for (bool byteByByte : {false, true})
        {
            if (byteByByte && !c.byteByByte)
                continue;
            // Server and transfer are new for each pass, so no bytes or results of the case before
            // can be left over.
            LoopbackServer server;
            if (byteByByte)
                server.AnswerByteByByte(c.response, 0);
            else
                server.Answer(c.response);
            HTTPTransfer transfer;
            const Outcome outcome = Exchange(server, transfer);
            EXPECT_EQ(outcome.result, c.result) << c.name << (byteByByte ? " (bytes)" : "");
            EXPECT_EQ(outcome.content, c.content) << c.name << (byteByByte ? " (bytes)" : "");
        }
    }
}

// A connection closed without a single byte is no error: with no header and no length, the close
// ends an empty body.
TEST(HTTPTransfer, PeerClosingAtOnceGivesAnEmptyCompleteTransfer)
{
    LoopbackServer server;
    server.SetMode(LoopbackServer::Mode::CloseAtOnce);
    HTTPTransfer transfer;
    const Outcome outcome = Exchange(server, transfer);
    EXPECT_EQ(outcome.result, XFER_COMPLETE);
    EXPECT_EQ(outcome.content, "");
}

TEST(HTTPTransfer, RefusedAndUnresolvedConnectionsFail)
{
    uint16_t freePort;
    {
        // The port was free a moment ago and nobody listens there once the server is gone, so
        // connecting is refused.
        LoopbackServer gone;
        freePort = gone.Port();
    }
    HTTPTransfer transfer;
    transfer.SendRawRequest("127.0.0.1:" + std::to_string(freePort), kRequest);
    EXPECT_EQ(RunToEnd(transfer).result, XFER_CONNECT_FAILED);

    LoopbackServer server;
    server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi");
    // Takes the place of the system's name lookup, so the test needs no network. One name leads to
    // the loopback address, and others fail as unknown.
    Platform::SetHostLookupHook(
        [](const std::string& name, std::vector<uint32_t>* addresses)
        {
            if (name != "reports.test")
                return false;
            addresses->push_back(0x0100007F); // 127.0.0.1 in network order
            return true;
        });
    // The same object is used for all requests here, so a new request must replace the failed
    // result of the one before.
    transfer.SendRawRequest("nowhere.test", kRequest);
    EXPECT_EQ(RunToEnd(transfer).result, XFER_HOST_UNKNOWN);
    // This address equals INADDR_NONE, the value inet_addr returns for text it cannot read, and is
    // therefore reported as an unknown host.
    transfer.SendRawRequest("255.255.255.255", kRequest);
    EXPECT_EQ(RunToEnd(transfer).result, XFER_HOST_UNKNOWN);
    transfer.SendRawRequest("http://reports.test:" + std::to_string(server.Port()) + "/x",
                            kRequest);
    const Outcome named = RunToEnd(transfer);
    // The hook applies to the whole process and is removed before other tests look up names.
    Platform::SetHostLookupHook(nullptr);
    EXPECT_EQ(named.result, XFER_COMPLETE);
    EXPECT_EQ(named.content, "hi");
}

TEST(HTTPTransfer, AnUploadEndingAtOnceIsClearedByThePollingThread)
{
    uint16_t freePort;
    {
        LoopbackServer gone;
        freePort = gone.Port();
    }
    HTTPTransfer transfer;
    // Which thread gets ahead differs from run to run, so several rounds make it likelier that
    // both orders occur.
    for (int32_t round = 0; round < 20; ++round)
    {
        // As the crash window runs it: the upload starts on a thread of its own, the
        // refused connection ends its worker at once, and the window's poll clears the
        // failed transfer, maybe before the upload thread is done starting the worker.
        std::thread upload(
            [&] { transfer.SendRawRequest("127.0.0.1:" + std::to_string(freePort), kRequest); });
        // Idle counts as not finished here: the first polls may come before the upload thread has
        // started anything.
        int32_t result = XFER_IDLE;
        const Clock::time_point start = Clock::now();
        while (((result = transfer.PollResult()) == XFER_IDLE || result == XFER_RUNNING) &&
               Clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        EXPECT_EQ(result, XFER_CONNECT_FAILED) << round;
        // Comes before the join on purpose, so that clearing can overlap with the end of
        // SendRawRequest on the other thread.
        transfer.Clear();
        upload.join();
    }
    EXPECT_EQ(transfer.PollResult(), XFER_IDLE);
    EXPECT_EQ(Platform::OpenSocketCount(), 0);
}

TEST(HTTPTransfer, HangingPeerTimesOutAndCancelEndsAtOnce)
{
    LoopbackServer server;
    server.SetMode(LoopbackServer::Mode::Hang);
    HTTPTransfer transfer;
    // Short, so that the silent server leads to a timeout within the test's own limit.
    transfer.mIdleTimeoutMs = 300;
    const Outcome timedOut = Exchange(server, transfer);
    EXPECT_EQ(timedOut.result, XFER_TIMED_OUT);
    EXPECT_LT(timedOut.milliseconds, 2000);

    // Now far longer than the test may take, so that the end can come from Cancel alone.
    transfer.mIdleTimeoutMs = 30000;
    transfer.SendRawRequest(server.HostAndPort(), kRequest);
    // Once the server has the request, the short sleep lets the worker settle into waiting for the
    // answer. Cancel must interrupt that wait, hence the limit of 500 ms.
    ASSERT_FALSE(server.WaitForRequest().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(transfer.PollResult(), XFER_RUNNING);
    transfer.Cancel();
    const Outcome cancelled = RunToEnd(transfer);
    EXPECT_EQ(cancelled.result, XFER_ABORTED);
    EXPECT_LT(cancelled.milliseconds, 500);

    // Clearing waits for nothing once the worker is gone; every socket was closed.
    const Clock::time_point start = Clock::now();
    transfer.Clear();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(transfer.PollResult(), XFER_IDLE);
    EXPECT_EQ(Platform::OpenSocketCount(), 0);
}

// A demo stream whose records all fall on the current update: a 4-bit timing header, the
// kind bit and the command number.
class FakeDemoLink : public DemoStreamLink
{
public:
    explicit FakeDemoLink(VelaAppBase* app) : mApp(app) {}

    void WriteTimingBlock() override { mApp->mDemoBuffer.WriteBits(0, 4); }
    // Reads the next header only after the last record was consumed. Until then it returns true
    // again and leaves the buffer alone, so several transfers can look at the same pending record.
    bool ReadTimingBlock() override
    {
        if (mConsumed)
        {
            // Five bits are the timing header and the kind bit. With fewer left the demo is at its
            // end.
            if (mApp->mDemoBuffer.GetReadBitPos() + 5 > mApp->mDemoBuffer.GetDataBitSize())
                return false;
            mApp->mDemoBuffer.ReadBits(4, false);
            mShort = mApp->mDemoBuffer.ReadBits(1, false) == 1;
            // The kind bit decides the width of the command number: one bit for a short command,
            // five for the others.
            mCommand = mApp->mDemoBuffer.ReadBits(mShort ? 1 : 5, false);
            mConsumed = false;
        }
        return true;
    }
    bool PendingIsShortCommand() override { return mShort; }
    int32_t PendingCommand() override { return mCommand; }
    // Sets the flag and reads nothing. Whoever takes a record must have read its data first, or
    // the next header would be read from the middle of it.
    void ConsumePendingRecord() override { mConsumed = true; }
    void WriteDemoFile() override {}

private:
    VelaAppBase* mApp;
    // True at the start, so that the first call reads a header.
    bool mConsumed = true;
    bool mShort = false;
    int32_t mCommand = 0;
};

class HTTPTransferDemo : public ::testing::Test
{
protected:
    void SetUp() override { SetDemoStreamLink(&mLink); }
    void TearDown() override { SetDemoStreamLink(nullptr); }

    // Declared before the link, which is given its address.
    VelaAppBase mApp;
    FakeDemoLink mLink{&mApp};
};

TEST_F(HTTPTransferDemo, RecordsEachResultChangeAndReplaysItWithoutConnecting)
{
    LoopbackServer server;
    const std::string body(40000, 'z');
    // Longer than a demo string may be, to show that the transfer keeps all of it while the record
    // is cut.
    server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 40000\r\n\r\n" + body);
    mApp.mRecordingDemoBuffer = true;
    HTTPTransfer transfer;
    transfer.SendRawRequest(server.HostAndPort(), kRequest);
    const int32_t id = transfer.mTransferId;
    const Outcome outcome = RunToEnd(transfer);
    // One more poll with an unchanged result, which must not add a record.
    transfer.PollResult();
    mApp.mRecordingDemoBuffer = false;
    ASSERT_EQ(outcome.result, XFER_COMPLETE);
    ASSERT_EQ(outcome.content.size(), body.size());

    // Two records: running with no body, then complete with the body cut to what a demo
    // string can carry.
    Buffer& demo = mApp.mDemoBuffer;
    // Reads the demo in the order a record is laid out: timing, kind bit, command number, transfer
    // id, result and body. AtEnd then proves that nothing else was recorded.
    demo.SeekFront();
    for (int32_t expected : {XFER_RUNNING, XFER_COMPLETE})
    {
        EXPECT_EQ(demo.ReadBits(4, false), 0);
        EXPECT_EQ(demo.ReadBits(1, false), 0);
        EXPECT_EQ(demo.ReadBits(5, false), HTTPTransfer::DemoCommandHttpResult);
        EXPECT_EQ(demo.ReadLong(), id);
        EXPECT_EQ(demo.ReadByte(), expected);
        EXPECT_EQ(demo.ReadString(),
                  expected == XFER_RUNNING ? "" : body.substr(0, Buffer::kMaxStringLength));
    }
    EXPECT_TRUE(demo.AtEnd());

    // Played back: the records arrive for the transfer with the same id; a record of
    // another transfer stays pending for it.
    HTTPTransfer replay;
    replay.Clear();
    // The id the coming request will have: clearing and preparing take one each, so it is two
    // further on. The records need it before the request is sent.
    const int32_t replayId = replay.mTransferId + 2;
    Buffer stream;
    // The record of the other transfer comes first and so blocks the one meant for this transfer.
    for (int32_t recordId : {replayId + 100, replayId})
    {
        stream.WriteBits(0, 4);
        stream.WriteBits(0, 1);
        stream.WriteBits(HTTPTransfer::DemoCommandHttpResult, 5);
        stream.WriteLong(recordId);
        stream.WriteByte(XFER_STATUS_404);
        stream.WriteString("recorded");
    }
    mApp.mDemoBuffer = stream;
    mApp.mDemoBuffer.SeekFront();
    mApp.mPlayingDemoBuffer = true;
    // The server still runs and would accept, so an unchanged count at the end shows that playback
    // opened no connection.
    const int32_t connectionsBefore = server.Connections();
    replay.SendRawRequest(server.HostAndPort(), kRequest);
    ASSERT_EQ(replay.mTransferId, replayId);
    // Polled twice, because looking at the other transfer's record must neither consume it nor
    // move the read position.
    EXPECT_EQ(replay.PollResult(), XFER_RUNNING);
    EXPECT_EQ(replay.PollResult(), XFER_RUNNING);
    // The other transfer takes its record.
    EXPECT_EQ(mApp.mDemoBuffer.ReadLong(), replayId + 100);
    mApp.mDemoBuffer.ReadByte();
    mApp.mDemoBuffer.ReadString();
    mLink.ConsumePendingRecord();
    EXPECT_EQ(replay.PollResult(), XFER_STATUS_404);
    EXPECT_EQ(replay.GetContent(), "recorded");
    mApp.mPlayingDemoBuffer = false;
    EXPECT_EQ(server.Connections(), connectionsBefore);
}

} // namespace
} // namespace Vela
