#pragma once

#include <cstdint>

namespace Gdi
{
// Base of every object behind a drawing-object handle.
class GdiObject
{
public:
    enum class Kind
    {
        Font,
    };

    virtual ~GdiObject() = default;
    virtual Kind GetKind() const = 0;
    // Copies at most `size` bytes of the object's description to `out` and returns the count;
    // with no buffer, returns the full size.
    virtual int32_t Describe(int32_t size, void* out) const = 0;
};
} // namespace Gdi
