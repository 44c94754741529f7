#pragma once

#include "platform/input/InputEvent.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>

namespace Vela
{

// Input read from a script and fed, at the update numbers it names, through
// the platform's event queue as if the user had made it: the way end-to-end
// runs drive the program headless. One event per line, '#' starts a comment:
//   <update> move <x> <y>
//   <update> down <x> <y> [left|right|middle]      (also: up, double)
//   <update> wheel <notches>
//   <update> type <text>                            (key down, character, key up)
//   <update> press <key> | hold <key> | release <key>
//   <update> window blur | focus | minimize | restore | expose
//   <update> window move <x> <y>                    (the client area's new screen place)
//   <update> close
//   loaded                                          (the updates of the lines below
//                                                    count from the end of loading)
//   after <mark>                                    (from the update the program first
//                                                    marked so; "after loaded" as above)
// Keys are single characters or the names return, escape, backspace, tab,
// space, ctrl, alt, shift, left, right, up, down, home, end, delete, f1..f12.
class ScriptedInput
{
public:
    // False, with the line's number and text in the error, for a line that
    // does not read; updates must not go backwards.
    bool Load(const std::string& script, std::string* error);
    bool LoadFile(const std::string& path, std::string* error);
    // Appends one line while the program runs, as a player made up of code (the soak)
    // schedules its next input; the same rules as a script's lines.
    bool AddLine(const std::string& line, std::string* error);

    // The program names a moment of its own (the game: "level", its first level started);
    // only the first mark of a name counts.
    void Mark(const std::string& name, int32_t update);
    // Feeds every event due at or before the update to the window; the
    // update at which loading completed is below 0 while it has not. An
    // event after a mark not yet made waits, and so do the ones behind it.
    void Feed(int32_t updateCount, int32_t loadedAtUpdate, HWND window);
    bool Done() const { return mEvents.empty(); }

private:
    struct Scheduled
    {
        int32_t mUpdate = 0;
        // The mark its update counts from; empty for the program's start.
        std::string mAnchor;
        Platform::InputEvent mEvent;
    };
    bool ParseLine(const std::string& line, std::string* problem);
    void Add(int32_t update, const Platform::InputEvent& event);

    std::deque<Scheduled> mEvents;
    int32_t mLastUpdate = 0;
    std::string mAnchor;
    std::set<std::string> mUsedAnchors;
    std::map<std::string, int32_t> mMarks;
    uint16_t mModifiers = 0;
};

} // namespace Vela
