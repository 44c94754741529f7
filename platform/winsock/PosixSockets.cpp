/*
 * Carries out TCP over IPv4 on the system's socket calls and turns their failures into Windows
 * Sockets codes. It keeps no state: the caller owns the descriptor from OpenTcp and hands it back
 * to Close. Failed system calls are translated from errno straight away, before another call can
 * overwrite it. A non-blocking connection goes through SetNonBlocking, Connect, Poll until the
 * socket is writable or failed, and then PendingError for the outcome.
 */
#include "platform/winsock/PosixSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform
{
namespace PosixSockets
{
namespace
{
// The Windows Sockets codes, without including its header here.
constexpr int32_t kInterrupted = 10004;
constexpr int32_t kBadHandle = 10009;
constexpr int32_t kAccess = 10013;
constexpr int32_t kFault = 10014;
constexpr int32_t kInvalid = 10022;
constexpr int32_t kTooManyFiles = 10024;
constexpr int32_t kWouldBlock = 10035;
constexpr int32_t kAlready = 10037;
constexpr int32_t kNotSocket = 10038;
constexpr int32_t kMessageSize = 10040;
constexpr int32_t kNoProtocol = 10043;
constexpr int32_t kNoFamily = 10047;
constexpr int32_t kAddressInUse = 10048;
constexpr int32_t kAddressNotAvailable = 10049;
constexpr int32_t kNetworkDown = 10050;
constexpr int32_t kNetworkUnreachable = 10051;
constexpr int32_t kConnectionAborted = 10053;
constexpr int32_t kConnectionReset = 10054;
constexpr int32_t kNoBuffers = 10055;
constexpr int32_t kConnected = 10056;
constexpr int32_t kNotConnected = 10057;
constexpr int32_t kShutDown = 10058;
constexpr int32_t kTimedOut = 10060;
constexpr int32_t kRefused = 10061;
constexpr int32_t kHostUnreachable = 10065;
// These last three come from name resolution in Resolve, not from errno.
constexpr int32_t kHostNotFound = 11001;
constexpr int32_t kTryAgain = 11002;
constexpr int32_t kNoData = 11004;

// Must directly follow the failed call, while errno is still its own. Callers that do not want the
// code may pass null.
void Fail(int32_t* error)
{
    if (error != nullptr)
        *error = ErrorOfErrno(errno);
}
} // namespace

// Also used for SO_ERROR values, where 0 means no error, hence the case for it. Values without a
// case of their own, EINVAL among them, become kInvalid.
int32_t ErrorOfErrno(int errnoValue)
{
    switch (errnoValue)
    {
        case 0:
            return 0;
        case EINTR:
            return kInterrupted;
        case EBADF:
            return kBadHandle;
        case EACCES:
        case EPERM:
            return kAccess;
        case EFAULT:
            return kFault;
        // The limit of the process and that of the whole system share one code.
        case EMFILE:
        case ENFILE:
            return kTooManyFiles;
        // A connect under way gives EINPROGRESS here, while Windows Sockets programs expect "would
        // block" for it, the same code as for a read or write that has to wait.
        case EAGAIN:
        case EINPROGRESS:
            return kWouldBlock;
        case EALREADY:
            return kAlready;
        case ENOTSOCK:
            return kNotSocket;
        case EMSGSIZE:
            return kMessageSize;
        case EPROTONOSUPPORT:
            return kNoProtocol;
        case EAFNOSUPPORT:
            return kNoFamily;
        case EADDRINUSE:
            return kAddressInUse;
        case EADDRNOTAVAIL:
            return kAddressNotAvailable;
        case ENETDOWN:
            return kNetworkDown;
        case ENETUNREACH:
            return kNetworkUnreachable;
        case ECONNABORTED:
            return kConnectionAborted;
        case ECONNRESET:
        // Sending on a connection the peer has closed gives EPIPE, which is reported as a reset.
        case EPIPE:
            return kConnectionReset;
        case ENOBUFS:
        case ENOMEM:
            return kNoBuffers;
        case EISCONN:
            return kConnected;
        case ENOTCONN:
            return kNotConnected;
        case ESHUTDOWN:
            return kShutDown;
        case ETIMEDOUT:
            return kTimedOut;
        case ECONNREFUSED:
            return kRefused;
        case EHOSTUNREACH:
            return kHostUnreachable;
        default:
            return kInvalid;
    }
}

int OpenTcp(int32_t* error)
{
    // SOCK_CLOEXEC keeps the descriptor from leaking into programs started with exec, where it
    // would hold the connection open.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        Fail(error);
    return fd;
}

void Close(int fd)
{
    ::close(fd);
}

bool SetNonBlocking(int fd, bool nonBlocking, int32_t* error)
{
    // The current flags are read first so that only O_NONBLOCK changes and the others survive.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 ||
        ::fcntl(fd, F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) < 0)
    {
        Fail(error);
        return false;
    }
    return true;
}

int Connect(int fd, uint32_t addressNetOrder, uint16_t portNetOrder, int32_t* error)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    // Port and address already arrive in network byte order and are stored as they are; another
    // htons would swap them back on a little-endian machine.
    address.sin_port = portNetOrder;
    address.sin_addr.s_addr = addressNetOrder;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return 0;
    Fail(error);
    return -1;
}

// May take fewer bytes than asked, above all on a non-blocking socket; the caller sends the rest
// from the returned count on.
int64_t Send(int fd, const char* data, size_t length, int32_t* error)
{
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which by default
    // ends the process.
    const ssize_t sent = ::send(fd, data, length, MSG_NOSIGNAL);
    if (sent < 0)
        Fail(error);
    return sent;
}

// A result of 0 for a non-zero length means the peer has closed its side. That is not a failure,
// and the error is left untouched.
int64_t Receive(int fd, char* data, size_t length, int32_t* error)
{
    const ssize_t received = ::recv(fd, data, length, 0);
    if (received < 0)
        Fail(error);
    return received;
}

// The count is written only on success; 0 means nothing is waiting at the moment.
bool BytesReadable(int fd, uint32_t* count, int32_t* error)
{
    int available = 0;
    if (::ioctl(fd, FIONREAD, &available) < 0)
    {
        Fail(error);
        return false;
    }
    *count = static_cast<uint32_t>(available);
    return true;
}

// Reading SO_ERROR also clears it, so a second call gives 0. It is 0 too while a connection is
// still being made, so ask only after Poll has reported the socket. If the query itself fails,
// that error is returned instead.
int32_t PendingError(int fd)
{
    int pending = 0;
    socklen_t size = sizeof(pending);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &size) < 0)
        return ErrorOfErrno(errno);
    return ErrorOfErrno(pending);
}

int Poll(std::vector<PollEntry>& entries, int milliseconds, int32_t* error)
{
    std::vector<pollfd> fds(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        fds[i].fd = entries[i].fd;
        // An entry that wants neither still gets errors, hang-ups and invalid descriptors, which
        // the system reports unasked.
        fds[i].events = static_cast<short>((entries[i].wantRead ? POLLIN : 0) |
                                           (entries[i].wantWrite ? POLLOUT : 0));
    }
    int ready;
    // A signal may interrupt the wait; that is not passed on as an error, and the wait is begun
    // again.
    do
        ready = ::poll(fds.data(), fds.size(), milliseconds);
    while (ready < 0 && errno == EINTR);
    if (ready < 0)
    {
        Fail(error);
        return -1;
    }
    // All four result flags are rewritten for each entry, so after a time-out, with ready at 0,
    // nothing from an earlier call remains. When the poll fails they are left alone.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const short events = fds[i].revents;
        // A hang-up counts as readable so that the caller goes on to receive the remaining data
        // and then the 0 that marks the end. POLLIN with POLLHUP therefore sets both readable and
        // failed.
        entries[i].readable = (events & (POLLIN | POLLHUP)) != 0;
        entries[i].writable = (events & POLLOUT) != 0;
        entries[i].failed = (events & (POLLERR | POLLHUP)) != 0;
        entries[i].invalid = (events & POLLNVAL) != 0;
    }
    return ready;
}

bool ParseDotted(const char* text, uint32_t* addressNetOrder)
{
    in_addr address = {};
    if (::inet_aton(text, &address) == 0)
        return false;
    *addressNetOrder = address.s_addr;
    return true;
}

// Blocks until the resolver answers. Addresses are appended in the order the resolver gives them.
bool Resolve(const std::string& name, std::vector<uint32_t>* addresses, int32_t* error)
{
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (result != 0)
    {
        // getaddrinfo returns its own codes instead of setting errno, so Fail cannot be used here.
        // Only a temporary failure and a name without addresses are told apart; the rest count as
        // host not found.
        if (error != nullptr)
            *error = result == EAI_AGAIN    ? kTryAgain
                     : result == EAI_NODATA ? kNoData
                                            : kHostNotFound;
        return false;
    }
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
    {
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in))
            addresses->push_back(
                reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
    }
    ::freeaddrinfo(found);
    // The lookup can succeed without yielding a usable IPv4 entry, which is reported as a name
    // without data.
    if (addresses->empty())
    {
        if (error != nullptr)
            *error = kNoData;
        return false;
    }
    return true;
}

} // namespace PosixSockets
} // namespace Platform
