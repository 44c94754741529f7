#pragma once

#include "framework/graphics/SharedImage.h"

namespace Vela
{

class Image;

// A counted handle on a shared image record, or a plain image that is not
// shared. Releasing the last reference only flags the application to purge.
class SharedImageRef
{
public:
    SharedImage* mSharedImage = nullptr;
    Image* mUnsharedImage = nullptr;
    bool mOwnsUnshared = false;

    SharedImageRef() = default;
    SharedImageRef(SharedImage* sharedImage);
    SharedImageRef(const SharedImageRef& other);
    ~SharedImageRef();

    SharedImageRef& operator=(const SharedImageRef& other);
    SharedImageRef& operator=(SharedImage* sharedImage);
    SharedImageRef& operator=(Image* image);

    void Release();

    // The record's image; the unshared image is not looked at.
    Image* GetImage() const;

    // The image the holder draws: the unshared one when held, else the record's.
    operator Image*() const { return mUnsharedImage ? mUnsharedImage : GetImage(); }
    Image* operator->() const { return *this; }
};

} // namespace Vela
