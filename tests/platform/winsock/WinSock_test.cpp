/*
 * Checks the WinSock layer from the caller's side: counted start-up and clean-up, dotted
 * addresses, a refused non-blocking connect and host lookup through a hook. Tests that need the
 * library start it themselves, and the fixture takes back the starts that remain and then expects
 * no open socket.
 */
#include "platform/winsock/WinSock.h"
#include "platform/winsock/WinSockHooks.h"

#include <gtest/gtest.h>

namespace
{

// The C library declares some of these names too; these declarations take precedence here.
using namespace WinSock;
using WinSock::fd_set;
using WinSock::timeval;
using WinSock::u_long;

class WinSockTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // WSACleanup gives 0 for each start still outstanding and SOCKET_ERROR once none is left,
        // which ends the loop, so a test may end without its own clean-up.
        while (WSACleanup() == 0)
        {
        }
        EXPECT_EQ(Platform::OpenSocketCount(), 0);
    }
};

TEST_F(WinSockTest, SocketsNeedAStartedLibrary)
{
    // These calls must come before the first successful WSAStartup, since they check the state
    // without one.
    EXPECT_EQ(WinSock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);

    WSADATA data;
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 0), &data), WSAVERNOTSUPPORTED);
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
    const SOCKET s = WinSock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(s, INVALID_SOCKET);
    EXPECT_NE(s, 0u);
    EXPECT_EQ(closesocket(s), 0);
    // Closing the same handle twice must fail, not report success again.
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(WSACleanup(), 0);
}

TEST_F(WinSockTest, ReadsDottedAddresses)
{
    // The first part lands in the lowest byte: 127 is 0x7F and 1 is 0x01, giving 0x0100007F.
    EXPECT_EQ(WinSock::inet_addr("127.0.0.1"), 0x0100007Fu);
    EXPECT_EQ(WinSock::inet_addr("10.1.2.3"), 0x0302010Au);
    EXPECT_EQ(WinSock::inet_addr("reports.example"), INADDR_NONE);
    EXPECT_EQ(WinSock::inet_addr(""), INADDR_NONE);
    EXPECT_EQ(WinSock::inet_addr("1.2.3.256"), INADDR_NONE);
    EXPECT_EQ(WinSock::htons(0x1F90), 0x901F);
}

TEST_F(WinSockTest, RefusedConnectShowsInTheExceptionSetOnly)
{
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    const SOCKET s = WinSock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long nonBlocking = 1;
    ASSERT_EQ(ioctlsocket(s, FIONBIO, &nonBlocking), 0);
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    target.sin_port = WinSock::htons(1); // nothing listens there
    target.sin_addr.s_addr = WinSock::inet_addr("127.0.0.1");
    const int32_t connected =
        WinSock::connect(s, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    // The refusal may arrive after connect returns or at once, so both courses are accepted.
    if (connected == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK)
    {
        fd_set writable;
        fd_set failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        const timeval timeout = {2, 0};
        // The result counts ready sockets over the sets, so 1 means that only the exception set
        // kept s.
        EXPECT_EQ(WinSock::select(0, nullptr, &writable, &failed, &timeout), 1);
        EXPECT_FALSE(FD_ISSET(s, &writable));
        EXPECT_TRUE(FD_ISSET(s, &failed));
    }
    else
    {
        EXPECT_EQ(connected, SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    }
    closesocket(s);
}

TEST_F(WinSockTest, HostNamesResolveThroughTheHook)
{
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    Platform::SetHostLookupHook(
        [](const std::string& name, std::vector<uint32_t>* addresses)
        {
            if (name != "known.test")
                return false;
            addresses->push_back(0x0302010A);
            addresses->push_back(0x0100007F);
            return true;
        });
    const hostent* entry = WinSock::gethostbyname("known.test");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->h_length, 4);
    EXPECT_EQ(*reinterpret_cast<const u_long*>(entry->h_addr_list[0]), 0x0302010Au);
    EXPECT_EQ(*reinterpret_cast<const u_long*>(entry->h_addr_list[1]), 0x0100007Fu);
    // A null pointer ends the address list after the two the hook gave.
    EXPECT_EQ(entry->h_addr_list[2], nullptr);
    EXPECT_EQ(WinSock::gethostbyname("unknown.test"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
    // The hook outlives the test body, so it is taken out again.
    Platform::SetHostLookupHook(nullptr);
}

} // namespace
