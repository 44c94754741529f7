/*
 * Hands out handles for cursors and icons and keeps the entry behind each one. System shapes and
 * registered icons are stored through Add like other entries, with a second map leading from id or
 * name to the handle. All the maps share mMutex, which is not recursive, so System and
 * RegisterIcon call Add without holding it.
 */
#include "platform/cursor/CursorTable.h"

namespace Platform
{

CursorTable& CursorTable::Instance()
{
    static CursorTable* instance = new CursorTable();
    return *instance;
}

HCURSOR CursorTable::System(int32_t systemId)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mSystem.find(systemId);
        if (found != mSystem.end())
            return found->second;
    }
    CursorEntry entry;
    entry.system = true;
    entry.systemId = systemId;
    entry.shared = true;
    HCURSOR cursor = Add(std::move(entry));
    std::lock_guard<std::mutex> lock(mMutex);
    mSystem[systemId] = cursor;
    return cursor;
}

HCURSOR CursorTable::Add(CursorEntry entry)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Handles are made-up numbers, not addresses: 0xC0500010, then 0xC0500020 and so on. They are
    // not reused after Remove, so a stale handle does not find a newer cursor.
    HCURSOR cursor = reinterpret_cast<HCURSOR>(mNext);
    mNext += 0x10;
    mEntries[cursor] = std::move(entry);
    return cursor;
}

bool CursorTable::Find(HCURSOR cursor, CursorEntry* entry) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mEntries.find(cursor);
    if (found == mEntries.end())
        return false;
    *entry = found->second;
    return true;
}

bool CursorTable::Image(HCURSOR cursor, CursorImage* image) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mEntries.find(cursor);
    // System shapes have no pixels here, so they fail like unknown handles.
    if (found == mEntries.end() || found->second.image.pixels.empty())
        return false;
    *image = found->second.image;
    return true;
}

bool CursorTable::Remove(HCURSOR cursor)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mEntries.find(cursor);
    if (found == mEntries.end())
        return false;
    // A shared entry stays in the table, yet the caller is told of success.
    if (!found->second.shared)
        mEntries.erase(found);
    return true;
}

void CursorTable::RegisterIcon(const std::string& name, CursorImage image)
{
    CursorEntry entry;
    entry.shared = true;
    entry.image = std::move(image);
    HCURSOR icon = Add(std::move(entry));
    std::lock_guard<std::mutex> lock(mMutex);
    // Registering a name again redirects it to the new icon; handles given out earlier keep their
    // old entry.
    mIcons[name] = icon;
}

HCURSOR CursorTable::Icon(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mIcons.find(name);
    return found != mIcons.end() ? found->second : nullptr;
}

} // namespace Platform
