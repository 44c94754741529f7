#pragma once

#include "platform/Types.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace Gdi
{
class DeviceContext;
class GdiObject;

// Owns every drawing object and device context behind a handle, so that a handle that was
// never made or is already gone is refused instead of followed. An object deleted while a
// context still has it selected lives on until it is deselected.
class HandleTable
{
public:
    static HandleTable& Instance();

    HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
    // A process-wide object that deleting leaves alone.
    HGDIOBJ AddStockObject(GdiObject& object);
    // Null for a handle that is not (or no longer) a live object.
    GdiObject* FindObject(HGDIOBJ handle);
    bool DeleteObject(HGDIOBJ handle);

    // The context starts with the default font selected.
    HDC AddContext(std::unique_ptr<DeviceContext> context);
    DeviceContext* FindContext(HDC handle);
    bool DeleteContext(HDC handle);

    // Selects a font into a context; returns the previous one, or null when either handle is
    // not live.
    HGDIOBJ SelectFont(HDC context, HGDIOBJ font);

    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

private:
    struct ObjectEntry
    {
        std::unique_ptr<GdiObject> owned; // empty for stock objects
        int32_t selections = 0;
        bool deleted = false;
    };

    HandleTable() = default;

    ObjectEntry* LiveEntryLocked(HGDIOBJ handle);
    void DeselectLocked(HGDIOBJ handle);

    std::mutex mLock;
    std::unordered_map<HGDIOBJ, ObjectEntry> mObjects;
    std::unordered_map<HDC, std::unique_ptr<DeviceContext>> mContexts;
};
} // namespace Gdi
