/*
 * Offers the Windows-style cursor calls on top of the platform's own cursor objects. Cursors built
 * from masks or read from a file become a CursorEntry that CursorTable stores and names with a
 * handle; system shapes come from the same table by id. CursorState handles which cursor is
 * current and whether it shows, and must be told when a handle is destroyed.
 */
#include "platform/cursor/CursorApi.h"

#include "platform/cursor/CursorFileReader.h"
#include "platform/cursor/CursorState.h"
#include "platform/cursor/CursorTable.h"
#include "platform/window/MessagePump.h"
#include "platform/window/VideoBackend.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using Platform::CursorEntry;
using Platform::CursorTable;

namespace
{
constexpr int32_t kSystemCursors[] = {32512, 32513, 32514, 32515, 32642, 32643,
                                      32644, 32645, 32646, 32648, 32649};
constexpr std::streamoff kLargestCursorFile = 1 << 20;
constexpr int32_t kLargestCursorSide = 256;
} // namespace

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    // Only system cursors are served, so a module instance or a name that is a real string gives
    // null. An integer id travels in the pointer value itself and must not be read as text.
    if (instance != nullptr || name == nullptr || !IS_INTRESOURCE(name))
        return nullptr;
    const int32_t id = static_cast<int32_t>(reinterpret_cast<uintptr_t>(name));
    for (int32_t known : kSystemCursors)
    {
        if (known == id)
            return CursorTable::Instance().System(id);
    }
    return nullptr;
}

HCURSOR CreateCursor(HINSTANCE /*instance*/, int32_t hotX, int32_t hotY, int32_t width,
                     int32_t height, const void* andPlane, const void* xorPlane)
{
    if (width <= 0 || height <= 0 || width > kLargestCursorSide || height > kLargestCursorSide ||
        andPlane == nullptr || xorPlane == nullptr)
        return nullptr;
    // Source rows are padded to 16-bit words, but the stored masks keep whole bytes only: width 20
    // reads 4 bytes a row and keeps 3.
    const int32_t stride = ((width + 15) / 16) * 2;
    const int32_t packed = (width + 7) / 8;
    const uint8_t* andBits = static_cast<const uint8_t*>(andPlane);
    const uint8_t* xorBits = static_cast<const uint8_t*>(xorPlane);
    CursorEntry entry;
    entry.monochrome = true;
    entry.image.width = width;
    entry.image.height = height;
    // A hot spot outside the picture moves to the nearest edge, so 40 in a cursor 32 wide becomes
    // 31.
    entry.image.hotX = std::min(std::max(hotX, 0), width - 1);
    entry.image.hotY = std::min(std::max(hotY, 0), height - 1);
    entry.image.pixels.resize(static_cast<size_t>(width) * height);
    entry.andMask.resize(static_cast<size_t>(packed) * height);
    entry.xorMask.resize(static_cast<size_t>(packed) * height);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t i = 0; i < packed; ++i)
        {
            entry.andMask[static_cast<size_t>(y) * packed + i] = andBits[y * stride + i];
            entry.xorMask[static_cast<size_t>(y) * packed + i] = xorBits[y * stride + i];
        }
        for (int32_t x = 0; x < width; ++x)
        {
            // The leftmost pixel is the highest bit: x 10 is bit 5 of byte 1.
            const bool a = (andBits[y * stride + x / 8] >> (7 - x % 8)) & 1;
            const bool b = (xorBits[y * stride + x / 8] >> (7 - x % 8)) & 1;
            uint32_t pixel = 0;
            if (!a)
                pixel = b ? 0xFFFFFFFF : 0xFF000000;
            else if (b)
                pixel = 0xFF000000; // inverting: black where it cannot invert
            entry.image.pixels[static_cast<size_t>(y) * width + x] = pixel;
        }
    }
    return CursorTable::Instance().Add(std::move(entry));
}

HCURSOR LoadCursorFromFileA(LPCSTR fileName)
{
    if (fileName == nullptr)
        return nullptr;
    // Opening at the end lets tellg report the file's size, so the limit of 1 MiB is checked
    // before memory is taken; the read then needs the seek back to the start.
    std::ifstream file(fileName, std::ios::binary | std::ios::ate);
    if (!file)
        return nullptr;
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kLargestCursorFile)
        return nullptr;
    file.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return nullptr;
    CursorEntry entry;
    if (!Platform::CursorFileReader::Read(bytes, &entry.image, nullptr))
        return nullptr;
    return CursorTable::Instance().Add(std::move(entry));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    return Platform::CursorState::Instance().Set(cursor);
}

HCURSOR GetCursor()
{
    return Platform::CursorState::Instance().Current();
}

int32_t ShowCursor(BOOL show)
{
    return Platform::CursorState::Instance().Show(show != FALSE);
}

BOOL DestroyCursor(HCURSOR cursor)
{
    CursorEntry entry;
    if (!CursorTable::Instance().Find(cursor, &entry))
        return FALSE;
    // Shared cursors stay in the table, yet the call reports success. For others, the handle
    // leaves the table before CursorState hears of it.
    if (entry.shared)
        return TRUE;
    CursorTable::Instance().Remove(cursor);
    Platform::CursorState::Instance().Destroyed(cursor);
    return TRUE;
}

BOOL SetCursorPos(int32_t x, int32_t y)
{
    Platform::MessagePump::Instance().SetCursorPos({x, y});
    Platform::Video().WarpMouse({x, y});
    return TRUE;
}
