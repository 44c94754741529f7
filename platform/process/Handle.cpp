/*
 * Closes a handle through KernelObject and turns a refusal into the last error code.
 */
#include "platform/process/Handle.h"

#include "platform/process/KernelObject.h"
#include "platform/process/LastError.h"

BOOL CloseHandle(HANDLE handle)
{
    if (!KernelObject::Close(handle))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
