#pragma once

#include "platform/thread/CriticalSection.h"

namespace Vela
{

// Owns one re-entrant lock for its lifetime.
class CriticalSection
{
public:
    CRITICAL_SECTION mCriticalSection;

    CriticalSection() { InitializeCriticalSection(&mCriticalSection); }
    ~CriticalSection() { DeleteCriticalSection(&mCriticalSection); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
};

// Holds a lock for the length of a scope.
class CritSectGuard
{
public:
    explicit CritSectGuard(CRITICAL_SECTION* section) : mSection(section)
    {
        EnterCriticalSection(mSection);
    }
    explicit CritSectGuard(CriticalSection& section) : CritSectGuard(&section.mCriticalSection) {}
    ~CritSectGuard() { LeaveCriticalSection(mSection); }
    CritSectGuard(const CritSectGuard&) = delete;
    CritSectGuard& operator=(const CritSectGuard&) = delete;

private:
    CRITICAL_SECTION* mSection;
};

} // namespace Vela
