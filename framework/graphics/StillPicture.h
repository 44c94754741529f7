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
// the copy is the same whatever the image held before. The image notes where it was written
// after a whole put (DDImage::mWritten): the next put of the same picture copies back only
// there.
class StillPicture
{
public:
    using State = std::vector<int64_t>;

    // Every put of only the written rows then compares the whole image with the picture: a
    // difference means a write that was not noted. It is told on stderr and counted, and it
    // ends the program unless sCountMismatches. VELA_CHECK_PUTS=1 turns it on. Kept draws
    // (KeptDraws) are checked and told the same way.
    static bool sCheckPuts;
    static bool sCountMismatches;
    static int32_t sMismatches;
    static bool Checking();
    // Tells a put that differs from what it stands for, counts it, and ends the program
    // unless sCountMismatches.
    static void Mismatch(const char* what);

    // Adds what a drawing reads of a picture: which one (its address and serial, so that a
    // picture made where another was is told apart), its size and its changes.
    static void AddImage(State& state, const MemoryImage* picture);

    // The kept picture was drawn in this state.
    bool Holds(const State& state) const { return mKept && state == mState; }
    // Puts the kept picture on the image; false when its surface no longer
    // has the layout the picture was taken from (nothing is drawn then).
    bool Put(DDImage* image);
    // The same for the part of the picture inside area: the image goes on following the
    // picture put last whole, with that part written.
    bool Put(DDImage* image, const Rect& area);
    // Runs draw on the image as usual and keeps what it left when the result
    // does not depend on what the image held before; a state that does not
    // cover the image is remembered, so that it is not tried every frame.
    void Take(DDImage* image, const State& state, const std::function<void()>& draw);
    // Taking was tried in this state and the drawing did not cover the image.
    bool Refused(const State& state) const { return !mKept && mTried && state == mState; }
    void Forget();

private:
    // Puts the picture inside area, or the whole picture where the image was written since
    // its last put (the whole picture when that is not known) for no area.
    bool PutRows(DDImage* image, const Rect* area);
    // The put of the same picture: back where the image was written since, but in the areas
    // kept draws left standing.
    void PutWritten(DDImage* image, const SurfaceRows& rows);
    const uint8_t* RowsAt(const SurfaceRows& rows, const Rect& part) const;
    static void ReportMismatch(int32_t row);
    // The image shows the whole picture: what is written on it next is followed.
    void NoteShown(DDImage* image, const SurfaceRows& rows) const;

    State mState;
    // Tells this picture from every other kept in the run, for the images it is put on; a
    // new one for each picture taken, 0 while none is kept.
    uint64_t mNumber = 0;
    SurfaceRows mLayout;
    std::vector<uint8_t> mRows;
    bool mKept = false;
    bool mTried = false;
};

} // namespace Vela
