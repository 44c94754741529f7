/*
 * Ties the descriptor's lifetime to its object, and tells file handles from other kernel objects
 * by their dynamic type.
 */
#include "platform/file/FileObject.h"

#include "platform/process/LastError.h"

#include <unistd.h>

FileObject::~FileObject()
{
    close(mDescriptor);
}

FileObject* FileObject::FromHandle(HANDLE handle)
{
    FileObject* file = dynamic_cast<FileObject*>(KernelObject::FromHandle(handle));
    if (file == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return file;
}
