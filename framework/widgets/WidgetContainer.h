#pragma once

#include "framework/graphics/Rect.h"
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/WidgetFlagsMod.h"

#include <cstdint>
#include <list>

namespace Vela
{

class Graphics;
class Widget;
class WidgetManager;

// A rectangle holding an ordered list of child widgets: the first child is
// drawn first (bottom), the last one last (top). It never owns its children.
class WidgetContainer
{
public:
    using WidgetList = std::list<Widget*>;

    WidgetList mWidgets;
    WidgetManager* mWidgetManager = nullptr;
    WidgetContainer* mParent = nullptr;
    // The child an update pass is visiting. Every pass keeps its own, so that
    // a pass run from inside a child's update (a modal wait) leaves the outer
    // one where it was; a removal that moves a cursor on marks it, so no pass
    // skips or repeats a child.
    struct UpdateCursor
    {
        WidgetList::iterator mPosition;
        bool mMoved = false;
        UpdateCursor* mOuter = nullptr;
    };
    // The innermost pass in progress here; null when none runs.
    UpdateCursor* mUpdateCursors = nullptr;
    // The manager's update count when Update last ran here.
    int32_t mLastUpdateCount = 0;
    int32_t mUpdateCount = 0;
    bool mDirty = false;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // Invalidating also repaints what lies below.
    bool mTranslucent = false;
    bool mClip = true;
    // Flags this container adds and removes for itself and its subtree.
    WidgetFlagsMod mWidgetFlagsMod;
    // Queued overlays below this priority are drawn before this container.
    int32_t mPriority = 0;

    WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    virtual ~WidgetContainer();

    virtual Rect GetRect() const;
    virtual bool Intersects(WidgetContainer* other) const;
    virtual void InvalidateChild(Widget* child);
    virtual void Invalidate();
    virtual void InvalidateChildFull(Widget* child);
    virtual void InvalidateFull();
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(ModalFlags& flags);
    virtual void UpdateF(float fraction);
    virtual void UpdateFAll(ModalFlags& flags, float fraction);
    // g is already translated to this container's origin.
    virtual void Draw(Graphics* g);
    virtual void DrawAll(ModalFlags& flags, Graphics* g);

    void AddWidget(Widget* widget);
    void RemoveWidget(Widget* widget);
    bool HasWidget(Widget* widget) const;
    void BringToBack(Widget* widget);
    // Directly after the reference, or on top when it is not a child.
    void PutInFront(Widget* widget, Widget* reference);
    void RemoveAllWidgets(bool doDelete = false, bool recursive = false);
    void GetAbsPos(int32_t& x, int32_t& y) const;
    // Marks this container and its whole subtree for repainting.
    void DirtyAll();
    // Whether a comes before b in a depth-first walk of this subtree in
    // drawing order.
    bool IsBelow(Widget* a, Widget* b) const;

    // The top-most widget under (x, y), in this container's coordinates.
    // found tells whether the search stopped at a widget; the local point is
    // written only for a result.
    Widget* FindWidgetAt(int32_t x, int32_t y, int32_t flags, bool* found, int32_t* localX,
                         int32_t* localY);

private:
    // Unlinks a child, moving the update cursor on when it stands on it.
    WidgetList::iterator Unlink(WidgetList::iterator position);
    WidgetList::iterator Find(Widget* widget);
    // Visits every child through the update cursor.
    template <typename Visit> void VisitChildrenForUpdate(ModalFlags& flags, Visit visit);
    // 1 when a was met first, 2 when b was, 0 when neither.
    int32_t FindFirstOf(Widget* a, Widget* b) const;
};

} // namespace Vela
