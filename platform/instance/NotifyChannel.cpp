/*
 * Passes registered window messages between processes over Unix sockets, one socket file per name.
 * Register hands out a number and tries to become the listener for the name; Broadcast turns a
 * number back into its name and sends that with the two parameters. One thread runs Serve, which
 * polls the sockets and lets Receive check each packet and post the message to this process's
 * windows. mMutex guards the tables both sides use, and a pipe wakes the thread when a listener is
 * added or Reset wants it to end.
 */
#include "platform/instance/NotifyChannel.h"

#include "platform/instance/RuntimeDirectory.h"
#include "platform/window/Broadcast.h"

#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform
{
namespace
{
// A packet is these 4 bytes, a 4-byte name length, the name, then wParam and lParam in 8 bytes
// each; a 5-letter name makes 4 + 4 + 5 + 16 = 29 bytes.
constexpr char kMagic[4] = {'V', 'N', 'T', '1'};
constexpr size_t kLongestName = 255;
constexpr int kReadTimeoutMs = 1000;

bool MakeAddress(const std::string& path, sockaddr_un* address)
{
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

int Connect(const std::string& path)
{
    sockaddr_un address;
    if (!MakeAddress(path, &address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// Lowest byte first: 0x1234 in 4 bytes becomes 34 12 00 00. GetInt reads the same order.
void PutInt(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t GetInt(const uint8_t* data, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(data[i]) << (8 * i);
    return value;
}

// Reads exactly `size` bytes, giving up after a quiet second.
bool ReadAll(int fd, uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        pollfd wait = {fd, POLLIN, 0};
        if (poll(&wait, 1, kReadTimeoutMs) <= 0)
            return false;
        const ssize_t got = read(fd, data + done, size - done);
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}
} // namespace

NotifyChannel& NotifyChannel::Instance()
{
    static NotifyChannel* instance = new NotifyChannel();
    return *instance;
}

std::string NotifyChannel::Key(const std::string& name)
{
    std::string key = name;
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

UINT NotifyChannel::Register(const std::string& name)
{
    const std::string key = Key(name);
    UINT message = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mMessages.find(key);
        if (found != mMessages.end())
            return found->second;
        // Numbers run from 0xC000 to 0xFFFF, room for 16384 names; after that a new name gets 0,
        // while known ones are still found above.
        if (mNextMessage > 0xFFFF)
            return 0;
        message = mNextMessage++;
        mMessages[key] = message;
    }
    // Listen locks mMutex itself, so it must be called after the block above has let go of it.
    Listen(key);
    return message;
}

void NotifyChannel::Listen(const std::string& key)
{
    const std::string folder = RuntimeDirectory::Path();
    if (folder.empty())
        return;
    const std::string path = folder + "/" + RuntimeDirectory::FileNameFor("notify-", key, ".sock");
    sockaddr_un address;
    if (!MakeAddress(path, &address))
        return;
    // A successful connect proves a live listener. That process sees the probe as a connection
    // closed without data, which fails in ReadAll and is dropped.
    const int existing = Connect(path);
    if (existing >= 0)
    {
        close(existing); // an earlier process listens for this name
        return;
    }
    unlink(path.c_str()); // left behind by a process that ended without cleaning up
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 8) != 0)
    {
        close(fd);
        return;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mListeners.push_back({key, path, fd});
    // The first listener starts the thread; later ones wake it, since a poll already under way
    // does not cover the new socket.
    if (!mThread.joinable())
    {
        if (pipe2(mWake, O_CLOEXEC) != 0)
            return;
        mThread = std::thread([this] { Serve(); });
    }
    else
    {
        const char wake = 'w';
        (void)!write(mWake[1], &wake, 1);
    }
}

void NotifyChannel::Serve()
{
    for (;;)
    {
        // Rebuilt each round under the lock, so listeners added meanwhile are picked up; poll
        // itself runs unlocked, or Register and Broadcast would have to wait for traffic.
        std::vector<pollfd> waits;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            waits.push_back({mWake[0], POLLIN, 0});
            for (const Listener& listener : mListeners)
                waits.push_back({listener.fd, POLLIN, 0});
        }
        if (poll(waits.data(), waits.size(), -1) < 0)
            continue;
        if (waits[0].revents != 0)
        {
            char command = 0;
            if (read(mWake[0], &command, 1) == 1 && command == 'q')
                return;
        }
        for (size_t i = 1; i < waits.size(); ++i)
        {
            if (waits[i].revents & POLLIN)
                Receive(waits[i].fd);
        }
    }
}

void NotifyChannel::Receive(int listenFd)
{
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    ucred peer = {};
    socklen_t length = sizeof(peer);
    const bool sameUser =
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
    uint8_t header[8];
    std::string name;
    uint8_t parameters[16];
    bool ok = sameUser && ReadAll(fd, header, sizeof(header)) &&
              std::memcmp(header, kMagic, sizeof(kMagic)) == 0;
    if (ok)
    {
        const uint64_t nameLength = GetInt(header + 4, 4);
        // Checked before the resize, so the length in a packet cannot make the name grow past 255
        // bytes.
        ok = nameLength > 0 && nameLength <= kLongestName;
        if (ok)
        {
            name.resize(nameLength);
            ok = ReadAll(fd, reinterpret_cast<uint8_t*>(&name[0]), nameLength) &&
                 ReadAll(fd, parameters, sizeof(parameters));
        }
    }
    close(fd);
    if (!ok)
        return;
    UINT message = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Numbers depend on the order of registration in each process, so the packet carries the
        // name and the number is looked up here: the sender's 0xC000 may be 0xC001 in this
        // process.
        auto found = mMessages.find(Key(name));
        if (found == mMessages.end())
            return; // only names this process registered itself
        message = found->second;
    }
    PostToTopLevelWindows(message, static_cast<WPARAM>(GetInt(parameters, 8)),
                          static_cast<LPARAM>(GetInt(parameters + 8, 8)));
}

void NotifyChannel::Broadcast(UINT message, WPARAM wParam, LPARAM lParam)
{
    std::string key;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const auto& entry : mMessages)
        {
            if (entry.second == message)
                key = entry.first;
        }
        for (const Listener& listener : mListeners)
        {
            if (listener.name == key)
                return; // we are the listening process: our windows already have it
        }
    }
    if (key.empty())
        return;
    const std::string folder = RuntimeDirectory::Path();
    if (folder.empty())
        return;
    const int fd = Connect(folder + "/" + RuntimeDirectory::FileNameFor("notify-", key, ".sock"));
    if (fd < 0)
        return;
    std::vector<uint8_t> packet(kMagic, kMagic + sizeof(kMagic));
    PutInt(packet, key.size(), 4);
    packet.insert(packet.end(), key.begin(), key.end());
    PutInt(packet, static_cast<uint64_t>(wParam), 8);
    PutInt(packet, static_cast<uint64_t>(lParam), 8);
    size_t done = 0;
    while (done < packet.size())
    {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that could
        // end the process. send may take only part of the packet, hence the loop.
        const ssize_t sent = send(fd, packet.data() + done, packet.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
            break;
        done += static_cast<size_t>(sent);
    }
    close(fd);
}

void NotifyChannel::Reset()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mThread.joinable())
        {
            const char quit = 'q';
            (void)!write(mWake[1], &quit, 1);
            // Moved out so that join runs without mMutex: Serve takes the lock on its way to the
            // next poll, and holding it here could hang both. It also leaves mThread not joinable,
            // so a later Listen starts a new thread.
            thread = std::move(mThread);
        }
    }
    if (thread.joinable())
        thread.join();
    // The sockets are closed only after the thread has ended, as until then it may be polling
    // them.
    std::lock_guard<std::mutex> lock(mMutex);
    for (const Listener& listener : mListeners)
    {
        close(listener.fd);
        unlink(listener.path.c_str());
    }
    mListeners.clear();
    mMessages.clear();
    mNextMessage = 0xC000;
    for (int& fd : mWake)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

} // namespace Platform
