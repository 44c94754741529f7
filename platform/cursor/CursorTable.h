#pragma once

#include "platform/Types.h"
#include "platform/cursor/CursorImage.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Platform
{

// One cursor or icon: a system shape, or a picture (with the black-and-white masks it was made
// from, when it was made from masks, so that inverting pixels can invert).
struct CursorEntry
{
    bool system = false;
    int32_t systemId = 0;
    bool shared = false; // loaded by name: destroying it does nothing
    CursorImage image;
    bool monochrome = false;
    std::vector<uint8_t> andMask; // rows of width / 8 bytes
    std::vector<uint8_t> xorMask;
};

// Cursor and icon handles of the process.
class CursorTable
{
public:
    static CursorTable& Instance();

    HCURSOR System(int32_t systemId);
    HCURSOR Add(CursorEntry entry);
    bool Find(HCURSOR cursor, CursorEntry* entry) const;
    bool Image(HCURSOR cursor, CursorImage* image) const;
    bool Remove(HCURSOR cursor);

    // Icons registered for the program by name or number.
    void RegisterIcon(const std::string& name, CursorImage image);
    HCURSOR Icon(const std::string& name);

private:
    mutable std::mutex mMutex;
    std::map<HCURSOR, CursorEntry> mEntries;
    std::map<int32_t, HCURSOR> mSystem;
    std::map<std::string, HCURSOR> mIcons;
    uintptr_t mNext = 0xC0500010;
};

} // namespace Platform
