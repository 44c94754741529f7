/*
 * Runs a small server on its own thread, so a test can use a client against real sockets and then
 * look at what it sent. The test sets the mode and pieces, and the thread copies them under mLock
 * for each connection, reads the request, stores it and then plays the answer. Waits on sockets
 * are cut into 20 ms slices so that the thread soon sees mStop when the object is destroyed.
 */
#pragma once

// A scripted HTTP peer on 127.0.0.1 for tests: it accepts connections one at a time, reads
// a whole request (headers, then Content-Length bytes of body) and answers as told. Include
// it only where WinSock.h is not included: both name the system's socket calls.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer
{
public:
    // One piece of the answer, sent after a pause.
    struct Piece
    {
        std::string bytes;
        int32_t delayMs = 0;
    };
    enum class Mode
    {
        Answer,        // send the pieces, then close
        AnswerAndHang, // send the pieces, then keep the connection open
        Hang,          // read the request, then send nothing and keep the connection open
        CloseAtOnce,   // close as soon as the connection is accepted
    };

    LoopbackServer()
    {
        mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so servers in parallel tests don't collide;
        // getsockname below tells which one it was.
        address.sin_port = 0;
        const int yes = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        // The socket listens before the constructor returns, so a client may connect at once, even
        // if the thread has not run yet.
        if (::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(mListen, 8) != 0)
            std::abort();
        socklen_t size = sizeof(address);
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &size);
        mPort = ntohs(address.sin_port);
        // Started last, because Serve uses the listening socket from its first step.
        mThread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        // The flag must be set before the join, and the socket closed only after it, since the
        // thread still polls it. A pause before a piece is not cut short, so long delays hold up
        // the destructor.
        mStop = true;
        mThread.join();
        ::close(mListen);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t Port() const { return mPort; }
    // "127.0.0.1:port", as a transfer's URL or a reporting host.
    std::string HostAndPort() const { return "127.0.0.1:" + std::to_string(mPort); }

    // Takes effect for connections whose script has not been copied yet; one already being served
    // keeps its old script.
    void Answer(std::vector<Piece> pieces, Mode mode = Mode::Answer)
    {
        std::lock_guard<std::mutex> lock(mLock);
        mMode = mode;
        mPieces = std::move(pieces);
    }
    void Answer(const std::string& response) { Answer(std::vector<Piece>{{response, 0}}); }
    // The pause comes before each byte, so 500 bytes at 1 ms take at least half a second.
    void AnswerByteByByte(const std::string& response, int32_t delayMs = 1)
    {
        std::vector<Piece> pieces;
        for (char c : response)
            pieces.push_back({std::string(1, c), delayMs});
        Answer(std::move(pieces));
    }
    // The pieces stay as they were, so switching back to Answer sends them again.
    void SetMode(Mode mode)
    {
        std::lock_guard<std::mutex> lock(mLock);
        mMode = mode;
    }

    // The bytes of the first request received, waiting for it up to the time given.
    std::string WaitForRequest(int32_t timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(mLock);
        // The request is not removed, so later calls give the same one. When the time runs out the
        // result is an empty string.
        mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return !mRequests.empty(); });
        return mRequests.empty() ? std::string() : mRequests.front();
    }
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mRequests;
    }
    // Counts accepted connections, including those closed at once, which leave no entry in
    // Requests.
    int32_t Connections() const { return mConnections; }

private:
    static bool WaitFor(int fd, short events, int32_t milliseconds)
    {
        pollfd entry = {fd, events, 0};
        // A timeout and a poll error both give false. A hang-up gives true even though it was not
        // asked for, and the following recv then reports it.
        return ::poll(&entry, 1, milliseconds) > 0;
    }

    void Serve()
    {
        while (!mStop)
        {
            if (!WaitFor(mListen, POLLIN, 20))
                continue;
            const int peer = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0)
                continue;
            ++mConnections;
            Mode mode;
            std::vector<Piece> pieces;
            {
                // Copied so that the lock is not held while sending or sleeping, when the test may
                // want to set the next answer.
                std::lock_guard<std::mutex> lock(mLock);
                mode = mMode;
                pieces = mPieces;
            }
            if (mode != Mode::CloseAtOnce)
                ReadRequest(peer);
            if (mode == Mode::Answer || mode == Mode::AnswerAndHang)
            {
                for (const Piece& piece : pieces)
                {
                    if (piece.delayMs > 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(piece.delayMs));
                    // MSG_NOSIGNAL makes a client that has gone away show as an error here;
                    // otherwise SIGPIPE could end the whole test program.
                    if (::send(peer, piece.bytes.data(), piece.bytes.size(), MSG_NOSIGNAL) < 0)
                        break;
                }
            }
            if (mode == Mode::Hang || mode == Mode::AnswerAndHang)
            {
                while (!mStop)
                {
                    char byte;
                    // Bytes that still arrive are dropped; the loop ends when the client closes or
                    // the server stops.
                    if (WaitFor(peer, POLLIN, 20) && ::recv(peer, &byte, 1, 0) <= 0)
                        break;
                }
            }
            ::close(peer);
        }
    }

    void ReadRequest(int peer)
    {
        std::string request;
        // npos means that the end of the headers has not been seen yet, so the full length is
        // unknown.
        size_t expected = std::string::npos;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!mStop && std::chrono::steady_clock::now() < deadline)
        {
            if (expected != std::string::npos && request.size() >= expected)
                break;
            if (!WaitFor(peer, POLLIN, 20))
                continue;
            char data[4096];
            const ssize_t received = ::recv(peer, data, sizeof(data), 0);
            if (received <= 0)
                break;
            request.append(data, static_cast<size_t>(received));
            // The whole text so far is searched, so a blank line split over two reads is still
            // found.
            const size_t headerEnd = request.find("\r\n\r\n");
            if (expected == std::string::npos && headerEnd != std::string::npos)
            {
                size_t length = 0;
                const std::string name = "Content-Length: ";
                const size_t field = request.find(name);
                if (field != std::string::npos && field < headerEnd)
                    length = std::strtoul(request.c_str() + field + name.size(), nullptr, 10);
                // With the blank line at offset 60 and a Content-Length of 10, the request is
                // complete at 60 + 4 + 10 = 74 bytes. Without the field the body counts as empty.
                expected = headerEnd + 4 + length;
            }
        }
        // What has arrived is stored even when the client closed early or the deadline passed.
        // This happens before any answer is sent, so a client that has its answer can count on
        // finding its request here.
        std::lock_guard<std::mutex> lock(mLock);
        mRequests.push_back(request);
        mChanged.notify_all();
    }

    int mListen = -1;
    uint16_t mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int32_t> mConnections{0};
    // Guards mMode, mPieces and mRequests, which the test and the server thread share.
    std::mutex mLock;
    std::condition_variable mChanged;
    Mode mMode = Mode::Answer;
    std::vector<Piece> mPieces;
    std::vector<std::string> mRequests;
    std::thread mThread;
};
