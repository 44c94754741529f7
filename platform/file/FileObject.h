#pragma once

#include "platform/process/KernelObject.h"

// An open file descriptor behind a HANDLE.
class FileObject : public KernelObject
{
public:
    explicit FileObject(int descriptor) : mDescriptor(descriptor) {}
    ~FileObject() override;

    int Descriptor() const { return mDescriptor; }

    // The open file behind a handle; null (with ERROR_INVALID_HANDLE) for anything else.
    static FileObject* FromHandle(HANDLE handle);

private:
    int mDescriptor;
};
