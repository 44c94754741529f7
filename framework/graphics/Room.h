#pragma once

#include <cstddef>
#include <memory>

namespace Vela
{

// Room that grows without clearing: whoever takes it fills it whole before reading it, so
// zeroing it first would be a second pass. It keeps its largest size until it is replaced.
template <class T> class Room
{
public:
    T* Take(size_t count)
    {
        if (count > mCapacity)
        {
            mData.reset(new T[count]);
            mCapacity = count;
        }
        mSize = count;
        return mData.get();
    }
    T* Data() const { return mData.get(); }
    size_t Size() const { return mSize; }
    size_t Capacity() const { return mCapacity; }

private:
    std::unique_ptr<T[]> mData;
    size_t mSize = 0;
    size_t mCapacity = 0;
};

} // namespace Vela
