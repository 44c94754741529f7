#include "game/screens/CMenuScore.h"

#include "game/shell/GameApp.h"

namespace Vela
{

CMenuScore::CMenuScore(GameApp* app, int32_t direction, const char* layout, int32_t mode,
                       int32_t highlightRow)
    : CStandInMenu(app, direction, layout, GameApp::kScreenScores), mMode(mode),
      mHighlightRow(highlightRow)
{
}

} // namespace Vela
