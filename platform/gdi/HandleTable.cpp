/*
 * Maps handles to drawing objects and device contexts, with one mutex guarding both maps. Each
 * object entry counts the contexts that have it selected, and that count decides whether deletion
 * frees the object now or when the last context lets go. Contexts change the counts in AddContext,
 * SelectFont and DeleteContext. The helpers ending in Locked expect the caller to hold the mutex,
 * which is not recursive.
 */
#include "platform/gdi/HandleTable.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/StockFonts.h"

namespace Gdi
{
namespace
{
// The handle is the object's address, which is why FindObject can cast it back once the table has
// confirmed it.
HGDIOBJ HandleOf(GdiObject* object)
{
    return reinterpret_cast<HGDIOBJ>(object);
}
} // namespace

HandleTable& HandleTable::Instance()
{
    static HandleTable table;
    return table;
}

HGDIOBJ HandleTable::AddObject(std::unique_ptr<GdiObject> object)
{
    std::lock_guard<std::mutex> guard(mLock);
    const HGDIOBJ handle = HandleOf(object.get());
    mObjects[handle] = ObjectEntry{std::move(object), 0, false};
    return handle;
}

HGDIOBJ HandleTable::AddStockObject(GdiObject& object)
{
    std::lock_guard<std::mutex> guard(mLock);
    const HGDIOBJ handle = HandleOf(&object);
    // The default entry has no owner, which marks a stock object. Adding the same object again
    // leaves its selection count alone.
    mObjects.try_emplace(handle);
    return handle;
}

GdiObject* HandleTable::FindObject(HGDIOBJ handle)
{
    std::lock_guard<std::mutex> guard(mLock);
    return LiveEntryLocked(handle) != nullptr ? reinterpret_cast<GdiObject*>(handle) : nullptr;
}

bool HandleTable::DeleteObject(HGDIOBJ handle)
{
    std::lock_guard<std::mutex> guard(mLock);
    ObjectEntry* entry = LiveEntryLocked(handle);
    if (entry == nullptr)
    {
        return false;
    }
    // Deleting a stock object reports success and changes nothing.
    if (!entry->owned)
    {
        return true;
    }
    if (entry->selections > 0)
    {
        // From here LiveEntryLocked refuses the handle, while contexts that selected the font keep
        // using it.
        entry->deleted = true;
        return true;
    }
    mObjects.erase(handle);
    return true;
}

HDC HandleTable::AddContext(std::unique_ptr<DeviceContext> context)
{
    // Made before the lock is taken: the first call registers the stock fonts.
    const HGDIOBJ font = StockFonts::Default();
    std::lock_guard<std::mutex> guard(mLock);
    // Taken before the move below empties the pointer.
    const HDC handle = reinterpret_cast<HDC>(context.get());
    context->SetFont(font);
    ++mObjects[font].selections;
    mContexts[handle] = std::move(context);
    return handle;
}

DeviceContext* HandleTable::FindContext(HDC handle)
{
    std::lock_guard<std::mutex> guard(mLock);
    const auto found = mContexts.find(handle);
    return found == mContexts.end() ? nullptr : found->second.get();
}

bool HandleTable::DeleteContext(HDC handle)
{
    std::lock_guard<std::mutex> guard(mLock);
    const auto found = mContexts.find(handle);
    if (found == mContexts.end())
    {
        return false;
    }
    // Must come before the erase, which destroys the context that knows its font.
    DeselectLocked(found->second->Font());
    mContexts.erase(found);
    return true;
}

HGDIOBJ HandleTable::SelectFont(HDC context, HGDIOBJ font)
{
    std::lock_guard<std::mutex> guard(mLock);
    const auto found = mContexts.find(context);
    ObjectEntry* entry = LiveEntryLocked(font);
    if (found == mContexts.end() || entry == nullptr)
    {
        return nullptr;
    }
    const HGDIOBJ previous = found->second->Font();
    // Selecting the font that is already selected takes its count from 1 to 2 and back to 1.
    ++entry->selections;
    found->second->SetFont(font);
    // This may free the previous font if it was marked deleted; its returned handle is then
    // refused by later lookups.
    DeselectLocked(previous);
    return previous;
}

HandleTable::ObjectEntry* HandleTable::LiveEntryLocked(HGDIOBJ handle)
{
    const auto found = mObjects.find(handle);
    if (found == mObjects.end() || found->second.deleted)
    {
        return nullptr;
    }
    return &found->second;
}

void HandleTable::DeselectLocked(HGDIOBJ handle)
{
    // Searches the map directly because LiveEntryLocked hides deleted entries, the very ones that
    // may need freeing here.
    const auto found = mObjects.find(handle);
    if (found == mObjects.end())
    {
        return;
    }
    --found->second.selections;
    if (found->second.deleted && found->second.selections <= 0)
    {
        mObjects.erase(found);
    }
}
} // namespace Gdi
