/*
 * Emulates the Winsock 1.1 calls for IPv4 TCP over the system's own sockets. A process-wide table
 * maps the handles callers hold to system descriptors, and most calls look the handle up, copy its
 * state out and hand the descriptor to PosixSockets with the table's mutex released. Failures
 * leave their code in a per-thread error that WSAGetLastError reads. WSAStartup must succeed
 * before socket or gethostbyname will work. A non-blocking connect is marked in the table, and
 * select later reports how it ended and clears the mark.
 */
#include "platform/winsock/WinSock.h"

#include "platform/winsock/PosixSockets.h"
#include "platform/winsock/WinSockHooks.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace PosixSockets = Platform::PosixSockets;

namespace WinSock
{
namespace
{
struct SocketState
{
    int fd = -1;
    bool connecting = false; // a non-blocking connect has not been seen to end yet
};

// Handles are small numbers of our own, never 0, as on Windows.
class SocketTable
{
public:
    std::mutex mutex;
    // Guarded by mutex, as are the fields below; an entry lives from socket() to closesocket().
    std::map<SOCKET, SocketState> sockets;
    SOCKET nextHandle = 0x100;
    int32_t started = 0;
    Platform::HostLookupHook lookupHook;
};

SocketTable& Table()
{
    // Allocated once and not deleted, so code that runs during static destruction at exit can
    // still use the table.
    static SocketTable* table = new SocketTable();
    return *table;
}

// Per thread, so a failing call on one thread cannot overwrite the error another is about to read.
thread_local int32_t lastError = 0;

// Storage of gethostbyname, one per thread.
struct HostEntryStorage
{
    std::string name;
    std::vector<u_long> addresses;
    std::vector<char*> addressList;
    char* noAliases = nullptr;
    // Points into the members above, so it holds only until the next successful look-up on the
    // same thread.
    hostent entry = {};
};
thread_local HostEntryStorage hostStorage;

// Copies the state out so that the caller can block in a system call without holding the mutex. A
// change to the copy does not reach the table: whoever changes connecting must find the entry
// again under the lock.
bool FindSocket(SOCKET s, SocketState* state)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    auto found = Table().sockets.find(s);
    if (found == Table().sockets.end())
        return false;
    *state = found->second;
    return true;
}

// Lets a call record its error and return in one statement. It takes no lock, so it may be used
// while the table's mutex is held.
int32_t Failed(int32_t error)
{
    lastError = error;
    return SOCKET_ERROR;
}

bool Contains(const fd_set* set, SOCKET s)
{
    if (set == nullptr)
        return false;
    // The count comes from the caller's struct; capping it keeps the search inside fd_array.
    const u_int count = std::min<u_int>(set->fd_count, FD_SETSIZE);
    return std::find(set->fd_array, set->fd_array + count, s) != set->fd_array + count;
}

// Overwrites the caller's set with the ready sockets, so all tests against its old contents must
// be done before.
void Keep(fd_set* set, const std::vector<SOCKET>& ready)
{
    if (set == nullptr)
        return;
    set->fd_count = 0;
    for (SOCKET s : ready)
        FdSetAdd(s, set);
}
} // namespace

int32_t WSAStartup(WORD versionRequested, LPWSADATA data)
{
    if (data == nullptr)
        return WSAEFAULT;
    // Version 1.1 or later is what is offered; anything older is not.
    const BYTE major = static_cast<BYTE>(versionRequested & 0xFF);
    const BYTE minor = static_cast<BYTE>(versionRequested >> 8);
    std::memset(data, 0, sizeof(*data));
    // Filled in before the version test, so a refused caller can still read what is offered. A
    // request of 0x0001 (1.0) is refused; 0x0202 (2.2) is accepted but gets 1.1.
    data->wHighVersion = MAKEWORD(1, 1);
    if (major < 1 || (major == 1 && minor < 1))
        return WSAVERNOTSUPPORTED;
    data->wVersion = MAKEWORD(1, 1);
    std::strcpy(data->szDescription, "Sockets over the system's TCP/IP");
    std::strcpy(data->szSystemStatus, "Running");
    data->iMaxSockets = 1024;
    data->iMaxUdpDg = 65467;
    std::lock_guard<std::mutex> lock(Table().mutex);
    // Counts successful starts; each needs its own WSACleanup, and socket() works while the count
    // is above 0.
    ++Table().started;
    return 0;
}

int32_t WSACleanup()
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    if (Table().started == 0)
        return Failed(WSANOTINITIALISED);
    --Table().started;
    return 0;
}

int32_t WSAGetLastError()
{
    return lastError;
}

void WSASetLastError(int32_t error)
{
    lastError = error;
}

SOCKET socket(int32_t family, int32_t type, int32_t protocol)
{
    {
        std::lock_guard<std::mutex> lock(Table().mutex);
        if (Table().started == 0)
        {
            lastError = WSANOTINITIALISED;
            return INVALID_SOCKET;
        }
    }
    if (family != AF_INET)
    {
        lastError = WSAEAFNOSUPPORT;
        return INVALID_SOCKET;
    }
    if (type != SOCK_STREAM || (protocol != 0 && protocol != IPPROTO_TCP))
    {
        lastError = WSAEPROTONOSUPPORT;
        return INVALID_SOCKET;
    }
    int32_t error = 0;
    const int fd = PosixSockets::OpenTcp(&error);
    if (fd < 0)
    {
        lastError = error;
        return INVALID_SOCKET;
    }
    std::lock_guard<std::mutex> lock(Table().mutex);
    const SOCKET handle = Table().nextHandle;
    // Numbers run 0x100, 0x104, 0x108 and are not given out again after a close, so a stale handle
    // is not found instead of reaching a newer socket.
    Table().nextHandle += 4;
    SocketState state;
    state.fd = fd;
    Table().sockets[handle] = state;
    return handle;
}

int32_t closesocket(SOCKET s)
{
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(Table().mutex);
        auto found = Table().sockets.find(s);
        if (found == Table().sockets.end())
            return Failed(WSAENOTSOCK);
        fd = found->second.fd;
        // The entry goes before the descriptor is closed. The system may reuse the number at once,
        // and a handle still in the table would then lead to someone else's descriptor.
        Table().sockets.erase(found);
    }
    PosixSockets::Close(fd);
    return 0;
}

int32_t ioctlsocket(SOCKET s, long command, u_long* argument)
{
    SocketState state;
    if (!FindSocket(s, &state))
        return Failed(WSAENOTSOCK);
    if (argument == nullptr)
        return Failed(WSAEFAULT);
    int32_t error = 0;
    if (command == FIONBIO)
    {
        if (!PosixSockets::SetNonBlocking(state.fd, *argument != 0, &error))
            return Failed(error);
        return 0;
    }
    if (command == FIONREAD)
    {
        uint32_t count = 0;
        if (!PosixSockets::BytesReadable(state.fd, &count, &error))
            return Failed(error);
        *argument = count;
        return 0;
    }
    return Failed(WSAEINVAL);
}

int32_t connect(SOCKET s, const sockaddr* address, int32_t length)
{
    SocketState state;
    if (!FindSocket(s, &state))
        return Failed(WSAENOTSOCK);
    if (address == nullptr || length < static_cast<int32_t>(sizeof(sockaddr_in)))
        return Failed(WSAEFAULT);
    sockaddr_in target;
    // Copied rather than cast, as the caller's sockaddr need not be aligned or typed as a
    // sockaddr_in.
    std::memcpy(&target, address, sizeof(target));
    if (target.sin_family != AF_INET)
        return Failed(WSAEAFNOSUPPORT);
    int32_t error = 0;
    if (PosixSockets::Connect(state.fd, target.sin_addr.s_addr, target.sin_port, &error) == 0)
        return 0;
    // The connect goes on in the background. The mark is set in the table, not in the local copy,
    // and only if the socket was not closed meanwhile. The caller still gets SOCKET_ERROR and
    // waits with select.
    if (error == WSAEWOULDBLOCK)
    {
        std::lock_guard<std::mutex> lock(Table().mutex);
        auto found = Table().sockets.find(s);
        if (found != Table().sockets.end())
            found->second.connecting = true;
    }
    return Failed(error);
}

int32_t send(SOCKET s, const char* data, int32_t length, int32_t /*flags*/)
{
    SocketState state;
    if (!FindSocket(s, &state))
        return Failed(WSAENOTSOCK);
    if (length < 0 || (data == nullptr && length > 0))
        return Failed(WSAEFAULT);
    int32_t error = 0;
    const int64_t sent = PosixSockets::Send(state.fd, data, static_cast<size_t>(length), &error);
    if (sent < 0)
        return Failed(error);
    return static_cast<int32_t>(sent);
}

int32_t recv(SOCKET s, char* data, int32_t length, int32_t /*flags*/)
{
    SocketState state;
    if (!FindSocket(s, &state))
        return Failed(WSAENOTSOCK);
    if (length < 0 || (data == nullptr && length > 0))
        return Failed(WSAEFAULT);
    int32_t error = 0;
    const int64_t received =
        PosixSockets::Receive(state.fd, data, static_cast<size_t>(length), &error);
    if (received < 0)
        return Failed(error);
    return static_cast<int32_t>(received);
}

// Merges the three sets into one poll entry per socket, waits, then sorts the results back into
// the sets. Any error returns before the sets are touched; a timeout empties them and returns 0.
int32_t select(int32_t /*ignored*/, fd_set* readable, fd_set* writable, fd_set* exceptional,
               const timeval* timeout)
{
    // Every socket named in any of the sets, once.
    std::vector<SOCKET> handles;
    for (const fd_set* set : {readable, writable, exceptional})
    {
        if (set == nullptr)
            continue;
        if (set->fd_count > FD_SETSIZE)
            return Failed(WSAEINVAL);
        for (u_int i = 0; i < set->fd_count; ++i)
        {
            if (std::find(handles.begin(), handles.end(), set->fd_array[i]) == handles.end())
                handles.push_back(set->fd_array[i]);
        }
    }
    if (handles.empty())
        return Failed(WSAEINVAL);
    // Both vectors run parallel to handles: index i is the same socket in all three.
    std::vector<SocketState> states(handles.size());
    std::vector<PosixSockets::PollEntry> entries(handles.size());
    for (size_t i = 0; i < handles.size(); ++i)
    {
        if (!FindSocket(handles[i], &states[i]))
            return Failed(WSAENOTSOCK);
        entries[i].fd = states[i].fd;
        entries[i].wantRead = Contains(readable, handles[i]);
        // A connect in progress ends in the write set or the exception set.
        entries[i].wantWrite = Contains(writable, handles[i]) ||
                               (states[i].connecting && Contains(exceptional, handles[i]));
    }
    // Without a timeout this stays -1, which means no limit, as in poll().
    int milliseconds = -1;
    if (timeout != nullptr)
    {
        if (timeout->tv_sec < 0 || timeout->tv_usec < 0)
            return Failed(WSAEINVAL);
        // Microseconds are rounded up so that a short wait does not become a busy poll: 1 gives 1
        // ms, 0 stays 0, and 2 s with 1500 us gives 2002 ms. The 64-bit sum is capped to fit an
        // int.
        const int64_t total = static_cast<int64_t>(timeout->tv_sec) * 1000 +
                              (static_cast<int64_t>(timeout->tv_usec) + 999) / 1000;
        milliseconds = static_cast<int>(std::min<int64_t>(total, INT32_MAX));
    }
    int32_t error = 0;
    if (PosixSockets::Poll(entries, milliseconds, &error) < 0)
        return Failed(error);

    std::vector<SOCKET> readyRead;
    std::vector<SOCKET> readyWrite;
    std::vector<SOCKET> readyExcept;
    for (size_t i = 0; i < handles.size(); ++i)
    {
        const PosixSockets::PollEntry& entry = entries[i];
        bool canRead = entry.readable;
        bool canWrite = entry.writable;
        bool exception = false;
        // Clearing the mark makes the next select treat the socket as an ordinary one, so a failed
        // connect is reported as an exception here once.
        if (states[i].connecting && (entry.writable || entry.failed))
        {
            // The connect has ended: writable when it succeeded, an exception when not.
            const int32_t pending = PosixSockets::PendingError(entry.fd);
            std::lock_guard<std::mutex> lock(Table().mutex);
            auto found = Table().sockets.find(handles[i]);
            if (found != Table().sockets.end())
                found->second.connecting = false;
            canWrite = pending == 0;
            canRead = canRead && pending == 0;
            exception = pending != 0;
        }
        else if (states[i].connecting)
        {
            // While the connect is still running, whatever poll says about reading or writing is
            // held back.
            canRead = false;
            canWrite = false;
        }
        else if (entry.failed)
        {
            // A reset connection shows as readable; the read then reports the error.
            canRead = canRead || entry.wantRead;
            canWrite = canWrite || entry.wantWrite;
        }
        if (entry.invalid)
            exception = true;
        // Each result is checked against the caller's set again, since a connecting socket may
        // have been polled for writing only on behalf of the exception set.
        if (canRead && Contains(readable, handles[i]))
            readyRead.push_back(handles[i]);
        if (canWrite && Contains(writable, handles[i]))
            readyWrite.push_back(handles[i]);
        if (exception && Contains(exceptional, handles[i]))
            readyExcept.push_back(handles[i]);
    }
    Keep(readable, readyRead);
    Keep(writable, readyWrite);
    Keep(exceptional, readyExcept);
    // A socket ready in two sets counts twice.
    return static_cast<int32_t>(readyRead.size() + readyWrite.size() + readyExcept.size());
}

u_long inet_addr(const char* text)
{
    if (text == nullptr)
        return INADDR_NONE;
    uint32_t address = 0;
    if (!PosixSockets::ParseDotted(text, &address))
        return INADDR_NONE;
    return address;
}

hostent* gethostbyname(const char* name)
{
    if (name == nullptr)
    {
        lastError = WSAEFAULT;
        return nullptr;
    }
    std::vector<uint32_t> addresses;
    // Stands when a hook fails, as the hook has no way to give an error of its own.
    int32_t error = WSAHOST_NOT_FOUND;
    Platform::HostLookupHook hook;
    {
        std::lock_guard<std::mutex> lock(Table().mutex);
        if (Table().started == 0)
        {
            lastError = WSANOTINITIALISED;
            return nullptr;
        }
        // Copied so that it runs without the mutex: a hook may then call back into these
        // functions, and may be replaced while it runs.
        hook = Table().lookupHook;
    }
    // A hook that returns true but gives no address counts as not found.
    const bool found = hook ? hook(name, &addresses) && !addresses.empty()
                            : PosixSockets::Resolve(name, &addresses, &error);
    if (!found)
    {
        lastError = error;
        return nullptr;
    }
    HostEntryStorage& storage = hostStorage;
    storage.name = name;
    // All addresses are in place before pointers to them are taken; adding more afterwards could
    // move them and leave the list dangling.
    storage.addresses.assign(addresses.begin(), addresses.end());
    storage.addressList.clear();
    for (u_long& address : storage.addresses)
        storage.addressList.push_back(reinterpret_cast<char*>(&address));
    storage.addressList.push_back(nullptr);
    storage.entry.h_name = storage.name.data();
    storage.entry.h_aliases = &storage.noAliases;
    storage.entry.h_addrtype = AF_INET;
    storage.entry.h_length = 4;
    storage.entry.h_addr_list = storage.addressList.data();
    return &storage.entry;
}

u_short htons(u_short value)
{
    // 0x1234 becomes 0x3412; the cast drops the bits shifted above 16. The swap is unconditional,
    // so it presumes a little-endian machine.
    return static_cast<u_short>((value >> 8) | (value << 8));
}

u_long htonl(u_long value)
{
    // Reverses the four bytes: 0x11223344 becomes 0x44332211.
    return ((value & 0xFF) << 24) | ((value & 0xFF00) << 8) | ((value >> 8) & 0xFF00) |
           (value >> 24);
}

u_short ntohs(u_short value)
{
    // Swapping twice restores the value, so one function serves both directions.
    return htons(value);
}

u_long ntohl(u_long value)
{
    return htonl(value);
}

void FdSetAdd(SOCKET s, fd_set* set)
{
    // A duplicate or a full set is ignored without any sign to the caller.
    if (set == nullptr || Contains(set, s) || set->fd_count >= FD_SETSIZE)
        return;
    set->fd_array[set->fd_count++] = s;
}

void FdSetRemove(SOCKET s, fd_set* set)
{
    if (set == nullptr)
        return;
    const u_int count = std::min<u_int>(set->fd_count, FD_SETSIZE);
    // Closes the gap by moving later entries down: 0x100, 0x104, 0x108 without 0x104 leaves 0x100,
    // 0x108 and a count of 2.
    SOCKET* end = std::remove(set->fd_array, set->fd_array + count, s);
    set->fd_count = static_cast<u_int>(end - set->fd_array);
}

int32_t WSAFDIsSet(SOCKET s, fd_set* set)
{
    return Contains(set, s) ? 1 : 0;
}

} // namespace WinSock

namespace Platform
{

void SetHostLookupHook(HostLookupHook hook)
{
    std::lock_guard<std::mutex> lock(WinSock::Table().mutex);
    // A look-up already under way finishes with its own copy of the former hook.
    WinSock::Table().lookupHook = std::move(hook);
}

int32_t OpenSocketCount()
{
    std::lock_guard<std::mutex> lock(WinSock::Table().mutex);
    return static_cast<int32_t>(WinSock::Table().sockets.size());
}

} // namespace Platform
