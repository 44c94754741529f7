/*
 * Lets processes of one user share mutex names by taking flock on a file per name. Open first
 * looks in a table of weak pointers, under gLocksMutex, and only then tries the file; the Lock it
 * finds or makes is shared by the handles of the name, and the last one to go frees the file.
 * Ownership is a flag in each handle, apart from the file lock, which only marks the name as in
 * use.
 */
#include "platform/instance/NamedMutex.h"

#include "platform/instance/RuntimeDirectory.h"

#include <cctype>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace Platform
{

struct NamedMutex::Lock
{
    int fd = -1;
    ~Lock()
    {
        if (fd >= 0)
        {
            flock(fd, LOCK_UN);
            close(fd);
        }
    }
};

namespace
{
std::mutex gLocksMutex;

std::map<std::string, std::weak_ptr<NamedMutex::Lock>>& Locks()
{
    static auto* locks = new std::map<std::string, std::weak_ptr<NamedMutex::Lock>>();
    return *locks;
}

std::string Key(const std::string& name)
{
    std::string key = name;
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}
} // namespace

NamedMutex::NamedMutex(std::shared_ptr<Lock> lock, bool owner)
    : mLock(std::move(lock)), mOwner(owner)
{
}

NamedMutex::~NamedMutex() = default;

NamedMutex* NamedMutex::Open(const char* name, bool initialOwner, bool* existed)
{
    *existed = false;
    if (name == nullptr)
        return new NamedMutex(nullptr, initialOwner);
    std::lock_guard<std::mutex> guard(gLocksMutex);
    const std::string key = Key(name);
    // flock treats two opens of one file as rivals even within a process, so a name held here must
    // be found before the file is tried; otherwise it would look held elsewhere.
    std::shared_ptr<Lock> lock = Locks()[key].lock();
    if (lock)
    {
        *existed = true;
        return new NamedMutex(lock, false);
    }
    lock = std::make_shared<Lock>();
    const std::string folder = RuntimeDirectory::Path();
    // Without a folder, or when open fails, fd stays -1 and the name is known in this process
    // only.
    if (!folder.empty())
    {
        const std::string path =
            folder + "/" + RuntimeDirectory::FileNameFor("mutex-", key, ".lock");
        lock->fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lock->fd >= 0 && flock(lock->fd, LOCK_EX | LOCK_NB) != 0)
        {
            // Another process holds the name: the mutex exists there and this handle owns nothing.
            *existed = true;
            return new NamedMutex(nullptr, false);
        }
    }
    Locks()[key] = lock;
    return new NamedMutex(lock, initialOwner);
}

// Gives up ownership only: the file stays locked and the name in use. A second call returns false.
bool NamedMutex::Release()
{
    if (!mOwner)
        return false;
    mOwner = false;
    return true;
}

} // namespace Platform
