#include "platform/instance/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Platform
{

FileLock::Result FileLock::Take(const std::string& path, std::unique_ptr<FileLock>* lock)
{
    lock->reset();
    int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A lock file left by a copy that could write the folder still locks in one that cannot.
    if (descriptor < 0)
        descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return Result::kUnavailable;
    // flock locks belong to the open file, so a second open in this process is refused too.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        // Only a lock held by another says another copy runs; a file system without locks
        // has nothing to lock against.
        const bool held = errno == EWOULDBLOCK;
        close(descriptor);
        return held ? Result::kHeldElsewhere : Result::kUnavailable;
    }
    lock->reset(new FileLock(descriptor));
    return Result::kTaken;
}

FileLock::~FileLock()
{
    flock(mDescriptor, LOCK_UN);
    close(mDescriptor);
}

} // namespace Platform
