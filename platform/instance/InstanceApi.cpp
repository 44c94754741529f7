/*
 * Offers Windows-style mutex and message registration calls on top of NamedMutex and
 * NotifyChannel, reporting failures through the last error.
 */
#include "platform/instance/InstanceApi.h"

#include "platform/instance/NamedMutex.h"
#include "platform/instance/NotifyChannel.h"
#include "platform/process/LastError.h"

HANDLE CreateMutexA(LPVOID /*attributes*/, BOOL initialOwner, LPCSTR name)
{
    bool existed = false;
    Platform::NamedMutex* mutex = Platform::NamedMutex::Open(name, initialOwner != FALSE, &existed);
    // Set on success too: the handle is returned either way, so only this value tells the caller
    // that the mutex already existed.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return mutex->Handle();
}

BOOL ReleaseMutex(HANDLE handle)
{
    // A handle to another kind of kernel object gives null here.
    auto* mutex = dynamic_cast<Platform::NamedMutex*>(KernelObject::FromHandle(handle));
    if (mutex == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!mutex->Release())
    {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

UINT RegisterWindowMessageA(LPCSTR name)
{
    if (name == nullptr || name[0] == '\0')
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Platform::NotifyChannel::Instance().Register(name);
}
