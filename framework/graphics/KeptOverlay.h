#pragma once

#include "framework/graphics/Rect.h"
#include "framework/graphics/StillPicture.h"
#include "framework/graphics/SurfaceRows.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Vela
{

class DDImage;

// A drawing over a part of a display image, kept with the pixels it was drawn over. The same
// drawing (every value it reads, its state) over the same pixels leaves the same pixels, so a
// later frame whose pixels under it read as they did puts the result back with one copy
// instead of drawing it again. Unlike a StillPicture it need not cover what lies under it;
// the price is a comparison of that part each frame.
class KeptOverlay
{
public:
    using State = StillPicture::State;

    // Draws through draw, which touches no pixel outside area, or puts what it left there when
    // it was taken in this state over the pixels there now; true when it was put. A drawing
    // that is not put is taken for later frames.
    bool Draw(DDImage* image, const Rect& area, const State& state,
              const std::function<void()>& draw);
    void Forget();
    // How many times a drawing was put.
    int64_t Puts() const { return mPuts; }

private:
    State mState;
    SurfaceRows mRows;
    Rect mPart;
    std::vector<uint8_t> mUnder;
    std::vector<uint8_t> mOver;
    bool mKept = false;
    int64_t mPuts = 0;
};

} // namespace Vela
