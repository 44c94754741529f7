#pragma once

#include "platform/Types.h"

#include <mutex>
#include <vector>

namespace Platform
{

// What the pointer looks like now, for tests.
struct ShownCursor
{
    bool visible = false;
    HCURSOR handle = nullptr;
    bool system = false;
    int32_t systemId = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
};

// The cursor chosen by the program and the show count; the display follows on the video thread.
class CursorState
{
public:
    static CursorState& Instance();

    HCURSOR Set(HCURSOR cursor);
    HCURSOR Current();
    int32_t Show(bool show);
    void Destroyed(HCURSOR cursor);
    ShownCursor Shown();
    // Video thread: brings the display in line.
    void Refresh();

private:
    std::mutex mMutex;
    HCURSOR mCurrent = nullptr;
    int32_t mShowCount = 0;
    bool mChanged = true;
    std::vector<HCURSOR> mDestroyed;
};

} // namespace Platform
