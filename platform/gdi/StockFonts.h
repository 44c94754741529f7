#pragma once

#include "platform/Types.h"

namespace Gdi
{
// The fonts every program can ask for by number, made on first use and never deleted.
class StockFonts
{
public:
    // Null for a number that names no stock font.
    static HGDIOBJ Get(int32_t index);
    // The font a new device context starts with.
    static HGDIOBJ Default();
};
} // namespace Gdi
