#pragma once

#include "platform/process/KernelObject.h"

#include <memory>
#include <string>

namespace Platform
{

// A handle to a mutex. A named one exists across processes as an exclusive lock on a file of
// the runtime folder, held for all handles of the name in this process.
class NamedMutex : public KernelObject
{
public:
    struct Lock;

    // `existed` tells whether another handle (here or in another process) had the name already.
    static NamedMutex* Open(const char* name, bool initialOwner, bool* existed);
    ~NamedMutex() override;

    bool Release();

private:
    NamedMutex(std::shared_ptr<Lock> lock, bool owner);

    std::shared_ptr<Lock> mLock;
    bool mOwner;
};

} // namespace Platform
