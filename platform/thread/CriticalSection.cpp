/*
 * Builds the re-entrant lock on a std::recursive_mutex allocated on the heap and reached through
 * the untyped mLock. A section must be initialized before it is entered and deleted only when no
 * thread holds it.
 */
#include "platform/thread/CriticalSection.h"

#include <mutex>

namespace
{
std::recursive_mutex& LockOf(LPCRITICAL_SECTION section)
{
    return *static_cast<std::recursive_mutex*>(section->mLock);
}
} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    // Owned by the section until DeleteCriticalSection frees it.
    section->mLock = new std::recursive_mutex();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    delete static_cast<std::recursive_mutex*>(section->mLock);
    section->mLock = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    LockOf(section).lock();
}

void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    LockOf(section).unlock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    return LockOf(section).try_lock() ? TRUE : FALSE;
}
