#pragma once

#include "framework/graphics/Rect.h"
#include "framework/graphics/SurfaceRows.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Vela
{

class DDImage;
class MemoryImage;

// What a drawing that did not change left on a display image, kept so that
// later frames put it back with one copy of the surface rows instead of
// drawing it again. A drawing is described by a state: every value it reads.
// A picture is kept only when the drawing covers the whole image, so that
// the copy is the same whatever the image held before.
class StillPicture
{
public:
    using State = std::vector<int64_t>;

    // Adds what a drawing reads of a picture: which one, its size and its changes.
    static void AddImage(State& state, const MemoryImage* picture);

    // The kept picture was drawn in this state.
    bool Holds(const State& state) const { return mKept && state == mState; }
    // Puts the kept picture on the image; false when its surface no longer
    // has the layout the picture was taken from (nothing is drawn then).
    bool Put(DDImage* image);
    // The same for the part of the picture inside area.
    bool Put(DDImage* image, const Rect& area);
    // Runs draw on the image as usual and keeps what it left when the result
    // does not depend on what the image held before; a state that does not
    // cover the image is remembered, so that it is not tried every frame.
    void Take(DDImage* image, const State& state, const std::function<void()>& draw);
    // Taking was tried in this state and the drawing did not cover the image.
    bool Refused(const State& state) const { return !mKept && mTried && state == mState; }
    void Forget();

private:
    State mState;
    SurfaceRows mLayout;
    std::vector<uint8_t> mRows;
    bool mKept = false;
    bool mTried = false;
};

} // namespace Vela
