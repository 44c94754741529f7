/*
 * Shows one mode's score list as a table of ten rows and lets the player step between modes.
 * RefreshTable copies the chosen list out of the shared HighScoreTable into fixed text buffers,
 * and Draw and IsHighlighted read those buffers, so a change to the table shows after the next
 * RefreshTable. The arrow buttons change mMode and then refresh. The constructor reads the layout
 * entries first, because the refresh needs the text for empty places.
 */
#include "game/screens/CMenuScore.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/CDialogClearScore.h"
#include "game/shell/CHighScoreTable.h"
#include "game/shell/CProfileList.h"
#include "game/shell/FormatScore.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

#include <cstdio>
#include <cstring>

namespace Vela
{

namespace
{

// Text keys indexed by mode, in the order of HighScoreTable.mLists. A new mode needs a key here
// too, or its slot is a null pointer.
const char* const kModeTitles[CHighScoreTable::kModes] = {"adventure", "arcade", "actions"};

// The rectangle of row i: i of its own heights lower, moved by the slide.
Rect RowRect(const int32_t rect[4], int32_t row, int32_t slide)
{
    // Layout entries are stored as x, width, y, height, while Rect takes x, y, width, height. An
    // entry {100, 200, 50, 20} gives row 3 at slide 0 the rectangle x 100, y 50 + 3 * 20 = 110,
    // 200 wide and 20 high.
    return Rect(rect[0] + slide, rect[2] + row * rect[3], rect[1], rect[3]);
}

} // namespace

// Both kNoRow (100) and -1 end up as -1, which makes IsHighlighted compare names instead of row
// numbers.
CMenuScore::CMenuScore(GameApp* app, int32_t direction, const char* layout, int32_t mode,
                       int32_t highlightRow)
    : mMode(mode), mHighlightRow(highlightRow == kNoRow ? -1 : highlightRow)
{
    SetUpScreen(app, direction, layout);
    ReadPoles();
    LoadBoard();
    GetEntryRect(mPreviousRect, "<");
    GetEntryRect(mNextRect, ">");
    GetEntryRect(mNumberRect, "numb");
    mNoName = GetTextAndRect("names", mNameRect);
    GetEntryRect(mScoreRect, "scores");
    GetEntryRect(mModeTitleRect, "mode_tit");
    // Must come after mNoName is read, since rows beyond the end of the list are filled with it.
    RefreshTable(mode);
    mWires.Layout(mBoardRect, 0);
}

CMenuScore::~CMenuScore()
{
    delete mBack;
    delete mClear;
    delete mPrevious;
    delete mNext;
}

// A mode outside 0 to kModes - 1 clears the title and returns early, leaving the row texts as they
// were.
void CMenuScore::RefreshTable(int32_t mode)
{
    const bool known = mode >= 0 && mode < CHighScoreTable::kModes;
    mModeTitle = known ? GetText(kModeTitles[mode]) : nullptr;
    if (!known)
        return;
    const std::vector<CHighScoreEntry>& list = HighScoreTable.mLists[mode];
    for (int32_t row = 0; row < kRows; ++row)
    {
        if (static_cast<size_t>(row) < list.size())
        {
            const CHighScoreEntry& entry = list[static_cast<size_t>(row)];
            FormatScore(entry.mScore, mScores[row], kStringSize);
            // The precision stops reading after kNameSize characters, so a name that fills its
            // field without a terminator is not read past its end. The result is cut to 31
            // characters plus the terminator.
            std::snprintf(mNames[row], kStringSize, "%.*s",
                          static_cast<int>(CHighScoreEntry::kNameSize), entry.mName);
        }
        else
        {
            std::snprintf(mScores[row], kStringSize, "0");
            std::snprintf(mNames[row], kStringSize, "%s", mNoName ? mNoName : "");
        }
    }
}

bool CMenuScore::IsHighlighted(int32_t row) const
{
    if (mHighlightRow != -1)
        return row == mHighlightRow;
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    // The length test accepts a name that ends inside kNameSize, so equality covers the whole name
    // and not just a shared beginning.
    return profile && std::strncmp(mNames[row], profile->mName, CPlayerProfile::kNameSize) == 0 &&
           std::strlen(mNames[row]) < CPlayerProfile::kNameSize;
}

void CMenuScore::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    MakeEntryButton(mBack, kBack, mSmallButton, manager, mBackRect, "ok", nullptr);
    MakeEntryButton(mClear, kClear, mSmallButton, manager, mClearRect, "clear", nullptr);
    MakeButton(mPrevious, kPrevious, nullptr, manager)->mLabel.assign(1, '<');
    MakeButton(mNext, kNext, nullptr, manager)->mLabel.assign(1, '>');
}

void CMenuScore::RemovedFromManager(WidgetManager* manager)
{
    CBaseMenu::RemovedFromManager(manager);
    RemoveButtons(manager, {mBack, mClear, mPrevious, mNext});
}

void CMenuScore::Update()
{
    CBaseMenu::Update();
    PlaceButton(mBack, mBackRect, mSmallButtonRect);
    PlaceButton(mClear, mClearRect, mSmallButtonRect);
    PlaceAt(mPrevious, mPreviousRect);
    PlaceAt(mNext, mNextRect);
    Invalidate();
}

void CMenuScore::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    DrawPicture(g, mBoard, mBoardRect);
    g->SetColor(Color(255, 255, 255));
    for (int32_t row = 0; row < kRows; ++row)
    {
        if (FONT_STAT_YELOW)
        {
            // Rows count from 0 and places from 1, so row 0 is labelled "1." and row 9 "10.".
            char place[16];
            std::snprintf(place, sizeof(place), "%d.", row + 1);
            g->SetFont(FONT_STAT_YELOW);
            WriteWordWrapped(g, RowRect(mNumberRect, row, mSlideOffset), place, 0, 1);
            WriteWordWrapped(g, RowRect(mScoreRect, row, mSlideOffset), mScores[row], 0, 1);
        }
        // The name is drawn apart from the number and score because its font depends on the
        // highlight. If the chosen font is missing, just the name is left out.
        Font* font = IsHighlighted(row) ? FONT_STAT_YELOW : FONT_STAT_WHITE;
        if (font)
        {
            g->SetFont(font);
            WriteWordWrapped(g, RowRect(mNameRect, row, mSlideOffset), mNames[row], 0, -1);
        }
    }
    g->SetColor(Color(0, 0, 0));
    DrawWrapped(g, FONT_GENERAL_BLACK, mModeTitle, mModeTitleRect, 0, 0);
    mWires.Draw(g, mSlideOffset);
}

void CMenuScore::ButtonDepress(int32_t id)
{
    // This screen takes presses while it slides.
    mApp->PlaySample(SOUND_BUTTON);
    switch (id)
    {
        case kBack:
            mApp->SwitchScreen(1, GameApp::kScreenMainMenu, GameApp::kScreenScores, -1);
            break;
        case kPrevious:
            // mMode changes before the refresh, so title, rows and the mode handed to the clear
            // dialog stay in step.
            mMode = PreviousMode(mMode);
            RefreshTable(mMode);
            break;
        case kNext:
            mMode = NextMode(mMode);
            RefreshTable(mMode);
            break;
        case kClear:
            CGameDialog::Show(mApp, new CDialogClearScore(GetText("clear_scores"),
                                                          GetText("clear_quest"), mApp, mMode));
            break;
        default:
            break;
    }
}

} // namespace Vela
