/*
 * Keeps each shared record's count in step with the handles that point at it. Constructors and
 * assignments count a record up, and Release, which the destructor and the assignments also go
 * through, counts it down. The record itself is not freed here.
 */
#include "framework/graphics/SharedImageRef.h"

#include "framework/app/VelaAppBase.h"
#include "framework/graphics/Image.h"

namespace Vela
{

SharedImageRef::SharedImageRef(SharedImage* sharedImage) : mSharedImage(sharedImage)
{
    if (mSharedImage)
        ++mSharedImage->mRefCount;
}

// The copy only borrows an unshared image: mOwnsUnshared stays false, so its Release does not
// delete it.
SharedImageRef::SharedImageRef(const SharedImageRef& other)
    : mSharedImage(other.mSharedImage), mUnsharedImage(other.mUnsharedImage)
{
    if (mSharedImage)
        ++mSharedImage->mRefCount;
}

SharedImageRef::~SharedImageRef()
{
    Release();
}

SharedImageRef& SharedImageRef::operator=(const SharedImageRef& other)
{
    if (this == &other)
        return *this;
    // Count the new record first so that self-sharing never drops it to zero.
    SharedImage* sharedImage = other.mSharedImage;
    if (sharedImage)
        ++sharedImage->mRefCount;
    Release();
    mSharedImage = sharedImage;
    return *this;
}

SharedImageRef& SharedImageRef::operator=(SharedImage* sharedImage)
{
    // Reassigning the record already held at count 1 goes 1, 2, 1, so the purge flag is not
    // raised.
    if (sharedImage)
        ++sharedImage->mRefCount;
    Release();
    mSharedImage = sharedImage;
    return *this;
}

SharedImageRef& SharedImageRef::operator=(Image* image)
{
    Release();
    mUnsharedImage = image;
    return *this;
}

void SharedImageRef::Release()
{
    if (mOwnsUnshared)
        delete mUnsharedImage;
    mUnsharedImage = nullptr;
    if (mSharedImage)
    {
        // Without an application object the count still drops, but nothing is flagged.
        if (--mSharedImage->mRefCount == 0 && gVelaApp)
            gVelaApp->mSharedImagesChanged = true;
    }
    mSharedImage = nullptr;
}

Image* SharedImageRef::GetImage() const
{
    return mSharedImage ? mSharedImage->mImage : nullptr;
}

} // namespace Vela
