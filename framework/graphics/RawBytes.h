#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vela
{

// An allocator whose growth leaves new elements as they come: for room that is written whole
// before it is read (pixels read back from an image), zeroing it first would be a second pass.
template <typename T>
class NoZeroAllocator : public std::allocator<T>
{
public:
    using value_type = T;

    NoZeroAllocator() = default;
    template <typename U>
    NoZeroAllocator(const NoZeroAllocator<U>&) noexcept
    {
    }

    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

template <typename T, typename U>
bool operator==(const NoZeroAllocator<T>&, const NoZeroAllocator<U>&) noexcept
{
    return true;
}

using RawBytes = std::vector<uint8_t, NoZeroAllocator<uint8_t>>;

} // namespace Vela
