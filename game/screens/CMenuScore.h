#pragma once

#include "game/screens/CStandInMenu.h"

namespace Vela
{

// Later: the high-score screen in full; for now it opens and returns to the main menu.
class CMenuScore : public CStandInMenu
{
public:
    // The mode shown first, and the row to highlight (100: none).
    int32_t mMode;
    int32_t mHighlightRow;

    CMenuScore(GameApp* app, int32_t direction, const char* layout, int32_t mode,
               int32_t highlightRow);
};

} // namespace Vela
