#include "platform/gdi/StockFonts.h"

#include "platform/gdi/FontObject.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/HandleTable.h"

#include <cstring>

namespace Gdi
{
namespace
{
LOGFONTA StockLogFont(int32_t height, int32_t weight)
{
    LOGFONTA logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfCharSet = ANSI_CHARSET;
    logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(logFont.lfFaceName, "System");
    return logFont;
}

struct Stock
{
    // A bold cell of 16 pixels for contexts, a lighter, smaller one for controls.
    FontObject system{StockLogFont(16, FW_BOLD)};
    FontObject gui{StockLogFont(-11, FW_NORMAL)};
    HGDIOBJ systemHandle = HandleTable::Instance().AddStockObject(system);
    HGDIOBJ guiHandle = HandleTable::Instance().AddStockObject(gui);
};

Stock& TheStock()
{
    // Never destroyed: contexts may still hold these handles while the process ends.
    static Stock* stock = new Stock();
    return *stock;
}
} // namespace

HGDIOBJ StockFonts::Get(int32_t index)
{
    switch (index)
    {
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
        case SYSTEM_FIXED_FONT:
        case OEM_FIXED_FONT:
            return TheStock().systemHandle;
        case ANSI_FIXED_FONT:
        case ANSI_VAR_FONT:
        case DEFAULT_GUI_FONT:
            return TheStock().guiHandle;
        default:
            return nullptr;
    }
}

HGDIOBJ StockFonts::Default()
{
    return Get(SYSTEM_FONT);
}
} // namespace Gdi
