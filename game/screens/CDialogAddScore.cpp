#include "game/screens/CDialogAddScore.h"

#include "framework/graphics/Graphics.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

CDialogAddScore::CDialogAddScore(const std::string& line1, const std::string& line2,
                                 const std::string& line3, const std::string& line4, GameApp* app,
                                 int32_t row)
    : CGameDialog(app, kDialogId, "", "", Insets(24, 40, 24, 20), 10, FONT_STAT_YELOW,
                  FONT_STAT_WHITE),
      mRow(row), mLine2(line2), mLine3(line3), mLine4(line4), mLine1(line1)
{
}

void CDialogAddScore::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    MakeButton(0, 0, "done", 120, kButtonY);
    AddButton(0);
}

void CDialogAddScore::Draw(Graphics* g)
{
    CGameDialog::Draw(g);
    g->SetColor(Color(255, 255, 255));
    if (FONT_STAT_WHITE)
    {
        g->SetFont(FONT_STAT_WHITE);
        WriteWordWrapped(g, Rect(0, 40, 439, 20), mLine1, 20, 0);
        WriteWordWrapped(g, Rect(0, 80, 431, 20), mLine2, 20, 0);
    }
    if (FONT_STAT_YELOW)
    {
        g->SetFont(FONT_STAT_YELOW);
        WriteWordWrapped(g, Rect(0, 100, 431, 20), mLine3, 20, 0);
        WriteWordWrapped(g, Rect(0, 120, 431, 20), mLine4, 20, 0);
    }
}

void CDialogAddScore::ButtonDepress(int32_t id)
{
    Click();
    if (id != 0)
        return;
    if (mApp)
        mApp->SwitchScreen(2, GameApp::kScreenScores, GameApp::kScreenGame, mRow);
    Close();
}

} // namespace Vela
