#pragma once

#include "platform/Types.h"

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform
{

// Carries registered messages broadcast in one process to the first process of the user that
// registered the same message name. That process listens on a socket of the runtime folder;
// it takes messages only from the same user and only for names it registered itself.
class NotifyChannel
{
public:
    static NotifyChannel& Instance();

    // Returns the number of the name (the same for the same name, any case).
    UINT Register(const std::string& name);
    // Sends a registered message to the process listening for its name, unless that is us.
    void Broadcast(UINT message, WPARAM wParam, LPARAM lParam);
    // Stops listening and removes the sockets; for tests.
    void Reset();

private:
    struct Listener
    {
        std::string name;
        std::string path;
        int fd;
    };

    void Listen(const std::string& name);
    void Serve();
    void Receive(int listenFd);
    static std::string Key(const std::string& name);

    std::mutex mMutex;
    std::map<std::string, UINT> mMessages; // by upper-case name
    UINT mNextMessage = 0xC000;
    std::vector<Listener> mListeners;
    std::thread mThread;
    int mWake[2] = {-1, -1};
};

} // namespace Platform
