#pragma once

// Windows Sockets 1.1: TCP over IPv4 with non-blocking sockets and select.
//
// The names live in namespace WinSock because the C library already declares select,
// fd_set and timeval for every program; a file that uses sockets brings the names it needs
// in with using-declarations. The FD_ macros are replaced by the ones for this fd_set.

#include "platform/Types.h"

#include <cstdint>
// Included first so that its macros, replaced below, are never defined again after them.
#include <sys/select.h>

#undef FD_SETSIZE
#undef FD_ZERO
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET

namespace WinSock
{

typedef uintptr_t SOCKET;
typedef uint16_t u_short;
typedef uint32_t u_long;
typedef uint32_t u_int;

constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
constexpr int32_t SOCKET_ERROR = -1;

constexpr int32_t AF_INET = 2;
constexpr int32_t SOCK_STREAM = 1;
constexpr int32_t IPPROTO_TCP = 6;
constexpr u_long INADDR_NONE = 0xFFFFFFFF;
constexpr u_long INADDR_ANY = 0;
constexpr u_long INADDR_LOOPBACK = 0x7F000001;

// ioctlsocket commands.
constexpr long FIONBIO = static_cast<long>(0x8004667Eu);
constexpr long FIONREAD = 0x4004667F;

constexpr WORD MAKEWORD(BYTE low, BYTE high)
{
    return static_cast<WORD>(low | (high << 8));
}

constexpr int32_t WSADESCRIPTION_LEN = 256;
constexpr int32_t WSASYS_STATUS_LEN = 128;

struct WSADATA
{
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    uint16_t iMaxSockets;
    uint16_t iMaxUdpDg;
    char* lpVendorInfo;
};
typedef WSADATA* LPWSADATA;

struct in_addr
{
    u_long s_addr; // network byte order
};

struct sockaddr
{
    u_short sa_family;
    char sa_data[14];
};

struct sockaddr_in
{
    int16_t sin_family;
    u_short sin_port; // network byte order
    in_addr sin_addr;
    char sin_zero[8];
};

struct hostent
{
    char* h_name;
    char** h_aliases;
    int16_t h_addrtype;
    int16_t h_length;
    char** h_addr_list; // addresses in network byte order, ended by a null entry
};

constexpr int32_t FD_SETSIZE = 64;

// A list of sockets, as Windows Sockets keeps it (not a bit mask).
struct fd_set
{
    u_int fd_count;
    SOCKET fd_array[FD_SETSIZE];
};

struct timeval
{
    int32_t tv_sec;
    int32_t tv_usec;
};

// Error codes.
constexpr int32_t WSAEINTR = 10004;
constexpr int32_t WSAEBADF = 10009;
constexpr int32_t WSAEACCES = 10013;
constexpr int32_t WSAEFAULT = 10014;
constexpr int32_t WSAEINVAL = 10022;
constexpr int32_t WSAEMFILE = 10024;
constexpr int32_t WSAEWOULDBLOCK = 10035;
constexpr int32_t WSAEINPROGRESS = 10036;
constexpr int32_t WSAEALREADY = 10037;
constexpr int32_t WSAENOTSOCK = 10038;
constexpr int32_t WSAEMSGSIZE = 10040;
constexpr int32_t WSAEPROTONOSUPPORT = 10043;
constexpr int32_t WSAEAFNOSUPPORT = 10047;
constexpr int32_t WSAEADDRINUSE = 10048;
constexpr int32_t WSAEADDRNOTAVAIL = 10049;
constexpr int32_t WSAENETDOWN = 10050;
constexpr int32_t WSAENETUNREACH = 10051;
constexpr int32_t WSAECONNABORTED = 10053;
constexpr int32_t WSAECONNRESET = 10054;
constexpr int32_t WSAENOBUFS = 10055;
constexpr int32_t WSAEISCONN = 10056;
constexpr int32_t WSAENOTCONN = 10057;
constexpr int32_t WSAESHUTDOWN = 10058;
constexpr int32_t WSAETIMEDOUT = 10060;
constexpr int32_t WSAECONNREFUSED = 10061;
constexpr int32_t WSAEHOSTUNREACH = 10065;
constexpr int32_t WSASYSNOTREADY = 10091;
constexpr int32_t WSAVERNOTSUPPORTED = 10092;
constexpr int32_t WSANOTINITIALISED = 10093;
constexpr int32_t WSAHOST_NOT_FOUND = 11001;
constexpr int32_t WSATRY_AGAIN = 11002;
constexpr int32_t WSANO_DATA = 11004;

// Starts the library for the caller; every successful start needs its own cleanup, and
// sockets can be made only while at least one start is in force.
int32_t WSAStartup(WORD versionRequested, LPWSADATA data);
int32_t WSACleanup();
// The calling thread's last socket error.
int32_t WSAGetLastError();
void WSASetLastError(int32_t error);

SOCKET socket(int32_t family, int32_t type, int32_t protocol);
int32_t closesocket(SOCKET s);
int32_t ioctlsocket(SOCKET s, long command, u_long* argument);
// A non-blocking socket answers WSAEWOULDBLOCK while the connection is being made; select
// then reports it writable once made, or in the exception set when it failed.
int32_t connect(SOCKET s, const sockaddr* address, int32_t length);
int32_t send(SOCKET s, const char* data, int32_t length, int32_t flags);
int32_t recv(SOCKET s, char* data, int32_t length, int32_t flags);
// The first argument is ignored, as on Windows. A null time-out waits without limit.
int32_t select(int32_t ignored, fd_set* readable, fd_set* writable, fd_set* exceptional,
               const timeval* timeout);

// A dotted IPv4 address in network byte order, INADDR_NONE when the text is not one.
u_long inet_addr(const char* text);
// The entry lives in storage of the calling thread until its next call; null when the
// name does not resolve (WSAGetLastError tells why).
hostent* gethostbyname(const char* name);

u_short htons(u_short value);
u_long htonl(u_long value);
u_short ntohs(u_short value);
u_long ntohl(u_long value);

void FdSetAdd(SOCKET s, fd_set* set);
void FdSetRemove(SOCKET s, fd_set* set);
int32_t WSAFDIsSet(SOCKET s, fd_set* set);

} // namespace WinSock

#define FD_SETSIZE WinSock::FD_SETSIZE
#define FD_ZERO(set) (static_cast<WinSock::fd_set*>(set)->fd_count = 0)
#define FD_SET(s, set) WinSock::FdSetAdd((s), (set))
#define FD_CLR(s, set) WinSock::FdSetRemove((s), (set))
#define FD_ISSET(s, set) WinSock::WSAFDIsSet((s), (set))
