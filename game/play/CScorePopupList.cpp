/*
 * Shows short-lived score texts from a fixed pool of entries. The spawn helpers funnel into
 * SpawnAt, which fills the shared mRequest, and Spawn turns that request into the first inactive
 * entry. Update then fades and lifts the active entries until it frees them, and Draw paints
 * whatever is active.
 */
#include "game/play/CScorePopupList.h"

#include "framework/graphics/Graphics.h"
#include "game/play/BirdColorTable.h"
#include "game/play/CGame.h"
#include "game/play/PlayState.h"
#include "game/shell/GameResources.h"

#include <cstdio>

namespace Vela
{

namespace
{

constexpr int32_t kWidth = 150;
constexpr int32_t kHeight = 100;
constexpr int32_t kSecondLineY = 20;

std::string TextOf(const char* key)
{
    // A std::string must not be built from a null pointer, so a missing game or text becomes an
    // empty string.
    const char* text = CurrentGame ? CurrentGame->GetText(key) : nullptr;
    return text ? text : "";
}

void WriteLine(Graphics* g, const Rect& rect, const std::string& text)
{
    if (CurrentGame)
        CurrentGame->WriteWordWrapped(g, rect, text, -1, 0);
    else
        g->WriteWordWrapped(rect, text, -1, 0);
}

} // namespace

// A null bird spawns nothing and leaves mRequest untouched. Position and colour are copied, so the
// popup does not follow the bird afterwards.
void CScorePopupList::SpawnAtBird(int32_t points, int32_t count, int8_t kind, const CBird* bird)
{
    if (!bird)
        return;
    SpawnAt(points, count, kind, static_cast<int32_t>(bird->x), static_cast<int32_t>(bird->y),
            bird->color);
}

// The node is dereferenced at once, so it must not be the list's end.
void CScorePopupList::SpawnAtNode(int32_t points, int32_t count, int8_t kind,
                                  std::list<CBird>::const_iterator node)
{
    SpawnAtBird(points, count, kind, &*node);
}

void CScorePopupList::SpawnAt(int32_t points, int32_t count, int8_t kind, int32_t x, int32_t y,
                              int32_t colour)
{
    mRequest.x = x;
    mRequest.y = y;
    mRequest.colour = colour;
    mRequest.kind = kind;
    mRequest.points = points;
    mRequest.count = count;
    Spawn();
}

void CScorePopupList::Spawn()
{
    if (mRequest.points == 0)
        return;
    for (Entry& entry : mEntries)
    {
        if (entry.active)
            continue;
        entry.active = true;
        // The text box starts 60 left of the hit and is 150 wide: a hit at x 200 gives 140 to 290.
        entry.x = mRequest.x - 60;
        entry.y = mRequest.y;
        entry.colour = mRequest.colour;
        entry.alpha = 255;
        entry.first = std::to_string(mRequest.points);
        // The entry may still hold the second line of an earlier popup.
        entry.second.clear();
        char line[96];
        if (mRequest.kind == kChainReaction)
        {
            std::snprintf(line, sizeof(line), "%s x %d", TextOf("chain_game").c_str(),
                          mRequest.count);
            entry.second = line;
        }
        else if (mRequest.kind == kBonus)
        {
            entry.second = TextOf("bonus_score");
        }
        else if (mRequest.count >= 1)
        {
            // The combo text shows one more than the count, so a count of 1 reads as 2; the chain
            // reaction above shows its count unchanged.
            std::snprintf(line, sizeof(line), "%s %d", TextOf("combo_game").c_str(),
                          mRequest.count + 1);
            entry.second = line;
        }
        return;
    }
}

void CScorePopupList::Update(int32_t updateCount)
{
    for (Entry& entry : mEntries)
    {
        if (!entry.active)
            continue;
        // Alpha falls from 255 to 1 in 127 updates and the next one frees the entry. Moving 2
        // pixels on even counts averages one pixel per update.
        if (entry.alpha > 2)
        {
            entry.alpha -= 2;
            if (updateCount % 2 == 0)
                entry.y -= 2;
        }
        else
        {
            entry.active = false;
        }
    }
}

void CScorePopupList::Draw(Graphics* g)
{
    g->SetFont(FONT_MINI_SCORE);
    for (const Entry& entry : mEntries)
    {
        if (!entry.active)
            continue;
        // PopupTextColor is shared state and keeps the last drawn popup's colour and alpha after
        // this loop.
        PopupTextColor = BirdColor(entry.colour);
        PopupTextColor.mAlpha = entry.alpha;
        g->SetColor(PopupTextColor);
        if (!entry.first.empty())
            WriteLine(g, Rect(entry.x, entry.y, kWidth, kHeight), entry.first);
        if (!entry.second.empty())
            WriteLine(g, Rect(entry.x, entry.y + kSecondLineY, kWidth, kHeight), entry.second);
    }
}

int32_t CScorePopupList::CountActive() const
{
    int32_t active = 0;
    for (const Entry& entry : mEntries)
        active += entry.active ? 1 : 0;
    return active;
}

} // namespace Vela
