/*
 * Shows four lines of congratulation and leads on to the score screen. The base class draws the
 * box first and this class writes the lines over it, in fixed places. Its one button asks for the
 * change of screens and then closes the dialog.
 */
#include "game/screens/CDialogAddScore.h"

#include "framework/graphics/Graphics.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

CDialogAddScore::CDialogAddScore(const std::string& line1, const std::string& line2,
                                 const std::string& line3, const std::string& line4, GameApp* app,
                                 int32_t row)
    : CGameDialog(app, kDialogId, "", "",
                  Insets(kBoxInsets[0], kBoxInsets[1], kBoxInsets[2], kBoxInsets[3]), 10,
                  FONT_STAT_YELOW, FONT_STAT_WHITE),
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
    const std::string* lines[4] = {&mLine1, &mLine2, &mLine3, &mLine4};
    // Each line depends on its own font alone: if one font is missing, its two lines are skipped
    // and the other two are still drawn.
    for (int32_t line = 0; line < 4; ++line)
    {
        Font* font = line < 2 ? FONT_STAT_WHITE : FONT_STAT_YELOW;
        if (!font)
            continue;
        const int32_t* r = kLineRects[line];
        g->SetFont(font);
        WriteWordWrapped(g, Rect(r[0], r[1], r[2], r[3]), *lines[line], kLineSpacing, 0);
    }
}

void CDialogAddScore::ButtonDepress(int32_t id)
{
    Click();
    if (id != 0)
        return;
    // The row goes along as the last argument of the switch, so that the score screen knows which
    // entry to highlight.
    if (mApp)
        mApp->SwitchScreen(2, GameApp::kScreenScores, GameApp::kScreenGame, mRow);
    Close();
}

} // namespace Vela
