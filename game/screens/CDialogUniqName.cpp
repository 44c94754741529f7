/*
 * A message box whose only button closes it; the caller picks the id, so that different messages
 * can be told apart.
 */
#include "game/screens/CDialogUniqName.h"

#include "game/shell/GameResources.h"

namespace Vela
{

CDialogUniqName::CDialogUniqName(const char* title, const char* text, GameApp* app,
                                 int32_t dialogId)
    : CGameDialog(app, dialogId, title, text, Insets(30, 40, 30, 20), 10, FONT_GENERAL_BLACK,
                  FONT_STAT_TEXT)
{
}

void CDialogUniqName::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    MakeButton(0, 0, "ok", 130, kButtonY);
    AddButton(0);
}

void CDialogUniqName::ButtonDepress(int32_t id)
{
    Click();
    if (id == 0)
        Close();
}

} // namespace Vela
