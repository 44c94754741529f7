/*
 * Holds the selected cursor and the show count, and passes changes on to the display. Set, Show
 * and Destroyed record their change under mMutex and then call Refresh, which returns at once off
 * the video thread. In that case mChanged stays set, and the change waits for the next Refresh on
 * the video thread.
 */
#include "platform/cursor/CursorState.h"

#include "platform/cursor/CursorDisplay.h"
#include "platform/cursor/CursorTable.h"
#include "platform/window/VideoBackend.h"

namespace Platform
{

CursorState& CursorState::Instance()
{
    static CursorState* instance = new CursorState();
    return *instance;
}

HCURSOR CursorState::Set(HCURSOR cursor)
{
    HCURSOR previous;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        previous = mCurrent;
        // A change still waiting for the video thread must survive a call that sets the same
        // cursor again.
        mChanged = mChanged || previous != cursor;
        mCurrent = cursor;
    }
    Refresh();
    return previous;
}

HCURSOR CursorState::Current()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCurrent;
}

int32_t CursorState::Show(bool show)
{
    int32_t count;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The cursor is visible while the count is 0 or more, so two hides need two shows to undo.
        mShowCount += show ? 1 : -1;
        count = mShowCount;
        mChanged = true;
    }
    Refresh();
    return count;
}

void CursorState::Destroyed(HCURSOR cursor)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mCurrent == cursor)
            mCurrent = nullptr;
        mDestroyed.push_back(cursor);
        mChanged = true;
    }
    Refresh();
}

ShownCursor CursorState::Shown()
{
    ShownCursor shown;
    std::lock_guard<std::mutex> lock(mMutex);
    CursorEntry entry;
    // The table takes its own lock while mMutex is held; table code must therefore not call back
    // into this class.
    if (mShowCount < 0 || mCurrent == nullptr || !CursorTable::Instance().Find(mCurrent, &entry))
        return shown;
    shown.visible = true;
    shown.handle = mCurrent;
    shown.system = entry.system;
    shown.systemId = entry.systemId;
    shown.width = entry.image.width;
    shown.height = entry.image.height;
    shown.hotX = entry.image.hotX;
    shown.hotY = entry.image.hotY;
    return shown;
}

void CursorState::Refresh()
{
    if (!Video().IsVideoThread())
        return;
    HCURSOR current;
    bool visible;
    std::vector<HCURSOR> destroyed;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mChanged)
            return;
        mChanged = false;
        current = mCurrent;
        visible = mShowCount >= 0;
        destroyed.swap(mDestroyed);
    }
    // From here on the copies are used, so no lock is held during display calls.
    CursorEntry entry;
    const bool known = current != nullptr && CursorTable::Instance().Find(current, &entry);
    ActiveCursorDisplay().Show(current, visible && known ? &entry : nullptr);
    // Forgetting comes after Show, so that the display has moved to the new state before old
    // cursors are freed.
    for (HCURSOR cursor : destroyed)
        ActiveCursorDisplay().Forget(cursor);
}

} // namespace Platform
