#pragma once

#include <cstdint>

namespace Vela
{

// The widget flags a tree pass carries: one word for widgets at or above the
// modal widget, one for those below it, and whether the pass has reached it.
struct ModalFlags
{
    int32_t mAboveFlags = 0;
    int32_t mBelowFlags = 0;
    bool mReachedModal = false;

    int32_t GetFlags() const { return mReachedModal ? mAboveFlags : mBelowFlags; }
};

} // namespace Vela
