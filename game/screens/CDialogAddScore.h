#pragma once

#include "game/screens/CGameDialog.h"

#include <string>

namespace Vela
{

// The congratulation for a new place in the high scores, four lines of its own; "done"
// opens the high-score screen with the new row highlighted.
class CDialogAddScore : public CGameDialog
{
public:
    static constexpr int32_t kDialogId = 1;
    // Where the box is drawn inside the dialog (left, top, right, bottom), and the places
    // of the four lines in dialog coordinates (x, y, width, height), each written
    // word-wrapped and centred: the first two in white, the last two in yellow.
    static constexpr int32_t kBoxInsets[4] = {24, 40, 24, 20};
    static constexpr int32_t kLineRects[4][4] = {
        {0, 40, 439, 20}, {0, 80, 431, 20}, {0, 100, 431, 20}, {0, 120, 431, 20}};
    static constexpr int32_t kLineSpacing = 20;

    // The 0-based row of the new entry.
    int32_t mRow;
    std::string mLine2;
    std::string mLine3;
    std::string mLine4;
    std::string mLine1;

    CDialogAddScore(const std::string& line1, const std::string& line2, const std::string& line3,
                    const std::string& line4, GameApp* app, int32_t row);

    void AddedToManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
