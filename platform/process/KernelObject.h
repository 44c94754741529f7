#pragma once

#include "platform/Types.h"

// Base of every object handed out behind a HANDLE (open files, searches, and the objects
// of other areas). Live objects are tracked so that a stale or foreign handle is refused
// rather than followed.
class KernelObject
{
public:
    KernelObject();
    virtual ~KernelObject();
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    HANDLE Handle() { return static_cast<HANDLE>(this); }

    // The live object behind a handle, or null.
    static KernelObject* FromHandle(HANDLE handle);

    // Looks the handle up and deletes its object; false for an unknown handle.
    static bool Close(HANDLE handle);
};
