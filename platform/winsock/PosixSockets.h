#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{

// The system's sockets under the Windows Sockets calls. Kept apart from WinSock.h, whose
// names the C library declares too. Failures return -1 (or false) and a Windows Sockets
// error code in `error`.
namespace PosixSockets
{

int OpenTcp(int32_t* error);
void Close(int fd);
bool SetNonBlocking(int fd, bool nonBlocking, int32_t* error);
// 0 when connected at once; -1 with WSAEWOULDBLOCK while a non-blocking connect goes on.
int Connect(int fd, uint32_t addressNetOrder, uint16_t portNetOrder, int32_t* error);
// Never raises a broken-pipe signal.
int64_t Send(int fd, const char* data, size_t length, int32_t* error);
int64_t Receive(int fd, char* data, size_t length, int32_t* error);
bool BytesReadable(int fd, uint32_t* count, int32_t* error);
// The error a non-blocking connect ended with, 0 when it succeeded.
int32_t PendingError(int fd);

struct PollEntry
{
    int fd = -1;
    bool wantRead = false;
    bool wantWrite = false;
    bool readable = false;
    bool writable = false;
    bool failed = false; // an error or hang-up is pending on the socket
    bool invalid = false;
};
// Waits up to `milliseconds` (-1: no limit); the count of entries with news, or -1.
int Poll(std::vector<PollEntry>& entries, int milliseconds, int32_t* error);

// A dotted IPv4 address, in network byte order; false when the text is not one.
bool ParseDotted(const char* text, uint32_t* addressNetOrder);
// The IPv4 addresses of a host name, in network byte order.
bool Resolve(const std::string& name, std::vector<uint32_t>* addresses, int32_t* error);

int32_t ErrorOfErrno(int errnoValue);

} // namespace PosixSockets
} // namespace Platform
