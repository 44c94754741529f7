#pragma once

#include <memory>
#include <string>

namespace Platform
{

// An exclusive lock on a file, held while the object lives. The kernel drops it with the
// process that holds it, however that process ends, so a killed copy leaves no stale lock.
class FileLock
{
public:
    enum class Result
    {
        kTaken,
        // Another process (or another lock of this process) holds it.
        kHeldElsewhere,
        // The file can neither be made nor opened, as in a read-only folder: nothing to
        // lock against.
        kUnavailable,
    };

    // Makes the file when it is missing.
    static Result Take(const std::string& path, std::unique_ptr<FileLock>* lock);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int descriptor) : mDescriptor(descriptor) {}
    int mDescriptor;
};

} // namespace Platform
