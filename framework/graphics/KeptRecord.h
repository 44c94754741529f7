#pragma once

#include "framework/graphics/GraphicsState.h"
#include "framework/graphics/KeptDraws.h"
#include "framework/graphics/Rect.h"

#include <cstdint>
#include <vector>

namespace Vela
{

// What a draw kept by what it draws took down (DrawRecorder), held for as long as what the
// draw reads stays the same, so that a draw that comes frame after frame with the same texts
// and pictures (a score panel) is not laid out again only to learn that it is the same.
class KeptRecord
{
public:
    // The draw's inputs and the context it started from: the record holds for these only.
    std::vector<int64_t> mInputs;
    // Whether anything is held.
    bool mHeld = false;
    // What the recorder gave.
    KeptDraws::Key mKey;
    Rect mArea;
    bool mUsable = false;
    bool mRowsApart = false;
    bool mPixelsApart = false;
    // The context's state the draw left, apart from its image.
    GraphicsState mAfter;

    void Forget()
    {
        mHeld = false;
        mInputs.clear();
        mKey.clear();
    }
};

} // namespace Vela
