#pragma once

#include <cstdint>

namespace Vela
{

class Image;

// One image loaded by name, owned by the application's shared-image table and
// counted by the SharedImageRef holders.
struct SharedImage
{
    Image* mImage = nullptr;
    int32_t mRefCount = 0;
};

} // namespace Vela
